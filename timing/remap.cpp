/*
 * Moves the start and end times of a selected subtitle range through a TimeMap as a single edit,
 * or refuses the whole range. The range is checked first and an identity map ends early; then the
 * copied spans are tested at their extremes before any time is changed. Only when an extreme
 * cannot be stored does a second pass walk the spans in order to name the first failing time. The
 * new spans then go to timesEdit, which keeps only the subtitles whose times actually change.
 */
#include "timing/remap.h"

#include <algorithm>
#include <limits>

#include "timing/spans.h"

namespace vorka {

TimingResult remapRange(TimingCommand command, const SubtitleDocument &document, SubtitleRange range, const TimeMap &map)
{
    // Having no range at all is refused, while a range that fails rangeProblem is reported as
    // failed.
    if (!range.isSelected())
        return {Outcome::refused(command, {OutcomeReason::NoRange}), nullptr};
    if (const auto problem = rangeProblem(document, range))
        return {Outcome::failed(command, *problem), nullptr};
    if (map.isIdentity())
        return {Outcome(command, Outcome::Kind::Unchanged), nullptr};

    std::vector<TimeSpan> spans = copySpans(document, range.startTitle, range.endTitle);
    // A map never turns a later time into an earlier one, so the earliest and the latest time of
    // the range tell whether any new time falls outside; only then is the first one looked for.
    std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
    std::int64_t latest = std::numeric_limits<std::int64_t>::min();
    for (const TimeSpan &span : spans) {
        earliest = std::min({earliest, span.start.count(), span.end.count()});
        latest = std::max({latest, span.start.count(), span.end.count()});
    }
    // Maps one time and checks that it can be stored; a BelowZero map error becomes MapBelowZero,
    // and every other map error or unstorable result becomes MapPastLimit.
    auto stored = [&map](std::int64_t time) -> Expected<Milliseconds, OutcomeReason> {
        const auto mapped = map.applyToSubtitleTime(time);
        if (!mapped)
            return unexpected(mapped.error() == TimeLimit::BelowZero ? OutcomeReason::MapBelowZero : OutcomeReason::MapPastLimit);
        const auto kept = storedTime(*mapped);
        if (!kept)
            return unexpected(OutcomeReason::MapPastLimit);
        return *kept;
    };
    if (!stored(earliest) || !stored(latest)) {
        for (std::size_t k = 0; k < spans.size(); ++k) {
            // Subtitle number for span k, so with startTitle 5 the span k = 2 is subtitle 7; the
            // note's second figure is 0 for a start and 1 for an end.
            const int number = range.startTitle + static_cast<int>(k);
            if (const auto start = stored(spans[k].start.count()); !start)
                return {Outcome::refused(command, {start.error(), {number, 0, 0}}), nullptr};
            if (const auto end = stored(spans[k].end.count()); !end)
                return {Outcome::refused(command, {end.error(), {number, 1, 0}}), nullptr};
        }
    }
    // The unchecked dereferences rest on the test above: either both extremes were stored, or the
    // walk found no time that fails.
    for (TimeSpan &span : spans)
        span = {*stored(span.start.count()), *stored(span.end.count())};
    auto edit = timesEdit(document, range.startTitle, std::move(spans));
    // Rounding can leave every mapped time equal to its old one; the edit is then empty and the
    // result is Unchanged, not Applied.
    if (edit->isEmpty())
        return {Outcome(command, Outcome::Kind::Unchanged), nullptr};
    return {Outcome(command, Outcome::Kind::Applied), std::move(edit)};
}

} // namespace vorka
