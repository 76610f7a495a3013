// The timeline's spectrogram over a two-hour film (offscreen), 1920 pixels wide: a repaint
// whose tiles are drawn already (scrolling back, another frame at the same zoom), a repaint at
// a zoom never drawn (every tile new, as when zooming), and what the film's sound takes in memory for the strip.
#include <memory>
#include <random>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>

#include "platform/audio/peakpyramid.h"
#include "platform/audio/sonogram.h"
#include "ui/sonogramtiles.h"
#include "ui/subtitlemodel.h"
#include "ui/timelineview.h"

namespace {

constexpr int kWidth = 1920;
constexpr std::int64_t kFilmMs = 2 * 3600 * 1000;

// Two hours of cells: a voice's bands every other second over a low hiss.
std::shared_ptr<const vorka::audio::Sonogram> filmSpectrogram()
{
    using vorka::audio::Sonogram;
    auto made = std::make_shared<Sonogram>();
    const std::int64_t columns = kFilmMs / Sonogram::kColumnMs;
    made->cells.resize(static_cast<std::size_t>(columns * Sonogram::kBins));
    std::mt19937 random(3);
    for (std::int64_t c = 0; c < columns; ++c) {
        const bool voice = (c * Sonogram::kColumnMs / 1000) % 2 == 1;
        for (int cell = 0; cell < Sonogram::kBins; ++cell)
            made->cells[static_cast<std::size_t>(c * Sonogram::kBins + cell)] =
                static_cast<std::uint8_t>(random() % 40 + (voice && cell % 6 < 2 ? 160 : 0));
    }
    return made;
}

std::shared_ptr<const vorka::audio::PeakPyramid> filmPeaks()
{
    std::vector<vorka::audio::PeakPair> pairs(static_cast<std::size_t>(kFilmMs * 16 / 32), {-1000, 1000});
    return std::make_shared<const vorka::audio::PeakPyramid>(std::move(pairs));
}

struct Strip {
    vorka::SubtitleModel model;
    vorka::TimelineView view{model, [] { return 0; }, nullptr};
    std::shared_ptr<const vorka::audio::Sonogram> spectrogram = filmSpectrogram();
    std::shared_ptr<const vorka::audio::PeakPyramid> peaks = filmPeaks();
    QImage image{kWidth, 150, QImage::Format_ARGB32_Premultiplied};

    Strip()
    {
        view.resize(kWidth, 150);
        view.setPeaks(peaks);
        view.setSpectrogram(spectrogram);
        view.setSpectrogramShown(true);
        // 400 s across the width, an hour in, as the other repaint benchmark shows it.
        view.zoomAround(0, 400000.0 / kWidth / view.msPerPixel());
        view.setViewStart(3600000);
    }
};

Strip &strip()
{
    static Strip made;
    return made;
}

void repaintDrawnTiles(benchmark::State &state)
{
    Strip &s = strip();
    s.view.render(&s.image);
    for (auto _ : state)
        s.view.render(&s.image);
}

void repaintNewZoom(benchmark::State &state)
{
    Strip &s = strip();
    for (auto _ : state) {
        s.view.setSpectrogram(s.spectrogram); // forgets every tile drawn
        s.view.render(&s.image);
    }
}

void memory(benchmark::State &state)
{
    Strip &s = strip();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.spectrogram->cells.data());
    std::size_t peakBytes = 0;
    for (int level = 0; level < s.peaks->levels(); ++level)
        peakBytes += s.peaks->level(level).size() * sizeof(vorka::audio::PeakPair);
    // The tiles kept at most, at this height.
    const std::size_t tileBytes = vorka::SonogramTiles::kKept * vorka::SonogramTiles::kTileWidth * 150 * 4;
    state.counters["peaks_MB"] = static_cast<double>(peakBytes) / 1e6;
    state.counters["spectrogram_MB"] = static_cast<double>(s.spectrogram->cells.size()) / 1e6;
    state.counters["tiles_at_most_MB"] = static_cast<double>(tileBytes) / 1e6;
    state.counters["total_MB"] = static_cast<double>(peakBytes + s.spectrogram->cells.size() + tileBytes) / 1e6;
}

BENCHMARK(repaintDrawnTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(repaintNewZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(memory)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
