/*
 * Makes the 1..N range of a document and checks a chosen range against it, describing a misfit as
 * text.
 */
#include "timing/titlerange.h"

namespace vorka {

TitleRange TitleRange::whole(const SubtitleDocument &document)
{
    if (document.isEmpty())
        return {};
    return {1, document.subtitleCount()};
}

std::optional<std::string> rangeProblem(const SubtitleDocument &document, TitleRange range)
{
    const int count = document.subtitleCount();
    // For example, 3 to 12 in a list of 10 gives "the range 3 to 12 does not fit the 10 subtitles
    // of the list".
    if (range.startTitle < 1 || range.endTitle > count || range.startTitle > range.endTitle) {
        return "the range " + std::to_string(range.startTitle) + " to " + std::to_string(range.endTitle)
            + " does not fit the " + std::to_string(count) + " subtitles of the list";
    }
    return std::nullopt;
}

} // namespace vorka
