#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/audiodecoder.h"
#include "support/files.h"

namespace vorka::audio {
namespace {

namespace fs = std::filesystem;

class CollectingSink : public SampleSink {
public:
    void consume(const std::int16_t *samples, std::size_t count) override { samples_.insert(samples_.end(), samples, samples + count); }
    std::vector<std::int16_t> samples_;
};

// The amplitude (full scale 1) of a tone of the given frequency in the decoded sound.
double amplitudeOf(const std::vector<std::int16_t> &samples, double hertz)
{
    double inPhase = 0.0, quadrature = 0.0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const double angle = 2.0 * std::numbers::pi * hertz * static_cast<double>(k) / kSampleRate;
        inPhase += samples[k] * std::cos(angle);
        quadrature += samples[k] * std::sin(angle);
    }
    return 2.0 * std::hypot(inPhase, quadrature) / static_cast<double>(samples.size()) / 32768.0;
}

struct Mix {
    const char *name;
    const char *layout;
    const char *channels; // aevalsrc's expressions, one per channel in FFmpeg's order
    double voice;         // the 300 Hz tone (the voice) expected in the mix
    double score;         // the 1 kHz tone (the score) expected at most
};

class SpeechMix : public ::testing::TestWithParam<Mix> {};

// The voice is a 300 Hz tone at 0.4 where a film puts dialogue, the score a 1 kHz tone at 0.5
// in the other channels.
TEST_P(SpeechMix, theVoiceIsHeardWhereFilmsPutItAndTheScoreAroundItIsLeftOut)
{
    const Mix &mix = GetParam();
    const fs::path folder = VORKA_TEST_MEDIA;
    fs::create_directories(folder);
    const fs::path film = folder / (std::string("mix-") + mix.name + ".mkv");
    if (!fs::exists(film)) {
        const fs::path part = film.string() + ".part" + std::to_string(::getpid());
        const std::string command = std::string("ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i \"aevalsrc=exprs='")
            + mix.channels + "':c=" + mix.layout + ":s=48000:d=2\" -c:a pcm_s16le -f matroska " + part.string();
        ASSERT_EQ(std::system(command.c_str()), 0);
        vorka::testing::publishOnce(part, film);
    }
    CollectingSink sink;
    const auto decoded = decodeFirstAudioTrack(film.string(), 1, [&sink](const AudioPart &) -> SampleSink & { return sink; });
    ASSERT_TRUE(decoded) << decoded.error().message;
    const std::vector<std::int16_t> middle(sink.samples_.begin() + kSampleRate / 2, sink.samples_.begin() + 3 * kSampleRate / 2);
    EXPECT_NEAR(amplitudeOf(middle, 300.0), mix.voice, 0.02);
    EXPECT_LE(amplitudeOf(middle, 1000.0), mix.score);
}

#define VOICE "0.4*sin(2*PI*300*t)"
#define SCORE "0.5*sin(2*PI*1000*t)"

INSTANTIATE_TEST_SUITE_P(
    Layouts, SpeechMix,
    ::testing::Values(Mix{"surround", "5.1", SCORE "|" SCORE "|" VOICE "|0|" SCORE "|" SCORE, 0.4, 0.11},
                      Mix{"stereo", "stereo", VOICE "+" SCORE "|" VOICE "-" SCORE, 0.4, 0.005},
                      Mix{"mono", "mono", VOICE, 0.4, 0.005}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vorka::audio
