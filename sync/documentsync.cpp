/*
 * Turns a document's subtitles into spans for the aligner, and the aligner's segments into one
 * edit of subtitle times. segmentsEdit validates every segment and every moved time before it
 * builds the edit. applySegments therefore changes the document fully or not at all.
 */
#include "sync/documentsync.h"

#include <algorithm>

#include "timing/spans.h"

namespace vorka::sync {

namespace {

std::int64_t moved(Milliseconds time, const SyncSegment &segment)
{
    // Exact in integers: times fit 32 bits and the ratios' terms stay below 2^16.
    const std::int64_t scaled = time.count() * segment.rate.numerator;
    const std::int64_t half = segment.rate.denominator / 2;
    // Rounds half away from zero, adds the offset and floors at 0. For example, 1001 ms at 25/24
    // gives (25025 + 12) / 24 = 1043; with an offset of -2000 this becomes 0.
    const std::int64_t rounded = (scaled >= 0 ? scaled + half : scaled - half) / segment.rate.denominator;
    return std::max<std::int64_t>(rounded + segment.offset.count(), 0);
}

} // namespace

Expected<std::vector<TimeSpan>, std::string> documentSpans(const SubtitleDocument &document)
{
    std::vector<TimeSpan> result;
    result.reserve(document.subtitles().size());
    for (const Subtitle &subtitle : document.subtitles())
        result.push_back({subtitle.start, subtitle.end});
    return result;
}

Expected<std::unique_ptr<Edit>, std::string> segmentsEdit(const SubtitleDocument &document, const std::vector<SyncSegment> &segments)
{
    // Each time to the nearest millisecond (moved() rounds halves away from zero), never coarser.
    std::vector<int> numbers;
    std::vector<TimeSpan> times;
    for (const SyncSegment &segment : segments) {
        // Indices are 0-based. The first bad segment ends the call.
        if (segment.first < 0 || segment.last >= document.subtitleCount() || segment.first > segment.last
            || segment.rate.denominator <= 0 || segment.rate.numerator <= 0)
            return unexpected(std::string("a sync segment lies outside the list"));
        for (int number = segment.first + 1; number <= segment.last + 1; ++number) {
            const Subtitle &subtitle = document.subtitle(number);
            const std::int64_t start = moved(subtitle.start, segment);
            const std::int64_t end = moved(subtitle.end, segment);
            const auto storedStart = storedTime(start);
            const auto storedEnd = storedTime(end);
            // When both times overflow, the message names the start.
            if (!storedStart || !storedEnd) {
                return unexpected(std::string("the new ") + (storedStart ? "end" : "start") + " time of row " + std::to_string(number)
                                  + " (" + std::to_string(storedStart ? end : start) + " ms) is beyond the largest time a subtitle can have");
            }
            numbers.push_back(number);
            times.push_back({*storedStart, *storedEnd});
        }
    }
    // Strictly ascending rows mean the segments came in order and share no row. This check runs
    // after range errors have been reported.
    if (!std::is_sorted(numbers.begin(), numbers.end()) || std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end())
        return unexpected(std::string("the sync segments overlap or are out of order"));
    auto edit = std::make_unique<TimesEdit>(std::move(numbers), std::move(times));
    // Leaves out rows whose times come out unchanged.
    edit->dropUnchanged(document);
    return std::unique_ptr<Edit>(std::move(edit));
}

std::optional<std::string> applySegments(SubtitleDocument &document, const std::vector<SyncSegment> &segments)
{
    // Every check is in segmentsEdit, so a failure returns before the document is touched.
    auto edit = segmentsEdit(document, segments);
    if (!edit)
        return edit.error();
    (*edit)->apply(document);
    return std::nullopt;
}

} // namespace vorka::sync
