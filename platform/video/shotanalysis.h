#pragma once

#include "platform/video/shots.h"

namespace vorka::video {

// The shot finder inside the analysis library (the programs reach it through shotloader.h).
const ShotFinder &engineShotFinder();

} // namespace vorka::video
