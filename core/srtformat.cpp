#include "core/srtformat.h"

#include <array>

#include "core/srtsource.h"
#include "core/srtwriter.h"
#include "core/timeline.h"

namespace vorka {

namespace {

constexpr std::array<std::string_view, 1> kExtensions = {"srt"};
// A file's first lines say enough; a number line and a time line come within the first few.
constexpr int kLinesLooked = 8;

bool isBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool isNumber(std::string_view line)
{
    const std::size_t begin = line.find_first_not_of(" \t");
    const std::size_t end = line.find_last_not_of(" \t");
    if (begin == std::string_view::npos)
        return false;
    for (std::size_t k = begin; k <= end; ++k) {
        if (line[k] < '0' || line[k] > '9')
            return false;
    }
    return true;
}

} // namespace

std::span<const std::string_view> SrtFormat::extensions() const
{
    return kExtensions;
}

// The first line that is not blank is a number or a time line, and a time line comes soon.
// Zero bytes are passed over, so that UTF-16 and UTF-32 text is looked at as its ASCII letters.
bool SrtFormat::canRead(std::string_view firstBytes) const
{
    std::string text;
    text.reserve(std::min<std::size_t>(firstBytes.size(), 4096));
    for (std::size_t k = 0; k < firstBytes.size() && text.size() < 4096; ++k) {
        if (firstBytes[k] != '\0')
            text += firstBytes[k];
    }
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    else if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        text.erase(0, 2);
    bool first = true;
    int looked = 0;
    std::string_view rest = text;
    while (!rest.empty() && looked < kLinesLooked) {
        const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (isBlank(line))
            continue;
        ++looked;
        const bool timeLine = readTimeLine(line).has_value();
        if (timeLine)
            return true;
        if (first && !isNumber(line))
            return false;
        first = false;
    }
    return false;
}

std::string SrtFormat::read(ByteSource &source, ReadResult &result, const std::optional<std::string> &encoding) const
{
    return readSrtSource(source, result, encoding);
}

bool SrtFormat::write(const SubtitleDocument &document, const ByteSink &sink, std::string &error) const
{
    return encodeSrt(document, sink, error);
}

} // namespace vorka
