#include "timing/cut.h"

#include <algorithm>
#include <string>

#include "timing/celltimes.h"
#include "timing/timecodetext.h"

namespace vorka {

CutCheck checkCut(const SubtitleDocument &document, TitleRange range)
{
    if (!range.isSelected())
        return {Outcome::refused(kCutSelectRange), false};
    if (const auto problem = rangeProblem(document, range))
        return {Outcome::failed(*problem), false};
    const int count = document.subtitleCount();
    if (range.startTitle == 1 && range.endTitle == count)
        return {Outcome::refused(kCutWholeList), false};
    return {std::nullopt, range.endTitle < count};
}

Outcome CutTitles(SubtitleDocument &document, TitleRange range)
{
    if (auto check = checkCut(document, range); check.refusal)
        return *check.refusal;

    const int count = document.subtitleCount();
    const int first = range.startTitle;
    const int last = range.endTitle;
    const bool moves = last < count;

    // Everything that is read comes first, so an unreadable time leaves the list whole.
    Milliseconds difference{0};
    std::vector<SpanTimes> moved;
    if (moves) {
        const auto lastDeletedEnd = readTime(document, last, Column::End);
        if (!lastDeletedEnd)
            return Outcome::failed(lastDeletedEnd.error());
        Milliseconds previousEnd{0};
        if (first > 1) {
            const auto end = readTime(document, first - 1, Column::End);
            if (!end)
                return Outcome::failed(end.error());
            previousEnd = *end;
        }
        difference = *lastDeletedEnd - previousEnd;
        auto spans = readSpans(document, last + 1, count);
        if (!spans)
            return Outcome::failed(spans.error());
        moved = std::move(*spans);
        int row = last + 1;
        for (SpanTimes &span : moved) {
            span.start = std::max(span.start - difference, Milliseconds{0});
            span.end = std::max(span.end - difference, Milliseconds{0});
            if (!fitsTimeRange(span.start))
                return Outcome::failed(outOfRangeReason(row, Column::Start, span.start));
            if (!fitsTimeRange(span.end))
                return Outcome::failed(outOfRangeReason(row, Column::End, span.end));
            ++row;
        }
    }

    // Close up the rows after the range in one pass instead of removing row by row.
    const int removed = last - first + 1;
    for (int row = last + 1; row <= count; ++row)
        document.subtitle(row - removed) = std::move(document.subtitle(row));
    document.setRows(count - removed + 1);

    int row = first;
    for (const SpanTimes &span : moved) {
        Subtitle &subtitle = document.subtitle(row);
        subtitle.number = std::to_string(row);
        setTimeCode(subtitle.start, span.start);
        setTimeCode(subtitle.end, span.end);
        ++row;
    }
    return Outcome::applied();
}

} // namespace vorka
