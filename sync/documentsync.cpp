#include "sync/documentsync.h"

#include <algorithm>

#include "timing/celltimes.h"

namespace vorka::sync {

namespace {

Milliseconds moved(Milliseconds time, const SyncSegment &segment)
{
    // Exact in integers: times fit 32 bits and the ratios' terms stay below 2^16.
    const std::int64_t scaled = time.count() * segment.rate.numerator;
    const std::int64_t half = segment.rate.denominator / 2;
    const std::int64_t rounded = (scaled >= 0 ? scaled + half : scaled - half) / segment.rate.denominator;
    return std::max(Milliseconds{rounded} + segment.offset, Milliseconds{0});
}

} // namespace

Expected<std::vector<TimeSpan>, std::string> documentSpans(const SubtitleDocument &document)
{
    auto spans = readSpans(document, 1, document.subtitleCount());
    if (!spans)
        return unexpected(spans.error());
    std::vector<TimeSpan> result;
    result.reserve(spans->size());
    for (const SpanTimes &span : *spans)
        result.push_back({span.start, span.end});
    return result;
}

std::optional<std::string> applySegments(SubtitleDocument &document, const std::vector<SyncSegment> &segments)
{
    for (const SyncSegment &segment : segments) {
        if (segment.first < 0 || segment.last >= document.subtitleCount() || segment.first > segment.last
            || segment.rate.denominator <= 0 || segment.rate.numerator <= 0)
            return "a sync segment lies outside the list";
        auto spans = readSpans(document, segment.first + 1, segment.last + 1);
        if (!spans)
            return spans.error();
        for (std::size_t k = 0; k < spans->size(); ++k) {
            const int row = segment.first + 1 + static_cast<int>(k);
            if (const Milliseconds start = moved((*spans)[k].start, segment); !fitsTimeRange(start))
                return outOfRangeReason(row, Column::Start, start);
            if (const Milliseconds end = moved((*spans)[k].end, segment); !fitsTimeRange(end))
                return outOfRangeReason(row, Column::End, end);
        }
    }
    for (const SyncSegment &segment : segments)
        rewriteTimes(document, segment.first + 1, segment.last + 1, [&segment](Milliseconds time) { return moved(time, segment); });
    return std::nullopt;
}

} // namespace vorka::sync
