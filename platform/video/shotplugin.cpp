// The shot finder's entry point in the analysis library.
#include "platform/video/shotanalysis.h"

extern "C" __attribute__((visibility("default"))) const vorka::video::ShotFinder *vorka_shot_finder(int interfaceVersion)
{
    return interfaceVersion == vorka::video::kShotFinderInterface ? &vorka::video::engineShotFinder() : nullptr;
}
