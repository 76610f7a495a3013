// Any text into every reader of a time. None may crash or misbehave, and every time that comes
// out must survive the trip through the time-code writer and the table-cell reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// A number that a reader gave back as decimal text.
bool readDecimal(const std::string &text, std::int64_t &value)
{
    if (text.empty())
        return false;
    char *end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0';
}

// Writing a time and reading it back must give it to the hundredth the writer keeps. The reader
// takes no sign and nothing above the 32-bit range, so only times it can hold are checked.
void checkRoundTrip(std::string_view input, const char *reader, std::int64_t timeMs)
{
    if (timeMs < 0 || timeMs > kInt32Max - 5)
        return;
    const std::string code = vorka::ConvertMillisecondsToTime(*vorka::Milliseconds::checked(timeMs));
    const auto back = vorka::parseTimeCode(code);
    if (!back)
        fail(reader, input, std::to_string(timeMs) + " ms written as " + code + " is not read back: " +
                                vorka::timeErrorString(back.error()));
    const std::int64_t difference = back->count() - timeMs;
    if (difference < -5 || difference > 5)
        fail(reader, input, std::to_string(timeMs) + " ms written as " + code + " reads back as " +
                                std::to_string(back->count()) + " ms");

    // The reader's own form keeps every millisecond.
    const std::string exact = vorka::formatTimeCode(*vorka::Milliseconds::checked(timeMs));
    const auto exactBack = vorka::parseTimeCode(exact);
    if (!exactBack || exactBack->count() != timeMs)
        fail(reader, input, std::to_string(timeMs) + " ms written as " + exact + " does not read back exactly");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    for (const bool includeHours : {true, false}) {
        if (const auto ms = vorka::ConvertTimeToMilliseconds(text, includeHours))
            checkRoundTrip(text, "ConvertTimeToMilliseconds", ms->count());
    }

    const auto cell = vorka::parseTimeCode(text);
    if (cell) {
        if (cell->count() < 0 || cell->count() > kInt32Max)
            fail("parseTimeCode gave a time outside its range", text, std::to_string(cell->count()));
        checkRoundTrip(text, "parseTimeCode", cell->count());
    }

    const auto gridMs = vorka::KonvG2Msec(text);
    const auto gridPlayer = vorka::KonvG2PTime(text);
    if (gridMs.hasValue() != gridPlayer.hasValue())
        fail("KonvG2Msec and KonvG2PTime disagree on failing", text, "");
    if (gridMs) {
        std::int64_t ms = 0;
        if (!readDecimal(*gridMs, ms))
            fail("KonvG2Msec gave no decimal number", text, *gridMs);
        checkRoundTrip(text, "KonvG2Msec", ms);
        // The player-time text of a time must give the same milliseconds back.
        if (ms >= 0) {
            const std::string viaPlayer = vorka::KonvP2Msec(*gridPlayer);
            if (viaPlayer != *gridMs)
                fail("KonvG2PTime then KonvP2Msec lost the time", text, *gridPlayer + " -> " + viaPlayer + ", expected " + *gridMs);
        }
        // A plain time code means one time to every reader.
        if (cell && isCanonicalTimeCode(text) && cell->count() != ms)
            fail("parseTimeCode and KonvG2Msec disagree", text, std::to_string(cell->count()) + " vs " + *gridMs);
    }

    std::int64_t playerMs = 0;
    const std::string fromPlayer = vorka::KonvP2Msec(text);
    if (!readDecimal(fromPlayer, playerMs))
        fail("KonvP2Msec gave no decimal number", text, fromPlayer);
    checkRoundTrip(text, "KonvP2Msec", playerMs);
    const std::string playerCode = vorka::KonvP2GTime(text);
    if (playerCode.size() < 12)
        fail("KonvP2GTime gave a short time code", text, playerCode);

    // A player time a video can have, written back, reads as the same milliseconds (below zero the
    // classic combination of signed seconds and unsigned decimals does not round-trip, and the
    // reader stops taking digits far beyond any time).
    if (playerMs >= 0 && playerMs <= kInt32Max) {
        const std::string again = vorka::formatPlayerTime(playerMs);
        if (vorka::parsePlayerTime(again) != playerMs)
            fail("formatPlayerTime does not give the player time back", text, again + " vs " + fromPlayer + " ms");
    }

    // The offset fields read back what they write.
    for (const vorka::OffsetFieldRule rule : vorka::kOffsetFields) {
        const int value = vorka::parseOffsetField(text, rule);
        if (value < 0 || value > rule.maximum)
            fail("an offset field read a value outside its limits", text, std::to_string(value));
        if (vorka::parseOffsetField(vorka::formatOffsetField(value, rule), rule) != value)
            fail("an offset field does not read back what it writes", text, std::to_string(value));
    }

    volatile double value = vorka::numericValue(text);
    (void)value;
    return 0;
}
