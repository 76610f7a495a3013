/*
 * Converts between millisecond positions and frame numbers at a constant rate. stepFrames counts
 * from the frame that frameAt finds and returns both the start shown to the user and the time to
 * seek to.
 */
#include "timing/framestep.h"

#include <algorithm>
#include <cmath>

namespace vorka {

std::int64_t frameAt(Milliseconds position, double fps)
{
    // Example: at 30 fps, frame 1 starts at 33.33 ms and a player reports 33. Then (33.5 * 30) /
    // 1000 = 1.005, which floors to frame 1.
    const double frames = (static_cast<double>(position.count()) + 0.5) * fps / 1000.0;
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(frames)));
}

FrameStep stepFrames(Milliseconds position, double fps, int frames)
{
    FrameStep step;
    step.frame = std::max<std::int64_t>(0, frameAt(position, fps) + frames);
    const double startMs = static_cast<double>(step.frame) * 1000.0 / fps;
    step.start = roundToMilliseconds(startMs);
    // The 1e-9 slack keeps an exact start such as 40.0 at 40, so floating-point noise cannot push
    // it up to 41.
    step.seekTarget = Milliseconds::clamped(static_cast<std::int64_t>(std::ceil(startMs - 1e-9)));
    return step;
}

} // namespace vorka
