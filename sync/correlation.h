#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "sync/speechtrack.h"

namespace vorka::sync {

// Correlation runs at 40 ms steps; the evidence is then refined at 10 ms around its peaks.
inline constexpr std::int64_t kCoarseFrames = 4;

// How well subtitles lie over a film's speech at every offset, by FFT: the subtitles become a
// signal at 40 ms steps (their onsets weighed as subtitleEvidence weighs them, the speech just
// before an onset against them), correlated with the film's speech at every lag from "the last
// subtitle just reaches the film's start" to "the first just reaches its end". The film's
// spectrum is made once for every list of subtitles correlated with it.
class SpeechCorrelator {
public:
    // lineFrames: the longest stretch, in frames from its first subtitle, that any list given
    // to correlate() may span.
    SpeechCorrelator(const SpeechTrack &track, std::int64_t lineFrames);

    // One list's correlation: value[k] belongs to the offset (k - (lineSteps - 1)) x 40 ms
    // from the list as given, where lineSteps is the span of the list in steps.
    struct Curve {
        std::int64_t firstOffsetFrames = 0; // the offset of value[0], in frames
        std::vector<double> value;          // one per 40 ms step
    };
    // Two lists at a time share the transforms; second may be null. Spans are mapped frames,
    // nothing before frame 0 nor beyond the lineFrames given.
    std::vector<Curve> correlate(const std::vector<FrameSpan> &first, const std::vector<FrameSpan> *second) const;

    std::int64_t lineFrames() const { return m_lineFrames; }

private:
    std::int64_t m_speechSteps;
    std::int64_t m_lineFrames;
    std::vector<std::complex<double>> m_speech; // the film's spectrum
};

// The offsets (in frames) of the highest local maxima of a curve, best first, at most count of
// them and no two closer than apartFrames.
std::vector<std::int64_t> curvePeaks(const SpeechCorrelator::Curve &curve, std::size_t count, std::int64_t apartFrames);

} // namespace vorka::sync
