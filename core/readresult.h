#pragma once

#include <string>
#include <vector>

#include "core/document.h"
#include "core/lineends.h"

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
        EndBeforeStart,     // a subtitle's end time lies before its start time
        TextInNumberPlace,  // a text line stood where a number line belongs; kept in a subtitle beside it
        TimeLineInText,     // a time line without a number or a blank line before it began a new subtitle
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
    LineEnds lineEnds;
};

// Adds a note, or only counts it once the result holds as many as it keeps.
void addNote(ReadResult &result, ReadNote::Kind kind, long long line, std::string message);

const char *readNoteKindString(ReadNote::Kind kind);

} // namespace vorka
