#include "timing/stretch.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "timing/celltimes.h"
#include "timing/shift.h"

namespace vorka {

std::optional<std::int64_t> scaleFactor(double quotient)
{
    if (!std::isfinite(quotient) || quotient < 0)
        return std::nullopt;
    if (quotient == 0)
        return 0;
    // 15 significant digits as d.dddddddddddddde+XX; the decimal digits are then rounded
    // exactly, so a quotient of 1.00005 becomes 1.0001 as written, not as stored in binary.
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", quotient);
    std::int64_t mantissa = text[0] - '0';
    for (int k = 2; k <= 15; ++k)
        mantissa = mantissa * 10 + (text[k] - '0');
    const int exponent = std::atoi(text + 17);
    // quotient = mantissa * 10^(exponent - 14); in ten-thousandths mantissa * 10^(exponent - 10).
    const int drop = 10 - exponent;
    if (drop <= 0) {
        if (exponent > 13)
            return std::nullopt;
        std::int64_t factor = mantissa;
        for (int k = 0; k < -drop; ++k)
            factor *= 10;
        return factor;
    }
    if (drop > 16)
        return 0;
    std::int64_t unit = 1;
    for (int k = 0; k < drop; ++k)
        unit *= 10;
    const std::int64_t remainder = mantissa % unit;
    return mantissa / unit + (remainder * 2 >= unit ? 1 : 0);
}

Milliseconds scaleTime(Milliseconds time, std::int64_t factorTenThousandths)
{
    // The common case fits 64 bits: a 32-bit time times a factor below 2^31.
    if (time.count() >= 0 && time.count() <= INT32_MAX && factorTenThousandths >= 0 && factorTenThousandths <= INT32_MAX) {
        const std::int64_t product = time.count() * factorTenThousandths;
        std::int64_t whole = product / 10000;
        const std::int64_t remainder = product % 10000;
        if (remainder > 5000 || (remainder == 5000 && (whole & 1) != 0))
            ++whole;
        return Milliseconds{whole};
    }
    // Times and factors are non-negative; a 128-bit product cannot overflow.
    const __int128 product = static_cast<__int128>(time.count()) * factorTenThousandths;
    __int128 whole = product / 10000;
    const __int128 remainder = product % 10000;
    if (remainder > 5000 || (remainder == 5000 && (whole & 1) != 0))
        ++whole;
    if (whole > INT64_MAX)
        return Milliseconds{INT64_MAX};
    return Milliseconds{static_cast<std::int64_t>(whole)};
}

namespace {

enum class Direction { Stretch, Shrink };

Outcome scaleRange(SubtitleDocument &document, TitleRange range, Milliseconds offset, Direction direction)
{
    if (offset.count() < 0)
        return Outcome::failed("the offset cannot be negative");
    if (!range.isSelected())
        return Outcome::refused(kSelectTitleRange);
    if (const auto problem = rangeProblem(document, range))
        return Outcome::failed(*problem);

    const auto anchor = readTime(document, range.endTitle, Column::Start);
    if (!anchor)
        return Outcome::failed(anchor.error());
    const double t = static_cast<double>(anchor->count());
    const double o = static_cast<double>(offset.count());
    if (direction == Direction::Stretch && t == 0)
        return Outcome::failed("the last subtitle of the range starts at 00:00:00,000, so there is nothing to stretch from");
    if (direction == Direction::Shrink && t + o == 0)
        return Outcome::failed("the last subtitle of the range starts at 00:00:00,000 and the offset is 0");
    const auto factor = scaleFactor(direction == Direction::Stretch ? (t + o) / t : t / (t + o));
    if (!factor)
        return Outcome::failed("the scaling factor is out of range");
    if (*factor == 10000)
        return Outcome::refused(direction == Direction::Stretch ? kStretchTooSmall : kShrinkTooSmall, false);

    const std::int64_t scale = *factor;
    const auto problem = rewriteTimes(document, range.startTitle, range.endTitle,
                                      [scale](Milliseconds time) { return scaleTime(time, scale); });
    if (problem)
        return Outcome::failed(*problem);
    return Outcome::applied();
}

} // namespace

Outcome StretchRange(SubtitleDocument &document, TitleRange range, Milliseconds offset)
{
    return scaleRange(document, range, offset, Direction::Stretch);
}

Outcome ShrinkRange(SubtitleDocument &document, TitleRange range, Milliseconds offset)
{
    return scaleRange(document, range, offset, Direction::Shrink);
}

} // namespace vorka
