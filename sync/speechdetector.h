#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace webrtc {
class AudioProcessing;
}

namespace vorka::sync {

// Marks 10 ms frames of 16 kHz mono audio as speech or not with WebRTC's voice activity
// detector, fed in pieces of any size. Quiet frames are never speech: the detector adapts to
// the noise floor and would otherwise hear voices in near silence.
class SpeechDetector {
public:
    SpeechDetector();
    ~SpeechDetector();
    SpeechDetector(const SpeechDetector &) = delete;
    SpeechDetector &operator=(const SpeechDetector &) = delete;

    void feed(const std::int16_t *samples, std::size_t count);
    // One decision per whole frame fed so far (a last partial frame is dropped): 1 speech, 0 not.
    const std::vector<std::uint8_t> &decisions() const { return m_decisions; }
    // Each frame's energy in dB (full scale 0), pre-emphasised so that a score's low notes
    // weigh less than the voice's formants.
    const std::vector<float> &energies() const { return m_energies; }

private:
    void decide(const std::int16_t *frame);

    std::unique_ptr<webrtc::AudioProcessing> m_processing;
    std::vector<std::int16_t> m_pending;
    std::vector<std::uint8_t> m_decisions;
    std::vector<float> m_energies;
    std::int16_t m_lastSample = 0;
};

// WebRTC's detector takes steady music for a voice. A voice over a score or a noisy street
// still stands out from the sound around it, so a speech decision is kept only where the frame
// is at least marginDb louder than the background: the quietest fifth of the frames within
// about two seconds either side.
std::vector<std::uint8_t> keepAboveBackground(const std::vector<std::uint8_t> &decisions, const std::vector<float> &energies,
                                              float marginDb = 6.0f);

// Turns per-frame decisions into confidence levels (0..100): the share of speech decisions
// around each frame, so single stray frames weigh little.
std::vector<std::uint8_t> smoothDecisions(const std::vector<std::uint8_t> &decisions);

} // namespace vorka::sync
