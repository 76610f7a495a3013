#pragma once

#include <optional>
#include <string>

#include "core/bytesource.h"
#include "core/readresult.h"

namespace vorka {

// Reads the subtitles of an .srt file's bytes into result, in encoding when one is given (an iconv
// name as encodingName() gives it; a matching byte-order mark is passed over), otherwise in the
// encoding a byte-order mark names, UTF-8 when the text is, or the code page it looks like.
// Empty, or why reading failed.
std::string readSrtSource(ByteSource &source, ReadResult &result, const std::optional<std::string> &encoding = std::nullopt);

} // namespace vorka
