#pragma once

#include <cstdint>
#include <vector>

#include "sync/speechactivity.h"
#include "sync/syncresult.h"

namespace vorka::sync {

// Prefix sums over a film's speech activity, so the evidence under any stretch of frames costs
// two look-ups. A frame weighs its level less the film's mean level, times two: a subtitle
// dropped anywhere gains nothing on average, however much of the film is speech, and a long
// one is not favoured over a short one. Frames before the start or past the end of the film
// weigh nothing: a film cut short or subtitles for a longer version are no evidence either
// way, where counting them as silence would pull the subtitles past the end into the film.
class SpeechTrack {
public:
    explicit SpeechTrack(const SpeechActivity &activity);

    std::int64_t frames() const { return static_cast<std::int64_t>(m_weight.size()) - 1; }
    // Sum of weights of frames [from, to).
    std::int64_t weight(std::int64_t from, std::int64_t to) const;
    // Number of speech frames in [from, to).
    std::int64_t speechFrames(std::int64_t from, std::int64_t to) const;
    // Number of frames in [from, to) inside the film whose sound was heard (activity.unheard).
    std::int64_t heardFrames(std::int64_t from, std::int64_t to) const;
    bool heard(std::int64_t frame) const { return heardFrames(frame, frame + 1) == 1; }

private:
    std::vector<std::int64_t> m_weight; // m_weight[k]: sum over frames [0, k)
    std::vector<std::int32_t> m_speech;
    std::vector<std::int32_t> m_heard;
};

// Where a subtitle lies in frames once mapped into the film.
struct FrameSpan {
    std::int64_t first;
    std::int64_t end; // one past the last frame; at least first + 1
};

// A subtitle is pinned by its start far more than by its body: its voice starts there, and
// the stretch just before it is usually free of speech, while its end often lingers after the
// voice and a long body slides over dense dialogue almost anywhere. So the evidence for a
// subtitle weighs the frames after its start and (against it) the speech just before it
// kEdgeWeight times more than the rest; measured on generated films with dense speech, this
// keeps the true placement of every run of five subtitles at least 20% above any other within a
// minute, where the plain overlap put some of them elsewhere.
inline constexpr std::int64_t kOnsetFrames = 30;
inline constexpr std::int64_t kEdgeWeight = 16;

// The evidence for a subtitle at span.
inline std::int64_t subtitleEvidence(const SpeechTrack &track, FrameSpan span)
{
    const std::int64_t onsetEnd = span.first + kOnsetFrames < span.end ? span.first + kOnsetFrames : span.end;
    return track.weight(span.first, span.end)
        + kEdgeWeight * (track.weight(span.first, onsetEnd) - track.weight(span.first - kOnsetFrames, span.first));
}

} // namespace vorka::sync

namespace vorka::sync {

// A subtitle's span in frames once its times are scaled by rate and moved by offset.
FrameSpan mapToFrames(const TimeSpan &span, const Ratio &rate, Milliseconds offset);

} // namespace vorka::sync
