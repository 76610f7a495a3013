// The preview's look-up of the subtitle on show, over 1,000,000 subtitles: building the index
// (after each change of the document) and one look-up (every 200 ms while a video plays).
#include <benchmark/benchmark.h>

#include "core/document.h"
#include "core/timecode.h"
#include "timing/subtitleindex.h"

namespace {

using vorka::Milliseconds;

constexpr int kCount = 1'000'000;

const vorka::SubtitleDocument &document()
{
    static const vorka::SubtitleDocument built = [] {
        vorka::SubtitleDocument d;
        d.reserve(kCount);
        for (int k = 1; k <= kCount; ++k) {
            const long long start = 1000LL + 2000LL * k;
            d.append({*vorka::Milliseconds::checked(start), *vorka::Milliseconds::checked(start + 1500), "Subtitle text."});
        }
        return d;
    }();
    return built;
}

void BM_SubtitleIndexRebuild(benchmark::State &state)
{
    const auto &d = document();
    vorka::SubtitleIndex index;
    for (auto _ : state) {
        index.rebuild(d);
        benchmark::DoNotOptimize(index.size());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_SubtitleIndexRebuild)->Unit(benchmark::kMillisecond);

void BM_SubtitleIndexLookUp(benchmark::State &state)
{
    vorka::SubtitleIndex index;
    index.rebuild(document());
    long long t = 0;
    for (auto _ : state) {
        // Positions all over the video, in a gap or inside a subtitle.
        t = (t + 7'777'777) % (2000LL * kCount);
        benchmark::DoNotOptimize(index.rowAt(Milliseconds::clamped(t)));
    }
}
BENCHMARK(BM_SubtitleIndexLookUp);

} // namespace

BENCHMARK_MAIN();
