// Any text into every reader of a time. None may crash or misbehave, and every time that comes
// out must survive the trip through the time-code writers and the table-cell reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/timecode.h"

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void fail(const char *what, std::string_view input, const std::string &detail)
{
    std::fprintf(stderr, "fuzz_timecode: %s\n  input: \"%.*s\"\n  %s\n", what, static_cast<int>(input.size()),
                 input.data(), detail.c_str());
    std::abort();
}

bool isCanonicalTimeCode(std::string_view text)
{
    if (text.size() != 12)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool wanted = i == 2 || i == 5 ? c == ':' : i == 8 ? c == ',' : c >= '0' && c <= '9';
        if (!wanted)
            return false;
    }
    return true;
}

// A time the reader gave must come back exactly from the exact writer, and to the nearest ten
// milliseconds from the caption writer.
void checkRoundTrip(std::string_view input, const char *reader, std::int64_t timeMs)
{
    if (timeMs < 0 || timeMs > kInt32Max)
        fail(reader, input, "gave a time outside its range: " + std::to_string(timeMs));
    const std::string exact = vorka::formatTimeCode(*vorka::Milliseconds::checked(timeMs));
    const auto exactBack = vorka::parseTimeCode(exact);
    if (!exactBack || exactBack->count() != timeMs)
        fail(reader, input, std::to_string(timeMs) + " ms written as " + exact + " does not read back exactly");

    if (timeMs > kInt32Max - 5)
        return; // the caption of these passes the largest time
    const std::string caption = vorka::ConvertMillisecondsToTime(*vorka::Milliseconds::checked(timeMs));
    const auto back = vorka::parseTimeCode(caption);
    if (!back)
        fail(reader, input, std::to_string(timeMs) + " ms written as " + caption + " is not read back: " +
                                vorka::timeErrorString(back.error()));
    const std::int64_t difference = back->count() - timeMs;
    if (difference < -5 || difference > 5)
        fail(reader, input, std::to_string(timeMs) + " ms written as " + caption + " reads back as " +
                                std::to_string(back->count()) + " ms");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    const auto cell = vorka::parseTimeCode(text);
    if (cell) {
        checkRoundTrip(text, "parseTimeCode", cell->count());
        // A plain time code is HH * 3 600 000 + MM * 60 000 + SS * 1000 + mmm.
        if (isCanonicalTimeCode(text)) {
            auto two = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
            const std::int64_t expected =
                two(0) * 3600000LL + two(3) * 60000LL + two(6) * 1000LL + (text[9] - '0') * 100 + two(10);
            if (cell->count() != expected)
                fail("parseTimeCode misread a plain time code", text, std::to_string(cell->count()));
        }
    }

    // A time line's scanner, from every place a time could start.
    for (std::size_t at = 0; at < text.size() && at < 64; ++at) {
        std::size_t end = at;
        const auto scanned = vorka::scanTimeCode(text, end, vorka::TimeCodeSyntax::TimeLine);
        if (scanned) {
            if (end <= at || end > text.size())
                fail("scanTimeCode moved to a place outside the text", text, std::to_string(end));
            checkRoundTrip(text, "scanTimeCode", scanned->count());
        } else if (end != at) {
            fail("scanTimeCode moved although it read nothing", text, std::to_string(end));
        }
    }

    // The typed time fields read back what they write.
    for (const vorka::TimeFieldRule rule : {vorka::kOffsetFields[0], vorka::kOffsetFields[1], vorka::kOffsetFields[3],
                                            vorka::TimeFieldRule{596, 2}}) {
        const int value = vorka::parseTimeField(text, rule);
        if (value < 0 || value > rule.maximum)
            fail("a time field read a value outside its limits", text, std::to_string(value));
        if (vorka::parseTimeField(vorka::formatTimeField(value, rule), rule) != value)
            fail("a time field does not read back what it writes", text, std::to_string(value));
    }

    // Any eight bytes as a computed number: the one rounding stays inside the range of a time.
    if (size >= sizeof(double)) {
        double number;
        std::memcpy(&number, data, sizeof number);
        const std::int64_t rounded = vorka::roundToMilliseconds(number).count();
        if (rounded < vorka::Milliseconds::kMinCount || rounded > kInt32Max)
            fail("roundToMilliseconds left the range of a time", text, std::to_string(rounded));
        if (number >= -1e9 && number <= 1e9 && (rounded - number > 0.5 || number - rounded > 0.5))
            fail("roundToMilliseconds is not the nearest millisecond", text, std::to_string(rounded));
    }
    return 0;
}
