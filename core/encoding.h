#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/codepageguess.h"
#include "core/document.h"
#include "core/expected.h"
#include "core/utf8.h"

typedef void *iconv_t;

namespace vorka {

enum class ByteOrderMark { None, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The byte-order mark at the start of data and its length in bytes.
ByteOrderMark detectBom(std::string_view data, std::size_t *length = nullptr);

// The byte order of UTF-16 text without a mark, told from the zero bytes in its first few
// kilobytes (the high bytes of ASCII characters); None when it does not look like UTF-16.
ByteOrderMark guessUtf16ByteOrder(std::string_view data);

// Guesses the encoding of text that is not UTF-8: uchardet's answer, unless it names a code page
// of Central or Western Europe or none, when the likely code pages are weighed by the languages
// they are written in (CodePageGuesser); windows-1250 when unsure. Both see only the lines that
// hold bytes above 0x7F, so a copy the program writes is guessed as its original was.
class CharsetGuesser {
public:
    void feed(std::string_view data);
    std::string charset();

private:
    CodePageGuesser m_codePages;
};

// The encoding name as this program keeps it ("utf8" -> "UTF-8", "cp1250" -> "WINDOWS-1250",
// upper case otherwise); nothing when the system cannot convert it.
std::optional<std::string> encodingName(std::string_view name);

// Converts text from one encoding to UTF-8 piece by piece. Bytes that are not valid in a code
// page become the kept-byte characters above; in UTF-8 and UTF-16 they become U+FFFD. Both are
// counted.
class ToUtf8Decoder {
public:
    // False when the encoding is unknown to the system.
    bool open(const std::string &fromEncoding);
    ~ToUtf8Decoder();

    void feed(std::string_view data, std::string &out);
    void finish(std::string &out);
    long long invalidBytes() const { return m_invalid; }
    // Whether the invalid bytes were kept (a code page) or replaced.
    bool keepsInvalidBytes() const { return m_form == Form::Other; }

private:
    enum class Form { Other, Utf8, Utf16LE, Utf16BE };

    void feedUtf8(std::string_view input, std::string &out);
    void feedUtf16(std::string_view input, std::string &out);

    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
    Form m_form = Form::Other;
    std::string m_carry;
    long long m_invalid = 0;
};

// Converts UTF-8 into one encoding, text after text, with one converter.
class FromUtf8Encoder {
public:
    // False when the encoding is unknown to the system.
    bool open(const std::string &toEncoding);
    ~FromUtf8Encoder();

    // Appends utf8 in the encoding to out; on a character the encoding lacks, stops there and
    // gives its offset in utf8.
    std::optional<std::size_t> encode(std::string_view utf8, std::string &out);

private:
    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
    bool m_utf8 = false;
};

// UTF-8 text in another encoding, or why it cannot be: a character the encoding lacks is an error
// that names it and its line, never a silent substitute.
// firstLine is the line number of the first line of utf8 within the whole file.
Expected<std::string, std::string> encodeFromUtf8(std::string_view utf8, const std::string &toEncoding,
                                                  long long firstLine = 1);

// The byte-order mark bytes written for an encoding ("" where it has none).
std::string byteOrderMarkFor(const std::string &encoding);

// The encoding as a file is written in it. "UTF-16" and "UTF-32" name no byte order (and the
// system's converter would begin every piece it converts with a mark of its own): they are
// written little-endian after one mark, which is how they read back.
TextEncoding withByteOrder(const TextEncoding &encoding);

// The encoding a document is saved in when the user names one (as encodingName() gives it): as
// withByteOrder() makes it, with a mark for the other Unicode forms, which tells readers their
// byte order; UTF-8 goes without, as most files do.
TextEncoding savingEncoding(const std::string &name);

} // namespace vorka
