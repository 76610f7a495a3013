/*
 * Decides whether a Cut may run and builds the edit that performs it. CutTitles runs checkCut
 * again and stops on any refusal, so a cut never goes ahead on a range that was not checked. The
 * edit moves the times of later subtitles first and removes the range second. That order matters
 * because the time edit names those rows by numbers that hold only while the range is still in
 * place.
 */
#include "timing/cut.h"

#include <algorithm>

#include "timing/spans.h"

namespace vorka {

CutCheck checkCut(const SubtitleDocument &document, SubtitleRange range)
{
    constexpr TimingCommand command = TimingCommand::Cut;
    if (!range.isSelected())
        return {Outcome::refused(command, {OutcomeReason::NoRange}), false};
    if (const auto problem = rangeProblem(document, range))
        return {Outcome::failed(command, *problem), false};
    const int count = document.subtitleCount();
    // Only a range covering every subtitle is refused. A range that leaves at least one subtitle
    // on either side goes ahead.
    if (range.startTitle == 1 && range.endTitle == count)
        return {Outcome::refused(command, {OutcomeReason::CutWholeList}), false};
    // Confirmation is asked only when subtitles follow the range, because only then do any times
    // move.
    return {std::nullopt, range.endTitle < count};
}

TimingResult CutTitles(const SubtitleDocument &document, SubtitleRange range)
{
    if (auto check = checkCut(document, range); check.refusal)
        return {std::move(*check.refusal), nullptr};
    const int count = document.subtitleCount();
    const int first = range.startTitle;
    const int last = range.endTitle;

    auto edit = std::make_unique<EditGroup>();
    if (last < count) {
        // Example: the subtitle before the range ends at 10000 and the range's last ends at 25000,
        // so the difference is 15000. A later subtitle at 30000 moves to 15000, and one at 12000
        // is held at 0 instead of -3000.
        const std::int64_t previousEnd = first > 1 ? document.subtitle(first - 1).end.count() : 0;
        const std::int64_t difference = document.subtitle(last).end.count() - previousEnd;
        std::vector<TimeSpan> moved = copySpans(document, last + 1, count);
        // A problem reported while moving the copied spans fails the whole cut, and no edit is
        // returned.
        if (const auto problem = moveSpans(moved, last + 1, [difference](std::int64_t time) {
                return std::max<std::int64_t>(time - difference, 0);
            }))
            return {Outcome::failed(TimingCommand::Cut, *problem), nullptr};
        // The times change while the subtitles still stand after the range; the span goes next.
        edit->add(timesEdit(document, last + 1, std::move(moved)));
    }
    // An empty replacement removes the range's last - first + 1 subtitles, starting at first.
    edit->add(std::make_unique<SpanEdit>(first, last - first + 1, std::vector<Subtitle>{}));
    return {Outcome(TimingCommand::Cut, Outcome::Kind::Applied), std::move(edit)};
}

} // namespace vorka
