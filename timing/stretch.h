#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/document.h"
#include "core/edit.h"
#include "core/timecode.h"
#include "timing/outcome.h"
#include "timing/subtitlerange.h"

namespace vorka {

// A scaling factor as the operations use it: the quotient taken to 15 significant digits and
// then to four decimals, halves away from zero, held exactly in ten-thousandths (1.0017 is 10017).
// Nothing when the quotient is not a finite non-negative number.
std::optional<std::int64_t> scaleFactor(double quotient);

// t times the factor, rounded to the whole millisecond with halves to even.
std::int64_t scaleTime(std::int64_t timeMs, std::int64_t factorTenThousandths);

enum class ScaleDirection { Stretch, Shrink };

// Scales spans, the times of subtitles firstNumber, firstNumber + 1, ..., by the factor that
// moves the last one's start about offset later (stretch) or earlier (shrink), each time
// rounded to the millisecond as scaleTime() does. Applied, or refused or failed with spans
// unchanged.
Outcome scaleSpans(TimingCommand command, std::vector<TimeSpan> &spans, int firstNumber, Milliseconds offset,
                   ScaleDirection direction);

// Multiplies every start and end time of the range by (T + offset) / T, where T is the start
// of the range's last subtitle, so that T moves about offset later. Refuses when the factor
// rounds to 1.0000; fails when T is 0. The buttons skip a zero offset before calling.
TimingResult StretchRange(const SubtitleDocument &document, SubtitleRange range, Milliseconds offset);

// The same with the factor T / (T + offset): T moves a little less than offset earlier.
TimingResult ShrinkRange(const SubtitleDocument &document, SubtitleRange range, Milliseconds offset);

} // namespace vorka
