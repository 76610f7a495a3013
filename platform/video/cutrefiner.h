#pragma once

#include <cstdint>
#include <string>

namespace vorka::video {

// Where exactly a cut lies that the search found between the pictures shown at beforeMs and at
// cutMs, with pictures between them it skipped (pictures nothing refers to). Decodes from the
// keyframe at keyframeMs, skipping such pictures again until the one at beforeMs, then every
// picture up to cutMs, and gives the time of the one most unlike the picture before it; cutMs
// when that cannot be done.
std::int64_t refineCut(const std::string &path, std::int64_t keyframeMs, std::int64_t beforeMs, std::int64_t cutMs);

} // namespace vorka::video
