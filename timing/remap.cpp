#include "timing/remap.h"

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
    // in the second pass spares a list of millions a copy of all its times.
    for (int row = range.startTitle; row <= range.endTitle; ++row) {
        const Subtitle &subtitle = document.subtitle(row);
        for (const Column column : {Column::Start, Column::End}) {
            const auto time = parseTimeCode(column == Column::Start ? subtitle.start : subtitle.end);
            if (!time)
                return Outcome::failed(readTime(document, row, column).error());
            const auto mapped = map.applyToSubtitleTime(time->count());
            if (!mapped)
                return Outcome::refused(limitRefusal(row, column, mapped.error()));
        }
    }
    for (int row = range.startTitle; row <= range.endTitle; ++row) {
        Subtitle &subtitle = document.subtitle(row);
        setTimeCode(subtitle.start, Milliseconds{*map.applyToSubtitleTime(parseTimeCode(subtitle.start)->count())});
        setTimeCode(subtitle.end, Milliseconds{*map.applyToSubtitleTime(parseTimeCode(subtitle.end)->count())});
    }
    return Outcome::applied();
}

} // namespace vorka
