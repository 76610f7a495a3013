#include "core/rowedits.h"

#include <cstdint>
#include <cstdlib>

#include "core/readingspeed.h"
#include "core/srtwriter.h"

namespace vorka {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool startsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The best of the places where stops(text, k) holds: the one whose characters before and after
// differ least, the first of equals. One pass, as a text may be a line of megabytes.
template <typename Stop>
std::optional<std::size_t> mostBalanced(std::string_view text, Stop stops)
{
    std::int64_t total = 0;
    for (const char c : text)
        total += startsCharacter(c) && c != '\r' && c != '\n';
    std::optional<std::size_t> best;
    std::int64_t bestGap = 0;
    std::int64_t before = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (stops(text, k)) {
            const std::int64_t gap = std::llabs(total - 2 * before);
            if (!best || gap < bestGap) {
                best = k;
                bestGap = gap;
            }
        }
        before += startsCharacter(text[k]) && text[k] != '\r' && text[k] != '\n';
    }
    return best;
}

} // namespace

std::optional<std::size_t> balancedBreak(std::string_view text)
{
    // A place is inside the text when some text stands before it and some after it.
    const std::size_t firstText = text.find_first_not_of(" \t\r\n");
    if (firstText == std::string_view::npos)
        return std::nullopt;
    const std::size_t lastText = text.find_last_not_of(" \t\r\n");
    const auto inside = [firstText, lastText](std::size_t k) { return k > firstText && k < lastText; };
    // A line break ends a line: at a CR LF, at the CR; at a LF alone, at the LF.
    const auto lineBreak = [&inside](std::string_view t, std::size_t k) {
        const bool breaks = t[k] == '\r' || (t[k] == '\n' && (k == 0 || t[k - 1] != '\r'));
        return breaks && inside(k);
    };
    if (auto at = mostBalanced(text, lineBreak))
        return at;
    const auto space = [&inside](std::string_view t, std::size_t k) { return (t[k] == ' ' || t[k] == '\t') && inside(k); };
    return mostBalanced(text, space);
}

std::optional<std::pair<Subtitle, Subtitle>> splitSubtitle(const Subtitle &subtitle, std::size_t at)
{
    const std::string_view text = subtitle.text;
    at = std::min(at, text.size());
    // Never between the bytes of one character.
    while (at > 0 && at < text.size() && !startsCharacter(text[at]))
        --at;
    std::size_t headEnd = at;
    while (headEnd > 0 && isBlank(text[headEnd - 1]))
        --headEnd;
    std::size_t tailStart = at;
    while (tailStart < text.size() && isBlank(text[tailStart]))
        ++tailStart;
    if (headEnd == 0 || tailStart == text.size())
        return std::nullopt;

    Subtitle first{subtitle.start, subtitle.end, std::string(text.substr(0, headEnd))};
    Subtitle second{subtitle.start, subtitle.end, std::string(text.substr(tailStart))};
    const std::int64_t before = readableCharacters(first.text);
    const std::int64_t total = before + readableCharacters(second.text);
    const std::int64_t length = subtitle.end.count() - subtitle.start.count();
    // Texts of tags alone read as nothing: the time is halved.
    const double share = total == 0 ? 0.5 : static_cast<double>(before) / static_cast<double>(total);
    const Milliseconds middle =
        Milliseconds::clamped(subtitle.start.count() + roundToMilliseconds(static_cast<double>(length) * share).count());
    first.end = middle;
    second.start = middle;
    return std::pair{std::move(first), std::move(second)};
}

Subtitle mergeSubtitles(const Subtitle &first, const Subtitle &second)
{
    Subtitle merged{first.start, second.end, first.text};
    if (!merged.text.empty() && !second.text.empty())
        merged.text += "\r\n";
    merged.text += second.text;
    return merged;
}

std::string subtitlesAsSrt(const SubtitleDocument &document, int first, int last)
{
    SubtitleDocument part;
    for (int number = first; number <= last; ++number) {
        part.append(document.subtitle(number));
        if (const FormatFields *fields = document.extras(number))
            part.setExtras(number - first + 1, *fields);
    }
    return formatSrt(part);
}

} // namespace vorka
