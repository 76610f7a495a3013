#pragma once

#include <cstdint>
#include <vector>

#include "core/edit.h"
#include "core/timecode.h"

namespace vorka::sync {

// Times and offsets are core's Milliseconds, as everywhere; sums that may leave its range
// (a subtitle scaled and moved, a film position in frames) are worked out on count() and come
// back through checked() or clamped().
inline constexpr int kFrameMs = 10;

// Speech activity of a film: for each 10 ms frame from the start, how sure we are that someone
// speaks in it, 0 (surely not) to 100 (surely).
struct SpeechActivity {
    std::vector<std::uint8_t> level;
    // Stretches, in order and apart, whose sound could not be heard (damaged, or missing from a
    // file cut short): their level is 0 but says nothing either way.
    std::vector<TimeSpan> unheard = {};

    static constexpr std::uint8_t kSpeech = 50; // a frame at or above counts as speech

    bool isSpeech(std::size_t frame) const { return level[frame] >= kSpeech; }
    Milliseconds duration() const { return Milliseconds::clamped(static_cast<std::int64_t>(level.size()) * kFrameMs); }
    // Share of frames that are speech, 0 for an empty track.
    double speechShare() const;
    // Below this share a film is taken to have no speech at all.
    static constexpr double kLeastSpeechShare = 0.005;
};

// A start and end in the film's (or a subtitle file's) time: the document's own span.
using TimeSpan = vorka::TimeSpan;

// Activity that is certain speech inside the spans and certain silence outside, for syncing to
// a subtitle file that is already right. It runs a minute past the last span; spans ending
// beyond a day are taken for typos and left out rather than stretching it over weeks.
inline constexpr Milliseconds kLongestReference{24 * 3600 * 1000};
SpeechActivity activityFromSpans(const std::vector<TimeSpan> &spans);

} // namespace vorka::sync
