#include <gtest/gtest.h>

#include "sync/speechspans.h"

namespace vorka::sync {
namespace {

using Spans = std::vector<std::pair<std::int64_t, std::int64_t>>;

TEST(SpeechSpans, runsOfSpeechFramesBecomeSpansAndCloseOnesJoin)
{
    // Frames of 10 ms; 50 and above is speech.
    const SpeechActivity activity{{0, 50, 100, 49, 0, 80, 80, 0, 0, 0, 0, 90, 99}};
    const struct {
        std::int64_t bridge;
        Spans spans;
    } cases[] = {
        {0, {{10, 30}, {50, 70}, {110, 130}}},
        {20, {{10, 30}, {50, 70}, {110, 130}}}, // a gap of 20 ms is not less than 20
        {30, {{10, 70}, {110, 130}}},
        {50, {{10, 130}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(speechSpans(activity, c.bridge), c.spans) << "bridge " << c.bridge;
    EXPECT_TRUE(speechSpans(SpeechActivity{{0, 10, 49}}).empty());
    EXPECT_TRUE(speechSpans(SpeechActivity{}).empty());
}

} // namespace
} // namespace vorka::sync
