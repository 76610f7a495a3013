#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/document.h"

namespace vorka {

// What the table's row commands make of subtitles: one split in two, two merged into one, and
// rows as the .srt text another editor pastes.

// Where a text splits when the user has not said: at the line break that leaves the two parts
// closest in characters, or, in a text of one line, at the space that does. The byte offset of
// the break; nothing when the text has neither inside it.
std::optional<std::size_t> balancedBreak(std::string_view text);

// Subtitle split where byte at of its text stands (the spaces and line breaks around that place
// dropped): the first part shows from its start, the second until its end, and the time between
// goes to each in proportion to the characters it reads (readableCharacters), to the millisecond.
// Nothing when either part would be left without text.
std::optional<std::pair<Subtitle, Subtitle>> splitSubtitle(const Subtitle &subtitle, std::size_t at);

// One subtitle from first's start to second's end, their texts one line after the other.
Subtitle mergeSubtitles(const Subtitle &first, const Subtitle &second);

// Subtitles first..last of document, with their format fields, as an .srt file of their own
// (numbered from 1, as formatSrt writes it).
std::string subtitlesAsSrt(const SubtitleDocument &document, int first, int last);

} // namespace vorka
