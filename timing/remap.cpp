#include "timing/remap.h"

#include <algorithm>
#include <limits>
#include <string>

#include "timing/celltimes.h"
#include "timing/shift.h"

namespace vorka {

namespace {

std::string limitRefusal(int row, Column column, TimeLimit limit)
{
    std::string text = std::string("The new ") + (column == Column::Start ? "start" : "end") + " of subtitle " + std::to_string(row);
    if (limit == TimeLimit::BelowZero)
        text += " would fall before 00:00:00,000";
    else
        text += " would fall past 596:31:23,647, the largest time a subtitle can have";
    return text + "; nothing was changed.";
}

} // namespace

Outcome remapRange(SubtitleDocument &document, TitleRange range, const TimeMap &map)
{
    if (!range.isSelected())
        return Outcome::refused(kSelectTitleRange);
    if (const auto problem = rangeProblem(document, range))
        return Outcome::failed(*problem);
    if (map.isIdentity())
        return Outcome::unchanged();

    // Everything is read and checked before the first cell changes; reading the cells again
    // in the second pass spares a list of millions a copy of all its times. A map never turns
    // a later time into an earlier one, so the earliest and the latest time of the range tell
    // whether any new time falls outside; only then is the first one looked for.
    std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
    std::int64_t latest = std::numeric_limits<std::int64_t>::min();
    for (int row = range.startTitle; row <= range.endTitle; ++row) {
        const Subtitle &subtitle = document.subtitle(row);
        for (const Column column : {Column::Start, Column::End}) {
            const auto time = parseTimeCode(column == Column::Start ? subtitle.start : subtitle.end);
            if (!time)
                return Outcome::failed(readTime(document, row, column).error());
            earliest = std::min<std::int64_t>(earliest, time->count());
            latest = std::max<std::int64_t>(latest, time->count());
        }
    }
    if (!map.applyToSubtitleTime(earliest) || !map.applyToSubtitleTime(latest)) {
        for (int row = range.startTitle; row <= range.endTitle; ++row) {
            for (const Column column : {Column::Start, Column::End}) {
                const auto mapped = map.applyToSubtitleTime(readTime(document, row, column)->count());
                if (!mapped)
                    return Outcome::refused(limitRefusal(row, column, mapped.error()));
            }
        }
    }
    for (int row = range.startTitle; row <= range.endTitle; ++row) {
        Subtitle &subtitle = document.subtitle(row);
        setTimeCode(subtitle.start, Milliseconds{*map.apply(parseTimeCode(subtitle.start)->count())});
        setTimeCode(subtitle.end, Milliseconds{*map.apply(parseTimeCode(subtitle.end)->count())});
    }
    return Outcome::applied();
}

} // namespace vorka
