#pragma once

#include <string>

#include "core/bytesource.h"
#include "core/readresult.h"

namespace vorka {

// Reads the subtitles of an .srt file's bytes into result, choosing the encoding from a byte-order
// mark, from whether the text is UTF-8, or by guessing the code page. Empty, or why reading failed.
std::string readSrtSource(ByteSource &source, ReadResult &result);

} // namespace vorka
