#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace vorka::sync {

// What tells a voice from the music under it, per 10 ms frame of 16 kHz mono audio.
//
// A score holds its notes: in a spectrogram its harmonics are lines that stay in their
// frequency for a tenth of a second and more, and a drum's decay falls smoothly. A voice never
// holds still that long: its pitch glides, its formants move from sound to sound and its
// syllables rise and fall four or five times a second, so each of its harmonics passes through
// a frequency band in a few hundredths of a second. Per band (187 Hz to 4 kHz, 31 Hz each), a
// morphological opening over 120 ms keeps what lasts at least that long (the held notes); what
// stands above it, the top-hat, is what fluctuates faster: the voice, consonants, and a drum's
// hit. A voice is also periodic (voiced sounds repeat at the pitch of the voice), which a snare
// or a hi-hat is not: voicing is the strongest normalised autocorrelation at a pitch of 80 to
// 400 Hz.
//
// Frames are fed one by one. Each is measured through a 32 ms window centred on it, so its
// voicing is known with the next frame and its fluctuation, for which the opening looks 110 ms
// further ahead, twelve frames later; finish() gives the last ones.
class FluctuationMeter {
public:
    static constexpr std::size_t kFrameSamples = 160;

    FluctuationMeter();
    // Without withVoicing the frame's voicing is 0 and its second transform is saved.
    void feed(const std::int16_t *frame, bool withVoicing = true);
    void finish();

    // Energy of the top-hat in dB (full scale 0), per frame.
    const std::vector<float> &fluctuations() const { return m_fluctuations; }
    // The top-hat's share of the band's energy, 0..1, per frame.
    const std::vector<float> &shares() const { return m_shares; }
    // 0 (no pitch) .. 1 (exactly periodic), per frame.
    const std::vector<float> &voicing() const { return m_voicing; }

    static constexpr std::size_t kHeldFrames = 12; // 120 ms: what lasts this long is held
    static constexpr std::size_t kFirstBin = 6, kEndBin = 128;
    using Spectrum = std::array<float, kEndBin - kFirstBin>;

private:
    void emit(const Spectrum &opening);

    std::vector<std::int16_t> m_window;
    std::vector<std::complex<double>> m_half; // the window's samples in pairs, for a real transform at half size
    std::deque<Spectrum> m_spectra;  // the last kHeldFrames magnitude spectra
    std::deque<Spectrum> m_erosions; // their minima over the kHeldFrames before each
    std::vector<float> m_fluctuations;
    std::vector<float> m_shares;
    std::vector<float> m_voicing;
    bool m_started = false;     // a frame is measured once the next one is in its window
    bool m_lastWithVoicing = false;
};

} // namespace vorka::sync
