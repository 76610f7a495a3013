#include <gtest/gtest.h>

#include <vector>

#include "timing/snap.h"

using namespace vorka;

namespace {

Milliseconds ms(std::int64_t count)
{
    return *Milliseconds::checked(count);
}

} // namespace

TEST(SnapPoints, takesTheNearestPointWithinTheTolerance)
{
    const std::vector<std::int64_t> cuts{1000, 5000, 9000};
    const std::vector<std::pair<std::int64_t, std::int64_t>> speech{{2000, 3000}, {6000, 7500}};
    const std::vector<std::int64_t> edges{8200, 4000}; // not in order
    const SnapPoints points{cuts, speech, edges};
    const struct {
        std::int64_t time;
        std::int64_t tolerance;
        std::int64_t expected; // -1: no point that close
    } cases[] = {
        {1040, 50, 1000},  // a cut
        {960, 50, 1000},   // from before it
        {1051, 50, -1},    // just beyond the tolerance
        {1050, 50, 1000},  // the bound counts
        {2030, 50, 2000},  // speech starts
        {2980, 50, 3000},  // speech ends
        {7460, 50, 7500},  // the end of the last span
        {4010, 50, 4000},  // a neighbour's edge, out of order
        {8190, 50, 8200},
        {5500, 50, -1},    // between everything
        {5500, 500, 5000}, // a tie between the cut and speech: the earlier
        {6040, 50, 6000},
        {9000, 0, 9000},   // no tolerance: only an exact hit
        {8999, 0, -1},
        {100, 950, 1000},  // before the first point of every list
        {12000, 5000, 9000},  // past the last point of every list
        {3100, 200, 3000}, // nearest of a speech end (100 away) and an edge (900 away)
        {7900, 400, 8200}, // an edge (300 away) nearer than the speech end (400 away)
    };
    for (const auto &c : cases) {
        const std::optional<Milliseconds> got = nearestSnapPoint(ms(c.time), ms(c.tolerance), points);
        if (c.expected < 0)
            EXPECT_FALSE(got.has_value()) << c.time << " within " << c.tolerance << " went to " << got->count();
        else
            EXPECT_EQ(got, ms(c.expected)) << c.time << " within " << c.tolerance;
    }
}

TEST(SnapPoints, aSubtitlesStartGoesToSpeechStartsAndItsEndToSpeechEnds)
{
    const std::vector<std::int64_t> cuts{4000};
    const std::vector<std::pair<std::int64_t, std::int64_t>> speech{{2000, 3000}, {3300, 6000}};
    SnapPoints points{cuts, speech, {}};
    const auto at = [&points](std::int64_t time) { return nearestSnapPoint(ms(time), ms(1000), points)->count(); };
    points.speechEdges = SnapPoints::SpeechEdges::Starts;
    EXPECT_EQ(at(3050), 3300); // the speech end at 3000 is nearer but ends nothing here
    EXPECT_EQ(at(3700), 4000); // a cut counts for either
    points.speechEdges = SnapPoints::SpeechEdges::Ends;
    EXPECT_EQ(at(3250), 3000);
    EXPECT_EQ(at(5600), 6000);
}

TEST(SnapPoints, nothingToSnapToGivesNothing)
{
    EXPECT_FALSE(nearestSnapPoint(ms(5000), ms(100000), SnapPoints{}).has_value());
}
