// Shot changes on generated films: the keyframes of a two-hour film read from its MP4 index and
// from its Matroska packets, and the search for cuts in two minutes of 1080p H.264 (30 shots of
// 4 s) against real time and against a one-thread ffmpeg decode of the same pictures.
// The films are made once into $VORKA_SHOTS_MEDIA (default /tmp/vorka-shots-bench); the long
// one takes some minutes to encode.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "platform/video/cutdetector.h"
#include "platform/video/keyframes.h"

namespace {

namespace fs = std::filesystem;

fs::path mediaFolder()
{
    const char *set = std::getenv("VORKA_SHOTS_MEDIA");
    return set && *set ? fs::path(set) : fs::path("/tmp/vorka-shots-bench");
}

bool run(const std::string &command)
{
    return std::system(command.c_str()) == 0;
}

// Processor seconds used so far by this process's threads, or by its finished children.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

const std::string kFfmpeg = "ffmpeg -hide_banner -loglevel error -nostdin -y ";

// Two hours of moving test pictures at 24 fps, a keyframe every 10 s: 172,800 pictures.
fs::path longFilm(const char *extension)
{
    const fs::path mp4 = mediaFolder() / "long.mp4";
    const fs::path wanted = mediaFolder() / (std::string("long.") + extension);
    fs::create_directories(mediaFolder());
    if (!fs::exists(mp4))
        run(kFfmpeg + "-f lavfi -i testsrc2=size=320x180:rate=24:duration=7200 -c:v libx264 -preset ultrafast "
            "-x264-params keyint=240:min-keyint=24 -pix_fmt yuv420p " + mp4.string());
    if (!fs::exists(wanted))
        run(kFfmpeg + "-i " + mp4.string() + " -c copy " + wanted.string());
    return wanted;
}

// 30 shots of 4 s at 1080p24 from six lavfi sources, H.264 (x264 veryfast, crf 20).
fs::path cutsFilm()
{
    const fs::path film = mediaFolder() / "cuts1080.mp4";
    if (fs::exists(film))
        return film;
    fs::create_directories(mediaFolder());
    const char *sources[] = {"testsrc2=size=1920x1080", "life=mold=10:ratio=0.3:death_color=#C83232:life_color=#00ff00:size=480x270",
                             "cellauto=rule=110:size=1920x1080", "smptehdbars=size=1920x1080", "testsrc=size=1920x1080",
                             "rgbtestsrc=size=1920x1080"};
    std::string graph, labels;
    for (int k = 0; k < 30; ++k) {
        graph += std::string(sources[k % 6]) + ":rate=24,trim=duration=4,setpts=PTS-STARTPTS,scale=1920:1080,format=yuv420p[v"
                 + std::to_string(k) + "];";
        labels += "[v" + std::to_string(k) + "]";
    }
    graph += labels + "concat=n=30:v=1:a=0";
    run(kFfmpeg + "-filter_complex \"" + graph + "\" -c:v libx264 -preset veryfast -crf 20 " + film.string());
    return film;
}

void keyframes(benchmark::State &state, const char *extension)
{
    const fs::path film = longFilm(extension);
    std::size_t count = 0;
    for (auto _ : state) {
        const auto found = vorka::video::readKeyframes(film.string());
        if (!found) {
            state.SkipWithError(found.error().message.c_str());
            return;
        }
        count = found->size();
    }
    state.counters["keyframes"] = static_cast<double>(count);
}

void sceneCuts(benchmark::State &state)
{
    const fs::path film = cutsFilm();
    double seconds = 0, cpu = 0;
    std::size_t right = 0, found = 0;
    for (auto _ : state) {
        vorka::video::CutRequest request;
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        const auto start = std::chrono::steady_clock::now();
        const auto cuts = vorka::video::detectCuts(film.string(), request);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
        if (!cuts) {
            state.SkipWithError(cuts.error().message.c_str());
            return;
        }
        found = cuts->size();
        right = 0;
        for (const std::int64_t ms : *cuts)
            right += (ms % 4000 <= 42 || ms % 4000 >= 3958) ? 1 : 0;
    }
    state.counters["times_real_time"] = 120.0 / seconds;
    // What the machine would do with both cores free: film seconds per processor second, twice.
    state.counters["cpu_s"] = cpu;
    state.counters["times_real_time_2_free_cores"] = 2 * 120.0 / cpu;
    state.counters["cuts_found"] = static_cast<double>(found);
    state.counters["cuts_within_a_frame"] = static_cast<double>(right); // of 29
}

// The same pictures decoded whole by ffmpeg on one thread, and with the loop filter skipped.
void ffmpegDecode(benchmark::State &state, const char *options)
{
    const fs::path film = cutsFilm();
    double seconds = 0, cpu = 0;
    for (auto _ : state) {
        const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
        const auto start = std::chrono::steady_clock::now();
        if (!run(kFfmpeg + "-threads 1 " + options + " -i " + film.string() + " -f null -")) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    }
    state.counters["times_real_time"] = 120.0 / seconds;
    state.counters["cpu_s"] = cpu;
}

BENCHMARK_CAPTURE(keyframes, mp4_index, "mp4")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keyframes, mkv_packets, "mkv")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(sceneCuts)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(ffmpegDecode, one_thread, "")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(ffmpegDecode, one_thread_no_loop_filter, "-skip_loop_filter all")->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
