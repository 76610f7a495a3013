#pragma once

#include <cstdint>

#include "core/document.h"
#include "core/readingspeed.h"
#include "core/timecode.h"

namespace vorka {

// The timing and reading rules a finished subtitle file should meet, with their limits. The
// table's marks, `info`, the fixes and the quality checks all ask here, so a limit changed once
// is changed for all of them.
struct TimingRules {
    // A subtitle shown shorter than this flashes past before it can be read.
    Milliseconds minimumDuration{700};
    // One shown longer than this outstays its words.
    Milliseconds maximumDuration{7000};
    // Two subtitles closer than this read as one; 0 asks only that they do not overlap.
    Milliseconds minimumGap{0};
    // Two subtitles further apart than the minimum gap but closer than this flicker off and on;
    // they are chained, the gap closed to the minimum gap exactly. 0 chains none.
    Milliseconds chainingGap{0};
    // Characters a second, counted as the CPS column counts them (no line breaks, no tags).
    std::int64_t maximumCharactersPerSecond = 20;
    int maximumCharactersPerLine = 42;
    int maximumLines = 2;
    // Fix overlaps lengthens a subtitle shorter than this by this much (never past the next one).
    Milliseconds shortSpanRepair{700};

    bool operator==(const TimingRules &) const = default;

    // The subtitle ends after the next one starts.
    static bool overlaps(const Subtitle &subtitle, const Subtitle &next) { return subtitle.end > next.start; }
    // Subtitle number (1..N) overlaps the one after it; the last one never does.
    static bool overlapsNext(const SubtitleDocument &document, int number)
    {
        return number < document.subtitleCount() && overlaps(document.subtitle(number), document.subtitle(number + 1));
    }

    bool tooShort(std::int64_t shownMs) const { return shownMs < minimumDuration.count(); }
    bool tooLong(std::int64_t shownMs) const { return shownMs > maximumDuration.count(); }
    bool tooShort(const Subtitle &subtitle) const { return tooShort(shownMs(subtitle)); }
    bool tooLong(const Subtitle &subtitle) const { return tooLong(shownMs(subtitle)); }
    // gapMs from one subtitle's end to the next one's start is under the minimum gap (an
    // overlap, a negative gap, included).
    bool tooClose(std::int64_t gapMs) const { return gapMs < minimumGap.count(); }
    bool tooClose(const Subtitle &subtitle, const Subtitle &next) const
    {
        return tooClose(next.start.count() - subtitle.end.count());
    }
    // A gap of gapMs ought to be chained: above the minimum gap, under the chaining gap.
    bool chainable(std::int64_t gapMs) const { return gapMs > minimumGap.count() && gapMs < chainingGap.count(); }
    // characters shown for shownMs milliseconds read faster than the maximum; text shown for no
    // time at all cannot be read, so any character makes it too fast.
    bool readsTooFast(std::int64_t characters, std::int64_t shownMs) const
    {
        if (characters <= 0)
            return false;
        return shownMs <= 0 || characters * 1000 > maximumCharactersPerSecond * shownMs;
    }
    bool readsTooFast(const Subtitle &subtitle) const;

    static std::int64_t shownMs(const Subtitle &subtitle) { return subtitle.end.count() - subtitle.start.count(); }
};

// Subtitles that overlap the one after them.
int countOverlaps(const SubtitleDocument &document);

} // namespace vorka
