/*
 * Turns decoded samples into spectrogram columns, one sink per part of the film. Each Part buffers
 * only the samples its next 512-sample window needs, and each time a window is complete it runs a
 * Hann-windowed FFT, keeping the loudest bin in each log-spaced cell as a byte. Parts can be fed
 * independently, and the window shape and bin ranges are shared read-only through layout(). Once
 * every part is done, finish() joins the parts' columns in list order at their column indices,
 * filling gaps at part borders.
 */
#include "platform/audio/sonogramconsumer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

#include "sync/fft.h"

namespace vorka::audio {

namespace {

constexpr int kWindow = 512;
constexpr std::int64_t kHop = kSampleRate / 1000 * Sonogram::kColumnMs; // 320 samples
// With kHop 320 this is 256 - 160 = 96, so the window of column c, [c*320 - 96, c*320 + 416), is
// centred on the middle of the column's own 320 samples.
constexpr std::int64_t kReach = kWindow / 2 - kHop / 2;                      // window start before a column's start
constexpr double kFloorDb = -90.0;

// The window, and which FFT bins make each cell: those whose frequency falls in the cell, or
// the one nearest its middle where a low cell is narrower than a bin.
struct Layout {
    std::array<double, kWindow> window{};
    std::array<int, Sonogram::kBins + 1> firstBin{};
    double fullScale = 0; // power of a full-scale sine, for 0 dB

    Layout()
    {
        double sum = 0;
        for (int k = 0; k < kWindow; ++k) {
            window[k] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * k / kWindow);
            sum += window[k];
        }
        // A full-scale sine puts a peak of sum/2 into its bin, so its power, the square of that,
        // becomes the 0 dB reference.
        fullScale = (sum / 2) * (sum / 2);
        const double binHz = static_cast<double>(kSampleRate) / kWindow;
        for (int cell = 0; cell <= Sonogram::kBins; ++cell) {
            const double hz = Sonogram::kLowestHz
                              * std::pow(Sonogram::kHighestHz / Sonogram::kLowestHz, static_cast<double>(cell) / Sonogram::kBins);
            // Clamping to 1..kWindow/2 keeps the DC bin out of the lowest cell and stops the top
            // edge at the highest bin the FFT resolves.
            firstBin[cell] = std::clamp(static_cast<int>(std::lround(hz / binHz)), 1, kWindow / 2);
        }
    }
};

const Layout &layout()
{
    // A function-local static is built once, and the language makes that first construction
    // thread-safe, so Parts on different threads can share it.
    static const Layout made;
    return made;
}

} // namespace

class SonogramConsumer::Part : public SampleSink {
public:
    explicit Part(const AudioPart &part) : info(part)
    {
        // The first part starts at the film's start, with silence before it.
        nextColumn = part.firstSample == 0 ? 0 : (part.firstSample + kReach + kHop - 1) / kHop;
        if (part.firstSample == 0)
            buffer.assign(kReach, 0);
        // For the first part this is -96, so column 0's window begins with the 96 zeros of
        // padding.
        bufferStart = part.firstSample - static_cast<std::int64_t>(buffer.size());
        firstColumn = nextColumn;
    }

    void consume(const std::int16_t *samples, std::size_t count) override
    {
        buffer.insert(buffer.end(), samples, samples + count);
        for (;;) {
            const std::int64_t start = nextColumn * kHop - kReach;
            if (start + kWindow > bufferStart + static_cast<std::int64_t>(buffer.size()))
                break;
            // A window that starts before the buffered data cannot be computed here; its column is
            // skipped and filled in by finish().
            if (start >= bufferStart)
                addColumn(buffer.data() + (start - bufferStart));
            ++nextColumn;
        }
        // Keep only what the next window needs.
        const std::int64_t keepFrom = std::max(bufferStart, nextColumn * kHop - kReach);
        buffer.erase(buffer.begin(), buffer.begin() + (keepFrom - bufferStart));
        bufferStart = keepFrom;
    }

    void addColumn(const std::int16_t *samples)
    {
        const Layout &shape = layout();
        spectrum.resize(kWindow);
        for (int k = 0; k < kWindow; ++k)
            spectrum[k] = {samples[k] / 32768.0 * shape.window[k], 0.0};
        sync::fft(spectrum, false);
        for (int cell = 0; cell < Sonogram::kBins; ++cell) {
            const int from = shape.firstBin[cell];
            // A cell narrower than a bin still reads at least one bin.
            const int to = std::max(from + 1, shape.firstBin[cell + 1]);
            double power = 0;
            for (int bin = from; bin < to && bin <= kWindow / 2; ++bin)
                power = std::max(power, std::norm(spectrum[bin]));
            // The 1e-12 keeps the logarithm finite on pure silence; that gives -120 dB, which the
            // scaling clamps to 0.
            const double db = 10.0 * std::log10(power / shape.fullScale + 1e-12);
            // Maps -90 dB to 0 and 0 dB to 255; -45 dB gives 127.5, stored as 127.
            cells.push_back(static_cast<std::uint8_t>(std::clamp((db - kFloorDb) / -kFloorDb * 255.0, 0.0, 255.0)));
        }
    }

    AudioPart info;
    std::int64_t firstColumn = 0;
    std::int64_t nextColumn = 0;
    std::vector<std::int16_t> buffer;
    std::int64_t bufferStart = 0; // the film's sample index of buffer[0]
    std::vector<std::complex<double>> spectrum;
    std::vector<std::uint8_t> cells;
};

SonogramConsumer::SonogramConsumer() = default;
SonogramConsumer::~SonogramConsumer() = default;

std::string SonogramConsumer::version() const
{
    // Built from the window, hop, cell count, frequency range and scaling, so the text changes
    // whenever one of those constants does.
    return "hann-512 hop-" + std::to_string(kHop) + " log-" + std::to_string(Sonogram::kBins) + " 60-8000Hz max-power 90dB";
}

SampleSink &SonogramConsumer::sinkFor(const AudioPart &part)
{
    m_parts.push_back(std::make_unique<Part>(part));
    return *m_parts.back();
}

void SonogramConsumer::finish()
{
    std::vector<std::uint8_t> &cells = m_spectrogram.cells;
    cells.clear();
    constexpr auto kBins = static_cast<std::size_t>(Sonogram::kBins);
    for (const auto &part : m_parts) {
        const auto at = static_cast<std::size_t>(part->firstColumn) * kBins;
        // A column missing at a border repeats the one before it.
        while (cells.size() < at) {
            if (cells.size() < kBins) {
                // Before the first whole column exists there is nothing to repeat, so the gap is
                // zeros.
                cells.resize(at, 0);
                break;
            }
            const std::vector<std::uint8_t> before(cells.end() - kBins, cells.end());
            cells.insert(cells.end(), before.begin(), before.end());
        }
        // Cuts off any columns beyond the next part's first one, so that part's own columns take
        // their place.
        cells.resize(at);
        cells.insert(cells.end(), part->cells.begin(), part->cells.end());
    }
    m_parts.clear();
}

bool SonogramConsumer::restore(const std::vector<std::uint8_t> &bytes)
{
    // Only whole columns of kBins bytes are accepted; an empty vector passes as an empty
    // spectrogram.
    if (bytes.size() % Sonogram::kBins != 0)
        return false;
    m_spectrogram.cells = bytes;
    return true;
}

} // namespace vorka::audio
