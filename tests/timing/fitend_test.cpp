#include <gtest/gtest.h>

#include "documents.h"
#include "timing/fitend.h"
#include "timing/stretch.h"

using namespace vorka;
using namespace vorka::testing;
using namespace std::chrono_literals;

namespace {

// A video position that stands still and counts how often it is read.
struct StillVideo {
    Milliseconds at;
    int reads = 0;
    PositionSource source()
    {
        return [this] {
            ++reads;
            return at;
        };
    }
};

std::vector<std::string> textsOf(const Outcome &outcome)
{
    std::vector<std::string> texts;
    for (const OutcomeMessage &message : outcome.messages())
        texts.push_back(message.text);
    return texts;
}

} // namespace

TEST(FitEnd, convergesInTwoShrinksFromOneHourToFiftyEightMinutes)
{
    SubtitleDocument document = makeDocument({{"00:30:00,000", "00:30:02,000"}, {"01:00:00,000", "01:00:03,000"}});
    StillVideo video{3480000ms};
    const Outcome outcome = FitEndToVideo(document, video.source());
    EXPECT_TRUE(outcome.isApplied());
    EXPECT_EQ(textsOf(outcome), std::vector<std::string>{kFitEndReached});
    // 0.9677 leaves 00:58:03,720 (3720 ms off), then 0.9989 leaves 00:57:59,890.
    EXPECT_EQ(video.reads, 4);
    EXPECT_EQ(document.subtitle(2).start, "00:57:59,890");
    // The whole list is scaled, the first row as well: 1800000 * 0.9677 = 1741860, then
    // 1741860 * 0.9989 = 1739943.95, written to hundredths.
    EXPECT_EQ(document.subtitle(1).start, "00:28:59,940");
}

TEST(FitEnd, oneStretchWhenTheVideoIsLater)
{
    SubtitleDocument document = makeDocument({{"00:05:00,000", "00:05:01,000"}, {"00:10:00,000", "00:10:01,000"}});
    StillVideo video{630000ms};
    const Outcome outcome = FitEndToVideo(document, video.source());
    EXPECT_EQ(textsOf(outcome), std::vector<std::string>{kFitEndReached});
    EXPECT_EQ(video.reads, 2);
    EXPECT_EQ(timesOf(document), (std::vector<TimePair>{{"00:05:15,000", "00:05:16,050"}, {"00:10:30,000", "00:10:31,050"}}));
}

TEST(FitEnd, positionAtTheLastStartShowsTheShrinkRefusalThenSuccess)
{
    SubtitleDocument document = makeDocument({{"00:10:00,000", "00:10:01,000"}});
    StillVideo video{600000ms};
    const Outcome outcome = FitEndToVideo(document, video.source());
    EXPECT_TRUE(outcome.isApplied());
    EXPECT_EQ(textsOf(outcome), (std::vector<std::string>{kShrinkTooSmall, kFitEndReached}));
    EXPECT_FALSE(outcome.messages().front().informationIcon);
    EXPECT_EQ(document.subtitle(1).start, "00:10:00,000");
}

TEST(FitEnd, givesUpAfterSixPassesWhenTheVideoRunsAway)
{
    SubtitleDocument document = makeDocument({{"00:10:00,000", "00:10:01,000"}});
    Milliseconds playing = 700000ms;
    int reads = 0;
    const Outcome outcome = FitEndToVideo(document, [&] {
        ++reads;
        return playing += 60000ms;
    });
    EXPECT_TRUE(outcome.isApplied());
    EXPECT_EQ(textsOf(outcome), std::vector<std::string>{kFitEndNotReached});
    EXPECT_EQ(reads, 12);
    EXPECT_NE(document.subtitle(1).start, "00:10:00,000");
}

TEST(FitEnd, checksRangeAndVideoPositionBeforeAsking)
{
    const auto noRange = checkFitEnd({0, 0}, 1000ms);
    ASSERT_TRUE(noRange);
    EXPECT_EQ(noRange->message(), "  Please select subtitle range. ");
    const auto noPosition = checkFitEnd({1, 3}, 0ms);
    ASSERT_TRUE(noPosition);
    EXPECT_EQ(noPosition->message(), "  Please select video end.   ");
    EXPECT_FALSE(checkFitEnd({2, 3}, 1000ms));
}

TEST(FitEnd, changesNothingWhenATimeCannotBeRead)
{
    SubtitleDocument document = makeDocument({{"00:05:00,000", "five past"}, {"00:10:00,000", "00:10:01,000"}});
    const SubtitleDocument before = document;
    StillVideo video{480000ms};
    const Outcome outcome = FitEndToVideo(document, video.source());
    EXPECT_TRUE(outcome.isFailed());
    EXPECT_NE(outcome.message().find("row 1"), std::string::npos) << outcome.message();
    EXPECT_EQ(document.subtitles(), before.subtitles());
}
