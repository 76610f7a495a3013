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

private:
    void decide(const std::int16_t *frame);

    std::unique_ptr<webrtc::AudioProcessing> m_processing;
    std::vector<std::int16_t> m_pending;
    std::vector<std::uint8_t> m_decisions;
};

// Turns per-frame decisions into confidence levels (0..100): the share of speech decisions
// around each frame, so single stray frames weigh little.
std::vector<std::uint8_t> smoothDecisions(const std::vector<std::uint8_t> &decisions);

} // namespace vorka::sync
