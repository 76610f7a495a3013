/*
 * Checks that bytes about to be written read back as the document they came from. It parses them
 * twice from memory with the same format. The first time it names the document's encoding and
 * compares subtitle counts and times. The second time it names no encoding, as opening the file
 * does, and compares the result against the first reading.
 */
#include "core/readback.h"

#include "core/bytesource.h"
#include "core/readresult.h"

namespace vorka {

namespace {

bool isCodePage(const std::string &encoding)
{
    // Any encoding whose name does not begin with UTF- or UCS- is taken for an 8-bit code page.
    return !encoding.starts_with("UTF-") && !encoding.starts_with("UCS-");
}

// The first subtitle whose times (and, with texts, text) differ; 0 when none does.
int firstDifferent(const SubtitleDocument &a, const SubtitleDocument &b, bool texts)
{
    // Walks a's subtitles and indexes b with the same numbers, so every caller compares the counts
    // first.
    for (int k = 1; k <= a.subtitleCount(); ++k) {
        const Subtitle &x = a.subtitle(k);
        const Subtitle &y = b.subtitle(k);
        if (x.start != y.start || x.end != y.end || (texts && x.text != y.text))
            return k;
    }
    return 0;
}

std::string counted(int count)
{
    return std::to_string(count) + (count == 1 ? " subtitle" : " subtitles");
}

} // namespace

std::optional<std::string> readBackProblem(std::string_view written, const SubtitleDocument &document, const SubtitleFormat &format)
{
    const std::string &encoding = document.encoding().name;
    ReadResult named;
    MemorySource namedSource(written);
    if (std::string error = format.read(namedSource, named, encoding); !error.empty())
        return error;
    if (named.document.subtitleCount() != document.subtitleCount())
        return "read in " + encoding + ", the file would hold " + counted(named.document.subtitleCount()) + ", not " +
               std::to_string(document.subtitleCount());
    if (const int k = firstDifferent(named.document, document, false))
        return "read in " + encoding + ", subtitle " + std::to_string(k) + " would have other times";

    ReadResult opened;
    MemorySource openedSource(written);
    if (std::string error = format.read(openedSource, opened, std::nullopt); !error.empty())
        return error;
    const std::string &openedAs = opened.document.encoding().name;
    if (opened.document.subtitleCount() != document.subtitleCount())
        return "opened again, the file would be read as " + openedAs + " and hold " + counted(opened.document.subtitleCount()) +
               ", not " + std::to_string(document.subtitleCount());
    // When both readings are different code pages, letters may rightly differ, so only times are
    // compared. In every other case the texts must match too.
    const bool guessedAnotherCodePage = openedAs != encoding && isCodePage(openedAs) && isCodePage(encoding);
    if (const int k = firstDifferent(opened.document, named.document, !guessedAnotherCodePage))
        return "opened again, the file would be read as " + openedAs + " and subtitle " + std::to_string(k) + " would differ";
    return std::nullopt;
}

} // namespace vorka
