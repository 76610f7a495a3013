/*
 * Tests keyframe reading and cut detection on films that testFilm encodes in several codecs and
 * containers. Each run is checked against the expected kKeyframes and kCuts to within one picture.
 * Further tests cover how files with no picture, or files that are not films, report their errors,
 * and how progress and cancelling behave. The last test checks that the shot finder's cache
 * answers a film it has seen, keeps nothing from a cancelled run, and answers afresh when a
 * different film replaces the file under the same name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "platform/video/cutdetector.h"
#include "platform/video/keyframes.h"
#include "platform/video/shotanalysis.h"
#include "testfilms.h"

namespace vorka::video {
namespace {

namespace fs = std::filesystem;
using testing::kCuts;
using testing::kKeyframes;
using testing::shotsSource;
using testing::testFilm;

// H.264 with B-frames in MP4 (decoding order differs from shown order), MPEG-4 part 2 with
// B-frames in Matroska at a size its decoder halves, MPEG-2 in a transport stream (no index;
// its clock starts at 1.4 s).
struct Encoding {
    // film is the output name, size goes to shotsSource for the source pictures, and options
    // carries the encoder arguments for testFilm.
    const char *film;
    const char *size;
    const char *options;
};
// Both the keyframe test and the cut test loop over every entry, so an encoding added here is
// checked by both.
const Encoding kEncodings[] = {
    {"shots-h264.mp4", "320x180", "-c:v libx264 -preset veryfast -bf 3 -x264-params keyint=1000:scenecut=0 -pix_fmt yuv420p"},
    {"shots-mpeg4.mkv", "640x360", "-c:v mpeg4 -q:v 4 -bf 2 -g 1000 -sc_threshold 1000000000"},
    {"shots-mpeg2.ts", "320x180", "-c:v mpeg2video -q:v 4 -bf 2 -g 1000 -sc_threshold 1000000000"},
};

fs::path film(const Encoding &encoding)
{
    // The tests treat an empty path as a film that could not be made and stop on it.
    return testFilm(encoding.film, shotsSource(encoding.size), encoding.options);
}

// One shot of moving pictures, 6 s.
fs::path movingFilm()
{
    return testFilm("moving.mp4", "-f lavfi -i testsrc2=size=320x180:rate=25:duration=6", "-c:v libx264 -preset veryfast");
}

// Times found against times meant: as many, each within one picture (40 ms).
void expectWithinAFrame(const std::vector<std::int64_t> &found, const std::vector<std::int64_t> &meant, const std::string &what)
{
    // The counts are asserted first, so the loop below never indexes past the end of found.
    ASSERT_EQ(found.size(), meant.size()) << what << ": " << ::testing::PrintToString(found);
    for (std::size_t k = 0; k < meant.size(); ++k)
        EXPECT_NEAR(found[k], meant[k], 40) << what << ": " << ::testing::PrintToString(found);
}

TEST(Keyframes, areReadAtTheirShownTimesFromEachContainer)
{
    for (const Encoding &encoding : kEncodings) {
        const fs::path path = film(encoding);
        ASSERT_FALSE(path.empty()) << encoding.film;
        const auto keyframes = readKeyframes(path.string());
        // readKeyframes returns a result that converts to false on failure and then carries
        // error() with a message.
        ASSERT_TRUE(keyframes) << keyframes.error().message;
        expectWithinAFrame(*keyframes, kKeyframes, encoding.film);
    }
}

TEST(Cuts, areFoundWithinAPictureWhateverTheCodecAndTheParts)
{
    for (const Encoding &encoding : kEncodings) {
        const fs::path path = film(encoding);
        ASSERT_FALSE(path.empty()) << encoding.film;
        // Part borders fall inside shots, near cuts (6.8 s, 7.65 s) and before the first one.
        for (const int parts : {1, 3, 4}) {
            CutRequest request;
            request.parts = parts;
            const auto cuts = detectCuts(path.string(), request);
            ASSERT_TRUE(cuts) << cuts.error().message;
            expectWithinAFrame(*cuts, kCuts, std::string(encoding.film) + " in " + std::to_string(parts) + " parts");
        }
    }
}

TEST(Cuts, noneInOneMovingShot)
{
    const fs::path path = movingFilm();
    ASSERT_FALSE(path.empty());
    // A default CutRequest, with no progress callback, no cancel flag and no cache folder.
    const auto cuts = detectCuts(path.string(), {});
    ASSERT_TRUE(cuts) << cuts.error().message;
    EXPECT_TRUE(cuts->empty()) << ::testing::PrintToString(*cuts);
}

TEST(Cuts, progressRisesToTheEndAndCancelStops)
{
    const fs::path path = film(kEncodings[0]);
    std::vector<double> shares;
    CutRequest request;
    request.parts = 2;
    request.progress = [&](double share) { shares.push_back(share); };
    ASSERT_TRUE(detectCuts(path.string(), request));
    // At least ten progress reports, never falling, with the last exactly 1.0.
    ASSERT_GE(shares.size(), 10u);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_EQ(shares.back(), 1.0);

    std::atomic<bool> cancel{false};
    request.progress = [&](double share) {
        // The cancel flag is raised from inside the progress callback once a fifth of the work is
        // done. The run must then fail with Cancelled rather than return the cuts found so far.
        if (share > 0.2)
            cancel = true;
    };
    request.cancel = &cancel;
    const auto cancelled = detectCuts(path.string(), request);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error().kind, VideoErrorKind::Cancelled);
}

TEST(Shots, aFileWithoutPicturesOrNotAFilmSaysWhy)
{
    const fs::path sound = testFilm("sound.m4a", "-f lavfi -i sine=duration=1", "-c:a aac");
    // The process id in the folder name keeps concurrent test runs apart.
    const fs::path folder = fs::temp_directory_path() / ("vorka-shots-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path text = folder / "notafilm.mkv";
    // A text file with a film's extension must fail as CannotOpen, just like a missing file.
    std::ofstream(text) << "only its name says it is a film\n";
    const struct {
        fs::path path;
        VideoErrorKind kind;
    } cases[] = {{sound, VideoErrorKind::NoVideoTrack}, {text, VideoErrorKind::CannotOpen}, {folder / "missing.mp4", VideoErrorKind::CannotOpen}};
    for (const auto &c : cases) {
        const auto keyframes = readKeyframes(c.path.string());
        const auto cuts = detectCuts(c.path.string(), {});
        ASSERT_FALSE(keyframes) << c.path;
        ASSERT_FALSE(cuts) << c.path;
        EXPECT_EQ(keyframes.error().kind, c.kind) << c.path;
        EXPECT_EQ(cuts.error().kind, c.kind) << c.path;
        // The cut error's message must name the file it concerns.
        EXPECT_NE(cuts.error().message.find(c.path.filename().string()), std::string::npos) << cuts.error().message;
    }
    fs::remove_all(folder);
}

TEST(Shots, theCacheAnswersTheSameFilmAndNotAChangedOne)
{
    const fs::path folder = fs::temp_directory_path() / ("vorka-shotcache-" + std::to_string(::getpid()));
    // The folder is removed first so that a cache left by an earlier run with the same process id
    // cannot answer.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path copy = folder / "film.mp4";
    fs::copy_file(film(kEncodings[0]), copy);
    const fs::path cacheFolder = folder / "cache";
    const ShotFinder &finder = engineShotFinder();
    EXPECT_FALSE(finder.cachedCuts(copy.string(), cacheFolder));

    CutRequest request;
    request.cacheFolder = cacheFolder;
    // The flag is set before the run starts, so the run is cancelled at once.
    std::atomic<bool> cancel{true};
    request.cancel = &cancel;
    ASSERT_FALSE(finder.sceneCuts(copy.string(), request)); // a cancelled run keeps nothing
    EXPECT_FALSE(finder.cachedCuts(copy.string(), cacheFolder));
    // Without the flag, the runs below go to the end.
    request.cancel = nullptr;

    const auto first = finder.sceneCuts(copy.string(), request);
    ASSERT_TRUE(first) << first.error().message;
    EXPECT_FALSE(first->fromCache);
    // The second run must come from the cache and give the same cuts.
    const auto second = finder.sceneCuts(copy.string(), request);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->fromCache);
    EXPECT_EQ(second->ms, first->ms);
    EXPECT_EQ(finder.cachedCuts(copy.string(), cacheFolder), first->ms);
    // Keyframes are cached apart from cuts, so the first call still computes them even though the
    // cuts are cached.
    const auto keyframes = finder.keyframes(copy.string(), cacheFolder);
    ASSERT_TRUE(keyframes);
    EXPECT_FALSE(keyframes->fromCache);
    EXPECT_TRUE(finder.keyframes(copy.string(), cacheFolder)->fromCache);

    // Another film under the same name: one shot of moving pictures, no cuts, other keyframes.
    fs::remove(copy);
    // A different film is copied in under the same path.
    fs::copy_file(movingFilm(), copy);
    EXPECT_FALSE(finder.cachedCuts(copy.string(), cacheFolder));
    const auto changed = finder.sceneCuts(copy.string(), request);
    ASSERT_TRUE(changed);
    EXPECT_FALSE(changed->fromCache);
    EXPECT_TRUE(changed->ms.empty());
    EXPECT_FALSE(finder.keyframes(copy.string(), cacheFolder)->fromCache);
    // The folder is removed, along with the cache inside it.
    fs::remove_all(folder);
}

} // namespace
} // namespace vorka::video
