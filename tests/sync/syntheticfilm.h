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

// How fast the lines come: voices and the gaps between them in ms. The usual pace has speech in
// about 60% of the film; a dense one with short gaps near 75%.
struct Pace {
    std::int64_t shortestVoice = 1000, longestVoice = 3000;
    std::int64_t shortestGap = 400, longestGap = 2000;
    std::int64_t firstVoice = 1500;
};

inline SyntheticFilm makeSyntheticFilm(unsigned seed, Milliseconds length, Pace pace = {})
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> voice(pace.shortestVoice, pace.longestVoice), gap(pace.shortestGap, pace.longestGap),
        tail(200, 800), longGap(4000, 9000);
    std::uniform_int_distribution<int> percent(0, 99);
    SyntheticFilm film;
    std::int64_t at = pace.firstVoice;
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

// Appends a piece of film after the end of whole: its speech, and its voices and subtitles
// unless it is an insert the subtitles know nothing of (an advertisement, a scene cut from
// their version).
inline void appendFilm(SyntheticFilm &whole, const SyntheticFilm &piece, bool subtitled)
{
    const std::int64_t at = whole.activity.duration().count();
    const auto moved = [at](TimeSpan span) { return TimeSpan{Milliseconds::clamped(span.start.count() + at), Milliseconds::clamped(span.end.count() + at)}; };
    if (subtitled) {
        for (std::size_t k = 0; k < piece.subtitles.size(); ++k) {
            whole.voices.push_back(moved(piece.voices[k]));
            whole.subtitles.push_back(moved(piece.subtitles[k]));
        }
    }
    whole.activity.level.insert(whole.activity.level.end(), piece.activity.level.begin(), piece.activity.level.end());
}

} // namespace vorka::sync::testing
