#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorka {

// The 8-bit code pages the guesser weighs, as iconv names, in the order a tie goes.
std::vector<std::string> likelyCodePageNames();

// Tells which 8-bit code page subtitle text is in, by reading its letters in each likely code page
// (windows-1250, ISO-8859-2 and IBM852 for Central Europe, windows-1251, KOI8-R and IBM866 for
// Cyrillic, windows-1252 for Western Europe) and weighing what comes out against the letters and
// the short common words of the languages written in it.
//
// Only the lines that hold bytes above 0x7F count, each without the blanks around it, so a file
// and the copy the program writes of it (other numbers, time lines, line ends and blank lines,
// the same texts) are always taken for the same code page.
class CodePageGuesser {
public:
    // Takes the file's bytes piece by piece.
    void feed(std::string_view data);
    // The code page as an iconv name; empty when no likely one reads as text in some language,
    // and the caller should ask a general detector (with sample()).
    std::string guess();
    // The lines that count, each ended by a line feed.
    const std::string &sample() const { return m_sample; }

private:
    void takeLine(std::string_view line);

    std::string m_sample;
    std::string m_carry;
};

} // namespace vorka
