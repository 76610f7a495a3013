/*
 * Turns typed frame rates into exact fractions and converts subtitle times between two rates.
 * parseFrameRate first looks the text up among the NTSC names, ignoring case, and then reads it as
 * a plain decimal. frameRateMap turns a pair of rates into the ratio t * from / to.
 * ChangeFrameRate hands that map to remapRange for the selected range.
 */
#include "timing/framerate.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "timing/remap.h"

namespace vorka {

namespace {

// At most six digits on each side keeps num below 10^12 and den at most 10^6. Their cross products
// in frameRateMap therefore stay below 10^18, inside 64 bits.
constexpr int kMostDigits = 6;

// The NTSC rates by the names films and players give them, with "." or ",".
struct NamedRate {
    const char *name;
    FrameRate rate;
};
constexpr NamedRate kNamedRates[] = {
    {"ntsc-film", {24000, 1001}}, {"ntsc", {30000, 1001}},   {"23.976", {24000, 1001}}, {"23,976", {24000, 1001}},
    {"29.97", {30000, 1001}},     {"29,97", {30000, 1001}},  {"59.94", {60000, 1001}},  {"59,94", {60000, 1001}},
};

} // namespace

std::optional<FrameRate> parseFrameRate(std::string_view text)
{
    std::string name(text);
    // Lower-casing only affects the name lookup; the decimal branch below reads the original text.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedRate &named : kNamedRates) {
        if (name == named.name)
            return named.rate;
    }

    // Only the first "." or "," splits the text. A second separator lands in the fraction and
    // fails the digit check.
    const std::size_t point = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto digitsOnly = [](std::string_view digits) {
        return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.size() > kMostDigits || fraction.size() > kMostDigits || !digitsOnly(whole) || !digitsOnly(fraction))
        return std::nullopt;
    // This refuses "" and a lone separator, while ".5" passes and reads as 5/10.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    if (point != std::string_view::npos && fraction.empty())
        return std::nullopt; // "25." is more likely a slip than a rate

    // Example: "29,97" reads 29 and then 97, giving num 2997 and den 100; "25" gives 25/1. The
    // fraction is not reduced.
    std::int64_t num = 0;
    std::int64_t den = 1;
    for (const char c : whole)
        num = num * 10 + (c - '0');
    for (const char c : fraction) {
        num = num * 10 + (c - '0');
        den *= 10;
    }
    // Any all-zero value, such as "0" or "0.000", is refused.
    if (num == 0)
        return std::nullopt;
    return FrameRate{num, den};
}

std::optional<TimeMap> frameRateMap(FrameRate from, FrameRate to)
{
    std::int64_t num, den;
    // num = from.num * to.den and den = from.den * to.num, so num / den equals from / to. Example:
    // 25/1 to 24000/1001 gives 25025/24000. Overflow yields nothing, which ChangeFrameRate reports
    // as RatesTooFine.
    if (__builtin_mul_overflow(from.num, to.den, &num) || __builtin_mul_overflow(from.den, to.num, &den))
        return std::nullopt;
    return TimeMap::ratio(num, den);
}

TimingResult ChangeFrameRate(const SubtitleDocument &document, SubtitleRange range, FrameRate from, FrameRate to)
{
    constexpr TimingCommand command = TimingCommand::FrameRate;
    if (!range.isSelected())
        return {Outcome::refused(command, {OutcomeReason::NoRange}), nullptr};
    const auto map = frameRateMap(from, to);
    if (!map)
        return {Outcome::failed(command, {OutcomeReason::RatesTooFine}), nullptr};
    return remapRange(command, document, range, *map);
}

} // namespace vorka
