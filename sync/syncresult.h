#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/timecode.h"

namespace vorka::sync {

// A frame-rate ratio as the fraction it is (25/23.976 is 25025/24000), so that no rounding of
// a decimal creeps into hours of film.
struct Ratio {
    std::int64_t numerator = 1;
    std::int64_t denominator = 1;

    double value() const { return static_cast<double>(numerator) / static_cast<double>(denominator); }
    bool operator==(const Ratio &) const = default;
};

// A time scaled by rate to whole milliseconds, exactly as applying a segment scales it.
std::int64_t scaledTime(Milliseconds time, const Ratio &rate);

// Subtitles first..last (indices into the list that was synced, counting from 0) belong in the
// film at  new time = old time x rate + offset.
struct SyncSegment {
    int first = 0;
    int last = 0;
    Milliseconds offset{0};
    Ratio rate;
    double confidence = 0.0; // share of these subtitles' time that now lies over speech, 0..1
};

// What a fit rests on, for a person to weigh.
struct SyncEvidence {
    int blocks = 0;         // runs of neighbouring subtitles, each fitted over the whole film on its own
    int agreeingBlocks = 0; // those the fit puts where they fit best on their own, or as well
    int linesBeforeStart = 0;
    int linesPastEnd = 0;
    // The best other fit, the subtitles moved together at least 2 s from where this one puts
    // them and no more of them outside the film: its evidence as a share of this fit's, and
    // how far it lies. Near 1 when the film's speech repeats.
    double rivalShare = 0.0;
    Milliseconds rivalShift{0};
    // What keeping the subtitles in order cost the fit, in perfectly placed subtitle starts:
    // near 0 unless some of them have no place in the film in order (a scene it lacks).
    double orderCost = 0.0;
};

struct SyncResult {
    std::vector<SyncSegment> segments;
    double scoreBefore = 0.0; // share of all subtitle time over speech as the file stood
    double scoreAfter = 0.0;  // the same with the segments applied
    // How clearly the fit beats chance: the share by which its evidence exceeds what the same
    // search finds in the film played backwards. Near 0 when speech and subtitles have nothing
    // in common.
    double margin = 0.0;
    SyncEvidence evidence;
    bool trustworthy = false;
    std::string refusal; // why the fit is not trusted, in words; empty when it is
    bool cancelled = false; // stopped on request before the search was done: nothing else holds
};

// The rates a subtitle file may have been timed at against this film: the same, and the usual
// conversions between 23.976, 24, 25 and 30 frames per second, and between 24 and 23.976 or
// 30 and 29.97.
const std::vector<Ratio> &usualRates();

} // namespace vorka::sync
