#pragma once

#include <memory>
#include <vector>

#include "platform/audio/filmanalysis.h"

namespace vorka::audio {

// Speech levels per 10 ms frame: each part through its own speech detector, put together
// against the background of the whole film and smoothed.
class SpeechConsumer : public FilmConsumer {
public:
    SpeechConsumer();
    ~SpeechConsumer() override;

    const char *name() const override { return "speech"; }
    std::string version() const override;
    std::uint64_t bytesPerSecond() const override { return 100; }
    SampleSink &sinkFor(const AudioPart &part) override;
    void finish() override;
    std::vector<std::uint8_t> saved() const override { return m_levels; }
    bool restore(const std::vector<std::uint8_t> &bytes) override;

    std::vector<std::uint8_t> &levels() { return m_levels; }

private:
    class Part;
    std::vector<std::unique_ptr<Part>> m_parts;
    std::vector<std::uint8_t> m_levels;
};

// The waveform's peak pyramid; the finest level is what is kept, the rest is rebuilt from it.
class PeakConsumer : public FilmConsumer {
public:
    PeakConsumer();
    ~PeakConsumer() override;

    const char *name() const override { return "peaks"; }
    std::string version() const override;
    std::uint64_t bytesPerSecond() const override;
    SampleSink &sinkFor(const AudioPart &part) override;
    void finish() override;
    std::vector<std::uint8_t> saved() const override;
    bool restore(const std::vector<std::uint8_t> &bytes) override;

    PeakPyramid &pyramid() { return m_pyramid; }

private:
    class Part;
    std::vector<std::unique_ptr<Part>> m_parts;
    PeakPyramid m_pyramid;
};

} // namespace vorka::audio
