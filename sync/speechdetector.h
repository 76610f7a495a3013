#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sync/fluctuation.h"

namespace webrtc {
class AudioProcessing;
}

namespace vorka::sync {

// Marks 10 ms frames of 16 kHz mono audio as speech or not with WebRTC's voice activity
// detector, fed in pieces of any size, and measures what tells a voice from music
// (fluctuation.h). Quiet frames are never speech: the detector adapts to the noise floor and
// would otherwise hear voices in near silence.
class SpeechDetector {
public:
    SpeechDetector();
    ~SpeechDetector();
    SpeechDetector(const SpeechDetector &) = delete;
    SpeechDetector &operator=(const SpeechDetector &) = delete;

    void feed(const std::int16_t *samples, std::size_t count);
    // After the last piece: the measures of the last frames, which look ahead.
    void finish() { m_meter.finish(); }
    // One decision per whole frame fed so far (a last partial frame is dropped): 1 speech, 0 not.
    const std::vector<std::uint8_t> &decisions() const { return m_decisions; }
    // Per frame as the decisions once finished; see FluctuationMeter.
    const FluctuationMeter &measures() const { return m_meter; }

private:
    void decide(const std::int16_t *frame);

    std::unique_ptr<webrtc::AudioProcessing> m_processing;
    std::vector<std::int16_t> m_pending;
    std::vector<std::uint8_t> m_decisions;
    FluctuationMeter m_meter;
};

// A voice over a score or a noisy street still stands out from the sound around it, so a
// speech decision is kept only where the frame is at least marginDb louder than the background:
// the quietest fifth of the frames within about two seconds either side.
std::vector<std::uint8_t> keepAboveBackground(const std::vector<std::uint8_t> &decisions, const std::vector<float> &energies,
                                              float marginDb = 6.0f);

// Keeps a speech decision only within reach frames of a voiced one (voicing at least
// leastVoicing): a voice's consonants and breaths lie between its vowels, while a drum's hits
// and a cymbal are never voiced.
std::vector<std::uint8_t> keepNearVoiced(const std::vector<std::uint8_t> &decisions, const std::vector<float> &voicing,
                                         float leastVoicing = 0.7f, std::size_t reach = 10);

// Keeps a speech decision only where at least leastShare of the frames within reach either
// side are speech too: a voice fluctuates through whole words, music only now and then.
std::vector<std::uint8_t> keepDense(const std::vector<std::uint8_t> &decisions, std::size_t reach = 25, double leastShare = 0.5);

// Grows each run of speech decisions outward over the allowed frames next to it, by up to
// reach frames either way: a line's first and last sounds, which the stricter tests that
// found the run leave out.
std::vector<std::uint8_t> growInto(std::vector<std::uint8_t> decisions, const std::vector<std::uint8_t> &allowed, std::size_t reach = 25);

// Turns gaps of at most longest frames between speech frames into speech: the pauses between
// a line's words.
std::vector<std::uint8_t> fillShortGaps(std::vector<std::uint8_t> decisions, std::size_t longest = 20);

// The speech frames of a whole film from its detector's decisions and measures: WebRTC's
// detector takes music for a voice, so a frame is speech where it also fluctuates as a voice
// does (its top-hat 6 dB over that of the sound around it and at least a tenth of its energy),
// near a voiced frame that does, among frames that mostly do. Each run found grows over the
// frames beside it whose top-hat stands out, so that it starts with the line's first sound;
// short pauses between are filled.
std::vector<std::uint8_t> speechFrames(const std::vector<std::uint8_t> &decisions, const std::vector<float> &fluctuations,
                                       const std::vector<float> &shares, const std::vector<float> &voicing);

// Turns per-frame decisions into confidence levels (0..100): the share of speech decisions
// around each frame, so single stray frames weigh little.
std::vector<std::uint8_t> smoothDecisions(const std::vector<std::uint8_t> &decisions);

} // namespace vorka::sync
