#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "core/readresult.h"

namespace vorka {

// Reads an .srt file: UTF-8 (with or without BOM, a rare stray byte read as windows-1252), UTF-16
// with or without BOM, UTF-32 with BOM, or a legacy 8-bit code page; or in the encoding given
// (an iconv name as encodingName() gives it), when the user knows better.
Expected<ReadResult, ReadError> LoadSrt(const std::string &fileName, const std::optional<std::string> &encoding = std::nullopt);
// The reader used for joining: the same rules, into a document of its own.
Expected<ReadResult, ReadError> LoadJoinSrt(const std::string &fileName, const std::optional<std::string> &encoding = std::nullopt);

// Parses .srt content that is already UTF-8 (no BOM). For tests and in-memory use.
ReadResult parseSrt(std::string_view utf8);
// Parses the raw bytes of a file, detecting the encoding as LoadSrt does unless one is given.
ReadResult parseSrtBytes(std::string_view bytes, const std::optional<std::string> &encoding = std::nullopt);

} // namespace vorka
