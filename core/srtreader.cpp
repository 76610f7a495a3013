#include "core/srtreader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/encoding.h"
#include "core/timecode.h"

namespace vorka {

namespace {

constexpr std::size_t kChunkSize = 1 << 20;
constexpr std::size_t kMaxNotes = 5000;
constexpr std::size_t kGuessBytes = 4 << 20;

bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimSpaces(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool isBlankLine(std::string_view line) { return trimSpaces(line).empty(); }

bool isNumberLine(std::string_view line)
{
    const std::string_view trimmed = trimSpaces(line);
    if (trimmed.empty())
        return false;
    for (char c : trimmed) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// Length of a time code in the stored form (two or more hour digits, then MM:SS,mmm) at the
// start of text, 0 when there is none or it exceeds the 596-hour range.
std::size_t storedTimeLength(std::string_view text)
{
    std::size_t hours = 0;
    while (hours < text.size() && isDigit(text[hours]))
        ++hours;
    if (hours < 2 || hours > 3 || text.size() < hours + 10)
        return 0;
    const char *p = text.data() + hours;
    if (!(p[0] == ':' && isDigit(p[1]) && isDigit(p[2]) && p[3] == ':' && isDigit(p[4]) && isDigit(p[5]) && p[6] == ',' &&
          isDigit(p[7]) && isDigit(p[8]) && isDigit(p[9])))
        return 0;
    if (hours == 3) {
        auto number = [&](std::size_t at, std::size_t digits) {
            std::int64_t value = 0;
            for (std::size_t k = 0; k < digits; ++k)
                value = value * 10 + (text[at + k] - '0');
            return value;
        };
        const std::int64_t total = number(0, 3) * 3600000 + number(4, 2) * 60000 + number(7, 2) * 1000 + number(10, 3);
        if (total > 0x7FFFFFFF)
            return 0;
    }
    return hours + 10;
}

struct TimeLine {
    Milliseconds start;
    Milliseconds end;
    bool standard = false;
};

// One time as it may stand in a time line: hours of any length, one or two digits of minutes and
// seconds, and milliseconds after ",", "." or ":" (missing ones count as zero).
std::optional<std::int64_t> scanTime(std::string_view line, std::size_t &i)
{
    auto digits = [&](std::size_t maxDigits, std::int64_t &value) {
        const std::size_t start = i;
        value = 0;
        while (i < line.size() && isDigit(line[i]) && i - start < maxDigits) {
            value = value * 10 + (line[i] - '0');
            ++i;
        }
        return i > start;
    };
    std::int64_t hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (!digits(9, hours) || i >= line.size() || line[i] != ':')
        return std::nullopt;
    ++i;
    if (!digits(2, minutes) || i >= line.size() || line[i] != ':')
        return std::nullopt;
    ++i;
    if (!digits(2, seconds))
        return std::nullopt;
    if (i + 1 < line.size() && (line[i] == ',' || line[i] == '.' || line[i] == ':') && isDigit(line[i + 1])) {
        ++i;
        const std::size_t start = i;
        digits(3, fraction);
        for (std::size_t n = i - start; n < 3; ++n)
            fraction *= 10;
        while (i < line.size() && isDigit(line[i]))
            ++i; // digits past the thousandths carry nothing we keep
    }
    const std::int64_t total = hours * 3600000 + minutes * 60000 + seconds * 1000 + fraction;
    if (total > 0x7FFFFFFF)
        return std::nullopt;
    return total;
}

std::optional<TimeLine> readTimeLine(std::string_view line)
{
    if (const std::size_t startLength = storedTimeLength(line); startLength > 0 &&
                                                                 line.substr(startLength, 5) == " --> ") {
        const std::string_view rest = line.substr(startLength + 5);
        if (const std::size_t endLength = storedTimeLength(rest); endLength > 0)
            return TimeLine{*parseTimeCode(line.substr(0, startLength)), *parseTimeCode(rest.substr(0, endLength)), true};
    }

    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    const auto start = scanTime(line, i);
    if (!start)
        return std::nullopt;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    if (line.substr(i, 3) != "-->")
        return std::nullopt;
    i += 3;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    const auto end = scanTime(line, i);
    if (!end)
        return std::nullopt;
    TimeLine timeLine{*Milliseconds::checked(*start), *Milliseconds::checked(*end), false};
    // Hours of three or more digits are as regular as two; only a line that reads differently from
    // how we store it counts as repaired.
    const std::string startText = formatTimeCode(timeLine.start);
    const std::string endText = formatTimeCode(timeLine.end);
    const std::size_t startLength = startText.size();
    timeLine.standard = line.size() >= startLength + 5 + endText.size() && line.substr(0, startLength) == startText &&
                        line.substr(startLength, 5) == " --> " && line.substr(startLength + 5, endText.size()) == endText;
    return timeLine;
}

// Turns lines into subtitles. A subtitle is stored once the next block begins or the input ends,
// so that stray lines after a blank line can still be given to it.
class BlockParser {
public:
    explicit BlockParser(ReadResult &result) : m_result(result) {}

    void line(std::string_view text);
    void finish();

private:
    enum class State { BetweenBlocks, AfterNumber, InBlock };

    void note(ReadNote::Kind kind, long long line, std::string message);
    void openBlock(TimeLine timeLine);
    void closeBlock();
    void skipBlock(long long line, std::string_view why);
    void appendText(std::string_view text);
    void setPending(std::string_view text, bool afterBlank);
    void flushPendingAsText();

    ReadResult &m_result;
    State m_state = State::BetweenBlocks;
    long long m_line = 0;

    bool m_discard = false; // the open block had no readable time line
    Milliseconds m_start;
    Milliseconds m_end;
    std::string m_text;
    bool m_textBlank = true;
    bool m_blankSeen = false;

    // A line that may be the number line of the next block, decided by the line after it.
    bool m_hasPending = false;
    std::string m_pending;
    long long m_pendingLine = 0;
    bool m_pendingAfterBlank = false;
};

void BlockParser::note(ReadNote::Kind kind, long long line, std::string message)
{
    if (m_result.notes.size() >= kMaxNotes) {
        ++m_result.notesOmitted;
        return;
    }
    m_result.notes.push_back({kind, line, std::move(message)});
}

void BlockParser::openBlock(TimeLine timeLine)
{
    if (!timeLine.standard)
        note(ReadNote::Kind::TimeLineRepaired, m_line,
             "time line read as " + formatTimeCode(timeLine.start) + " --> " + formatTimeCode(timeLine.end));
    m_start = timeLine.start;
    m_end = timeLine.end;
    m_text.clear();
    m_textBlank = true;
    m_blankSeen = false;
    m_discard = false;
    m_state = State::InBlock;
}

void BlockParser::closeBlock()
{
    if (m_state == State::InBlock && !m_discard) {
        SubtitleDocument &document = m_result.document;
        std::string_view text = m_text;
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ')
            text.remove_suffix(1);
        if (text.size() != m_text.size())
            m_text = std::string(text);
        document.append({m_start, m_end, std::move(m_text)});
        m_text.clear();
    }
    m_state = State::BetweenBlocks;
    m_discard = false;
    m_blankSeen = false;
}

void BlockParser::skipBlock(long long line, std::string_view why)
{
    note(ReadNote::Kind::SkippedBlock, line, "subtitle left out: " + std::string(why));
    m_state = State::InBlock;
    m_discard = true;
    m_blankSeen = false;
}

void BlockParser::appendText(std::string_view text)
{
    if (m_discard)
        return;
    if (m_textBlank) {
        m_text.assign(text);
        m_textBlank = isBlankLine(text);
        return;
    }
    m_text.reserve(m_text.size() + text.size() + 2);
    m_text += "\r\n";
    m_text.append(text);
}

void BlockParser::setPending(std::string_view text, bool afterBlank)
{
    m_hasPending = true;
    m_pending.assign(text);
    m_pendingLine = m_line;
    m_pendingAfterBlank = afterBlank;
}

void BlockParser::flushPendingAsText()
{
    m_hasPending = false;
    if (m_pendingAfterBlank && !m_discard)
        note(ReadNote::Kind::TextAfterBlankLine, m_pendingLine, "line after a blank line kept in the subtitle before it");
    appendText(m_pending);
}

void BlockParser::line(std::string_view text)
{
    ++m_line;
    const bool blank = isBlankLine(text);
    switch (m_state) {
    case State::BetweenBlocks:
        if (blank)
            return;
        if (auto timeLine = readTimeLine(text)) {
            note(ReadNote::Kind::MissingNumber, m_line, "subtitle without its number line");
            openBlock(std::move(*timeLine));
            return;
        }
        // The number line: what it says does not matter, subtitles are numbered by row.
        m_state = State::AfterNumber;
        return;

    case State::AfterNumber:
        if (!blank) {
            if (auto timeLine = readTimeLine(text)) {
                openBlock(std::move(*timeLine));
                return;
            }
        }
        skipBlock(m_line, blank ? "no time line" : "the time line cannot be read");
        if (blank)
            closeBlock();
        return;

    case State::InBlock:
        if (m_hasPending) {
            if (!blank) {
                if (auto timeLine = readTimeLine(text)) {
                    m_hasPending = false;
                    if (!m_pendingAfterBlank && !m_discard)
                        note(ReadNote::Kind::MissingBlankLine, m_pendingLine, "new subtitle began without a blank line before it");
                    closeBlock();
                    openBlock(std::move(*timeLine));
                    return;
                }
            }
            if (m_pendingAfterBlank && isNumberLine(m_pending)) {
                // A number line after a blank line, then no readable time: a broken block.
                m_hasPending = false;
                closeBlock();
                skipBlock(m_line, blank ? "no time line" : "the time line cannot be read");
                if (blank)
                    closeBlock();
                return;
            }
            flushPendingAsText();
        }
        if (blank) {
            if (m_discard)
                closeBlock();
            else
                m_blankSeen = true;
            return;
        }
        if (m_blankSeen) {
            m_blankSeen = false;
            if (isNumberLine(text)) {
                setPending(text, true); // most likely the next block's number line
                return;
            }
            if (auto timeLine = readTimeLine(text)) {
                closeBlock();
                note(ReadNote::Kind::MissingNumber, m_line, "subtitle without its number line");
                openBlock(std::move(*timeLine));
                return;
            }
            if (text.find("-->") != std::string_view::npos) {
                closeBlock();
                skipBlock(m_line, "the time line cannot be read");
                return;
            }
            setPending(text, true);
            return;
        }
        if (isNumberLine(text)) {
            setPending(text, false);
            return;
        }
        appendText(text);
        return;
    }
}

void BlockParser::finish()
{
    if (m_hasPending) {
        if (m_pendingAfterBlank) {
            m_hasPending = false;
            closeBlock();
            note(ReadNote::Kind::SkippedBlock, m_pendingLine, "subtitle left out: no time line");
        } else {
            flushPendingAsText();
        }
    }
    if (m_state == State::AfterNumber)
        note(ReadNote::Kind::SkippedBlock, m_line, "subtitle left out: no time line");
    closeBlock();
}

// Splits text into lines at CR LF, LF or a lone CR, also where a line ending is cut between pieces.
class LineSplitter {
public:
    explicit LineSplitter(BlockParser &parser) : m_parser(parser) {}

    void feed(std::string_view data)
    {
        const char *p = data.data();
        const std::size_t n = data.size();
        std::size_t i = 0;
        if (m_skipLineFeed && n > 0) {
            if (p[0] == '\n')
                i = 1;
            m_skipLineFeed = false;
        }
        std::size_t lineStart = i;
        for (; i < n; ++i) {
            // Skip eight bytes at a time while none of them is below 0x0E (no CR, no LF).
            while (n - i >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p + i, 8);
                if (((word - 0x0E0E0E0E0E0E0E0EULL) & ~word & 0x8080808080808080ULL) != 0)
                    break;
                i += 8;
            }
            if (i >= n)
                break;
            const char c = p[i];
            if (c != '\n' && c != '\r')
                continue;
            emit(std::string_view(p + lineStart, i - lineStart));
            if (c == '\r') {
                if (i + 1 < n) {
                    if (p[i + 1] == '\n')
                        ++i;
                } else {
                    m_skipLineFeed = true;
                }
            }
            lineStart = i + 1;
        }
        m_carry.append(p + lineStart, n - lineStart);
        m_hasCarry = m_hasCarry || lineStart < n;
    }

    void finish()
    {
        if (m_hasCarry)
            m_parser.line(m_carry);
        m_carry.clear();
        m_hasCarry = false;
    }

private:
    void emit(std::string_view segment)
    {
        if (m_hasCarry) {
            m_carry.append(segment);
            m_parser.line(m_carry);
            m_carry.clear();
            m_hasCarry = false;
            return;
        }
        m_parser.line(segment);
    }

    BlockParser &m_parser;
    std::string m_carry;
    bool m_hasCarry = false;
    bool m_skipLineFeed = false;
};

// Where the bytes come from: a file read piece by piece, or memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Next piece; empty at the end. Sets error on failure.
    virtual std::string_view next(std::string &error) = 0;
    virtual bool rewind(std::string &error) = 0;
    virtual std::uint64_t size() const = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view data) : m_data(data) {}
    std::string_view next(std::string &) override
    {
        const std::string_view piece = m_data.substr(m_position, kChunkSize);
        m_position += piece.size();
        return piece;
    }
    bool rewind(std::string &) override
    {
        m_position = 0;
        return true;
    }
    std::uint64_t size() const override { return m_data.size(); }

private:
    std::string_view m_data;
    std::size_t m_position = 0;
};

class FileSource : public ByteSource {
public:
    FileSource(int fd, std::uint64_t size) : m_fd(fd), m_size(size), m_buffer(kChunkSize, '\0') {}
    std::string_view next(std::string &error) override
    {
        for (;;) {
            const ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (got >= 0)
                return std::string_view(m_buffer.data(), static_cast<std::size_t>(got));
            if (errno != EINTR) {
                error = std::strerror(errno);
                return {};
            }
        }
    }
    bool rewind(std::string &error) override
    {
        if (::lseek(m_fd, 0, SEEK_SET) == 0)
            return true;
        error = std::strerror(errno);
        return false;
    }
    std::uint64_t size() const override { return m_size; }

private:
    int m_fd;
    std::uint64_t m_size;
    std::string m_buffer;
};

// A first guess at the number of subtitles, so the table grows once instead of copying itself.
std::size_t estimateSubtitles(std::string_view firstPiece, std::uint64_t totalSize)
{
    if (firstPiece.empty())
        return 0;
    std::size_t arrows = 0;
    for (std::size_t at = firstPiece.find("-->"); at != std::string_view::npos; at = firstPiece.find("-->", at + 3))
        ++arrows;
    const double perByte = static_cast<double>(arrows) / static_cast<double>(firstPiece.size());
    return static_cast<std::size_t>(perByte * static_cast<double>(totalSize) * 1.1) + 16;
}

struct Decoding {
    std::string encoding;
    bool bom = false;
};

std::string readAll(ByteSource &source, ReadResult &result, const Decoding &decoding, std::size_t skipBytes)
{
    std::string error;
    ToUtf8Decoder decoder;
    if (!decoder.open(decoding.encoding))
        return "the encoding " + decoding.encoding + " is not known to this system";
    BlockParser parser(result);
    LineSplitter splitter(parser);
    std::string converted;
    bool first = true;
    for (;;) {
        std::string_view piece = source.next(error);
        if (!error.empty())
            return error;
        if (piece.empty())
            break;
        if (first) {
            piece.remove_prefix(std::min(skipBytes, piece.size()));
            first = false;
        }
        converted.clear();
        decoder.feed(piece, converted);
        splitter.feed(converted);
    }
    converted.clear();
    decoder.finish(converted);
    splitter.feed(converted);
    splitter.finish();
    parser.finish();
    if (decoder.invalidBytes() > 0) {
        result.notes.insert(result.notes.begin(), ReadNote{ReadNote::Kind::InvalidText, 0,
                                                           std::to_string(decoder.invalidBytes()) + " bytes not valid in " +
                                                               decoding.encoding + " were replaced"});
    }
    result.document.setEncoding({decoding.encoding, decoding.bom});
    return {};
}

// Reads UTF-8 straight through while it stays valid. Returns false (and leaves result to be
// thrown away) at the first byte that is not UTF-8; a read failure returns true with error set.
bool readUtf8(ByteSource &source, ReadResult &result, std::string_view firstPiece, std::size_t skipBytes, bool bom,
              std::string &error)
{
    Utf8Validator validator;
    BlockParser parser(result);
    LineSplitter splitter(parser);
    std::string_view piece = firstPiece.substr(std::min(skipBytes, firstPiece.size()));
    while (true) {
        if (!validator.feed(piece))
            return false;
        splitter.feed(piece);
        piece = source.next(error);
        if (!error.empty() || piece.empty())
            break;
    }
    if (!error.empty())
        return true;
    if (!validator.finish())
        return false;
    splitter.finish();
    parser.finish();
    result.document.setEncoding({"UTF-8", bom});
    return true;
}

std::string readSource(ByteSource &source, ReadResult &result)
{
    std::string error;
    const std::string_view firstPiece = source.next(error);
    if (!error.empty())
        return error;
    std::size_t bomLength = 0;
    const ByteOrderMark bom = detectBom(firstPiece, &bomLength);
    result.document.reserve(estimateSubtitles(firstPiece, source.size()));

    if (bom != ByteOrderMark::None && bom != ByteOrderMark::Utf8) {
        if (!source.rewind(error))
            return error;
        const char *name = bom == ByteOrderMark::Utf16LE   ? "UTF-16LE"
                           : bom == ByteOrderMark::Utf16BE ? "UTF-16BE"
                           : bom == ByteOrderMark::Utf32LE ? "UTF-32LE"
                                                           : "UTF-32BE";
        return readAll(source, result, {name, true}, bomLength);
    }

    if (readUtf8(source, result, firstPiece, bomLength, bom == ByteOrderMark::Utf8, error))
        return error;

    // Not UTF-8 after all: start again in the code page the text looks like.
    result = ReadResult{};
    Decoding decoding{"UTF-8", true};
    if (bom != ByteOrderMark::Utf8) {
        if (!source.rewind(error))
            return error;
        // The guesser is slow on huge texts and needs only a few megabytes of the letters that
        // tell code pages apart; plain ASCII pieces tell it nothing.
        CharsetGuesser guesser;
        std::size_t fed = 0;
        for (std::string_view piece = source.next(error); !piece.empty() && fed < kGuessBytes; piece = source.next(error)) {
            if (std::all_of(piece.begin(), piece.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                continue;
            guesser.feed(piece);
            fed += piece.size();
        }
        if (!error.empty())
            return error;
        decoding = {guesser.charset(), false};
    }
    if (!source.rewind(error))
        return error;
    return readAll(source, result, decoding, bomLength);
}

} // namespace

const char *readNoteKindString(ReadNote::Kind kind)
{
    switch (kind) {
    case ReadNote::Kind::TimeLineRepaired:
        return "time line repaired";
    case ReadNote::Kind::MissingNumber:
        return "number missing";
    case ReadNote::Kind::SkippedBlock:
        return "skipped";
    case ReadNote::Kind::TextAfterBlankLine:
        return "text after blank line";
    case ReadNote::Kind::MissingBlankLine:
        return "blank line missing";
    case ReadNote::Kind::InvalidText:
        return "invalid text";
    }
    return "note";
}

std::string ReadError::message() const
{
    return "Cannot read " + fileName + ": " + reason;
}

ReadResult parseSrt(std::string_view utf8)
{
    ReadResult result;
    BlockParser parser(result);
    LineSplitter splitter(parser);
    splitter.feed(utf8);
    splitter.finish();
    parser.finish();
    return result;
}

ReadResult parseSrtBytes(std::string_view bytes)
{
    ReadResult result;
    MemorySource source(bytes);
    readSource(source, result);
    return result;
}

Expected<ReadResult, ReadError> LoadSrt(const std::string &fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return unexpected(ReadError{fileName, std::strerror(errno)});
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string reason = S_ISDIR(info.st_mode)   ? "it is a folder, not a file"
                                   : !S_ISREG(info.st_mode) ? "it is not a regular file"
                                                            : std::strerror(errno);
        ::close(fd);
        return unexpected(ReadError{fileName, reason});
    }
    ReadResult result;
    FileSource source(fd, static_cast<std::uint64_t>(info.st_size));
    const std::string error = readSource(source, result);
    ::close(fd);
    if (!error.empty())
        return unexpected(ReadError{fileName, error});
    return result;
}

Expected<ReadResult, ReadError> LoadJoinSrt(const std::string &fileName)
{
    return LoadSrt(fileName);
}

} // namespace vorka
