#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorka {

// Appends the character code to out as UTF-8.
void appendUtf8(std::string &out, char32_t code);

// Length of the complete, valid UTF-8 sequence at the start of text; 0 when its first byte does
// not begin one.
std::size_t utf8SequenceLength(std::string_view text);

// The character a byte stands for in windows-1252, as UTF-8; U+FFFD for the five bytes it leaves
// unused.
std::string windows1252Character(unsigned char byte);

// The whole UTF-8 character at the start of text (one byte when it is not a valid one).
std::string_view firstCharacter(std::string_view text);

// Checks UTF-8 piece by piece: a sequence cut at the end of one piece is finished by the next.
class Utf8Validator {
public:
    // False as soon as the bytes so far cannot be UTF-8.
    bool feed(std::string_view data);
    // True when everything fed was complete, valid UTF-8.
    bool finish() const { return m_pending == 0; }
    // The characters of two bytes or more seen whole so far.
    long long sequences() const { return m_sequences; }

private:
    long long m_sequences = 0;
    int m_pending = 0;       // continuation bytes still expected
    unsigned m_lowest = 0x80; // bounds of the next continuation byte (overlongs, surrogates)
    unsigned m_highest = 0xBF;
};

// A byte that has no character in a file's code page (0x81 in windows-1250, say) is read as the
// private-use character U+10FE00 + byte and written back into that code page as the same byte, so
// a file opened and saved unchanged keeps every byte it had. These characters are far from the
// private-use ones fonts and icon sets take (U+E000..U+F8FF). Into UTF-8 they are written as they
// are, which reads back the same way.
constexpr char32_t kKeptByteBase = 0x10FE00;

// The private-use character that stands for byte, as UTF-8.
std::string keptByteCharacter(unsigned char byte);

} // namespace vorka
