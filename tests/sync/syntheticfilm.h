#pragma once

#include <random>
#include <vector>

#include "sync/speechactivity.h"

namespace vorka::sync::testing {

// A film's dialogue as a detector would see it, without audio: lines of one to three seconds
// at a conversational pace, each subtitle starting with its voice and ending a little after it,
// the activity with a few percent of frames misjudged both ways.
struct SyntheticFilm {
    std::vector<TimeSpan> voices;
    std::vector<TimeSpan> subtitles; // the true timing
    SpeechActivity activity;
};

inline SyntheticFilm makeSyntheticFilm(unsigned seed, Milliseconds length)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> voice(1000, 3000), gap(400, 2000), tail(200, 800), longGap(4000, 9000);
    std::uniform_int_distribution<int> percent(0, 99);
    SyntheticFilm film;
    std::int64_t at = 1500;
    while (true) {
        const std::int64_t spoken = voice(random);
        if (at + spoken + 1000 >= length.count())
            break;
        film.voices.push_back({Milliseconds::clamped(at), Milliseconds::clamped(at + spoken)});
        film.subtitles.push_back({Milliseconds::clamped(at), Milliseconds::clamped(at + spoken + tail(random))});
        at += spoken + (percent(random) < 5 ? longGap(random) : gap(random));
    }
    film.activity.level.assign(static_cast<std::size_t>(length.count() / kFrameMs), 0);
    for (const TimeSpan &span : film.voices) {
        for (std::int64_t frame = span.start.count() / kFrameMs; frame < span.end.count() / kFrameMs; ++frame)
            film.activity.level[static_cast<std::size_t>(frame)] = 100;
    }
    // Misjudged frames come in short runs, as a detector's hangover makes them.
    for (std::size_t frame = 0; frame + 5 < film.activity.level.size(); frame += 5) {
        if (percent(random) < 4)
            std::fill_n(film.activity.level.begin() + static_cast<std::ptrdiff_t>(frame), 5, film.activity.level[frame] ? 0 : 100);
    }
    return film;
}

} // namespace vorka::sync::testing
