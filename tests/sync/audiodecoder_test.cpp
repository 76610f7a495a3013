#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/audio/audiodecoder.h"
#include "support/files.h"

namespace vorka::audio {
namespace {

namespace fs = std::filesystem;

// Where 0.5 s bursts of a 440 Hz tone start in the test track; one sits across the border
// between two parts (65 s of 130 s), the others on either side of it.
const double kBurstStarts[] = {5.0, 17.3, 64.97, 100.02, 125.0};

class AudioDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Kept in the build folder: encoding two minutes of sound is the slowest part of the test.
        s_folder = VORKA_TEST_MEDIA;
        fs::create_directories(s_folder);
        if (fs::exists(s_folder / "tones.m4a") && fs::exists(s_folder / "silent.mp4") && fs::exists(s_folder / "hole.mkv"))
            return;
        // ctest runs each test as its own process, several at once: every process writes its own
        // part files and puts them in place only where none is yet, so none reads a file another is still writing.
        const std::string part = ".part" + std::to_string(::getpid());
        std::ostringstream bursts;
        for (const double start : kBurstStarts)
            bursts << (start == kBurstStarts[0] ? "" : "+") << "between(t," << start << "," << start + 0.5 << ")";
        const std::string ffmpeg = "ffmpeg -hide_banner -loglevel error -nostdin -y ";
        const std::string tones = ffmpeg + "-f lavfi -i \"aevalsrc=exprs='0.5*sin(2*PI*440*t)*(" + bursts.str()
            + ")':s=48000:d=130\" -ac 2 -c:a aac -b:a 96k -f mp4 " + (s_folder / ("tones.m4a" + part)).string();
        const std::string silent = ffmpeg + "-f lavfi -i color=size=64x48:rate=5:duration=1 -c:v mpeg4 -f mp4 " + (s_folder / ("silent.mp4" + part)).string();
        ASSERT_EQ(std::system(tones.c_str()), 0);
        ASSERT_EQ(std::system(silent.c_str()), 0);
        // The same sound with every packet from 30 s on stamped 10 s later, as a damaged or
        // cut file leaves it (FLAC has no encoder delay; Matroska stamps in milliseconds).
        const std::string hole = ffmpeg + "-f lavfi -i \"aevalsrc=exprs='0.5*sin(2*PI*440*t)*(" + bursts.str()
            + ")':s=48000:d=130\" -c:a flac -bsf:a \"setts=ts=PTS+if(gte(PTS\\,30000)\\,10000\\,0)\" -f matroska "
            + (s_folder / ("hole.mkv" + part)).string();
        ASSERT_EQ(std::system(hole.c_str()), 0);
        std::ofstream(s_folder / "broken.mkv") << "this is not a film, only its name says so\n";
        vorka::testing::publishOnce(s_folder / ("tones.m4a" + part), s_folder / "tones.m4a");
        vorka::testing::publishOnce(s_folder / ("silent.mp4" + part), s_folder / "silent.mp4");
        vorka::testing::publishOnce(s_folder / ("hole.mkv" + part), s_folder / "hole.mkv");
    }

    static fs::path s_folder;
};
fs::path AudioDecoderTest::s_folder;

class CollectingSink : public SampleSink {
public:
    void consume(const std::int16_t *samples, std::size_t count) override { samples_.insert(samples_.end(), samples, samples + count); }
    std::vector<std::int16_t> samples_;
};

struct Decoded {
    std::vector<std::int16_t> samples;
    int parts = 0;
};

Decoded decode(const fs::path &file, int maxParts)
{
    std::vector<std::pair<AudioPart, std::unique_ptr<CollectingSink>>> sinks;
    const auto summary = decodeFirstAudioTrack(file.string(), maxParts, [&](const AudioPart &part) -> SampleSink & {
        sinks.emplace_back(part, std::make_unique<CollectingSink>());
        return *sinks.back().second;
    });
    EXPECT_TRUE(summary) << summary.error().message;
    Decoded decoded;
    decoded.parts = summary ? summary->parts : 0;
    for (auto &[part, sink] : sinks) {
        // Each part must begin exactly where the one before it ended.
        EXPECT_EQ(static_cast<std::int64_t>(decoded.samples.size()), part.firstSample) << "part " << part.index;
        decoded.samples.insert(decoded.samples.end(), sink->samples_.begin(), sink->samples_.end());
    }
    return decoded;
}

// Seconds at which the signal rises above a threshold after at least 0.2 s below it.
std::vector<double> onsets(const std::vector<std::int16_t> &samples)
{
    std::vector<double> found;
    std::int64_t quietSince = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        if (std::abs(static_cast<int>(samples[k])) < 4000)
            continue;
        if (static_cast<std::int64_t>(k) - quietSince > kSampleRate / 5)
            found.push_back(static_cast<double>(k) / kSampleRate);
        quietSince = static_cast<std::int64_t>(k);
    }
    return found;
}

TEST_F(AudioDecoderTest, partsDecodedInParallelJoinWithoutGapOrOverlapAtTheTrueTimes)
{
    const Decoded whole = decode(s_folder / "tones.m4a", 1);
    const Decoded split = decode(s_folder / "tones.m4a", 4);
    EXPECT_EQ(whole.parts, 1);
    EXPECT_EQ(split.parts, 2); // parts of at least a minute
    EXPECT_NEAR(static_cast<double>(whole.samples.size()), 130.0 * kSampleRate, 0.05 * kSampleRate);
    EXPECT_NEAR(static_cast<double>(split.samples.size()), static_cast<double>(whole.samples.size()), 160);
    for (const Decoded *decoded : {&whole, &split}) {
        const auto found = onsets(decoded->samples);
        ASSERT_EQ(found.size(), std::size(kBurstStarts)) << decoded->parts << " parts";
        for (std::size_t k = 0; k < found.size(); ++k)
            EXPECT_NEAR(found[k], kBurstStarts[k], 0.005) << decoded->parts << " parts, burst " << k;
    }
}

TEST_F(AudioDecoderTest, aHoleInTheTimeStampsBecomesSilenceSoLaterSoundKeepsItsTime)
{
    for (const int parts : {1, 2}) {
        const Decoded decoded = decode(s_folder / "hole.mkv", parts);
        EXPECT_NEAR(static_cast<double>(decoded.samples.size()), 140.0 * kSampleRate, 0.05 * kSampleRate);
        const auto found = onsets(decoded.samples);
        ASSERT_EQ(found.size(), std::size(kBurstStarts)) << parts << " parts";
        for (std::size_t k = 0; k < found.size(); ++k)
            EXPECT_NEAR(found[k], kBurstStarts[k] + (kBurstStarts[k] > 30 ? 10 : 0), 0.005) << parts << " parts, burst " << k;
    }
}

TEST_F(AudioDecoderTest, aFilmWithoutSoundOrAFileThatIsNoFilmIsReportedAsSuch)
{
    CollectingSink sink;
    const auto sinkFor = [&sink](const AudioPart &) -> SampleSink & { return sink; };
    const auto silent = decodeFirstAudioTrack((s_folder / "silent.mp4").string(), 2, sinkFor);
    ASSERT_FALSE(silent);
    EXPECT_EQ(silent.error().kind, AudioErrorKind::NoAudioTrack);
    EXPECT_NE(silent.error().message.find("has no audio track"), std::string::npos) << silent.error().message;
    for (const char *name : {"broken.mkv", "missing.mkv"}) {
        const auto failed = decodeFirstAudioTrack((s_folder / name).string(), 2, sinkFor);
        ASSERT_FALSE(failed) << name;
        EXPECT_EQ(failed.error().kind, AudioErrorKind::CannotOpen) << name;
        EXPECT_NE(failed.error().message.find(name), std::string::npos) << failed.error().message;
    }
    EXPECT_TRUE(sink.samples_.empty());
}

} // namespace
} // namespace vorka::audio
