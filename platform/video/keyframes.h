#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/expected.h"
#include "platform/video/shots.h"

namespace vorka::video {

// The shown times (ms on the player's clock, sorted) of the film's keyframes. From the
// container's index when it covers the whole track (MP4's sample table, Matroska's cues), else
// from the flags of every packet of the picture track; no picture is decoded either way.
Expected<std::vector<std::int64_t>, VideoError> readKeyframes(const std::string &path);

} // namespace vorka::video
