#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/expected.h"

namespace vorka {

// Something the reader mended or left out, with the line (1-based) where it happened.
struct ReadNote {
    enum class Kind {
        TimeLineRepaired,   // an unusual time line was read and normalised
        MissingNumber,      // a block began with its time line
        SkippedBlock,       // a block without a readable time line was left out
        TextAfterBlankLine, // a line after a blank line was kept in the subtitle before it
        MissingBlankLine,   // a new block began right after a text line
        InvalidText,        // bytes that were not valid in the file's encoding were replaced
    };
    Kind kind;
    long long line;
    std::string message;
};

struct ReadError {
    std::string fileName;
    std::string reason;

    // "Cannot read FILE: REASON"
    std::string message() const;
};

struct ReadResult {
    SubtitleDocument document;
    std::vector<ReadNote> notes;
    // Notes beyond the first few thousand are only counted, so a file of garbage stays cheap.
    long long notesOmitted = 0;
};

// Reads an .srt file: UTF-8 (with or without BOM), UTF-16 with BOM, or a legacy 8-bit code page.
Expected<ReadResult, ReadError> LoadSrt(const std::string &fileName);
// The reader used for joining: the same rules, into a document of its own.
Expected<ReadResult, ReadError> LoadJoinSrt(const std::string &fileName);

// Parses .srt content that is already UTF-8 (no BOM). For tests and in-memory use.
ReadResult parseSrt(std::string_view utf8);
// Parses the raw bytes of a file, detecting the encoding as LoadSrt does.
ReadResult parseSrtBytes(std::string_view bytes);

const char *readNoteKindString(ReadNote::Kind kind);

} // namespace vorka
