#include "core/srtwriter.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/encoding.h"
#include "core/linebreak.h"
#include "core/safefile.h"
#include "core/srtformat.h"

namespace vorka {

namespace {

constexpr std::size_t kPieceSize = 1 << 20;

std::string_view trimSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool isBlank(std::string_view line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

// A text's lines as the file must hold them so that reading gives the same text back: every line
// ends in CR LF whatever the cell held (a bare LF or CR from an edit or a replace would otherwise
// be a line end only on reading), and blank lines are left out, because a blank line ends a
// subtitle and what follows it would be read as the next one. Keeping them as a line of one space
// would not help: a reader takes such a line as blank too. The spaces around the whole text go,
// as always.
void appendText(std::string &out, std::string_view text)
{
    if (findLineBreak(text) == std::string_view::npos) {
        if (!isBlank(text))
            out += trimSpaces(text);
        return;
    }
    const std::size_t begin = out.size();
    while (!text.empty()) {
        const std::size_t end = std::min(findLineBreak(text), text.size());
        const std::string_view line = text.substr(0, end);
        if (!isBlank(line)) {
            if (out.size() > begin)
                out += "\r\n";
            out += line;
        }
        std::size_t next = end;
        if (next < text.size())
            next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        text.remove_prefix(next);
    }
    const std::size_t first = out.find_first_not_of(' ', begin);
    if (first == std::string::npos)
        return; // nothing was kept
    out.erase(begin, first - begin);
    out.erase(out.find_last_not_of(' ') + 1);
}

// What followed the time line when the file was read (its position), or nothing.
const std::string *positionOf(const FormatFields *extras)
{
    return extras ? extras->find(SrtFormat::kPositionField) : nullptr;
}

void appendBlock(std::string &out, int number, const Subtitle &subtitle, const FormatFields *extras)
{
    // The number line and the time line go into the file in one piece.
    constexpr std::string_view kArrow = " --> ";
    char head[std::numeric_limits<int>::digits10 + 1 + 2 + 2 * kLongestTimeCode + kArrow.size() + 2];
    char *p = std::to_chars(head, head + sizeof head, number).ptr;
    *p++ = '\r';
    *p++ = '\n';
    p = writeTimeCode(p, subtitle.start);
    p = std::copy(kArrow.begin(), kArrow.end(), p);
    p = writeTimeCode(p, subtitle.end);
    const std::string *position = positionOf(extras);
    if (!position) {
        *p++ = '\r';
        *p++ = '\n';
    }
    out.append(head, static_cast<std::size_t>(p - head));
    if (position) {
        out += ' ';
        out += *position;
        out += "\r\n";
    }
    appendText(out, subtitle.text);
    out += "\r\n\r\n";
}

// Formats the document piece by piece (about a megabyte each) and hands every piece to sink.
template <typename Sink>
bool formatPieces(const SubtitleDocument &document, Sink &&sink)
{
    std::string piece;
    piece.reserve(std::min(kPieceSize, document.subtitles().size() * 128) + 4096);
    int number = 0;
    // The few subtitles with format fields are met in order, without a look-up for every subtitle.
    const auto &extras = document.allExtras().entries();
    auto nextExtras = extras.begin();
    for (const Subtitle &subtitle : document.subtitles()) {
        const FormatFields *fields = nullptr;
        if (nextExtras != extras.end() && nextExtras->index == number) {
            fields = &nextExtras->fields;
            ++nextExtras;
        }
        appendBlock(piece, ++number, subtitle, fields);
        if (piece.size() >= kPieceSize) {
            if (!sink(piece))
                return false;
            piece.clear();
        }
    }
    piece += "\r\n";
    return sink(piece);
}

} // namespace

std::string WriteError::message() const
{
    return "Cannot save " + fileName + ": " + reason;
}

std::string formatSrt(const SubtitleDocument &document)
{
    std::string text;
    formatPieces(document, [&](const std::string &piece) {
        text += piece;
        return true;
    });
    return text;
}

bool encodeSrt(const SubtitleDocument &document, const std::function<bool(std::string_view)> &sink, std::string &error)
{
    const TextEncoding encoding = withByteOrder(document.encoding());
    if (encoding.bom && !sink(byteOrderMarkFor(encoding.name)))
        return false;
    if (encoding.name == "UTF-8")
        return formatPieces(document, sink);
    // One converter for the whole file, so that whatever it writes once (a mark, a shift into
    // another character set) is written once, not in every piece.
    FromUtf8Encoder encoder;
    if (!encoder.open(encoding.name)) {
        error = "the encoding " + encoding.name + " is not known to this system";
        return false;
    }
    long long line = 1;
    std::string encoded;
    return formatPieces(document, [&](const std::string &piece) {
        encoded.clear();
        if (const auto at = encoder.encode(piece, encoded)) {
            const std::string_view before = std::string_view(piece).substr(0, *at);
            line += static_cast<long long>(std::count(before.begin(), before.end(), '\n'));
            error = "the character \"" + std::string(firstCharacter(std::string_view(piece).substr(*at))) + "\" on line " +
                    std::to_string(line) + " cannot be written in " + encoding.name;
            return false;
        }
        line += static_cast<long long>(std::count(piece.begin(), piece.end(), '\n'));
        return sink(encoded);
    });
}

std::string UnwritableCharacter::message() const
{
    return "the character \"" + character + "\" on line " + std::to_string(line) + " (subtitle " + std::to_string(subtitle) +
           ") cannot be written in " + encoding;
}

std::optional<UnwritableCharacter> findUnwritableCharacter(const SubtitleDocument &document, const std::string &encoding)
{
    // Numbers and times are ASCII, which every encoding a document can have holds; a position
    // after the times need not be.
    FromUtf8Encoder encoder;
    if (encoding == "UTF-8" || !encoder.open(encoding))
        return std::nullopt;
    std::string scratch;
    long long firstTextLine = 3;
    int number = 0;
    for (const Subtitle &subtitle : document.subtitles()) {
        ++number;
        if (const std::string *position = positionOf(document.extras(number))) {
            scratch.clear();
            if (const auto at = encoder.encode(*position, scratch))
                return UnwritableCharacter{std::string(firstCharacter(std::string_view(*position).substr(*at))), number,
                                           firstTextLine - 1, encoding};
        }
        const std::string_view text = trimSpaces(subtitle.text);
        scratch.clear();
        if (const auto at = encoder.encode(text, scratch)) {
            const std::string_view before = text.substr(0, *at);
            const long long line = firstTextLine + static_cast<long long>(std::count(before.begin(), before.end(), '\n'));
            return UnwritableCharacter{std::string(firstCharacter(text.substr(*at))), number, line, encoding};
        }
        // number, time line, the text's lines, the blank line
        firstTextLine += 3 + static_cast<long long>(std::count(text.begin(), text.end(), '\n')) + 1;
    }
    return std::nullopt;
}

std::string srtFileName(const std::string &chosenName)
{
    std::string name = chosenName;
    if (name.size() >= 4) {
        std::string suffix = name.substr(name.size() - 4);
        for (char &c : suffix)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (suffix == ".SRT")
            name.resize(name.size() - 4);
    }
    return name + ".srt";
}

Expected<bool, WriteError> SaveSrt(const SubtitleDocument &document, const std::string &fileName)
{
    const auto written = writeFileSafely(fileName, [&](const std::function<bool(std::string_view)> &write, std::string &error) {
        return encodeSrt(document, write, error);
    });
    if (!written)
        return unexpected(WriteError{fileName, written.error()});
    return true;
}

} // namespace vorka
