#pragma once

#include <cstdint>
#include <vector>

#include <chrono>

#include "core/timecode.h"

namespace vorka::sync {

// Alignment reasons about film positions and offsets that may be negative or run past any
// subtitle: signed 64-bit durations. Subtitle times (core's 32-bit Milliseconds) are converted
// where segments are applied to a document.
using Milliseconds = std::chrono::milliseconds;

inline constexpr int kFrameMs = 10;

// Speech activity of a film: for each 10 ms frame from the start, how sure we are that someone
// speaks in it, 0 (surely not) to 100 (surely).
struct SpeechActivity {
    std::vector<std::uint8_t> level;

    static constexpr std::uint8_t kSpeech = 50; // a frame at or above counts as speech

    bool isSpeech(std::size_t frame) const { return level[frame] >= kSpeech; }
    Milliseconds duration() const { return Milliseconds{static_cast<std::int64_t>(level.size()) * kFrameMs}; }
    // Share of frames that are speech, 0 for an empty track.
    double speechShare() const;
    // Below this share a film is taken to have no speech at all.
    static constexpr double kLeastSpeechShare = 0.005;
};

// A start and end in the film's (or a subtitle file's) time.
struct TimeSpan {
    Milliseconds start;
    Milliseconds end;
};

// Activity that is certain speech inside the spans and certain silence outside, for syncing to
// a subtitle file that is already right. It runs a minute past the last span; spans ending
// beyond a day are taken for typos and left out rather than stretching it over weeks.
inline constexpr Milliseconds kLongestReference{24LL * 3600 * 1000};
SpeechActivity activityFromSpans(const std::vector<TimeSpan> &spans);

} // namespace vorka::sync
