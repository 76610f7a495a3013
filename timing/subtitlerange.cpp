/*
 * Makes the 1..N range of a document and checks a chosen range against the document's subtitle
 * count.
 */
#include "timing/subtitlerange.h"

namespace vorka {

SubtitleRange SubtitleRange::whole(const SubtitleDocument &document)
{
    if (document.isEmpty())
        return {};
    return {1, document.subtitleCount()};
}

std::optional<OutcomeNote> rangeProblem(const SubtitleDocument &document, SubtitleRange range)
{
    const int count = document.subtitleCount();
    // An unselected range, 0 to 0, fails here too; the note carries first, last and count.
    if (range.startTitle < 1 || range.endTitle > count || range.startTitle > range.endTitle)
        return OutcomeNote{OutcomeReason::RangeOutsideList, {range.startTitle, range.endTitle, count}};
    return std::nullopt;
}

} // namespace vorka
