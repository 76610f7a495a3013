#include "timing/shift.h"

#include <algorithm>

#include "timing/celltimes.h"
#include "timing/timecodetext.h"

namespace vorka {

namespace {

Outcome shiftRange(SubtitleDocument &document, TitleRange range, Milliseconds offset, int direction)
{
    if (offset.count() == 0)
        return Outcome::unchanged();
    if (offset.count() < 0)
        return Outcome::failed("the offset cannot be negative");
    if (!range.isSelected())
        return Outcome::refused(kSelectTitleRange);
    if (const auto problem = rangeProblem(document, range))
        return Outcome::failed(*problem);

    auto spans = readSpans(document, range.startTitle, range.endTitle);
    if (!spans)
        return Outcome::failed(spans.error());

    const Milliseconds delta = offset * direction;
    for (SpanTimes &span : *spans) {
        span.start = std::max(span.start + delta, Milliseconds{0});
        span.end = std::max(span.end + delta, Milliseconds{0});
        if (!fitsTimeRange(span.end) || !fitsTimeRange(span.start)) {
            const int row = range.startTitle + static_cast<int>(&span - spans->data());
            const bool startBad = !fitsTimeRange(span.start);
            return Outcome::failed(outOfRangeReason(row, startBad ? Column::Start : Column::End, startBad ? span.start : span.end));
        }
    }

    int row = range.startTitle;
    for (const SpanTimes &span : *spans) {
        Subtitle &subtitle = document.subtitle(row++);
        setTimeCode(subtitle.start, span.start);
        setTimeCode(subtitle.end, span.end);
    }
    return Outcome::applied();
}

} // namespace

Outcome ShiftEarlier(SubtitleDocument &document, TitleRange range, Milliseconds offset)
{
    return shiftRange(document, range, offset, -1);
}

Outcome ShiftLater(SubtitleDocument &document, TitleRange range, Milliseconds offset)
{
    return shiftRange(document, range, offset, +1);
}

} // namespace vorka
