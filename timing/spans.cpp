/*
 * Helpers shared by the retiming commands: they copy a range's spans, build out-of-range notes and
 * turn new spans into an edit.
 */
#include "timing/spans.h"

namespace vorka {

std::vector<TimeSpan> copySpans(const SubtitleDocument &document, int first, int last)
{
    std::vector<TimeSpan> spans;
    // When last is before first, the result is an empty list.
    if (last < first)
        return spans;
    spans.reserve(static_cast<std::size_t>(last - first + 1));
    for (int number = first; number <= last; ++number) {
        const Subtitle &subtitle = document.subtitle(number);
        spans.push_back({subtitle.start, subtitle.end});
    }
    return spans;
}

OutcomeNote outOfRange(int number, bool endTime, std::int64_t timeMs)
{
    // The second figure is 1 for an end time and 0 for a start.
    return {OutcomeReason::TimeOutOfRange, {number, endTime ? 1 : 0, timeMs}};
}

std::unique_ptr<TimesEdit> timesEdit(const SubtitleDocument &document, int first, std::vector<TimeSpan> spans)
{
    auto edit = std::make_unique<TimesEdit>(first, std::move(spans));
    // Comparison is against the document, so the edit may end up empty.
    edit->dropUnchanged(document);
    return edit;
}

} // namespace vorka
