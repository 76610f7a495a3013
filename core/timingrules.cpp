/*
 * Out-of-line timing checks: reading speed measured on a subtitle's readable characters, and the
 * count of subtitles overlapping their successor.
 */
#include "core/timingrules.h"

namespace vorka {

bool TimingRules::readsTooFast(const Subtitle &subtitle) const
{
    return readsTooFast(readableCharacters(subtitle.text), shownMs(subtitle));
}

int countOverlaps(const SubtitleDocument &document)
{
    int count = 0;
    // Stops before the last number, since each number is paired with number + 1.
    for (int number = 1; number < document.subtitleCount(); ++number)
        count += TimingRules::overlapsNext(document, number);
    return count;
}

} // namespace vorka
