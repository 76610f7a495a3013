#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"

namespace vorka::video::testing {

// Generated films whose shots and keyframes are known, 25 pictures a second. Made once into
// the build folder (ctest runs each test as its own process; each makes its own and puts it in
// place only where none is yet).
struct TestFilm {
    const char *name;
    const char *encoding; // ffmpeg's output options
};

// Five shots of lavfi's test pictures, three with movement, cut at these times (ms).
inline const std::vector<std::int64_t> kCuts{2400, 4000, 7000, 8200};
// The keyframes each film is made with; none at a cut, so that a cut is found from the
// pictures and not from the encoder's choice.
inline const std::vector<std::int64_t> kKeyframes{0, 1200, 5000, 9000};

inline std::filesystem::path testFilm(const std::string &name, const std::string &source, const std::string &encoding)
{
    const std::filesystem::path folder = std::filesystem::path(VORKA_TEST_MEDIA) / "video";
    const std::filesystem::path film = folder / name;
    if (std::filesystem::exists(film))
        return film;
    std::filesystem::create_directories(folder);
    const std::filesystem::path made = folder / (name + ".part" + std::to_string(::getpid()) + std::filesystem::path(name).extension().string());
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y " + source + " " + encoding + " " + made.string();
    if (std::system(command.c_str()) != 0)
        return {};
    vorka::testing::publishOnce(made, film);
    return film;
}

// The five shots, at a size, with the known keyframes forced and no others.
inline std::string shotsSource(const std::string &size)
{
    const std::string s = "size=" + size + ":rate=25";
    return "-f lavfi -i \"testsrc=" + s + ":duration=2.4[a];color=c=0x3060C0:" + s + ":duration=1.6[b];testsrc2=" + s
           + ":duration=3[c];smptebars=" + s + ":duration=1.2[d];rgbtestsrc=" + s
           + ":duration=2[e];[a][b][c][d][e]concat=n=5:v=1:a=0\" -force_key_frames 0,1.2,5,9";
}

} // namespace vorka::video::testing
