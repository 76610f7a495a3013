/*
 * Turns the outcome of a retiming command into the words the user reads. noteText picks one
 * sentence per OutcomeNote from its reason and fills it from the note's figures. outcomeMessages
 * gathers those sentences in note order and skips notes that only carry a count. outcomeSummary
 * builds the one-line status text from the command, the subtitle count and the amount, reading
 * counts back out of the notes. The question and zero-offset texts are constants that callers show
 * before a command runs.
 */
#include "messages/outcometext.h"

#include <algorithm>

#include "core/timecode.h"
#include "timing/timemap.h"

namespace vorka {

const char *const kCutQuestionTitle = "Cut range";
const char *const kCutQuestion =
    "    The time of remaining  subtitles will be corrected with a difference.   \r\n"
    "    The difference is from first remaining and last deleted subtitles.     \r\n"
    "    Continue ? ";
const char *const kFitEndQuestionTitle = "Fix End subtitle";
const char *const kFitEndQuestion =
    "\r\n\r\n               The video position will set as final subtitle  !!!              \r\n\r\n"
    "               All subtitles will linear adjusted to final subtitle.    \r\n"
    "               Depending of difference between video and subtitle end,                   \r\n"
    "               may be needed to repeat this function.  Continue ?  \r\n\r\n";

const char *const kZeroOffsetText = "The offset is 0: nothing was changed";

namespace {

// "1 subtitle", "240 subtitles".
std::string counted(long long count, const char *one, const char *many)
{
    // Only a count of exactly 1 takes the singular, so 0 gives "0 subtitles" and 1 gives "1
    // subtitle".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Each command words "select a range" in its own way.
const char *noRangeText(TimingCommand command)
{
    // Commands without their own wording break out of the switch and share the sentence after it.
    switch (command) {
    case TimingCommand::Cut:
        return "    You must select title range.   ";
    case TimingCommand::FitEnd:
        return "  Please select subtitle range. ";
    case TimingCommand::FixOverlaps:
        return "Please select title range.";
    case TimingCommand::Replace:
        return " Please select title range.   ";
    case TimingCommand::ShiftEarlier:
    case TimingCommand::ShiftLater:
    case TimingCommand::Stretch:
    case TimingCommand::Shrink:
    case TimingCommand::PointSync:
    case TimingCommand::FrameRate:
        break;
    }
    return "You must select title range.";
}

// What the user is told when points make no map.
std::string pointProblemText(const OutcomeNote &note)
{
    // figures[0] holds the problem kind and figures[1] and figures[2] the subtitle numbers. Both
    // numbers are formatted up front, even for kinds that use neither.
    const std::string first = std::to_string(note.figures[1]);
    const std::string second = std::to_string(note.figures[2]);
    switch (static_cast<PointProblem::Kind>(note.figures[0])) {
    case PointProblem::Kind::NoPoints:
        return "Name at least one subtitle and the time it should start at.";
    case PointProblem::Kind::OutOfRange:
        return "Subtitle " + first + " or its new start is past 596:31:23,647, the largest time a subtitle can have.";
    case PointProblem::Kind::SameSubtitle:
        return "Subtitle " + first + " is named in two points; give each subtitle one new start.";
    case PointProblem::Kind::SameSourceTime:
        return "Subtitles " + first + " and " + second + " start at the same time, so only one of them can be a point.";
    case PointProblem::Kind::Folds:
        return "Subtitle " + first + " starts before subtitle " + second + ", so its new start must come before the new start of subtitle "
            + second + " too.";
    }
    // Reached only when figures[0] names none of the kinds above.
    return "These points make no map.";
}

// A Replaced note carries the replacement count that outcomeSummary reads, not something to show
// the user.
bool isCountOnly(const OutcomeNote &note)
{
    return note.reason == OutcomeReason::Replaced;
}

} // namespace

std::string noteText(TimingCommand command, const OutcomeNote &note)
{
    // number(k) writes figures[k] in decimal.
    const auto number = [&note](int k) { return std::to_string(note.figures[k]); };
    switch (note.reason) {
    case OutcomeReason::NoRange:
        return noRangeText(command);
    case OutcomeReason::CutWholeList:
        return "    You can`t cut whole subtitle, please select range inside subtitle.    ";
    case OutcomeReason::NoVideoPosition:
        return "  Please select video end.   ";
    case OutcomeReason::ScaleTooSmall:
        // figures[0] equal to 0 picks the stretch wording; any other value picks the shrink
        // wording.
        return note.figures[0] == 0 ? "To small time to linear stretch whole subtitle"
                                    : "To small time to linear shrink whole subtitle";
    case OutcomeReason::RangeOutsideList:
        return "the range " + number(0) + " to " + number(1) + " does not fit the " + number(2) + " subtitles of the list";
    case OutcomeReason::NegativeOffset:
        return "the offset cannot be negative";
    case OutcomeReason::StretchFromZero:
        return "the last subtitle of the range starts at 00:00:00,000, so there is nothing to stretch from";
    case OutcomeReason::ShrinkToZero:
        return "the last subtitle of the range starts at 00:00:00,000 and the offset is 0";
    case OutcomeReason::FactorOutOfRange:
        return "the scaling factor is out of range";
    case OutcomeReason::TimeOutOfRange:
        // figures[0] is the row, figures[1] is 0 for the start and anything else for the end, and
        // figures[2] is the time in ms. For example {12, 1, t} gives "the new end time of row 12
        // (t ms) …".
        return std::string("the new ") + (note.figures[1] == 0 ? "start" : "end") + " time of row " + number(0) + " ("
            + number(2) + " ms) is beyond the largest time a subtitle can have";
    case OutcomeReason::OverlapsFixed:
        // Unlike the other texts, this one ends with a line break.
        return number(0) + " overlaps and " + number(1) + " spans fixed.\r\n";
    case OutcomeReason::EndReached:
        return "    Subtitle end was set close to selected video position.       ";
    case OutcomeReason::EndNotReached:
        return "    Subtitle end was not reach video position, please start this function again.       ";
    case OutcomeReason::Replaced:
        return number(0) + " subtitles changed";
    case OutcomeReason::NoSuchSubtitle:
        return "there is no subtitle " + number(0) + " in the list of " + number(1) + " subtitles";
    case OutcomeReason::PointsMakeNoMap:
        return pointProblemText(note);
    case OutcomeReason::MapBelowZero:
    case OutcomeReason::MapPastLimit:
        // Both reasons share this sentence and differ only in its tail. figures[1] picks start or
        // end, as above.
        return std::string("The new ") + (note.figures[1] == 0 ? "start" : "end") + " of subtitle " + number(0)
            + (note.reason == OutcomeReason::MapBelowZero ? " would fall before 00:00:00,000"
                                                           : " would fall past 596:31:23,647, the largest time a subtitle can have")
            + "; nothing was changed.";
    case OutcomeReason::RatesTooFine:
        return "the two frame rates are too finely given to convert between exactly";
    }
    // Reached only for a reason outside the listed ones, which gives an empty text.
    return {};
}

std::string outcomeSummary(const Outcome &outcome, long long subtitles, Milliseconds amount)
{
    if (outcome.isRefused() || outcome.isFailed())
        return {};
    const TimingCommand command = outcome.command();
    // Returns figures[k] of the first note with the given reason, or 0 when there is none. A fix
    // with no OverlapsFixed note therefore reads "Fixed 0 overlaps and 0 short subtitles".
    const auto figure = [&outcome](OutcomeReason reason, int k) -> std::int64_t {
        for (const OutcomeNote &note : outcome.notes()) {
            if (note.reason == reason)
                return note.figures[k];
        }
        return 0;
    };
    // Both strings are built before the not-applied check, even though that branch uses neither.
    const std::string many = counted(subtitles, "subtitle", "subtitles");
    const std::string time = formatTimeCode(amount);
    // The command ran but changed nothing, so the text depends only on the command.
    if (!outcome.isApplied()) {
        switch (command) {
        case TimingCommand::Replace:
            return "Nothing to replace";
        case TimingCommand::FixOverlaps:
            return "No overlaps or short subtitles to fix";
        default:
            return "Nothing was changed";
        }
    }
    switch (command) {
    case TimingCommand::ShiftLater:
        return "Shifted " + many + " by +" + time;
    case TimingCommand::ShiftEarlier:
        return "Shifted " + many + " by -" + time;
    case TimingCommand::Stretch:
        return "Stretched " + many + " by " + time;
    case TimingCommand::Shrink:
        return "Shrank " + many + " by " + time;
    case TimingCommand::Cut:
        return "Cut " + many;
    case TimingCommand::FixOverlaps: {
        // A note with figures {3, 1} gives "Fixed 3 overlaps and 1 short subtitle".
        const std::int64_t overlaps = figure(OutcomeReason::OverlapsFixed, 0);
        const std::int64_t spans = figure(OutcomeReason::OverlapsFixed, 1);
        return "Fixed " + counted(overlaps, "overlap", "overlaps") + " and " + counted(spans, "short subtitle", "short subtitles");
    }
    case TimingCommand::FitEnd: {
        // The end counts as reached unless some note says EndNotReached, so a fit with no notes
        // reads as reached.
        const bool reached = std::none_of(outcome.notes().begin(), outcome.notes().end(), [](const OutcomeNote &note) {
            return note.reason == OutcomeReason::EndNotReached;
        });
        return "Fitted " + many + " to end at " + time + (reached ? "" : " (not reached yet: run it again)");
    }
    case TimingCommand::Replace: {
        // The summary takes figures[1] of the Replaced note, while noteText's "subtitles changed"
        // uses figures[0].
        const std::int64_t replacements = figure(OutcomeReason::Replaced, 1);
        return counted(replacements, "replacement", "replacements");
    }
    case TimingCommand::PointSync:
        return "Synchronised " + many;
    case TimingCommand::FrameRate:
        return "Converted the frame rate of " + many;
    }
    // Reached only for a command outside the listed ones.
    return {};
}

std::vector<UserMessage> outcomeMessages(const Outcome &outcome)
{
    std::vector<UserMessage> messages;
    // One message per note, in the notes' order, except count-only notes.
    for (const OutcomeNote &note : outcome.notes()) {
        if (isCountOnly(note))
            continue;
        // The "too small" refusals of stretch and shrink come in a box without an icon.
        messages.push_back({noteText(outcome.command(), note), note.reason != OutcomeReason::ScaleTooSmall});
    }
    return messages;
}

} // namespace vorka
