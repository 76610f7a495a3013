#include "timing/shift.h"

#include <algorithm>

#include "timing/celltimes.h"

namespace vorka {

namespace {

Outcome shiftRange(SubtitleDocument &document, TitleRange range, Milliseconds offset, int direction)
{
    if (offset.count() == 0)
        return Outcome::unchanged();
    if (offset.count() < 0)
        return Outcome::failed("the offset cannot be negative");
    if (!range.isSelected())
        return Outcome::refused(kSelectTitleRange);
    if (const auto problem = rangeProblem(document, range))
        return Outcome::failed(*problem);

    const Milliseconds delta = offset * direction;
    const auto problem = rewriteTimes(document, range.startTitle, range.endTitle,
                                      [delta](Milliseconds time) { return std::max(time + delta, Milliseconds{0}); });
    if (problem)
        return Outcome::failed(*problem);
    return Outcome::applied();
}

} // namespace

Outcome ShiftEarlier(SubtitleDocument &document, TitleRange range, Milliseconds offset)
{
    return shiftRange(document, range, offset, -1);
}

Outcome ShiftLater(SubtitleDocument &document, TitleRange range, Milliseconds offset)
{
    return shiftRange(document, range, offset, +1);
}

} // namespace vorka
