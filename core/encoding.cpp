#include "core/encoding.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <uchardet/uchardet.h>

namespace vorka {

namespace {

const std::string kReplacement = "\xEF\xBF\xBD";

bool isUtf8(const std::string &encoding)
{
    return encoding == "UTF-8";
}

} // namespace

ByteOrderMark detectBom(std::string_view data, std::size_t *length)
{
    auto set = [&](std::size_t n, ByteOrderMark bom) {
        if (length)
            *length = n;
        return bom;
    };
    // The UTF-32 marks first: the little-endian one begins like UTF-16's.
    if (data.size() >= 4 && data.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4))
        return set(4, ByteOrderMark::Utf32LE);
    if (data.size() >= 4 && data.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4))
        return set(4, ByteOrderMark::Utf32BE);
    if (data.size() >= 3 && data.substr(0, 3) == "\xEF\xBB\xBF")
        return set(3, ByteOrderMark::Utf8);
    if (data.size() >= 2 && data.substr(0, 2) == "\xFF\xFE")
        return set(2, ByteOrderMark::Utf16LE);
    if (data.size() >= 2 && data.substr(0, 2) == "\xFE\xFF")
        return set(2, ByteOrderMark::Utf16BE);
    return set(0, ByteOrderMark::None);
}

ByteOrderMark guessUtf16ByteOrder(std::string_view data)
{
    // A subtitle file is mostly digits, arrows and line ends, so even a text in a script far from
    // Latin has a zero high byte in a good share of its units; text in an 8-bit encoding has
    // almost none, and UTF-32 has zeros on both sides.
    const std::string_view sample = data.substr(0, std::min<std::size_t>(data.size(), 4096) & ~std::size_t{1});
    std::size_t zerosEven = 0;
    std::size_t zerosOdd = 0;
    for (std::size_t i = 0; i < sample.size(); i += 2) {
        zerosEven += sample[i] == '\0';
        zerosOdd += sample[i + 1] == '\0';
    }
    const std::size_t needed = std::max<std::size_t>(1, sample.size() / 2 / 4);
    if (zerosOdd >= needed && zerosEven * 8 <= zerosOdd)
        return ByteOrderMark::Utf16LE;
    if (zerosEven >= needed && zerosOdd * 8 <= zerosEven)
        return ByteOrderMark::Utf16BE;
    return ByteOrderMark::None;
}

void CharsetGuesser::feed(std::string_view data)
{
    m_codePages.feed(data);
}

namespace {

enum class Script { Latin, Cyrillic, Other };

// The script of an 8-bit encoding's letters, as far as the choice between uchardet and the
// language guess goes.
Script scriptOf(const std::string &name)
{
    static const char *const kCyrillic[] = {"WINDOWS-1251", "KOI8-R", "KOI8-U", "IBM866", "IBM855", "ISO-8859-5", "MAC-CYRILLIC"};
    static const char *const kLatin[] = {"WINDOWS-1250", "WINDOWS-1252", "WINDOWS-1254", "WINDOWS-1257", "WINDOWS-1258",
                                         "ISO-8859-1",   "ISO-8859-2",   "ISO-8859-3",   "ISO-8859-4",   "ISO-8859-9",
                                         "ISO-8859-10",  "ISO-8859-13",  "ISO-8859-15",  "ISO-8859-16",  "IBM852",
                                         "IBM850",       "MAC-CENTRALEUROPE", "MACINTOSH",    "VISCII"};
    if (std::find(std::begin(kCyrillic), std::end(kCyrillic), name) != std::end(kCyrillic))
        return Script::Cyrillic;
    if (std::find(std::begin(kLatin), std::end(kLatin), name) != std::end(kLatin))
        return Script::Latin;
    return Script::Other;
}

std::string uchardetGuess(const std::string &sample)
{
    uchardet_t detector = uchardet_new();
    uchardet_handle_data(detector, sample.data(), sample.size());
    uchardet_data_end(detector);
    std::string name = uchardet_get_charset(detector);
    uchardet_delete(detector);
    for (char &c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The guesser only runs on text that is not UTF-8; ASCII or no answer means too little to go on.
    if (name.empty() || name == "ASCII" || name == "UTF-8")
        return {};
    // Without a mark the byte order is a guess, and iconv's unmarked names would write a mark of
    // their own; files of this kind come from Windows, little-endian.
    if (name == "UTF-16" || name == "UTF-32")
        name += "LE";
    iconv_t probe = iconv_open("UTF-8", name.c_str());
    if (probe == reinterpret_cast<iconv_t>(-1))
        return {};
    iconv_close(probe);
    return name;
}

} // namespace

std::string CharsetGuesser::charset()
{
    // uchardet knows far more encodings than the language guess and tells scripts apart well
    // (Greek, Hebrew, Arabic, East Asian text; Latin from Cyrillic); between code pages of one
    // script, which it confuses in short texts, the letters of the languages decide.
    const std::string detected = uchardetGuess(m_codePages.sample());
    const std::string guessed = m_codePages.guess();
    if (detected.empty())
        return guessed.empty() ? "WINDOWS-1250" : guessed;
    if (!guessed.empty() && scriptOf(detected) == scriptOf(guessed))
        return guessed;
    return detected;
}

bool ToUtf8Decoder::open(const std::string &fromEncoding)
{
    m_form = isUtf8(fromEncoding)          ? Form::Utf8
             : fromEncoding == "UTF-16LE" ? Form::Utf16LE
             : fromEncoding == "UTF-16BE" ? Form::Utf16BE
                                          : Form::Other;
    m_cd = iconv_open("UTF-8", fromEncoding.c_str());
    return m_cd != reinterpret_cast<iconv_t>(-1);
}

ToUtf8Decoder::~ToUtf8Decoder()
{
    if (m_cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(m_cd);
}

void ToUtf8Decoder::feed(std::string_view data, std::string &out)
{
    std::string_view input = data;
    if (!m_carry.empty()) {
        m_carry.append(data);
        input = m_carry;
    }
    if (m_form == Form::Utf8) {
        feedUtf8(input, out);
        return;
    }
    if (m_form == Form::Utf16LE || m_form == Form::Utf16BE) {
        feedUtf16(input, out);
        return;
    }
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    char buffer[1 << 16];
    while (inLeft > 0) {
        char *outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        if (errno == EINVAL)
            break; // a sequence cut at the end of this piece: keep it for the next one
        // Not valid in the source encoding: keep the byte for the save and go on.
        appendUtf8(out, kKeptByteBase + static_cast<unsigned char>(*in));
        ++m_invalid;
        ++in;
        --inLeft;
    }
    std::string rest(in, inLeft);
    m_carry.swap(rest);
}

// The system's converter lets code points above U+10FFFF and the old five- and six-byte forms
// through, so UTF-8 is checked here with the validator's rules instead.
void ToUtf8Decoder::feedUtf8(std::string_view input, std::string &out)
{
    std::string carry;
    std::size_t i = 0;
    while (i < input.size()) {
        const auto c = static_cast<unsigned char>(input[i]);
        const std::size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        const std::string_view sequence = input.substr(i, length);
        Utf8Validator validator;
        const bool fits = length > 0 && validator.feed(sequence);
        if (fits && validator.finish()) {
            out.append(sequence);
            i += length;
            continue;
        }
        if (fits && sequence.size() < length) {
            carry.assign(sequence); // cut at the end of this piece: finished by the next one
            break;
        }
        out += kReplacement;
        ++m_invalid;
        ++i;
    }
    m_carry.swap(carry);
}

// The system's converter skips a single byte after a bad unit, which shifts all the text after
// it by one byte; here a bad unit costs only itself.
void ToUtf8Decoder::feedUtf16(std::string_view input, std::string &out)
{
    const bool little = m_form == Form::Utf16LE;
    auto unitAt = [&](std::size_t at) -> char32_t {
        const auto first = static_cast<unsigned char>(input[at]);
        const auto second = static_cast<unsigned char>(input[at + 1]);
        return little ? (char32_t{second} << 8 | first) : (char32_t{first} << 8 | second);
    };
    std::size_t i = 0;
    while (input.size() - i >= 2) {
        const char32_t unit = unitAt(i);
        if (unit < 0xD800 || unit > 0xDFFF) {
            appendUtf8(out, unit);
            i += 2;
            continue;
        }
        if (unit <= 0xDBFF) {
            if (input.size() - i < 4)
                break; // its partner may come with the next piece
            const char32_t next = unitAt(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                i += 4;
                continue;
            }
        }
        out += kReplacement;
        m_invalid += 2;
        i += 2;
    }
    std::string rest(input.substr(i));
    m_carry.swap(rest);
}

void ToUtf8Decoder::finish(std::string &out)
{
    if (m_carry.empty())
        return;
    if (m_form == Form::Other) {
        for (char c : m_carry)
            appendUtf8(out, kKeptByteBase + static_cast<unsigned char>(c));
    } else {
        out += kReplacement;
    }
    m_invalid += static_cast<long long>(m_carry.size());
    m_carry.clear();
}

std::optional<std::string> encodingName(std::string_view name)
{
    std::string upper;
    for (char c : name)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "UTF8")
        upper = "UTF-8";
    else if (upper.size() == 6 && upper.compare(0, 2, "CP") == 0 && upper[2] == '1' && upper[3] == '2')
        upper = "WINDOWS-" + upper.substr(2);
    if (upper.empty())
        return std::nullopt;
    iconv_t probe = iconv_open("UTF-8", upper.c_str());
    if (probe == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    iconv_close(probe);
    return upper;
}

} // namespace vorka
