/*
 * Checks FitEndToVideo, which stretches or shrinks every time in the list by one factor and
 * repeats until the last row's start is close to a video position read through a PositionSource.
 * The tests count two reads of the position per pass. A run stops once the start is close or after
 * six passes, and ends with a reached or a not-reached message. A shrink refused as too small adds
 * its own message before the final one. checkFitEnd refuses up front without a range or a video
 * position, and a time past the largest fails the run with no change.
 */
#include <gtest/gtest.h>

#include "documents.h"
#include "timing/fitend.h"
#include "timing/stretch.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// A video position that stands still and counts how often it is read.
struct StillVideo {
    // The fixed position that every read returns.
    Milliseconds at;
    // Counts reads, so tests can tell how many passes the run made.
    int reads = 0;
    PositionSource source()
    {
        // The lambda captures this, so the StillVideo must outlive the FitEndToVideo call that
        // reads through it.
        return [this] {
            ++reads;
            return at;
        };
    }
};

std::vector<std::string> textsOf(const Ran &outcome)
{
    std::vector<std::string> texts;
    for (const UserMessage &message : outcome.messages())
        texts.push_back(message.text);
    return texts;
}

// The texts are kept with their exact spaces, because the tests compare whole messages.
const std::string kFitEndReached = "    Subtitle end was set close to selected video position.       ";
const std::string kFitEndNotReached =
    "    Subtitle end was not reach video position, please start this function again.       ";
const std::string kShrinkTooSmall = "To small time to linear shrink whole subtitle";

} // namespace

TEST(FitEnd, convergesInTwoShrinksFromOneHourToFiftyEightMinutes)
{
    SubtitleDocument document = makeDocument({{"00:30:00,000", "00:30:02,000"}, {"01:00:00,000", "01:00:03,000"}});
    StillVideo video{3480000_ms};
    const Ran outcome = run(FitEndToVideo(document, video.source()), document);
    EXPECT_TRUE(outcome.isApplied());
    EXPECT_EQ(textsOf(outcome), std::vector<std::string>{kFitEndReached});
    // 0.9677 leaves 00:58:03,720 (3720 ms off), then 0.9989 leaves 00:57:59,888 (3479887.908).
    EXPECT_EQ(video.reads, 4);
    EXPECT_EQ(document.subtitle(2).start, at("00:57:59,888"));
    // The whole list is scaled, the first row as well: 1800000 * 0.9677 = 1741860, then
    // 1741860 * 0.9989 = 1739943.954, to the nearest millisecond.
    EXPECT_EQ(document.subtitle(1).start, at("00:28:59,944"));
}

// The factor is 630000 / 600000 = 1.05, so 300000 becomes 315000, 301000 becomes 316050 and 601000
// becomes 631050, all in one pass of two reads.
TEST(FitEnd, oneStretchWhenTheVideoIsLater)
{
    SubtitleDocument document = makeDocument({{"00:05:00,000", "00:05:01,000"}, {"00:10:00,000", "00:10:01,000"}});
    StillVideo video{630000_ms};
    const Ran outcome = run(FitEndToVideo(document, video.source()), document);
    EXPECT_EQ(textsOf(outcome), std::vector<std::string>{kFitEndReached});
    EXPECT_EQ(video.reads, 2);
    EXPECT_EQ(spansOf(document), spans({{"00:05:15,000", "00:05:16,050"}, {"00:10:30,000", "00:10:31,050"}}));
}

// The position equals the last start. The refused shrink shows first, without the information
// icon, then success with the start unchanged.
TEST(FitEnd, positionAtTheLastStartShowsTheShrinkRefusalThenSuccess)
{
    SubtitleDocument document = makeDocument({{"00:10:00,000", "00:10:01,000"}});
    StillVideo video{600000_ms};
    const Ran outcome = run(FitEndToVideo(document, video.source()), document);
    EXPECT_TRUE(outcome.isApplied());
    EXPECT_EQ(textsOf(outcome), (std::vector<std::string>{kShrinkTooSmall, kFitEndReached}));
    EXPECT_FALSE(outcome.messages().front().informationIcon);
    EXPECT_EQ(document.subtitle(1).start, at("00:10:00,000"));
}

TEST(FitEnd, givesUpAfterSixPassesWhenTheVideoRunsAway)
{
    SubtitleDocument document = makeDocument({{"00:10:00,000", "00:10:01,000"}});
    std::int32_t playingMs = 700000;
    int reads = 0;
    // Each read moves the position 60 s further on. After six passes (12 reads) the run still
    // applies its last scaling, with the not-reached message.
    const Ran outcome = run(FitEndToVideo(document, [&] {
        ++reads;
        playingMs += 60000;
        return Milliseconds(playingMs);
    }), document);
    EXPECT_TRUE(outcome.isApplied());
    EXPECT_EQ(textsOf(outcome), std::vector<std::string>{kFitEndNotReached});
    EXPECT_EQ(reads, 12);
    EXPECT_NE(document.subtitle(1).start, at("00:10:00,000"));
}

TEST(FitEnd, checksRangeAndVideoPositionBeforeAsking)
{
    const auto noRange = checkFitEnd({0, 0}, 1000_ms);
    ASSERT_TRUE(noRange);
    EXPECT_EQ(Ran(*noRange).message(), "  Please select subtitle range. ");
    const auto noPosition = checkFitEnd({1, 3}, 0_ms);
    ASSERT_TRUE(noPosition);
    EXPECT_EQ(Ran(*noPosition).message(), "  Please select video end.   ");
    // A range of rows 2 to 3 with a one-second position gets no refusal.
    EXPECT_FALSE(checkFitEnd({2, 3}, 1000_ms));
}

TEST(FitEnd, changesNothingWhenATimeWouldPassTheLargestTime)
{
    // A video position at 500 hours stretches by 3000: the last end would reach 750 hours.
    SubtitleDocument document = makeDocument({{"00:05:00,000", "00:05:01,000"}, {"00:10:00,000", "00:15:00,000"}});
    const SubtitleDocument before = document;
    StillVideo video{1800000000_ms};
    const Ran outcome = run(FitEndToVideo(document, video.source()), document);
    EXPECT_TRUE(outcome.isFailed());
    // The failure must name row 2's end, and the document must still equal its copy.
    EXPECT_NE(outcome.message().find("end time of row 2"), std::string::npos) << outcome.message();
    EXPECT_EQ(document.subtitles(), before.subtitles());
}
