// The timing operations over a document of 1,000,000 subtitles, reported per subtitle.
#include <benchmark/benchmark.h>

#include "bench/srtgen.h"
#include "core/srtreader.h"
#include "timing/fixoverlaps.h"
#include "timing/framerate.h"
#include "timing/pointsync.h"
#include "timing/shift.h"
#include "timing/stretch.h"

namespace {

using vorka::Milliseconds;
using vorka::SubtitleDocument;

const SubtitleDocument &plainDocument(int count)
{
    static SubtitleDocument document = vorka::parseSrt(vorka::bench::generateSrt(count)).document;
    return document;
}

// Every third subtitle overlaps the next one and every fifth is shorter than 700 ms, so the
// repair has work on a good share of the rows.
const SubtitleDocument &faultyDocument(int count)
{
    static SubtitleDocument document = [count] {
        SubtitleDocument built;
        built.reserve(static_cast<std::size_t>(count));
        for (int k = 1; k <= count; ++k) {
            const long long start = 1000LL + 2000LL * k;
            long long length = 1500;
            if (k % 3 == 0)
                length = 2400;
            else if (k % 5 == 0)
                length = 300;
            built.append({*Milliseconds::checked(start), *Milliseconds::checked(start + length),
                          "Subtitle text of a common length."});
        }
        return built;
    }();
    return document;
}

// Each iteration works on a fresh copy, made while the clock is stopped.
template <typename Operation>
void runOverCopies(benchmark::State &state, const SubtitleDocument &source, Operation operation)
{
    for (auto _ : state) {
        state.PauseTiming();
        SubtitleDocument document = source;
        state.ResumeTiming();
        // The operation computes its edit and the edit is applied, as every caller does.
        vorka::TimingResult result = operation(document);
        if (result.outcome.isFailed() || result.outcome.isRefused()) {
            state.SkipWithError(vorka::outcomeKindString(result.outcome.kind()));
            break;
        }
        if (result.edit)
            result.edit->apply(document);
        benchmark::DoNotOptimize(document.subtitles().data());
        state.PauseTiming();
        {
            SubtitleDocument discard;
            discard.swap(document);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * source.subtitleCount());
    state.counters["ns_per_subtitle"] = benchmark::Counter(static_cast<double>(state.iterations() * source.subtitleCount()),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                           benchmark::Counter::kIs1000);
}

void shiftLater(benchmark::State &state)
{
    const SubtitleDocument &source = plainDocument(static_cast<int>(state.range(0)));
    runOverCopies(state, source, [&](SubtitleDocument &document) {
        return vorka::ShiftLater(document, vorka::SubtitleRange::whole(document), Milliseconds(1500));
    });
}

void stretchRange(benchmark::State &state)
{
    const SubtitleDocument &source = plainDocument(static_cast<int>(state.range(0)));
    runOverCopies(state, source, [&](SubtitleDocument &document) {
        // The last start lies near 555 hours; ten minutes more is a factor of 1.0003.
        return vorka::StretchRange(document, vorka::SubtitleRange::whole(document), Milliseconds(600000));
    });
}

// The generated subtitle k starts at 1000 + 2000 k ms. The first moves 1 s later, the middle
// one 1.5 s later and the last stays, so each segment's slope is not 1.
void syncToPoints(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const int middle = (count + 1) / 2;
    const int pointCount = static_cast<int>(state.range(1));
    std::vector<vorka::StartPoint> points = {{1, Milliseconds(1000 + 2000 + 1000)},
                                             {count, *Milliseconds::checked(1000 + 2000LL * count)}};
    if (pointCount == 3)
        points.push_back({middle, *Milliseconds::checked(1000 + 2000LL * middle + 1500)});
    const SubtitleDocument &source = plainDocument(count);
    runOverCopies(state, source, [&](SubtitleDocument &document) {
        return vorka::SyncToPoints(document, vorka::SubtitleRange::whole(document), points);
    });
}

void changeFrameRate(benchmark::State &state)
{
    const SubtitleDocument &source = plainDocument(static_cast<int>(state.range(0)));
    const vorka::FrameRate from = *vorka::parseFrameRate("25");
    const vorka::FrameRate to = *vorka::parseFrameRate("23.976");
    runOverCopies(state, source, [&](SubtitleDocument &document) {
        return vorka::ChangeFrameRate(document, vorka::SubtitleRange::whole(document), from, to);
    });
}

void fixOverlaps(benchmark::State &state)
{
    const SubtitleDocument &source = faultyDocument(static_cast<int>(state.range(0)));
    runOverCopies(state, source, [&](SubtitleDocument &document) {
        return vorka::FixOverlaps(document, vorka::SubtitleRange::whole(document));
    });
}

} // namespace

BENCHMARK(shiftLater)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(stretchRange)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(syncToPoints)->Args({1000000, 2})->Args({1000000, 3})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(changeFrameRate)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(fixOverlaps)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
