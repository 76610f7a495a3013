/*
 * Stretches or shrinks a range's times by one factor taken from the last subtitle's start and the
 * offset. scaleFactor turns the quotient into exact ten-thousandths by way of decimal text.
 * scaleTime multiplies one time by that factor with half-to-even rounding. scaleSpans guards the
 * zero cases and a factor of one, and then moves all spans through moveSpans or none. scaleRange
 * validates the offset and range before calling it.
 */
#include "timing/stretch.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "timing/spans.h"

namespace vorka {

std::optional<std::int64_t> scaleFactor(double quotient)
{
    // Negative, infinite and NaN quotients give nothing; zero is returned at once because its text
    // has no usable exponent for the steps below.
    if (!std::isfinite(quotient) || quotient < 0)
        return std::nullopt;
    if (quotient == 0)
        return 0;
    // 15 significant digits as d.dddddddddddddde+XX; the decimal digits are then rounded
    // exactly, so a quotient of 1.00005 becomes 1.0001 as written, not as stored in binary.
    char text[32];
    // In this layout, text[0] is the leading digit, text[2..15] are the 14 decimals, text[16] is
    // 'e' and text[17] starts the signed exponent that atoi reads.
    std::snprintf(text, sizeof text, "%.14e", quotient);
    std::int64_t mantissa = text[0] - '0';
    for (int k = 2; k <= 15; ++k)
        mantissa = mantissa * 10 + (text[k] - '0');
    const int exponent = std::atoi(text + 17);
    // quotient = mantissa * 10^(exponent - 14); in ten-thousandths mantissa * 10^(exponent - 10).
    const int drop = 10 - exponent;
    if (drop <= 0) {
        // Above exponent 13 the factor would no longer fit 64 bits.
        if (exponent > 13)
            return std::nullopt;
        std::int64_t factor = mantissa;
        for (int k = 0; k < -drop; ++k)
            factor *= 10;
        return factor;
    }
    // With more than 16 digits to drop, the mantissa is below half a unit, so the factor rounds to
    // 0.
    if (drop > 16)
        return 0;
    std::int64_t unit = 1;
    for (int k = 0; k < drop; ++k)
        unit *= 10;
    const std::int64_t remainder = mantissa % unit;
    // A remainder of at least half a unit rounds up; since the value is non-negative this is half
    // away from zero.
    return mantissa / unit + (remainder * 2 >= unit ? 1 : 0);
}

std::int64_t scaleTime(std::int64_t timeMs, std::int64_t factorTenThousandths)
{
    // The common case fits 64 bits: a 32-bit time times a factor below 2^31.
    if (timeMs >= 0 && timeMs <= INT32_MAX && factorTenThousandths >= 0 && factorTenThousandths <= INT32_MAX) {
        const std::int64_t product = timeMs * factorTenThousandths;
        std::int64_t whole = product / 10000;
        const std::int64_t remainder = product % 10000;
        // Halves go to the even side: 1 ms times 5000 (0.5) gives 0, and 3 ms times 5000 (1.5)
        // gives 2.
        if (remainder > 5000 || (remainder == 5000 && (whole & 1) != 0))
            ++whole;
        return whole;
    }
    // Times and factors are non-negative; a 128-bit product cannot overflow.
    const __int128 product = static_cast<__int128>(timeMs) * factorTenThousandths;
    __int128 whole = product / 10000;
    const __int128 remainder = product % 10000;
    if (remainder > 5000 || (remainder == 5000 && (whole & 1) != 0))
        ++whole;
    // A product beyond 64 bits saturates to INT64_MAX.
    if (whole > INT64_MAX)
        return INT64_MAX;
    return static_cast<std::int64_t>(whole);
}

Outcome scaleSpans(TimingCommand command, std::vector<TimeSpan> &spans, int firstNumber, Milliseconds offset,
                   ScaleDirection direction)
{
    // Needs at least one span; T is the start of the last one.
    const double t = static_cast<double>(spans.back().start.count());
    const double o = static_cast<double>(offset.count());
    // Stretching from T = 0 would divide by zero.
    if (direction == ScaleDirection::Stretch && t == 0)
        return Outcome::failed(command, {OutcomeReason::StretchFromZero});
    if (direction == ScaleDirection::Shrink && t + o == 0)
        return Outcome::failed(command, {OutcomeReason::ShrinkToZero});
    // T = 100000 with offset 1000 gives 1.01, so the stretch factor is 10100 and the shrink factor
    // 100000/101000 becomes 9901.
    const auto factor = scaleFactor(direction == ScaleDirection::Stretch ? (t + o) / t : t / (t + o));
    if (!factor)
        return Outcome::failed(command, {OutcomeReason::FactorOutOfRange});
    // A factor of exactly 1.0000 is refused; the note's figure is 1 for shrink and 0 for stretch.
    // A zero offset always lands here, as does 100 ms against a T of one hour.
    if (*factor == 10000)
        return Outcome::refused(command, {OutcomeReason::ScaleTooSmall, {direction == ScaleDirection::Shrink ? 1 : 0, 0, 0}});
    const std::int64_t scale = *factor;
    if (const auto problem = moveSpans(spans, firstNumber, [scale](std::int64_t time) { return scaleTime(time, scale); }))
        return Outcome::failed(command, *problem);
    return Outcome(command, Outcome::Kind::Applied);
}

namespace {

TimingResult scaleRange(const SubtitleDocument &document, SubtitleRange range, Milliseconds offset, ScaleDirection direction)
{
    const TimingCommand command = direction == ScaleDirection::Stretch ? TimingCommand::Stretch : TimingCommand::Shrink;
    // Only a negative offset fails here; a zero offset reaches scaleSpans and is refused there as
    // too small.
    if (offset.count() < 0)
        return {Outcome::failed(command, {OutcomeReason::NegativeOffset}), nullptr};
    if (!range.isSelected())
        return {Outcome::refused(command, {OutcomeReason::NoRange}), nullptr};
    if (const auto problem = rangeProblem(document, range))
        return {Outcome::failed(command, *problem), nullptr};
    std::vector<TimeSpan> spans = copySpans(document, range.startTitle, range.endTitle);
    Outcome outcome = scaleSpans(command, spans, range.startTitle, offset, direction);
    if (!outcome.isApplied())
        return {std::move(outcome), nullptr};
    // The edit may turn out empty after unchanged subtitles are dropped, while the outcome stays
    // Applied.
    return {std::move(outcome), timesEdit(document, range.startTitle, std::move(spans))};
}

} // namespace

TimingResult StretchRange(const SubtitleDocument &document, SubtitleRange range, Milliseconds offset)
{
    return scaleRange(document, range, offset, ScaleDirection::Stretch);
}

TimingResult ShrinkRange(const SubtitleDocument &document, SubtitleRange range, Milliseconds offset)
{
    return scaleRange(document, range, offset, ScaleDirection::Shrink);
}

} // namespace vorka
