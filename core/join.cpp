#include "core/join.h"

#include "core/timecode.h"

namespace vorka {

Expected<int, std::string> AppendJoined(SubtitleDocument &document, const SubtitleDocument &joined)
{
    if (joined.isEmpty())
        return 0;

    Milliseconds offset{0};
    if (!document.isEmpty()) {
        const int last = document.subtitleCount();
        const auto end = parseTimeCode(document.cell(last, Column::End));
        if (!end)
            return unexpected("the end time of subtitle " + std::to_string(last) + " cannot be read: " + timeErrorString(end.error()));
        offset = *end;
    }

    // Read every time first so that a bad one leaves the document untouched.
    std::vector<Subtitle> appended;
    appended.reserve(joined.subtitles().size());
    const int firstRow = document.rows();
    for (int k = 1; k <= joined.subtitleCount(); ++k) {
        const Subtitle &source = joined.subtitle(k);
        const auto start = parseTimeCode(source.start);
        const auto end = parseTimeCode(source.end);
        if (!start || !end)
            return unexpected("a time of joined subtitle " + std::to_string(k) + " cannot be read: " + timeErrorString(!start ? start.error() : end.error()));
        appended.push_back({std::to_string(firstRow + k - 1), ConvertMillisecondsToTime(*start + offset),
                            ConvertMillisecondsToTime(*end + offset), source.text});
    }
    for (Subtitle &subtitle : appended)
        document.append(std::move(subtitle));
    return static_cast<int>(appended.size());
}

} // namespace vorka
