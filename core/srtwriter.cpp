#include "core/srtwriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/encoding.h"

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

void appendBlock(std::string &out, int number, const Subtitle &subtitle)
{
    out += std::to_string(number);
    out += "\r\n";
    appendTimeCode(out, subtitle.start);
    out += " --> ";
    appendTimeCode(out, subtitle.end);
    out += "\r\n";
    out += trimSpaces(subtitle.text);
    out += "\r\n\r\n";
}

// Formats the document piece by piece (about a megabyte each) and hands every piece to sink.
template <typename Sink>
bool formatPieces(const SubtitleDocument &document, Sink &&sink)
{
    std::string piece;
    piece.reserve(std::min(kPieceSize, document.subtitles().size() * 128) + 4096);
    int number = 0;
    for (const Subtitle &subtitle : document.subtitles()) {
        appendBlock(piece, ++number, subtitle);
        if (piece.size() >= kPieceSize) {
            if (!sink(piece))
                return false;
            piece.clear();
        }
    }
    piece += "\r\n";
    return sink(piece);
}

bool writeAll(int fd, std::string_view data, std::string &error)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = std::strerror(errno);
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string directoryOf(const std::string &fileName)
{
    const std::size_t slash = fileName.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : fileName.substr(0, slash);
}

std::string baseNameOf(const std::string &fileName)
{
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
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
    const TextEncoding &encoding = document.encoding();
    if (encoding.bom && !sink(byteOrderMarkFor(encoding.name)))
        return false;
    const bool plain = encoding.name == "UTF-8";
    long long line = 1;
    return formatPieces(document, [&](const std::string &piece) {
        if (plain)
            return sink(piece);
        auto encoded = encodeFromUtf8(piece, encoding.name, line);
        if (!encoded) {
            error = encoded.error();
            return false;
        }
        for (char c : piece)
            line += c == '\n';
        return sink(*encoded);
    });
}

std::string UnwritableCharacter::message() const
{
    return "the character \"" + character + "\" on line " + std::to_string(line) + " (subtitle " + std::to_string(subtitle) +
           ") cannot be written in " + encoding;
}

std::optional<UnwritableCharacter> findUnwritableCharacter(const SubtitleDocument &document, const std::string &encoding)
{
    // Numbers and time lines are ASCII, which every encoding a document can have holds.
    FromUtf8Encoder encoder;
    if (encoding == "UTF-8" || !encoder.open(encoding))
        return std::nullopt;
    std::string scratch;
    long long firstTextLine = 3;
    int number = 0;
    for (const Subtitle &subtitle : document.subtitles()) {
        ++number;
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
    auto fail = [&](std::string reason) { return unexpected(WriteError{fileName, std::move(reason)}); };

    struct stat existing {};
    const bool exists = ::stat(fileName.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail("it is a folder");

    std::string temporary = directoryOf(fileName) + "/." + baseNameOf(fileName) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return fail(std::strerror(errno));
    auto abandon = [&](std::string reason) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(std::move(reason));
    };

    // Keep the permissions of the file we replace; a new file gets the usual ones.
    mode_t mode = exists ? (existing.st_mode & 07777) : 0;
    if (!exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    std::string error;
    if (!encodeSrt(document, [&](std::string_view bytes) { return writeAll(fd, bytes, error); }, error))
        return abandon(error);
    if (::fsync(fd) != 0)
        return abandon(std::strerror(errno));
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return fail(std::strerror(errno));
    }
    if (::rename(temporary.c_str(), fileName.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return fail(reason);
    }
    return true;
}

} // namespace vorka
