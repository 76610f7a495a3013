#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/document.h"
#include "core/subtitleformat.h"

namespace vorka {

// Why written, the bytes format wrote for document, would not open as the same subtitles;
// nothing when they would. Read in the document's encoding they must give its subtitles at its
// times; opened as a file is, without naming the encoding, the same again, with the same letters
// unless it is then taken for another 8-bit code page (a guess the user can correct by naming
// the encoding). An encoding in which a subtitle file cannot be told as one (UTF-7 writes the
// arrow of a time line in letters of its own) fails here before anything is written.
std::optional<std::string> readBackProblem(std::string_view written, const SubtitleDocument &document, const SubtitleFormat &format);

} // namespace vorka
