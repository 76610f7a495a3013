#pragma once

#include <memory>
#include <vector>

#include "platform/audio/filmanalysis.h"
#include "platform/audio/sonogram.h"

namespace vorka::audio {

// The spectrogram: a Hann-windowed FFT of 512 samples (32 ms) every 20 ms, its power gathered
// into the log-spaced cells. Each part computes the columns whose window lies wholly in it (the
// first part also the one that starts before the film); a column across a border between
// parts is taken from its neighbour.
class SonogramConsumer : public FilmConsumer {
public:
    SonogramConsumer();
    ~SonogramConsumer() override;

    const char *name() const override { return "spectrum"; }
    std::string version() const override;
    std::uint64_t bytesPerSecond() const override { return 1000 / Sonogram::kColumnMs * Sonogram::kBins; }
    SampleSink &sinkFor(const AudioPart &part) override;
    void finish() override;
    std::vector<std::uint8_t> saved() const override { return m_spectrogram.cells; }
    bool restore(const std::vector<std::uint8_t> &bytes) override;

    Sonogram &spectrogram() { return m_spectrogram; }

private:
    class Part;
    std::vector<std::unique_ptr<Part>> m_parts;
    Sonogram m_spectrogram;
};

} // namespace vorka::audio
