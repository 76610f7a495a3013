// A sync stopped on request stops in the fit too, not only while the film is decoded: closing
// the window during a fit must not wait for the fit to end.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/audio/autosync.h"
#include "sync/aligner.h"
#include "sync/breakfit.h"
#include "sync/globalfit.h"

namespace vorka {
namespace {

// Written for either form of the fit's time type.
sync::TimeSpan spanOf(int startMs, int endMs)
{
    sync::TimeSpan span{};
    span.start = decltype(span.start){startMs};
    span.end = decltype(span.end){endMs};
    return span;
}

// Dialogue every 3 s over a film that speaks in the same rhythm, 2.5 s later.
struct Scene {
    sync::SpeechActivity activity;
    std::vector<sync::TimeSpan> subtitles;

    Scene()
    {
        std::vector<sync::TimeSpan> voices;
        for (int k = 0; k < 400; ++k) {
            const int start = 10'000 + 3000 * k + (k * 7919) % 900;
            subtitles.push_back(spanOf(start, start + 1500));
            voices.push_back(spanOf(start + 2500, start + 4000));
        }
        activity = sync::activityFromSpans(voices);
    }
};

TEST(FitCancelTest, aCancelledFitSaysSoAndGivesNothingWhereItIsRead)
{
    const Scene scene;
    const std::atomic<bool> cancel{true};
    sync::AlignOptions options;
    options.cancel = &cancel;
    const sync::SyncResult result = sync::alignSubtitles(scene.activity, scene.subtitles, options);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.segments.empty());
    EXPECT_FALSE(result.trustworthy);

    // Its two searches, where a fit spends its time (the transforms on a long film, the breaks
    // on many subtitles), each stop by themselves.
    const sync::SpeechTrack track(scene.activity);
    EXPECT_TRUE(sync::fitGlobal(track, scene.subtitles, sync::usualRates(), &cancel).empty());
    const sync::BreakFit breaks = sync::fitWithBreaks(track, scene.subtitles, sync::Ratio{}, spanOf(2500, 2500).start, {}, &cancel);
    EXPECT_TRUE(breaks.segments.empty());

    options.cancel = nullptr;
    const sync::SyncResult whole = sync::alignSubtitles(scene.activity, scene.subtitles, options);
    EXPECT_FALSE(whole.cancelled);
    ASSERT_FALSE(whole.segments.empty());
    EXPECT_NEAR(static_cast<double>(whole.segments.front().offset.count()), 2500.0, 20.0);
}

TEST(FitCancelTest, aCancelThatComesOnceTheSpeechIsReadEndsTheRunAsCancelled)
{
    const Scene scene;
    std::atomic<bool> cancel{false};
    AutoSyncRequest request;
    request.path = "film.mkv";
    request.subtitles = scene.subtitles;
    const auto speechThenCancel = [&](const std::string &, const audio::FilmSpeechOptions &) -> Expected<audio::FilmSpeech, audio::AudioError> {
        cancel = true;
        return audio::FilmSpeech{scene.activity, false, {}, {}};
    };
    const AutoSyncOutcome outcome = runAutoSync(request, speechThenCancel, [](double) {}, cancel);
    EXPECT_EQ(outcome.status, AutoSyncOutcome::Status::Cancelled);
}

} // namespace
} // namespace vorka
