/*
 * Checks shot-change quality for subtitle edges that sit near a film cut. checkShotChanges reports
 * a row when its start or end lies within the tolerance of a cut but not exactly on it. Each
 * report gives the distance and the tolerance. fixShotChanges proposes an edit moving such edges
 * onto the cut only when overlap, minimum gap and minimum duration still hold. Its leftover
 * findings must match a fresh check of the edited document.
 */
#include <gtest/gtest.h>

#include "support/documents.h"
#include "timing/shotquality.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// Cuts at 10 s and 20 s of a 25 fps film (40 ms a frame); three frames either side are too near.
const std::vector<std::int64_t> kCuts = {10000, 20000};
// Cut times in ms plus a 120 ms tolerance, shared by every case below.
const ShotChangeRule kShots{kCuts, 120};

// Timing limits for the fixes: a 1 s minimum duration, 7 s maximum and 80 ms minimum gap between
// rows.
TimingRules rules()
{
    TimingRules r;
    r.minimumDuration = 1000_ms;
    r.maximumDuration = 7000_ms;
    r.minimumGap = 80_ms;
    return r;
}

} // namespace

TEST(ShotQuality, anEdgeBesideACutIsFoundButNotOneOnItOrClearOfIt)
{
    struct Case {
        const char *name;
        std::vector<Subtitle> subtitles;
        std::vector<QualityFinding> expected;
    };
    // A finding lists the row, the rule, the distance to the cut in ms, then 120, the tolerance in
    // use. 9880 is exactly 120 from 10000 and is reported, while 19879 is 121 from 20000 and is
    // not. With both edges 40 ms off, one finding per row is given, the start's.
    const Case cases[] = {
        {"edges exactly on the cuts", {{10000_ms, 12000_ms, "a"}, {18000_ms, 20000_ms, "b"}}, {}},
        {"a start two frames before a cut", {{9920_ms, 12000_ms, "a"}}, {{1, QualityRule::NearShotChange, 80, 120}}},
        {"an end two frames after a cut", {{18000_ms, 20080_ms, "a"}}, {{1, QualityRule::NearShotChange, 80, 120}}},
        {"the tolerance itself is near, a millisecond more is clear",
         {{9880_ms, 12000_ms, "a"}, {18000_ms, 19879_ms, "b"}}, {{1, QualityRule::NearShotChange, 120, 120}}},
        {"both edges near: one finding, the start's", {{10040_ms, 19960_ms, "a"}},
         {{1, QualityRule::NearShotChange, 40, 120}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkShotChanges(documentOf(c.subtitles), kShots), c.expected) << c.name;

    const std::vector<Subtitle> near = {{9920_ms, 12000_ms, "a"}};
    // A zero tolerance or an empty cut list yields no findings at all.
    EXPECT_TRUE(checkShotChanges(documentOf(near), ShotChangeRule{kCuts, 0}).empty()) << "no tolerance, no rule";
    EXPECT_TRUE(checkShotChanges(documentOf(near), ShotChangeRule{{}, 120}).empty()) << "no cuts known";

    // Frames of the film's rate, to the nearest millisecond; 25 a second when the rate is unknown.
    EXPECT_EQ(shotChangeTolerance(3, 23.976), 125);
    EXPECT_EQ(shotChangeTolerance(2, 0), 80);
}

TEST(ShotQuality, aFixMovesTheEdgeOntoTheCutOnlyWhenNothingElseBreaks)
{
    struct Case {
        const char *name;
        std::vector<Subtitle> before;
        bool moveStarts;
        std::vector<Subtitle> after;
        int left; // findings left
    };
    // Overlap: moving 19920 to 20000 would pass the next start 19960, which is itself 40 from the
    // cut, so both stay and 2 are left. Gap: ending at 20000 next to a start at 20000 leaves 0 ms
    // < 80. Last case: the end 19900 is 100 off and the start 20050 is 50 off. Moving the start
    // keeps a 100 ms gap, moving the end would leave 50, so only the start moves.
    const Case cases[] = {
        {"an end two frames before a cut moves onto it", {{18000_ms, 19920_ms, "a"}}, false,
         {{18000_ms, 20000_ms, "a"}}, 0},
        {"an end two frames after a cut comes back to it", {{18000_ms, 20080_ms, "a"}, {21000_ms, 22000_ms, "b"}}, false,
         {{18000_ms, 20000_ms, "a"}, {21000_ms, 22000_ms, "b"}}, 0},
        {"a start stays unless starts may move", {{10080_ms, 12000_ms, "a"}}, false, {{10080_ms, 12000_ms, "a"}}, 1},
        {"a start moves when they may", {{10080_ms, 12000_ms, "a"}}, true, {{10000_ms, 12000_ms, "a"}}, 0},
        {"not into an overlap with the next one", {{18000_ms, 19920_ms, "a"}, {19960_ms, 22000_ms, "b"}}, false,
         {{18000_ms, 19920_ms, "a"}, {19960_ms, 22000_ms, "b"}}, 2},
        {"not under the minimum gap before the next one", {{18000_ms, 19920_ms, "a"}, {20000_ms, 22000_ms, "b"}}, false,
         {{18000_ms, 19920_ms, "a"}, {20000_ms, 22000_ms, "b"}}, 1},
        {"not under the minimum gap after the one before", {{8000_ms, 10000_ms, "a"}, {10100_ms, 12000_ms, "b"}}, true,
         {{8000_ms, 10000_ms, "a"}, {10100_ms, 12000_ms, "b"}}, 1},
        {"down to the minimum duration exactly", {{19000_ms, 20080_ms, "a"}}, false, {{19000_ms, 20000_ms, "a"}}, 0},
        {"an end and the next start beside one cut: the one that keeps the gap takes it",
         {{18000_ms, 19900_ms, "a"}, {20050_ms, 22000_ms, "b"}}, true,
         {{18000_ms, 19900_ms, "a"}, {20000_ms, 22000_ms, "b"}}, 1},
    };
    TimingRules tight = rules();
    for (const Case &c : cases) {
        SubtitleDocument document = documentOf(c.before);
        QualityFixOptions options;
        options.moveStarts = c.moveStarts;
        std::vector<int> all;
        for (int n = 1; n <= document.subtitleCount(); ++n)
            all.push_back(n);
        const QualityFixResult result = fixShotChanges(document, all, kShots, tight, options);
        const SubtitleDocument expected = documentOf(c.after);
        // A null edit means nothing was moved, so the document is compared as it was built.
        if (result.edit)
            result.edit->apply(document);
        EXPECT_EQ(timesOf(document), timesOf(expected)) << c.name;
        EXPECT_EQ(static_cast<int>(result.left.size()), c.left) << c.name;
        // The leftovers reported by the fix must equal what a fresh check finds afterwards.
        EXPECT_EQ(checkShotChanges(document, kShots).size(), result.left.size()) << c.name << ": left is what is found after";
    }

    // Too short already and made shorter by the move: refused.
    tight.minimumDuration = 1100_ms;
    const SubtitleDocument shortOne = documentOf({{19000_ms, 20080_ms, "a"}});
    const QualityFixResult refused = fixShotChanges(shortOne, {1}, kShots, tight);
    EXPECT_EQ(refused.edit, nullptr);
    ASSERT_EQ(refused.left.size(), 1u);
    EXPECT_EQ(refused.left[0].figure, 80);
}
