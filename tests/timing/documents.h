#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/edit.h"
#include "messages/outcometext.h"
#include "support/documents.h"
#include "timing/outcome.h"

namespace vorka {

// Failures show a time as its time code, or as a count when it is below zero (which no time
// code can show).
inline void PrintTo(Milliseconds time, std::ostream *out)
{
    if (time.count() < 0)
        *out << time.count() << " ms";
    else
        *out << formatTimeCode(time);
}

inline void PrintTo(const TimeSpan &span, std::ostream *out)
{
    PrintTo(span.start, out);
    *out << " --> ";
    PrintTo(span.end, out);
}

} // namespace vorka

namespace vorka::testing {

// The start and end of every subtitle as times, so a check sees what a retiming stored, a time
// below zero included, and not the text the writer would make of it.
inline std::vector<TimeSpan> spansOf(const SubtitleDocument &document)
{
    std::vector<TimeSpan> spans;
    for (const Subtitle &subtitle : document.subtitles())
        spans.push_back({subtitle.start, subtitle.end});
    return spans;
}

// Expected times, written as time codes.
inline TimeSpan span(const TimePair &times)
{
    return {at(times.first), at(times.second)};
}

inline std::vector<TimeSpan> spans(const std::vector<TimePair> &times)
{
    std::vector<TimeSpan> result;
    for (const TimePair &pair : times)
        result.push_back(span(pair));
    return result;
}

// An outcome as the user meets it: its kind and the messages shown for it.
struct Ran {
    Ran(const Outcome &outcome) : m_kind(outcome.kind()), texts(outcomeMessages(outcome)) {}

    Outcome::Kind m_kind;
    std::vector<UserMessage> texts;

    Outcome::Kind kind() const { return m_kind; }
    bool isApplied() const { return m_kind == Outcome::Kind::Applied; }
    bool isRefused() const { return m_kind == Outcome::Kind::Refused; }
    bool isFailed() const { return m_kind == Outcome::Kind::Failed; }
    const std::vector<UserMessage> &messages() const { return texts; }
    std::string message() const { return texts.empty() ? std::string() : texts.back().text; }
};

// Runs an operation's result on document as the window and the batch tool do: its edit applied
// when the outcome is Applied.
inline Ran run(TimingResult result, SubtitleDocument &document)
{
    if (result.outcome.isApplied() && result.edit)
        result.edit->apply(document);
    return Ran(result.outcome);
}

} // namespace vorka::testing
