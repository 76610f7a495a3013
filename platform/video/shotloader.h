#pragma once

#include <string>

#include "core/expected.h"
#include "platform/video/shots.h"

namespace vorka::video {

// The shot finder of the analysis library, which is loaded here if nothing loaded it before
// (platform/audio/analysisloader.h). Fails with the reason for a person. Safe from any thread.
Expected<const ShotFinder *, std::string> shotFinder();

} // namespace vorka::video
