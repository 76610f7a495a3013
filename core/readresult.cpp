/*
 * Stores the reader's notes up to a cap, gives the short text shown for each kind of note, and
 * builds the message for a failed read.
 */
#include "core/readresult.h"

namespace vorka {

namespace {

constexpr std::size_t kMaxNotes = 5000;

} // namespace

void addNote(ReadResult &result, ReadNote::Kind kind, long long line, std::string message)
{
    // The caller has already built the message; past the cap only its storage is skipped.
    if (result.notes.size() >= kMaxNotes) {
        ++result.notesOmitted;
        return;
    }
    result.notes.push_back({kind, line, std::move(message)});
}

const char *readNoteKindString(ReadNote::Kind kind)
{
    switch (kind) {
    case ReadNote::Kind::TimeLineRepaired:
        return "time line repaired";
    case ReadNote::Kind::MissingNumber:
        return "number missing";
    case ReadNote::Kind::SkippedBlock:
        return "skipped";
    case ReadNote::Kind::TextAfterBlankLine:
        return "text after blank line";
    case ReadNote::Kind::MissingBlankLine:
        return "blank line missing";
    case ReadNote::Kind::InvalidText:
        return "invalid text";
    case ReadNote::Kind::EndBeforeStart:
        return "end before start";
    case ReadNote::Kind::TextInNumberPlace:
        return "text in place of a number";
    case ReadNote::Kind::TimeLineInText:
        return "time line inside text";
    }
    // Reached only for a value outside the listed kinds, such as one cast from an integer.
    return "note";
}

std::string ReadError::message() const
{
    return "Cannot read " + fileName + ": " + reason;
}

} // namespace vorka
