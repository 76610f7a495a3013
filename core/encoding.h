#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/expected.h"

typedef void *iconv_t;

namespace vorka {

enum class ByteOrderMark { None, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The byte-order mark at the start of data and its length in bytes.
ByteOrderMark detectBom(std::string_view data, std::size_t *length = nullptr);

// The byte order of UTF-16 text without a mark, told from the zero bytes in its first few
// kilobytes (the high bytes of ASCII characters); None when it does not look like UTF-16.
ByteOrderMark guessUtf16ByteOrder(std::string_view data);

// Length of the complete, valid UTF-8 sequence at the start of text; 0 when its first byte does
// not begin one.
std::size_t utf8SequenceLength(std::string_view text);

// The character a byte stands for in windows-1252, as UTF-8; U+FFFD for the five bytes it leaves
// unused.
std::string windows1252Character(unsigned char byte);

// Checks UTF-8 piece by piece: a sequence cut at the end of one piece is finished by the next.
class Utf8Validator {
public:
    // False as soon as the bytes so far cannot be UTF-8.
    bool feed(std::string_view data);
    // True when everything fed was complete, valid UTF-8.
    bool finish() const { return m_pending == 0; }

private:
    int m_pending = 0;       // continuation bytes still expected
    unsigned m_lowest = 0x80; // bounds of the next continuation byte (overlongs, surrogates)
    unsigned m_highest = 0xBF;
};

// Guesses the 8-bit code page of text that is not UTF-8; windows-1250 when unsure.
class CharsetGuesser {
public:
    CharsetGuesser();
    ~CharsetGuesser();
    CharsetGuesser(const CharsetGuesser &) = delete;
    CharsetGuesser &operator=(const CharsetGuesser &) = delete;

    void feed(std::string_view data);
    std::string charset();

private:
    void *m_detector;
};

// Converts text from one encoding to UTF-8 piece by piece. Bytes that are not valid in the source
// encoding become U+FFFD and are counted.
class ToUtf8Decoder {
public:
    // False when the encoding is unknown to the system.
    bool open(const std::string &fromEncoding);
    ~ToUtf8Decoder();

    void feed(std::string_view data, std::string &out);
    void finish(std::string &out);
    long long invalidBytes() const { return m_invalid; }

private:
    enum class Form { Other, Utf8, Utf16LE, Utf16BE };

    void feedUtf8(std::string_view input, std::string &out);
    void feedUtf16(std::string_view input, std::string &out);

    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
    Form m_form = Form::Other;
    std::string m_carry;
    long long m_invalid = 0;
};

// UTF-8 text in another encoding, or why it cannot be: a character the encoding lacks is an error
// that names it and its line, never a silent substitute.
// firstLine is the line number of the first line of utf8 within the whole file.
Expected<std::string, std::string> encodeFromUtf8(std::string_view utf8, const std::string &toEncoding,
                                                  long long firstLine = 1);

// The byte-order mark bytes written for an encoding ("" where it has none).
std::string byteOrderMarkFor(const std::string &encoding);

} // namespace vorka
