/*
 * SpeechDetector cuts fed audio into 160-sample frames, however it arrives, and decides each one
 * by WebRTC's detector and a loudness gate, passing the frame on to the fluctuation meter. The
 * free functions then filter those per-frame decisions: speechFrames chains keepAboveBackground, a
 * share test, keepNearVoiced, keepDense, growInto and fillShortGaps. smoothDecisions turns
 * decisions into 0..100 levels. Feed every piece, call finish, then read decisions and measures.
 */
#include "sync/speechdetector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

namespace vorka::sync {

namespace {

// 10 ms at 16 kHz.
constexpr std::size_t kFrameSamples = 160;
// Mean absolute amplitude below which a frame is taken as quiet (about -54 dBFS).
constexpr int kQuietMeanAmplitude = 60;
// Each level averages a window of 2 * 3 + 1 = 7 frames, fewer at the ends.
constexpr int kSmoothingRadius = 3;

} // namespace

SpeechDetector::SpeechDetector() : m_processing(webrtc::AudioProcessing::Create())
{
    webrtc::VoiceDetection *voice = m_processing->voice_detection();
    voice->Enable(true);
    voice->set_likelihood(webrtc::VoiceDetection::kLowLikelihood);
    voice->set_frame_size_ms(10);
    m_pending.reserve(kFrameSamples);
}

SpeechDetector::~SpeechDetector() = default;

void SpeechDetector::feed(const std::int16_t *samples, std::size_t count)
{
    // A partial frame left by the last call is topped up first, so frames run on across pieces.
    if (!m_pending.empty()) {
        const std::size_t take = std::min(count, kFrameSamples - m_pending.size());
        m_pending.insert(m_pending.end(), samples, samples + take);
        samples += take;
        count -= take;
        // Still short: the samples stay pending for the next call.
        if (m_pending.size() < kFrameSamples)
            return;
        decide(m_pending.data());
        m_pending.clear();
    }
    for (; count >= kFrameSamples; samples += kFrameSamples, count -= kFrameSamples)
        decide(samples);
    // Fewer than 160 samples remain; they replace the now empty pending buffer.
    m_pending.assign(samples, samples + count);
}

void SpeechDetector::decide(const std::int16_t *frame)
{
    long sum = 0;
    for (std::size_t k = 0; k < kFrameSamples; ++k)
        sum += std::abs(static_cast<int>(frame[k]));
    webrtc::AudioFrame audio;
    audio.UpdateFrame(0, 0, frame, kFrameSamples, 16000, webrtc::AudioFrame::kNormalSpeech, webrtc::AudioFrame::kVadUnknown, 1);
    const bool processed = m_processing->ProcessStream(&audio) == webrtc::AudioProcessing::kNoError;
    // Comparing the sum with 60 * 160 = 9600 tests the mean amplitude without a division.
    const bool loud = sum >= static_cast<long>(kQuietMeanAmplitude * kFrameSamples);
    // A frame whose processing fails counts as not speech, but it still gets a decision, so there
    // is one per frame.
    m_decisions.push_back(processed && loud && m_processing->voice_detection()->stream_has_voice() ? 1 : 0);
    // Voicing only counts where the detector hears a voice; elsewhere it is not worth its cost.
    m_meter.feed(frame, m_decisions.back() != 0);
}

std::vector<std::uint8_t> keepAboveBackground(const std::vector<std::uint8_t> &decisions, const std::vector<float> &energies,
                                              float marginDb)
{
    constexpr std::size_t kBlock = 50;   // one background level per half second
    constexpr std::size_t kReach = 200;  // frames either side that the background is taken from
    std::vector<std::uint8_t> kept(decisions.size(), 0);
    // Frames past the end of energies keep decision 0.
    const std::size_t count = std::min(decisions.size(), energies.size());
    std::vector<float> window;
    // Blocks of 50 frames share one threshold; for block 300 the window is frames 100..549, 450
    // frames, and its fifth is the value at index 90.
    for (std::size_t block = 0; block < count; block += kBlock) {
        const std::size_t from = block > kReach ? block - kReach : 0;
        const std::size_t to = std::min(count, block + kBlock + kReach);
        window.assign(energies.begin() + static_cast<std::ptrdiff_t>(from), energies.begin() + static_cast<std::ptrdiff_t>(to));
        // The window is never empty: block < count makes to > from.
        auto fifth = window.begin() + static_cast<std::ptrdiff_t>(window.size() / 5);
        std::nth_element(window.begin(), fifth, window.end());
        const float threshold = *fifth + marginDb;
        for (std::size_t frame = block; frame < std::min(count, block + kBlock); ++frame)
            kept[frame] = decisions[frame] && energies[frame] >= threshold ? 1 : 0;
    }
    return kept;
}

std::vector<std::uint8_t> keepNearVoiced(const std::vector<std::uint8_t> &decisions, const std::vector<float> &voicing,
                                         float leastVoicing, std::size_t reach)
{
    const std::size_t count = std::min(decisions.size(), voicing.size());
    std::vector<std::uint8_t> kept(decisions.size(), 0);
    // Distance to the nearest voiced speech frame before and after each frame, in two sweeps.
    std::vector<std::size_t> distance(count, reach + 1);
    // reach + 1 stands for "too far"; the saturating add keeps it from growing.
    std::size_t since = reach + 1;
    for (std::size_t frame = 0; frame < count; ++frame) {
        since = decisions[frame] && voicing[frame] >= leastVoicing ? 0 : std::min(since + 1, reach + 1);
        distance[frame] = since;
    }
    since = reach + 1;
    for (std::size_t frame = count; frame-- > 0;) {
        since = decisions[frame] && voicing[frame] >= leastVoicing ? 0 : std::min(since + 1, reach + 1);
        // A frame survives if a voiced frame lies within reach before or after it; a voiced frame
        // is at distance 0 from itself.
        kept[frame] = decisions[frame] && std::min(distance[frame], since) <= reach ? 1 : 0;
    }
    return kept;
}

std::vector<std::uint8_t> keepDense(const std::vector<std::uint8_t> &decisions, std::size_t reach, double leastShare)
{
    // before[to] - before[from] is the number of speech frames in [from, to).
    std::vector<std::size_t> before(decisions.size() + 1, 0); // speech frames before each frame
    for (std::size_t frame = 0; frame < decisions.size(); ++frame)
        before[frame + 1] = before[frame] + decisions[frame];
    std::vector<std::uint8_t> kept(decisions.size(), 0);
    for (std::size_t frame = 0; frame < decisions.size(); ++frame) {
        if (!decisions[frame])
            continue;
        const std::size_t from = frame > reach ? frame - reach : 0;
        const std::size_t to = std::min(decisions.size(), frame + reach + 1);
        // The window is clipped at the track's ends and the share is taken of its real width: at
        // frame 100 with reach 25, frames 75..125 give 51, and at least 26 must be speech.
        kept[frame] = static_cast<double>(before[to] - before[from]) >= leastShare * static_cast<double>(to - from) ? 1 : 0;
    }
    return kept;
}

std::vector<std::uint8_t> growInto(std::vector<std::uint8_t> decisions, const std::vector<std::uint8_t> &allowed, std::size_t reach)
{
    const std::size_t count = std::min(decisions.size(), allowed.size());
    // Growth counters reset only at frames found before growing, so a run never grows more than
    // reach frames by chaining onto frames it grew itself.
    const std::vector<std::uint8_t> found = decisions;
    // Forward: frames after a run; backward: frames before one. grown counts the frames taken
    // since the run that is growing.
    for (std::size_t frame = 1, grown = 0; frame < count; ++frame) {
        if (found[frame]) {
            grown = 0;
        } else if (decisions[frame - 1] && allowed[frame] && grown < reach) {
            decisions[frame] = 1;
            ++grown;
        }
    }
    // Starting at count - 1 makes the first frame visited count - 2, so frame + 1 stays in range;
    // with 0 or 1 frames the loop does not run.
    for (std::size_t frame = count - (count > 0 ? 1 : 0), grown = 0; frame-- > 0;) {
        if (found[frame]) {
            grown = 0;
        } else if (decisions[frame + 1] && allowed[frame] && grown < reach) {
            decisions[frame] = 1;
            ++grown;
        }
    }
    return decisions;
}

std::vector<std::uint8_t> fillShortGaps(std::vector<std::uint8_t> decisions, std::size_t longest)
{
    std::size_t lastSpeech = 0;
    bool seen = false;
    for (std::size_t frame = 0; frame < decisions.size(); ++frame) {
        if (!decisions[frame])
            continue;
        // The gap is frame - lastSpeech - 1 frames: speech at 10 and 31 leaves 20, which is filled
        // at the default. Silence before the first and after the last speech frame is never
        // filled.
        if (seen && frame - lastSpeech - 1 <= longest)
            std::fill(decisions.begin() + static_cast<std::ptrdiff_t>(lastSpeech + 1), decisions.begin() + static_cast<std::ptrdiff_t>(frame), 1);
        lastSpeech = frame;
        seen = true;
    }
    return decisions;
}

std::vector<std::uint8_t> speechFrames(const std::vector<std::uint8_t> &decisions, const std::vector<float> &fluctuations,
                                       const std::vector<float> &shares, const std::vector<float> &voicing)
{
    constexpr float kLeastShare = 0.1f;
    // The frames above the background are both the input to the stricter tests and the frames the
    // surviving runs may grow back over.
    const std::vector<std::uint8_t> above = keepAboveBackground(decisions, fluctuations);
    std::vector<std::uint8_t> fluctuating = above;
    for (std::size_t frame = 0; frame < fluctuating.size(); ++frame) {
        // Frames with no share value are dropped.
        if (frame >= shares.size() || shares[frame] < kLeastShare)
            fluctuating[frame] = 0;
    }
    return fillShortGaps(growInto(keepDense(keepNearVoiced(fluctuating, voicing)), above));
}

std::vector<std::uint8_t> smoothDecisions(const std::vector<std::uint8_t> &decisions)
{
    const int count = static_cast<int>(decisions.size());
    std::vector<std::uint8_t> levels(decisions.size());
    int inWindow = 0;
    // The window for frame 0 starts with frames 0..radius-1; each step adds frame k + radius and
    // drops frame k - radius - 1.
    for (int k = 0; k < std::min(count, kSmoothingRadius); ++k)
        inWindow += decisions[static_cast<std::size_t>(k)];
    for (int k = 0; k < count; ++k) {
        if (k + kSmoothingRadius < count)
            inWindow += decisions[static_cast<std::size_t>(k + kSmoothingRadius)];
        if (k - kSmoothingRadius - 1 >= 0)
            inWindow -= decisions[static_cast<std::size_t>(k - kSmoothingRadius - 1)];
        const int width = std::min(count - 1, k + kSmoothingRadius) - std::max(0, k - kSmoothingRadius) + 1;
        // Integer division truncates: 3 speech frames in a full window of 7 give 42.
        levels[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(100 * inWindow / width);
    }
    return levels;
}

} // namespace vorka::sync
