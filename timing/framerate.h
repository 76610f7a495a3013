#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/document.h"
#include "timing/outcome.h"
#include "timing/timemap.h"
#include "timing/subtitlerange.h"

namespace vorka {

// Frames a second as the exact fraction num / den, both positive.
struct FrameRate {
    std::int64_t num;
    std::int64_t den;

    bool operator==(const FrameRate &) const = default;
};

// A rate as the user types it: a decimal number with "." or "," and up to six digits on either
// side ("25", "29,97"), or "ntsc-film" (24000/1001) or "ntsc" (30000/1001). 23.976, 29.97 and
// 59.94, the names the NTSC rates go by, are those rates exactly (24000/1001, 30000/1001,
// 60000/1001); any other decimal is taken as written, so 23.9760 is 23976/1000. Nothing for
// zero or anything else.
std::optional<FrameRate> parseFrameRate(std::string_view text);

// t -> t * from / to; nothing when the ratio does not fit 64 bits (never for parsed rates).
std::optional<TimeMap> frameRateMap(FrameRate from, FrameRate to);

// Moves every start and end time of the range from a video of one frame rate to one of another.
TimingResult ChangeFrameRate(const SubtitleDocument &document, SubtitleRange range, FrameRate from, FrameRate to);

} // namespace vorka
