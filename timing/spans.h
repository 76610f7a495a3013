#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/document.h"
#include "core/edit.h"
#include "timing/outcome.h"

namespace vorka {

// The start and end times of subtitles first..last, in order.
std::vector<TimeSpan> copySpans(const SubtitleDocument &document, int first, int last);

// A retimed time as the commands store it: to the millisecond, as computed; nothing when it
// is not a time a subtitle can have.
// Inline: every retiming asks it twice for every subtitle.
inline std::optional<Milliseconds> storedTime(std::int64_t timeMs)
{
    return Milliseconds::checked(timeMs);
}

// A TimeOutOfRange note for a time of subtitle number.
OutcomeNote outOfRange(int number, bool endTime, std::int64_t timeMs);

// Every start and end of spans (subtitles firstNumber, firstNumber + 1, ...) through move, which
// takes and gives milliseconds, stored as storedTime() does. All or nothing: on the first time
// that cannot be stored, spans are unchanged and the note names it.
template <typename Move>
std::optional<OutcomeNote> moveSpans(std::vector<TimeSpan> &spans, int firstNumber, Move move)
{
    std::vector<TimeSpan> moved(spans.size());
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const std::int64_t start = move(spans[k].start.count());
        const std::int64_t end = move(spans[k].end.count());
        const auto storedStart = storedTime(start);
        if (!storedStart)
            return outOfRange(firstNumber + static_cast<int>(k), false, start);
        const auto storedEnd = storedTime(end);
        if (!storedEnd)
            return outOfRange(firstNumber + static_cast<int>(k), true, end);
        moved[k] = {*storedStart, *storedEnd};
    }
    spans.swap(moved);
    return std::nullopt;
}

// The edit that gives subtitles first.. the times in spans, holding only those that change.
std::unique_ptr<TimesEdit> timesEdit(const SubtitleDocument &document, int first, std::vector<TimeSpan> spans);

} // namespace vorka
