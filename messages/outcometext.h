#pragma once

#include <string>
#include <vector>

#include "core/timecode.h"
#include "timing/outcome.h"

namespace vorka {

// A message as the user reads it: in a message box in the window (with or without the
// information icon), on standard error from the batch tool.
struct UserMessage {
    std::string text;
    bool informationIcon = true;

    bool operator==(const UserMessage &) const = default;
};

// The words of one note of an outcome of command. Failures are said as a reason ("the offset
// cannot be negative"), which the window and the batch tool each frame in their own way.
std::string noteText(TimingCommand command, const OutcomeNote &note);

// The messages the user is shown for an outcome, in order; notes that are only counted (the
// number of replacements) show none.
std::vector<UserMessage> outcomeMessages(const Outcome &outcome);

// What a command did, in one sentence for the status bar: "Shifted 240 subtitles by
// +00:00:02,500", "Fixed 3 overlaps and 1 short subtitle", "Nothing to replace". subtitles is the
// number of subtitles the command worked on (its range; for the fit the whole list), amount what
// it took (the offset, or the video position of the fit). Empty for a refusal or a failure, which
// a message box explains.
std::string outcomeSummary(const Outcome &outcome, long long subtitles, Milliseconds amount);

// Said instead of running a command whose offset is 0.
extern const char *const kZeroOffsetText;

// The confirmations asked before a cut that moves later subtitles and before fitting the end.
extern const char *const kCutQuestionTitle;
extern const char *const kCutQuestion;
extern const char *const kFitEndQuestionTitle;
extern const char *const kFitEndQuestion;

} // namespace vorka
