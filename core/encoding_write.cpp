// Text written out: UTF-8 turned into the file's encoding, and the byte-order marks.
#include <cerrno>
#include <iconv.h>

#include "core/encoding.h"
#include "core/utf8.h"

namespace vorka {

// A UTF-8 target needs no converter: m_cd keeps its invalid value, so the destructor has nothing
// to close and encode() copies the text through.
bool FromUtf8Encoder::open(const std::string &toEncoding)
{
    m_utf8 = toEncoding == "UTF-8";
    if (m_utf8)
        return true;
    m_cd = iconv_open(toEncoding.c_str(), "UTF-8");
    return m_cd != reinterpret_cast<iconv_t>(-1);
}

FromUtf8Encoder::~FromUtf8Encoder()
{
    if (m_cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(m_cd);
}

std::optional<std::size_t> FromUtf8Encoder::encode(std::string_view utf8, std::string &out)
{
    // The bytes go out unchanged, so kept-byte characters stay in their UTF-8 form here.
    if (m_utf8) {
        out.append(utf8);
        return std::nullopt;
    }
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    char buffer[1 << 16];
    while (inLeft > 0) {
        char *outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means the buffer filled; what was converted is already appended and the loop
        // goes on with the rest. Other errors fall through with in at the first byte not
        // converted.
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // A byte the file had without a character goes back as that byte.
        const std::size_t offset = utf8.size() - inLeft;
        // The offset counts bytes from the start of utf8: after 5 bytes converted, inLeft is size
        // - 5 and the character looked at starts at utf8[5].
        const std::string_view character = firstCharacter(utf8.substr(offset));
        // Only four-byte characters are tested, so only a kept-byte range that lies above U+FFFF
        // is matched here.
        if (character.size() == 4) {
            const char32_t code = (char32_t(character[0] & 0x07) << 18) | (char32_t(character[1] & 0x3F) << 12) |
                                  (char32_t(character[2] & 0x3F) << 6) | char32_t(character[3] & 0x3F);
            // The decoder wrote each undecodable byte b as kKeptByteBase + b; this turns such a
            // character back into b, e.g. kKeptByteBase + 0x9A writes the single byte 0x9A.
            if (code >= kKeptByteBase && code <= kKeptByteBase + 0xFF) {
                out += static_cast<char>(code - kKeptByteBase);
                in += 4;
                // Skipping the four bytes of the kept-byte character lets iconv resume at the next
                // character.
                inLeft -= 4;
                continue;
            }
        }
        // Resets the converter's shift state without writing anything, so a later encode() call
        // starts from the initial state.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return offset;
    }
    // Encodings with shift states end in their initial state.
    char *outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // A null input asks iconv to write whatever returns a stateful encoding to its initial state.
    iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return std::nullopt;
}

Expected<std::string, std::string> encodeFromUtf8(std::string_view utf8, const std::string &toEncoding, long long firstLine)
{
    FromUtf8Encoder encoder;
    if (!encoder.open(toEncoding))
        return unexpected("the encoding " + toEncoding + " is not known to this system");
    std::string out;
    // Sized for output up to half again as long as the input.
    out.reserve(utf8.size() + utf8.size() / 2);
    const auto failedAt = encoder.encode(utf8, out);
    if (!failedAt)
        return out;
    long long line = firstLine;
    for (std::size_t k = 0; k < *failedAt; ++k)
        line += utf8[k] == '\n';
    return unexpected("the character \"" + std::string(firstCharacter(utf8.substr(*failedAt))) + "\" on line " + std::to_string(line) +
                      " cannot be written in " + toEncoding);
}

// Unmarked "UTF-16" and "UTF-32" get no mark here.
std::string byteOrderMarkFor(const std::string &encoding)
{
    if (encoding == "UTF-8")
        return "\xEF\xBB\xBF";
    if (encoding == "UTF-16LE")
        return "\xFF\xFE";
    if (encoding == "UTF-16BE")
        return "\xFE\xFF";
    if (encoding == "UTF-32LE")
        return std::string("\xFF\xFE\0\0", 4);
    if (encoding == "UTF-32BE")
        return std::string("\0\0\xFE\xFF", 4);
    return {};
}

TextEncoding withByteOrder(const TextEncoding &encoding)
{
    // {"UTF-16", false} becomes {"UTF-16LE", true}; every other encoding is returned as given.
    if (encoding.name == "UTF-16" || encoding.name == "UTF-32")
        return {encoding.name + "LE", true};
    return encoding;
}

TextEncoding savingEncoding(const std::string &name)
{
    // "UTF-16BE" is marked, "UTF-8" and "WINDOWS-1250" are not; "UTF-16" has no mark of its own
    // and becomes "UTF-16LE" with one through withByteOrder().
    return withByteOrder({name, !byteOrderMarkFor(name).empty() && name != "UTF-8"});
}

} // namespace vorka
