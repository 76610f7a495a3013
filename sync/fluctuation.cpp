#include "sync/fluctuation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sync/fft.h"

namespace vorka::sync {

namespace {

constexpr std::size_t kWindow = 512; // 32 ms: the harmonics of a low voice stand apart
constexpr std::size_t kHalf = kWindow / 2;
constexpr std::size_t kShortestPeriod = 40, kLongestPeriod = 200; // 400 Hz .. 80 Hz at 16 kHz

const std::vector<double> &hann()
{
    static const std::vector<double> window = [] {
        std::vector<double> values(kWindow);
        for (std::size_t k = 0; k < kWindow; ++k)
            values[k] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(k) / kWindow);
        return values;
    }();
    return window;
}

// The window's own autocorrelation, normalised: a periodic sound's autocorrelation seen through
// the window falls with the lag by this much.
const std::vector<double> &hannAutocorrelation()
{
    static const std::vector<double> values = [] {
        const std::vector<double> &window = hann();
        std::vector<double> result(kLongestPeriod + 1);
        double zero = 0.0;
        for (std::size_t k = 0; k < kWindow; ++k)
            zero += window[k] * window[k];
        for (std::size_t lag = 0; lag <= kLongestPeriod; ++lag) {
            double sum = 0.0;
            for (std::size_t k = 0; k + lag < kWindow; ++k)
                sum += window[k] * window[k + lag];
            result[lag] = sum / zero;
        }
        return result;
    }();
    return values;
}

// e^(-2 pi i k / kWindow) for k = 0 .. kHalf.
const std::vector<std::complex<double>> &twiddles()
{
    static const std::vector<std::complex<double>> values = [] {
        std::vector<std::complex<double>> result(kHalf + 1);
        for (std::size_t k = 0; k <= kHalf; ++k)
            result[k] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) / kWindow);
        return result;
    }();
    return values;
}

} // namespace

FluctuationMeter::FluctuationMeter() : m_window(kWindow, 0), m_half(kHalf) {}

void FluctuationMeter::feed(const std::int16_t *frame, bool withVoicingOfThis)
{
    // Each frame is measured through a window centred on it, which ends with the next frame.
    std::copy(m_window.begin() + kFrameSamples, m_window.end(), m_window.begin());
    std::copy(frame, frame + kFrameSamples, m_window.end() - kFrameSamples);
    const bool withVoicing = m_lastWithVoicing;
    m_lastWithVoicing = withVoicingOfThis;
    if (!m_started) {
        m_started = true;
        return;
    }
    // A real sound's transform from one of half the size: even samples as real parts, odd ones
    // as imaginary, then each bin's two halves taken apart again.
    const std::vector<double> &window = hann();
    for (std::size_t k = 0; k < kHalf; ++k)
        m_half[k] = {window[2 * k] * m_window[2 * k] / 32768.0, window[2 * k + 1] * m_window[2 * k + 1] / 32768.0};
    fft(m_half, false);
    const std::vector<std::complex<double>> &turn = twiddles();
    std::array<double, kHalf + 1> power;
    Spectrum magnitudes;
    for (std::size_t bin = 0; bin <= kHalf; ++bin) {
        const std::complex<double> here = m_half[bin % kHalf], mirrored = std::conj(m_half[(kHalf - bin) % kHalf]);
        const std::complex<double> even = 0.5 * (here + mirrored), odd = std::complex<double>(0.0, -0.5) * (here - mirrored);
        power[bin] = std::norm(even + turn[bin] * odd);
        if (bin >= kFirstBin && bin < kEndBin)
            magnitudes[bin - kFirstBin] = static_cast<float>(std::sqrt(power[bin]));
    }

    // Voicing from the autocorrelation, the inverse transform of the power spectrum, again at
    // half size: the even lags come out as real parts, the odd ones as imaginary. The window is
    // zero past its ends only in effect (the transform wraps around), but a Hann window's ends
    // are near zero, so the wrapped part hardly counts at these lags.
    float voicing = 0.0f;
    if (withVoicing) {
        for (std::size_t bin = 0; bin < kHalf; ++bin) {
            const double upper = power[kHalf - bin]; // the power of bin + kHalf, by symmetry
            m_half[bin] = std::complex<double>(power[bin] + upper, 0.0)
                + std::complex<double>(0.0, 1.0) * ((power[bin] - upper) * std::conj(turn[bin]));
        }
        fft(m_half, true);
        const auto lag = [this](std::size_t at) { return at % 2 == 0 ? m_half[at / 2].real() : m_half[at / 2].imag(); };
        const double zero = lag(0);
        if (zero > 1e-9) {
            const std::vector<double> &expected = hannAutocorrelation();
            for (std::size_t at = kShortestPeriod; at <= kLongestPeriod; ++at)
                voicing = std::max(voicing, static_cast<float>(lag(at) / zero / expected[at]));
        }
    }
    m_voicing.push_back(std::clamp(voicing, 0.0f, 1.0f));

    m_spectra.push_back(magnitudes);
    if (m_spectra.size() > kHeldFrames)
        m_spectra.pop_front();
    Spectrum erosion = magnitudes;
    for (const Spectrum &earlier : m_spectra) {
        for (std::size_t k = 0; k < erosion.size(); ++k)
            erosion[k] = std::min(erosion[k], earlier[k]);
    }
    m_erosions.push_back(erosion);
    if (m_erosions.size() < kHeldFrames)
        return;
    Spectrum opening{};
    for (const Spectrum &later : m_erosions) {
        for (std::size_t k = 0; k < opening.size(); ++k)
            opening[k] = std::max(opening[k], later[k]);
    }
    emit(opening);
    m_erosions.pop_front();
}

void FluctuationMeter::finish()
{
    if (m_started) {
        static const std::vector<std::int16_t> silence(kFrameSamples, 0);
        feed(silence.data(), false);
        m_started = false;
    }
    // The last frames' openings see only what is left of the sound.
    const std::size_t pending = m_voicing.size() - m_fluctuations.size();
    for (std::size_t k = 0; k < pending; ++k) {
        Spectrum opening{};
        for (const Spectrum &later : m_erosions) {
            for (std::size_t bin = 0; bin < opening.size(); ++bin)
                opening[bin] = std::max(opening[bin], later[bin]);
        }
        emit(opening);
        m_erosions.pop_front();
    }
}

void FluctuationMeter::emit(const Spectrum &opening)
{
    // The frame the opening belongs to is the oldest whose erosion it saw.
    const std::size_t behind = m_erosions.size();
    const Spectrum &frame = m_spectra[m_spectra.size() - behind];
    double total = 0.0, above = 0.0;
    for (std::size_t k = 0; k < frame.size(); ++k) {
        total += static_cast<double>(frame[k]) * frame[k];
        const double rest = frame[k] - opening[k];
        above += rest * rest;
    }
    m_fluctuations.push_back(static_cast<float>(10.0 * std::log10(above + 1e-12)));
    m_shares.push_back(total > 1e-12 ? static_cast<float>(above / total) : 0.0f);
}

} // namespace vorka::sync
