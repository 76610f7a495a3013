/*
 * Tests stepping a player position by whole frames. Each step gives the frame reached, that
 * frame's start rounded to a millisecond, and a seek target that frameAt places inside that frame.
 */
#include <gtest/gtest.h>

#include "timing/framestep.h"

using namespace vorka;

namespace {

struct StepCase {
    const char *name;
    double fps;
    std::int64_t positionMs;
    int frames;
    std::int64_t frame;
    std::int64_t startMs;
    std::int64_t seekTargetMs;
};

} // namespace

TEST(FrameStep, landsOnTheNeighbouringFrame)
{
    // At 30 fps frame 1 starts at 33.3 ms, rounded to 33. But frameAt reads 33 ms back as frame 0
    // (0.99 frames), so the seek target moves to 34. A position of 33 ms still counts as frame 1,
    // so one step forward from it lands on frame 2 at 67.
    const StepCase cases[] = {
        {"25 fps forward", 25.0, 1000, 1, 26, 1040, 1040},
        {"25 fps back", 25.0, 1000, -1, 24, 960, 960},
        {"from inside a frame", 25.0, 1030, 1, 26, 1040, 1040},
        {"30 fps start rounded down is its frame", 30.0, 33, 1, 2, 67, 67},
        {"30 fps target inside the frame", 30.0, 0, 1, 1, 33, 34},
        {"NTSC forward", 30000.0 / 1001.0, 1001, 1, 31, 1034, 1035},
        {"NTSC back", 30000.0 / 1001.0, 1034, -1, 30, 1001, 1001},
        {"never before the first", 25.0, 20, -1, 0, 0, 0},
        {"ten frames", 24.0, 0, 10, 10, 417, 417},
    };
    for (const StepCase &c : cases) {
        const FrameStep step = stepFrames(Milliseconds::clamped(c.positionMs), c.fps, c.frames);
        EXPECT_EQ(step.frame, c.frame) << c.name;
        EXPECT_EQ(step.start.count(), c.startMs) << c.name;
        EXPECT_EQ(step.seekTarget.count(), c.seekTargetMs) << c.name;
        // The target must lie in the frame it names, or the player shows its neighbour.
        EXPECT_EQ(frameAt(step.seekTarget, c.fps), c.frame) << c.name;
    }
}

TEST(FrameStep, stepsForwardAndBackRoundTripOverAMinute)
{
    // Reading back the rounded start of every frame must find that frame again.
    for (const double fps : {23.976, 24.0, 25.0, 29.97, 50.0, 59.94}) {
        Milliseconds position{0};
        // Steps one frame at a time for a minute, each step starting from the previous rounded
        // start. If a start read back as the frame before, the count would stall there.
        for (int i = 1; i <= static_cast<int>(fps * 60); ++i) {
            const FrameStep next = stepFrames(position, fps, 1);
            ASSERT_EQ(next.frame, i) << fps;
            position = next.start;
        }
        const FrameStep back = stepFrames(position, fps, -1);
        EXPECT_EQ(back.frame, static_cast<int>(fps * 60) - 1) << fps;
    }
}
