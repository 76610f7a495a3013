// Films where a sync is easy to get confidently wrong: breaks far larger than a minute, speech
// that repeats, dense dialogue. Each result is either right for every line or refused, and an
// accepted one never puts a line before the film's start or out of order.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "sync/aligner.h"
#include "syntheticfilm.h"

namespace vorka::sync {
namespace {

using testing::appendFilm;
using testing::makeSyntheticFilm;
using testing::Pace;
using testing::SyntheticFilm;

constexpr Milliseconds minutes(double count)
{
    return Milliseconds::clamped(static_cast<std::int64_t>(count * 60000));
}

// A film and the subtitles to sync to it; truth[i] is where line i belongs, none for a line
// whose scene the film lacks.
struct Case {
    SpeechActivity activity;
    std::vector<TimeSpan> subtitles;
    std::vector<std::optional<Milliseconds>> truth;
    std::size_t breaks = 0; // where the offset truly changes
};

TimeSpan movedBy(TimeSpan span, std::int64_t ms)
{
    return {Milliseconds::clamped(span.start.count() + ms), Milliseconds::clamped(span.end.count() + ms)};
}

// Dialogue in pieces, with inserts between them that the subtitles lack (speech of their own:
// advertisements, a scene added to this version). The subtitles run straight on over an
// insert and then, all of them, sit offsetMs late.
Case withInserts(const std::vector<double> &dialogueMinutes, const std::vector<double> &insertMinutes, std::int64_t offsetMs,
                 bool toReference = false)
{
    SyntheticFilm film;
    Case made;
    std::int64_t skipped = 0;
    for (std::size_t k = 0; k < dialogueMinutes.size(); ++k) {
        const std::size_t before = film.subtitles.size();
        appendFilm(film, makeSyntheticFilm(11 + static_cast<unsigned>(k), minutes(dialogueMinutes[k])), true);
        for (std::size_t i = before; i < film.subtitles.size(); ++i) {
            made.subtitles.push_back(movedBy(film.subtitles[i], offsetMs - skipped));
            made.truth.push_back(film.subtitles[i].start);
        }
        if (k < insertMinutes.size()) {
            // Its speech starts later than a piece's would: two first lines on the same
            // spot would be a coincidence no evidence can tell apart.
            Pace insert;
            insert.firstVoice = 3700;
            appendFilm(film, makeSyntheticFilm(40 + static_cast<unsigned>(k), minutes(insertMinutes[k]), insert), false);
            skipped += minutes(insertMinutes[k]).count();
        }
    }
    // Synced to a subtitle file that is right for the film, its subtitles stand in for speech.
    made.activity = toReference ? activityFromSpans(film.subtitles) : std::move(film.activity);
    made.breaks = insertMinutes.size();
    return made;
}

// A scene the subtitles have and the film lacks: its lines belong nowhere in the film, and
// the lines after it are 45 s earlier in the film than in the subtitles, with no gap to take
// the jump back. No placement in order is right; to be refused.
Case sceneMissingFromTheFilm(double sceneMinutes)
{
    SyntheticFilm subtitled;
    appendFilm(subtitled, makeSyntheticFilm(11, minutes(4)), true);
    const std::size_t before = subtitled.subtitles.size();
    appendFilm(subtitled, makeSyntheticFilm(12, minutes(sceneMinutes)), true);
    const std::size_t after = subtitled.subtitles.size();
    appendFilm(subtitled, makeSyntheticFilm(13, minutes(4)), true);
    Case made;
    made.activity.level = subtitled.activity.level;
    const auto sceneFrames = static_cast<std::ptrdiff_t>(minutes(sceneMinutes).count() / kFrameMs);
    const auto sceneStart = static_cast<std::ptrdiff_t>(minutes(4).count() / kFrameMs);
    made.activity.level.erase(made.activity.level.begin() + sceneStart, made.activity.level.begin() + sceneStart + sceneFrames);
    for (std::size_t i = 0; i < subtitled.subtitles.size(); ++i) {
        made.subtitles.push_back(movedBy(subtitled.subtitles[i], 1500));
        if (i < before)
            made.truth.push_back(subtitled.subtitles[i].start);
        else if (i < after)
            made.truth.push_back(std::nullopt);
        else
            made.truth.push_back(Milliseconds::clamped(subtitled.subtitles[i].start.count() - minutes(sceneMinutes).count()));
    }
    made.breaks = 1;
    return made;
}

// The subtitles' version had stretches the film lacks (a recording with advertisements):
// their lines after each gap sit gapMs later.
Case withGapsInTheSubtitles(double pieceMinutes, const std::vector<std::int64_t> &gapsMs)
{
    const SyntheticFilm film = makeSyntheticFilm(5, minutes(pieceMinutes * static_cast<double>(gapsMs.size() + 1)));
    Case made;
    made.activity = film.activity;
    for (const TimeSpan &span : film.subtitles) {
        const auto piece = static_cast<std::size_t>(static_cast<double>(span.start.count()) / static_cast<double>(minutes(pieceMinutes).count()));
        std::int64_t extra = 0;
        for (std::size_t k = 0; k < piece && k < gapsMs.size(); ++k)
            extra += gapsMs[k];
        made.subtitles.push_back(movedBy(span, 1800 + extra));
        made.truth.push_back(span.start);
    }
    made.breaks = gapsMs.size();
    return made;
}

// One stretch of dialogue said over and over; the subtitles cover the repeats first..last.
Case repeating(int repeats, int first, int last, std::int64_t offsetMs)
{
    const SyntheticFilm once = makeSyntheticFilm(8, minutes(1.0));
    SyntheticFilm film;
    Case made;
    for (int k = 0; k < repeats; ++k) {
        const std::size_t before = film.subtitles.size();
        appendFilm(film, once, true);
        if (k < first || k > last)
            continue;
        for (std::size_t i = before; i < film.subtitles.size(); ++i) {
            made.subtitles.push_back(movedBy(film.subtitles[i], offsetMs));
            made.truth.push_back(film.subtitles[i].start);
        }
    }
    made.activity = std::move(film.activity);
    return made;
}

// Talk with hardly a pause, as a detector hears it (short breaths inside the lines missed),
// under subtitles that stay up a while after each line: speech in over half of the film, yet
// not three quarters of the subtitles' time. The subtitles are 2.2 s early.
Case dense()
{
    SyntheticFilm film = makeSyntheticFilm(21, minutes(8), Pace{1500, 4000, 150, 700});
    for (std::size_t frame = 40; frame + 12 < film.activity.level.size(); frame += 55)
        std::fill_n(film.activity.level.begin() + static_cast<std::ptrdiff_t>(frame), 12, std::uint8_t{0});
    Case made;
    made.activity = film.activity;
    for (std::size_t i = 0; i < film.subtitles.size(); ++i) {
        TimeSpan span = film.subtitles[i];
        if (i + 1 < film.subtitles.size())
            span.end = std::min(Milliseconds::clamped(span.end.count() + 600), Milliseconds::clamped(film.subtitles[i + 1].start.count() - 80));
        made.subtitles.push_back(movedBy(span, -2200));
        made.truth.push_back(span.start);
    }
    return made;
}

// Subtitles timed for a copy at 24 frames per second of a film at 23.976 (or the other way):
// every time off by one part in a thousand, 1.2 s by the end of twenty minutes.
Case ntscRate(std::int64_t numerator, std::int64_t denominator)
{
    const SyntheticFilm film = makeSyntheticFilm(17, minutes(20));
    Case made;
    made.activity = film.activity;
    for (const TimeSpan &span : film.subtitles) {
        const auto back = [&](Milliseconds time) { return Milliseconds::clamped(time.count() * denominator / numerator + 600); };
        made.subtitles.push_back({back(span.start), back(span.end)});
        made.truth.push_back(span.start);
    }
    return made;
}

// Sound the decoder could not hear, taken as silence and told as not heard: a stretch of damaged
// data in the middle, or the end of a file cut short. The subtitles are 1.5 s late; those over
// the lost sound must move with the rest, not wherever silence fits them best.
Case lostSound(double fromMinute, double toMinute)
{
    SyntheticFilm film = makeSyntheticFilm(23, minutes(8));
    const auto from = static_cast<std::size_t>(minutes(fromMinute).count() / kFrameMs);
    const auto to = std::min(film.activity.level.size(), static_cast<std::size_t>(minutes(toMinute).count() / kFrameMs));
    std::fill(film.activity.level.begin() + static_cast<std::ptrdiff_t>(from), film.activity.level.begin() + static_cast<std::ptrdiff_t>(to),
              std::uint8_t{0});
    Case made;
    made.activity = film.activity;
    made.activity.unheard.push_back({minutes(fromMinute), minutes(toMinute)});
    for (const TimeSpan &span : film.subtitles) {
        made.subtitles.push_back(movedBy(span, 1500));
        made.truth.push_back(span.start);
    }
    return made;
}

enum class Expect { Right, Refused };

struct HardFilm {
    const char *name;
    Case (*make)();
    Expect expect;
    const char *refusal = ""; // part of the reason a refused fit must give
};

class HardFilms : public ::testing::TestWithParam<HardFilm> {};

TEST_P(HardFilms, syncEveryLineRightOrRefuseAndNeverPutALineBeforeTheStartOrOutOfOrder)
{
    const Case film = GetParam().make();
    const SyncResult result = alignSubtitles(film.activity, film.subtitles, AlignOptions{});
    const Expect expect = GetParam().expect;
    if (expect == Expect::Refused) {
        EXPECT_FALSE(result.trustworthy);
        EXPECT_NE(result.refusal.find(GetParam().refusal), std::string::npos) << result.refusal;
        return;
    }
    ASSERT_TRUE(result.trustworthy) << "refused: " << result.refusal;
    std::vector<std::optional<std::int64_t>> synced(film.subtitles.size());
    for (const SyncSegment &segment : result.segments) {
        for (int i = segment.first; i <= segment.last; ++i) {
            const auto index = static_cast<std::size_t>(i);
            synced[index] = std::llround(static_cast<double>(film.subtitles[index].start.count()) * segment.rate.value())
                + segment.offset.count();
        }
    }
    int wrong = 0;
    for (std::size_t i = 0; i < synced.size(); ++i) {
        ASSERT_TRUE(synced[i]) << "line " << i + 1 << " is in no segment";
        EXPECT_GE(*synced[i], 0) << "line " << i + 1;
        if (i > 0 && film.subtitles[i].start >= film.subtitles[i - 1].start) {
            EXPECT_GE(*synced[i], *synced[i - 1]) << "line " << i + 1 << " starts before the line above it";
        }
        if (film.truth[i] && std::abs(*synced[i] - film.truth[i]->count()) > 250 && ++wrong <= 5) {
            ADD_FAILURE() << "line " << i + 1 << " is " << *synced[i] - film.truth[i]->count() << " ms off";
        }
    }
    EXPECT_EQ(wrong, 0) << "lines more than 250 ms off";
    EXPECT_EQ(result.segments.size(), film.breaks + 1) << "breaks where the offset does not change";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HardFilms,
    ::testing::Values(HardFilm{"insert_of_100s", [] { return withInserts({4, 4}, {100.0 / 60}, 2500); }, Expect::Right},
                      HardFilm{"subtitles_100s_longer", [] { return withGapsInTheSubtitles(4, {100000}); }, Expect::Right},
                      HardFilm{"two_inserts_of_50s", [] { return withInserts({3, 3, 3}, {50.0 / 60, 50.0 / 60}, -1300); }, Expect::Right},
                      HardFilm{"reference_with_inserts_of_100s", [] { return withInserts({3, 3, 3}, {100.0 / 60, 100.0 / 60}, 0, true); },
                               Expect::Right},
                      HardFilm{"scene_missing_from_the_film", [] { return sceneMissingFromTheFilm(0.75); }, Expect::Refused,
                               "no place in the film in their order"},
                      HardFilm{"insert_of_10min", [] { return withInserts({3, 3}, {10}, 900); }, Expect::Right},
                      HardFilm{"repeats_under_part_of_it", [] { return repeating(10, 4, 6, -7000); }, Expect::Refused,
                               "two fits are about equally good"},
                      HardFilm{"repeats_under_all_of_it", [] { return repeating(10, 0, 9, 3000); }, Expect::Right},
                      HardFilm{"dense_dialogue", dense, Expect::Right},
                      HardFilm{"from_23976_to_24", [] { return ntscRate(1001, 1000); }, Expect::Right},
                      HardFilm{"from_24_to_23976", [] { return ntscRate(1000, 1001); }, Expect::Right},
                      HardFilm{"damaged_stretch", [] { return lostSound(3, 3.75); }, Expect::Right},
                      HardFilm{"sound_ends_early", [] { return lostSound(5, 8); }, Expect::Right}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vorka::sync
