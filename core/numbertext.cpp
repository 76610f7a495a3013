#include "core/numbertext.h"

#include <cfenv>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <cmath>
#include <cstdint>

namespace vorka {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

double numericValue(std::string_view text)
{
    std::string number;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    skipBlanks();
    if (i + 1 < text.size() && text[i] == '&') {
        const char kind = static_cast<char>(text[i + 1] | 0x20);
        int base = kind == 'h' ? 16 : kind == 'o' ? 8 : 0;
        if (base != 0) {
            i += 2;
            std::int64_t value = 0;
            for (;; ++i) {
                skipBlanks();
                if (i >= text.size())
                    break;
                const char c = static_cast<char>(text[i] | 0x20);
                int digit = isDigit(text[i]) ? text[i] - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
                if (digit >= base)
                    break;
                value = value * base + digit;
                if (value > 0xFFFFFFFFLL)
                    break;
            }
            return static_cast<double>(value);
        }
    }
    // Collect sign, digits, fraction and exponent, ignoring blanks in between.
    auto take = [&](auto accept) {
        bool any = false;
        for (;; ++i) {
            skipBlanks();
            if (i >= text.size() || !accept(text[i]))
                break;
            number.push_back(text[i]);
            any = true;
        }
        return any;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        number.push_back(text[i++]);
    bool digits = take(isDigit);
    skipBlanks();
    if (i < text.size() && text[i] == '.') {
        number.push_back('.');
        ++i;
        digits = take(isDigit) || digits;
    }
    if (!digits)
        return 0.0;
    skipBlanks();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t mark = number.size();
        std::size_t resume = i;
        number.push_back('e');
        ++i;
        skipBlanks();
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            number.push_back(text[i++]);
        if (!take(isDigit)) {
            number.resize(mark);
            i = resume;
        }
    }
    // Read the C way whatever the program's locale: the decimal point is always ".".
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(number.c_str(), nullptr, cLocale);
}

std::int64_t roundHalfEven(double value)
{
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(previous);
    return static_cast<std::int64_t>(rounded);
}

std::string PadString(std::int64_t value, int width, int side, std::string_view fill)
{
    std::string text = std::to_string(value);
    const int length = static_cast<int>(text.size());
    if (length >= width)
        return text;
    std::string padding;
    for (int k = 0; k < width - length; ++k)
        padding.append(fill);
    return side == 0 ? padding + text : text + padding;
}

} // namespace vorka
