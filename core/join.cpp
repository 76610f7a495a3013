/*
 * Builds the subtitles of one document moved to follow another document, and appends them.
 * joinedSubtitles computes every moved time first and fails before anything changes. AppendJoined
 * then appends the result and carries the joined document's format fields to the new positions.
 */
#include "core/join.h"

#include "core/timecode.h"

namespace vorka {

Expected<std::vector<Subtitle>, std::string> joinedSubtitles(const SubtitleDocument &document, const SubtitleDocument &joined)
{
    // Example: if the last subtitle ends at 90000 ms, a joined subtitle at 1000–3000 becomes
    // 91000–93000.
    const std::int64_t offset = document.isEmpty() ? 0 : document.subtitle(document.subtitleCount()).end.count();
    std::vector<Subtitle> appended;
    appended.reserve(joined.subtitles().size());
    for (int k = 1; k <= joined.subtitleCount(); ++k) {
        const Subtitle &source = joined.subtitle(k);
        const auto start = Milliseconds::checked(source.start.count() + offset);
        const auto end = Milliseconds::checked(source.end.count() + offset);
        // If either moved time fails its check, the whole join fails, naming the subtitle by its
        // 1-based number in joined.
        if (!start || !end) {
            return unexpected("joined subtitle " + std::to_string(k) + " would end up beyond the largest time a subtitle can have ("
                              + formatTimeCode(Milliseconds::max()) + ")");
        }
        appended.push_back({*start, *end, source.text});
    }
    return appended;
}

Expected<int, std::string> AppendJoined(SubtitleDocument &document, const SubtitleDocument &joined)
{
    auto appended = joinedSubtitles(document, joined);
    if (!appended)
        return unexpected(appended.error());
    const int before = document.subtitleCount();
    for (Subtitle &subtitle : *appended)
        document.append(std::move(subtitle));
    for (const SubtitleExtras::Entry &entry : joined.allExtras().entries())
        document.setExtras(before + entry.index + 1, entry.fields);
    return static_cast<int>(appended->size());
}

} // namespace vorka
