/*
 * Shifts every time in a range by a fixed offset, earlier or later, through one shared helper. The
 * helper applies moveSpans with a clamp at zero and builds a times edit, so the result is either
 * all of the range or nothing.
 */
#include "timing/shift.h"

#include <algorithm>

#include "timing/spans.h"

namespace vorka {

namespace {

TimingResult shiftRange(const SubtitleDocument &document, SubtitleRange range, Milliseconds offset, int direction)
{
    const TimingCommand command = direction < 0 ? TimingCommand::ShiftEarlier : TimingCommand::ShiftLater;
    // The zero offset is tested before the range, so it returns Unchanged even when nothing is
    // selected.
    if (offset.count() == 0)
        return {Outcome(command, Outcome::Kind::Unchanged), nullptr};
    if (offset.count() < 0)
        return {Outcome::failed(command, {OutcomeReason::NegativeOffset}), nullptr};
    if (!range.isSelected())
        return {Outcome::refused(command, {OutcomeReason::NoRange}), nullptr};
    if (const auto problem = rangeProblem(document, range))
        return {Outcome::failed(command, *problem), nullptr};
    // The sign comes only from direction: 1500 ms earlier gives a delta of -1500.
    const std::int64_t delta = offset.count() * direction;
    std::vector<TimeSpan> spans = copySpans(document, range.startTitle, range.endTitle);
    // Start 1000 shifted 1500 earlier becomes 0. A later shift past the storable limit makes
    // moveSpans return a TimeOutOfRange note, and the whole shift then fails.
    if (const auto problem = moveSpans(spans, range.startTitle,
                                       [delta](std::int64_t time) { return std::max<std::int64_t>(time + delta, 0); }))
        return {Outcome::failed(command, *problem), nullptr};
    // The edit drops subtitles that do not move, such as ones already at zero during an earlier
    // shift, yet the outcome is still Applied.
    return {Outcome(command, Outcome::Kind::Applied), timesEdit(document, range.startTitle, std::move(spans))};
}

} // namespace

TimingResult ShiftEarlier(const SubtitleDocument &document, SubtitleRange range, Milliseconds offset)
{
    return shiftRange(document, range, offset, -1);
}

TimingResult ShiftLater(const SubtitleDocument &document, SubtitleRange range, Milliseconds offset)
{
    return shiftRange(document, range, offset, +1);
}

} // namespace vorka
