#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
        const char *const made[] = {"tones.m4a", "silent.mp4", "hole.mkv", "two-tracks.mkv", "cut.mkv", "overwritten.ts"};
        if (std::all_of(std::begin(made), std::end(made), [](const char *name) { return fs::exists(s_folder / name); }))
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
        // Pictures first, then two audio tracks with bursts at times of their own.
        const std::string two = ffmpeg + "-f lavfi -i color=size=64x48:rate=5:duration=20 "
            + "-f lavfi -i \"aevalsrc=exprs='0.5*sin(2*PI*440*t)*(between(t,6,6.5)+between(t,15,15.5))':s=48000:d=20\" "
            + "-f lavfi -i \"aevalsrc=exprs='0.5*sin(2*PI*440*t)*(between(t,3,3.5)+between(t,11.5,12))':s=48000:d=20\" "
            + "-map 0 -map 1 -map 2 -c:v mpeg4 -c:a flac -metadata:s:a:0 language=fra -metadata:s:a:0 \"title=Music and effects\" "
            + "-metadata:s:a:1 language=eng -metadata:s:a:1 title=Dialogue -f matroska " + (s_folder / ("two-tracks.mkv" + part)).string();
        ASSERT_EQ(std::system(two.c_str()), 0);
        // The tones cut off at half their bytes, and with a fifth of their bytes overwritten
        // from 30% on, as a bad copy or a bad disc leaves them; MPEG-TS cannot seek by time
        // across that.
        const fs::path whole = s_folder / ("tones.mkv" + part), ts = s_folder / ("overwritten.ts" + part);
        const std::string remux = ffmpeg + "-i " + (s_folder / ("tones.m4a" + part)).string() + " -c copy ";
        ASSERT_EQ(std::system((remux + "-f matroska " + whole.string()).c_str()), 0);
        ASSERT_EQ(std::system((remux + "-f mpegts " + ts.string()).c_str()), 0);
        {
            const std::string bytes = vorka::testing::readBytes(whole);
            std::ofstream(s_folder / ("cut.mkv" + part), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
            fs::remove(whole);
        }
        {
            std::fstream damaged(ts, std::ios::binary | std::ios::in | std::ios::out);
            const auto size = static_cast<std::int64_t>(fs::file_size(ts));
            damaged.seekp(size * 3 / 10);
            const std::string overwritten(static_cast<std::size_t>(size / 5), '\xff');
            damaged.write(overwritten.data(), static_cast<std::streamsize>(overwritten.size()));
        }
        std::ofstream(s_folder / "broken.mkv") << "this is not a film, only its name says so\n";
        vorka::testing::publishOnce(s_folder / ("tones.m4a" + part), s_folder / "tones.m4a");
        vorka::testing::publishOnce(s_folder / ("silent.mp4" + part), s_folder / "silent.mp4");
        vorka::testing::publishOnce(s_folder / ("hole.mkv" + part), s_folder / "hole.mkv");
        for (const char *name : {"two-tracks.mkv", "cut.mkv", "overwritten.ts"})
            vorka::testing::publishOnce(s_folder / (name + part), s_folder / name);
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
    std::vector<SampleRange> unheard;
};

Decoded decode(const fs::path &file, int maxParts, int track = 0)
{
    std::vector<std::pair<AudioPart, std::unique_ptr<CollectingSink>>> sinks;
    const auto summary = decodeAudioTrack(file.string(), track, maxParts, [&](const AudioPart &part) -> SampleSink & {
        sinks.emplace_back(part, std::make_unique<CollectingSink>());
        return *sinks.back().second;
    });
    EXPECT_TRUE(summary) << summary.error().message;
    Decoded decoded;
    decoded.parts = summary ? summary->parts : 0;
    decoded.unheard = summary ? summary->unheard : std::vector<SampleRange>{};
    for (auto &[part, sink] : sinks) {
        // Each part begins where the one before it ended, or later when the data ran out early.
        EXPECT_LE(static_cast<std::int64_t>(decoded.samples.size()), part.firstSample) << "part " << part.index;
        decoded.samples.resize(static_cast<std::size_t>(part.firstSample));
        decoded.samples.insert(decoded.samples.end(), sink->samples_.begin(), sink->samples_.end());
    }
    return decoded;
}

double seconds(std::int64_t samples)
{
    return static_cast<double>(samples) / kSampleRate;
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

TEST_F(AudioDecoderTest, anyAudioTrackIsDecodedAndTheTracksAreListedAsTheContainerNamesThem)
{
    const auto tracks = audioTracks((s_folder / "two-tracks.mkv").string());
    ASSERT_TRUE(tracks) << tracks.error().message;
    ASSERT_EQ(tracks->size(), 2u);
    EXPECT_EQ((*tracks)[0].number, 1);
    EXPECT_EQ((*tracks)[0].language, "fra");
    EXPECT_EQ((*tracks)[0].title, "Music and effects");
    EXPECT_EQ((*tracks)[1].number, 2);
    EXPECT_EQ((*tracks)[1].language, "eng");
    EXPECT_EQ((*tracks)[1].title, "Dialogue");
    EXPECT_EQ((*tracks)[1].codec, "flac");

    const std::vector<double> bursts[] = {{6.0, 15.0}, {3.0, 11.5}};
    for (const int track : {0, 1}) {
        const auto found = onsets(decode(s_folder / "two-tracks.mkv", 1, track).samples);
        ASSERT_EQ(found.size(), 2u) << "track " << track + 1;
        for (std::size_t k = 0; k < found.size(); ++k)
            EXPECT_NEAR(found[k], bursts[track][k], 0.005) << "track " << track + 1;
    }

    CollectingSink sink;
    const auto third = decodeAudioTrack((s_folder / "two-tracks.mkv").string(), 2, 1, [&sink](const AudioPart &) -> SampleSink & { return sink; });
    ASSERT_FALSE(third);
    EXPECT_EQ(third.error().kind, AudioErrorKind::NoAudioTrack);
    EXPECT_NE(third.error().message.find("has 2 audio track(s); there is no track 3"), std::string::npos) << third.error().message;
}

// Sound the decoder could not hear is told with its place: a hole in the time stamps, a file
// cut short, bytes overwritten in the middle. What it heard keeps its time either side.
TEST_F(AudioDecoderTest, damagedOrMissingSoundIsToldWhereAndHowLong)
{
    struct Case {
        const char *file;
        // The one stretch not heard: its start and end in seconds lie within these bounds.
        double earliestStart, latestStart, earliestEnd, latestEnd;
        double shift; // of the bursts after the stretch
    };
    const Case cases[] = {
        {"tones.m4a", -1, -1, -1, -1, 0},
        {"hole.mkv", 29.9, 30.1, 39.9, 40.1, 10},
        // Half the bytes hold about half the sound; the rest is missing up to the stated end.
        {"cut.mkv", 55, 70, 129.9, 130.1, 0},
        // Overwritten from 30% to 50% of the bytes: about 39 to 65 s, give or take a packet.
        {"overwritten.ts", 35, 45, 60, 70, 0},
    };
    for (const Case &test : cases) {
        for (const int parts : {1, 2}) {
            const Decoded decoded = decode(s_folder / test.file, parts);
            const std::string what = std::string(test.file) + ", " + std::to_string(parts) + " part(s)";
            if (test.earliestStart < 0) {
                EXPECT_TRUE(decoded.unheard.empty()) << what << ": " << seconds(decoded.unheard.front().first);
                continue;
            }
            ASSERT_EQ(decoded.unheard.size(), 1u) << what;
            const SampleRange lost = decoded.unheard.front();
            EXPECT_GE(seconds(lost.first), test.earliestStart) << what;
            EXPECT_LE(seconds(lost.first), test.latestStart) << what;
            EXPECT_GE(seconds(lost.end), test.earliestEnd) << what;
            EXPECT_LE(seconds(lost.end), test.latestEnd) << what;
            // A burst cut in two by the damage shows its second half at its end (bits heard
            // between holes less than half a second apart count as lost with them). The copies
            // into Matroska and MPEG-TS keep AAC's encoder delay of 1024 samples (21 ms).
            for (const double heard : onsets(decoded.samples)) {
                const auto at = static_cast<std::int64_t>(heard * kSampleRate);
                EXPECT_FALSE(at >= lost.first && at < lost.end - kSampleRate / 2) << what << ": a burst heard at " << heard << " s in what was lost";
                if (at >= lost.end - kSampleRate / 2 && at < lost.end + kSampleRate / 2)
                    continue;
                const bool known = std::any_of(std::begin(kBurstStarts), std::end(kBurstStarts), [&](double start) {
                    return std::abs(start + (start > 30 ? test.shift : 0) - heard) < 0.025;
                });
                EXPECT_TRUE(known) << what << ": a burst at " << heard << " s";
            }
        }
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
