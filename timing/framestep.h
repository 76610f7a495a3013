#pragma once

#include <cstdint>

#include "core/timecode.h"

namespace vorka {

// Where a step of whole frames lands in a video of a constant frame rate. Frame n is on show from
// n / fps seconds until the next one; frames are counted from 0.
struct FrameStep {
    std::int64_t frame = 0;
    // The frame's start, to the nearest millisecond: the time to show the user.
    Milliseconds start{0};
    // The first whole millisecond inside the frame: the position to ask the player for, so that
    // the frame shown is this one and not the one before (a frame start rounded down lies in it).
    Milliseconds seekTarget{0};
};

// The frame on show at position; positions read back from a player are its frames' starts rounded
// to the millisecond, so half a millisecond before a frame's start already counts as that frame.
std::int64_t frameAt(Milliseconds position, double fps);

// The frame `frames` away from the one on show at position (negative: back), never before frame 0.
// fps must be above 0.
FrameStep stepFrames(Milliseconds position, double fps, int frames);

} // namespace vorka
