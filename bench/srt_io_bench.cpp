// Reading and writing generated .srt files of 100,000 and 1,000,000 subtitles, straight and
// through the format registry.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "app/hugepages.h"
#include "bench/srtgen.h"
#include "core/formatregistry.h"
#include "core/srtreader.h"
#include "core/srtwriter.h"

namespace {

// Each count gets one file in the temporary folder; once it exists it is reused as it stands, so
// generating it never falls inside a timing.
std::string benchFile(int count)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("vorka_bench_" + std::to_string(count) + ".srt")).string();
    if (!std::filesystem::exists(path))
        vorka::bench::writeFile(path, vorka::bench::generateSrt(count));
    return path;
}

void readSrt(benchmark::State &state)
{
    const std::string path = benchFile(static_cast<int>(state.range(0)));
    // The input's size is taken once, so throughput is iterations times the file's bytes, e.g. 10
    // reads of a 50 MB file report 500 MB processed.
    const auto size = std::filesystem::file_size(path);
    for (auto _ : state) {
        auto read = vorka::LoadSrt(path);
        // A read that succeeds but yields a different number of subtitles than the argument asked
        // for is also reported as a failure.
        if (!read || read->document.subtitleCount() != state.range(0))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void formatSrt(benchmark::State &state)
{
    // The document is read once outside the loop, so only the formatting is timed.
    const auto document = vorka::LoadSrt(benchFile(static_cast<int>(state.range(0))))->document;
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string text = vorka::formatSrt(document);
        // Every pass formats the same document, so the last pass's length stands for all of them
        // in the throughput.
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The whole save: format, write a temporary file, flush it to the disk and rename it over.
void saveSrt(benchmark::State &state)
{
    const std::string path = benchFile(static_cast<int>(state.range(0)));
    const auto document = vorka::LoadSrt(path)->document;
    // Every pass overwrites the same output beside the input, and it is removed after the loop.
    const std::string out = path + ".out.srt";
    for (auto _ : state) {
        if (!vorka::SaveSrt(document, out))
            state.SkipWithError("save failed");
    }
    // The size is read after the loop, from the file the last save left.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(out)));
    ::unlink(out.c_str());
}

// The same read and save through the format registry, as the batch tool does them.
void loadSubtitles(benchmark::State &state)
{
    const std::string path = benchFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The registry chooses the reader for the path, which always ends in .srt here.
        auto read = vorka::loadSubtitles(path);
        if (!read || read->document.subtitleCount() != state.range(0))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void saveSubtitles(benchmark::State &state)
{
    const std::string path = benchFile(static_cast<int>(state.range(0)));
    const auto document = vorka::loadSubtitles(path)->document;
    const std::string out = path + ".out.srt";
    for (auto _ : state) {
        if (!vorka::saveSubtitles(document, out))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(out)));
    ::unlink(out.c_str());
}

} // namespace

// Arguments are subtitle counts, passed to benchFile to pick or make the input.
BENCHMARK(readSrt)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(formatSrt)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(saveSrt)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(loadSubtitles)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(saveSubtitles)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Measure the reader as the programs run it: with huge pages for the allocator.
    vorka::restartWithHugePages(argv);
    // Reached in the restarted process, or when the restart was skipped; execv passes the same
    // argv on, so the benchmark flags still reach Initialize.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
