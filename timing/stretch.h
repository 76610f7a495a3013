#pragma once

#include <cstdint>
#include <optional>

#include "core/document.h"
#include "core/timecode.h"
#include "timing/outcome.h"
#include "timing/titlerange.h"

namespace vorka {

inline constexpr const char kStretchTooSmall[] = "To small time to linear stretch whole subtitle";
inline constexpr const char kShrinkTooSmall[] = "To small time to linear shrink whole subtitle";

// A scaling factor as the operations use it: the quotient taken to 15 significant digits and
// then to four decimals, halves away from zero, held exactly in ten-thousandths (1.0017 is 10017).
// Nothing when the quotient is not a finite non-negative number.
std::optional<std::int64_t> scaleFactor(double quotient);

// t times the factor, rounded to the whole millisecond with halves to even.
Milliseconds scaleTime(Milliseconds time, std::int64_t factorTenThousandths);

// Multiplies every start and end time of the range by (T + offset) / T, where T is the start
// of the range's last subtitle, so that T moves about offset later. Refuses when the factor
// rounds to 1.0000; fails when T is 0. The buttons skip a zero offset before calling.
Outcome StretchRange(SubtitleDocument &document, TitleRange range, Milliseconds offset);

// The same with the factor T / (T + offset): T moves a little less than offset earlier.
Outcome ShrinkRange(SubtitleDocument &document, TitleRange range, Milliseconds offset);

} // namespace vorka
