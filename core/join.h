#pragma once

#include <string>
#include <vector>

#include "core/document.h"
#include "core/expected.h"

namespace vorka {

// The subtitles of joined (a document read by LoadJoinSrt) as they are appended after the last
// subtitle of document: each time moved later by the end time of document's last subtitle (0
// when it has none), to the millisecond. Fails, naming the subtitle, when a moved time
// passes the largest time. Their format fields are joined.allExtras() (by position among them,
// as SpanEdit takes them).
Expected<std::vector<Subtitle>, std::string> joinedSubtitles(const SubtitleDocument &document, const SubtitleDocument &joined);

// Appends them, with their format fields. All or nothing: on failure document is unchanged.
// Returns the number appended.
Expected<int, std::string> AppendJoined(SubtitleDocument &document, const SubtitleDocument &joined);

} // namespace vorka
