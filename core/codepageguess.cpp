/*
 * Guesses the 8-bit code page of subtitle text by decoding a sample in every candidate code page
 * and scoring the result against each language that page serves. feed() splits incoming pieces
 * into lines, keeping an unfinished line in m_carry between calls, and takeLine() adds to m_sample
 * only lines with a byte above 0x7F, trimmed of blanks. guess() flushes m_carry, decodes m_sample
 * through per-page tables built once with iconv, and has weigh() score every pairing of page and
 * language. The highest score wins unless its average cost per high character falls below
 * kLeastLikely, in which case the answer is empty.
 */
#include "core/codepageguess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iconv.h>
#include <vector>

namespace vorka {

namespace {

// Enough text to tell the code pages apart many times over, and cheap to weigh.
constexpr std::size_t kSampleBytes = 64 << 10;
// A line this long without an end is weighed as it is.
constexpr std::size_t kLongestLine = 64 << 10;

// What a character costs, as the natural logarithm of how likely it is in a language's text.
constexpr double kUnknownLetter = -7.5;   // a letter the language does not use
constexpr double kPunctuation = -3.0;     // quotes, dashes, the ellipsis ...
constexpr double kNoText = -12.0;         // a symbol, a box piece, a control, a byte without a character
constexpr double kCaseBreak = -3.0;       // a capital right after a small letter
constexpr double kCommonWord = 2.0;       // one of the language's short common words
// Below this on average per character above 0x7F, the text is in none of the languages here.
constexpr double kLeastLikely = -6.5;

// weigh() turns each letter share into a log cost, and adds kCommonWord each time a whole
// lowercased word equals an entry of commonWords.
struct Language {
    const char *code;
    // A reading in this code page gets a bonus of 1e-6 in guess(), which is enough only to break
    // an otherwise equal score.
    const char *home; // the code page it is most often written in
    // Its letters outside ASCII, small, with their shares of such letters.
    std::vector<std::pair<char32_t, double>> letters;
    std::vector<std::u32string> commonWords;
};

// Built once on first use and shared by every guess. A code page weighs only the languages whose
// codes it lists, matched against these code strings.
const std::vector<Language> &languages()
{
    static const std::vector<Language> all = {
        {"cs", "WINDOWS-1250",
         {{U'á', .17}, {U'í', .16}, {U'é', .10}, {U'ě', .08}, {U'ý', .07}, {U'č', .07}, {U'ř', .07}, {U'ž', .06},
          {U'š', .06}, {U'ů', .03}, {U'ú', .01}, {U'ň', .01}, {U'ť', .005}, {U'ď', .005}, {U'ó', .003}},
         {U"a", U"je", U"se", U"na", U"to", U"že", U"v", U"ve", U"si", U"jsem", U"jsi", U"není", U"co", U"jak", U"ale",
          U"tak", U"by", U"už", U"tady", U"mi", U"ho", U"jsme", U"já", U"ty", U"do", U"za", U"když", U"proč", U"také"}},
        {"sk", "WINDOWS-1250",
         {{U'á', .20}, {U'í', .10}, {U'é', .08}, {U'ý', .07}, {U'č', .06}, {U'š', .06}, {U'ž', .06}, {U'ú', .05},
          {U'ľ', .04}, {U'ť', .04}, {U'ô', .03}, {U'ď', .02}, {U'ň', .02}, {U'ä', .01}, {U'ó', .01}, {U'ŕ', .002},
          {U'ĺ', .002}},
         {U"a", U"je", U"sa", U"na", U"to", U"že", U"v", U"som", U"si", U"nie", U"čo", U"ako", U"ale", U"tak", U"už",
          U"tu", U"mi", U"ho", U"sme", U"ja", U"ty", U"do", U"za", U"keď", U"prečo", U"aj"}},
        {"pl", "WINDOWS-1250",
         {{U'ł', .20}, {U'ę', .12}, {U'ą', .12}, {U'ó', .10}, {U'ś', .08}, {U'ż', .08}, {U'ć', .06}, {U'ń', .05},
          {U'ź', .01}},
         {U"i", U"w", U"nie", U"się", U"to", U"na", U"że", U"z", U"jest", U"co", U"jak", U"ale", U"tak", U"już", U"tu",
          U"mi", U"mnie", U"go", U"jestem", U"ja", U"ty", U"do", U"za", U"kiedy", U"dlaczego", U"czy", U"był"}},
        {"hu", "WINDOWS-1250",
         {{U'é', .20}, {U'á', .18}, {U'ö', .06}, {U'ő', .06}, {U'ó', .06}, {U'í', .04}, {U'ü', .03}, {U'ű', .02},
          {U'ú', .02}},
         {U"a", U"az", U"és", U"nem", U"hogy", U"egy", U"van", U"de", U"meg", U"is", U"ez", U"mi", U"te", U"én",
          U"csak", U"már", U"mit", U"ki", U"vagy", U"volt", U"igen", U"itt", U"jó"}},
        {"sl", "WINDOWS-1250",
         {{U'č', .35}, {U'š', .25}, {U'ž', .25}, {U'ć', .08}, {U'đ', .05}},
         {U"je", U"in", U"ne", U"da", U"se", U"na", U"to", U"za", U"ja", U"ti", U"kaj", U"ali", U"i", U"u", U"što"}},
        {"ro", "WINDOWS-1250",
         {{U'ă', .30}, {U'ş', .20}, {U'ţ', .20}, {U'î', .15}, {U'â', .10}},
         {U"şi", U"în", U"de", U"nu", U"că", U"la", U"un", U"o", U"pe", U"eu", U"tu", U"ce", U"este", U"sunt"}},
        {"de", "WINDOWS-1252",
         {{U'ü', .35}, {U'ä', .30}, {U'ö', .20}, {U'ß', .15}},
         {U"der", U"die", U"das", U"und", U"ist", U"nicht", U"ich", U"du", U"es", U"ein", U"eine", U"zu", U"den",
          U"mit", U"sie", U"wir", U"was", U"für", U"auf", U"ja", U"nein", U"aber", U"wie", U"auch", U"hier", U"schon"}},
        {"fr", "WINDOWS-1252",
         {{U'é', .45}, {U'è', .10}, {U'à', .10}, {U'ê', .06}, {U'ç', .04}, {U'ô', .03}, {U'â', .02}, {U'î', .02},
          {U'û', .02}, {U'ù', .02}, {U'ë', .01}, {U'ï', .01}, {U'œ', .01}},
         {U"le", U"la", U"les", U"de", U"des", U"et", U"est", U"que", U"qui", U"pas", U"une", U"un", U"je", U"tu",
          U"il", U"vous", U"nous", U"ce", U"ne", U"en", U"du", U"à", U"mais", U"pour", U"oui", U"non", U"très"}},
        {"es", "WINDOWS-1252",
         {{U'ó', .20}, {U'í', .15}, {U'á', .10}, {U'é', .10}, {U'ñ', .10}, {U'ú', .05}},
         {U"el", U"la", U"los", U"las", U"de", U"que", U"y", U"es", U"en", U"no", U"un", U"una", U"por", U"para",
          U"qué", U"sí", U"está", U"pero", U"yo", U"tú"}},
        {"it", "WINDOWS-1252",
         {{U'è', .40}, {U'à', .20}, {U'ò', .12}, {U'ù', .10}, {U'ì', .08}, {U'é', .05}},
         {U"il", U"la", U"che", U"di", U"e", U"è", U"non", U"un", U"una", U"per", U"sono", U"ma", U"io", U"tu",
          U"sì", U"questo"}},
        {"pt", "WINDOWS-1252",
         {{U'ã', .20}, {U'ç', .12}, {U'é', .12}, {U'á', .10}, {U'í', .08}, {U'ó', .08}, {U'õ', .06}, {U'ê', .06},
          {U'ú', .04}, {U'â', .03}, {U'ô', .03}, {U'à', .03}},
         {U"o", U"a", U"de", U"que", U"e", U"não", U"é", U"um", U"uma", U"para", U"com", U"eu", U"você", U"está",
          U"sim"}},
        {"sv", "WINDOWS-1252",
         {{U'ä', .40}, {U'å', .30}, {U'ö', .30}},
         {U"och", U"att", U"det", U"är", U"jag", U"du", U"en", U"som", U"inte", U"på", U"har", U"för", U"med",
          U"vi"}},
        {"ru", "WINDOWS-1251",
         {{U'о', .110}, {U'е', .085}, {U'а', .080}, {U'и', .074}, {U'н', .067}, {U'т', .063}, {U'с', .055},
          {U'р', .047}, {U'в', .045}, {U'л', .044}, {U'к', .035}, {U'м', .032}, {U'д', .030}, {U'п', .028},
          {U'у', .026}, {U'я', .020}, {U'ы', .019}, {U'ь', .017}, {U'г', .017}, {U'з', .016}, {U'б', .016},
          {U'ч', .014}, {U'й', .012}, {U'х', .010}, {U'ж', .009}, {U'ш', .007}, {U'ю', .006}, {U'ц', .005},
          {U'щ', .004}, {U'э', .003}, {U'ф', .002}, {U'ё', .002}, {U'ъ', .0004}, {U'і', .002}, {U'ї', .001},
          {U'є', .001}},
         {U"и", U"в", U"не", U"что", U"на", U"я", U"он", U"с", U"это", U"как", U"а", U"ты", U"мы", U"вы", U"но",
          U"да", U"нет", U"так", U"все", U"она", U"его", U"же", U"бы", U"был", U"меня"}},
    };
    return all;
}

struct CodePage {
    const char *name;
    std::vector<const char *> languages;
};

// In the order a tie goes.
const std::vector<CodePage> &codePages()
{
    // Each entry's index is also its index in guess()'s decoding tables. guess() replaces the best
    // reading only on a strictly higher score, so on a tie the earlier code page keeps the lead.
    static const std::vector<CodePage> all = {
        {"WINDOWS-1250", {"cs", "sk", "pl", "hu", "sl", "ro", "de"}},
        {"WINDOWS-1252", {"de", "fr", "es", "it", "pt", "sv"}},
        {"ISO-8859-2", {"cs", "sk", "pl", "hu", "sl", "ro", "de"}},
        {"IBM852", {"cs", "sk", "pl", "hu", "sl", "ro", "de"}},
        {"WINDOWS-1251", {"ru"}},
        {"KOI8-R", {"ru"}},
        {"IBM866", {"ru"}},
    };
    return all;
}

// The characters of the upper half of a code page; 0 where a byte has none.
std::array<char32_t, 128> upperHalf(const char *codePage)
{
    // Zero-filled, so a failed iconv_open, or any byte that does not convert to exactly one
    // character, leaves 0 in its place.
    std::array<char32_t, 128> table{};
    iconv_t cd = iconv_open("UTF-32LE", codePage);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return table;
    for (int byte = 0x80; byte < 0x100; ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[8] = {};
        char *inPtr = &in;
        char *outPtr = reinterpret_cast<char *>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        // Resets the converter's shift state before each byte, so a byte that failed or left state
        // behind cannot change how the next one converts.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // The output buffer holds 8 bytes, so an outLeft of 4 means exactly one UTF-32 character
        // came out. Its bytes are put together little-endian to match "UTF-32LE".
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && outLeft == 4)
            table[byte - 0x80] = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
    }
    iconv_close(cd);
    return table;
}

// Counts as letters: ASCII letters; Latin U+00C0..U+024F except U+00D7 and U+00F7; Cyrillic
// U+0400..U+045F; and U+0490/U+0491. OR-ing with 0x20 turns an ASCII capital into its small
// letter, so one range test covers both cases.
bool isLetter(char32_t c)
{
    if (c < 0x80)
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x400 && c <= 0x45F) || c == 0x490 || c == 0x491;
}

// Capitals are U+00C0..U+00DE except U+00D7, plus U+0178. In the Extended-A pairs, capitals are
// the even code points from U+0100 and U+014A and the odd ones from U+0139 and U+0179. Cyrillic
// capitals are U+0400..U+042F and U+0490. Letters from U+0180 on are never taken as capitals.
bool isUpper(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z';
    if (c >= 0xC0 && c <= 0xDE)
        return c != 0xD7;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c % 2 == 0;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return c % 2 == 1;
    return c == 0x178 || (c >= 0x400 && c <= 0x42F) || c == 0x490;
}

// Mirrors isUpper's ranges. ASCII, Latin-1 and Cyrillic U+0410..U+042F add 0x20, and
// U+0400..U+040F add 0x50 (U+040E becomes U+045E). U+0178 maps to U+00FF, and the Extended-A pairs
// add 1, e.g. U+010C to U+010D or U+0141 to U+0142.
char32_t toLower(char32_t c)
{
    if (!isUpper(c))
        return c;
    if (c < 0x80 || (c >= 0xC0 && c <= 0xDE) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c == 0x178)
        return 0xFF;
    return c + 1;
}

// Marks above 0x7F that weigh() charges kPunctuation instead of kNoText: the inverted marks,
// guillemets, degree sign, middle dot, dashes, curly quotes, the ellipsis and the euro sign.
bool isPunctuation(char32_t c)
{
    switch (c) {
    case 0xA1: case 0xAB: case 0xB0: case 0xB7: case 0xBB: case 0xBF:
    case 0x2013: case 0x2014: case 0x2018: case 0x2019: case 0x201A: case 0x201C: case 0x201D: case 0x201E:
    case 0x2026: case 0x20AC:
        return true;
    default:
        return false;
    }
}

// Both fields start far below any score weigh() can return, so the first reading weighed always
// replaces bestReading in guess().
struct Reading {
    double score = -1e300;
    double perCharacter = -1e300;
};

// How well text, read in one code page, reads as a language.
Reading weigh(const std::u32string &text, std::size_t upperCount, const Language &language)
{
    // Costs indexed by code point below 0x500, which covers every letter in the tables. Letters
    // that are not listed keep kUnknownLetter, and a listed letter costs ln(share): Czech á at .17
    // costs about -1.77.
    double letters[0x500];
    std::fill(std::begin(letters), std::end(letters), kUnknownLetter);
    for (const auto &[letter, share] : language.letters)
        letters[letter] = std::log(share);
    double characters = 0;
    double words = 0;
    std::u32string word;
    // Called at every non-letter and at the end of the text. A word counts only when it equals a
    // whole entry, so "jsem" scores for Czech but a longer word that begins with it does not.
    auto endWord = [&] {
        if (!word.empty() && std::find(language.commonWords.begin(), language.commonWords.end(), word) != language.commonWords.end())
            words += kCommonWord;
        word.clear();
    };
    // Starts as a non-letter, so a capital that opens the text is never charged kCaseBreak.
    char32_t previous = '\n';
    for (const char32_t c : text) {
        if (isLetter(c)) {
            // ASCII letters join the word in lowercase but cost nothing, since guess() maps bytes
            // below 0x80 to themselves in every code page.
            word += toLower(c);
            if (c >= 0x80) {
                const char32_t lower = toLower(c);
                // A small letter beyond the table falls back to kUnknownLetter, just like an
                // unlisted one.
                characters += lower < 0x500 ? letters[lower] : kUnknownLetter;
                // A capital above 0x7F right after a small letter (ASCII or not) adds kCaseBreak
                // on top of its letter cost. A capital after a capital, or after a non-letter,
                // does not.
                if (isUpper(c) && isLetter(previous) && !isUpper(previous))
                    characters += kCaseBreak;
            }
        } else {
            endWord();
            // Only characters above 0x7F cost anything; ASCII spaces, digits and marks just end
            // the word.
            if (c >= 0x80)
                characters += isPunctuation(c) ? kPunctuation : kNoText;
        }
        previous = c;
    }
    endWord();
    // score adds the word bonuses to the character costs, while perCharacter divides only the
    // character costs by the count of high bytes. Example: 100 high bytes, 60 reading as letters
    // of share .1 (about -2.30 each) and 40 as symbols (-12 each), give (-138 - 480) / 100 ≈
    // -6.18, just above kLeastLikely.
    return {characters + words, upperCount == 0 ? 0 : characters / static_cast<double>(upperCount)};
}

} // namespace

void CodePageGuesser::feed(std::string_view data)
{
    // The size check comes before each line, so the last line taken may carry the sample past
    // kSampleBytes. Pieces after that are ignored.
    while (!data.empty() && m_sample.size() < kSampleBytes) {
        // A CR LF pair yields an extra empty line between CR and LF, which takeLine() drops
        // because it holds no high byte.
        const std::size_t end = data.find_first_of("\r\n");
        // With no line end in the rest of the piece, the rest is the start of a line that goes on
        // in the next piece, so it waits in m_carry.
        if (end == std::string_view::npos) {
            m_carry.append(data);
            // A line that grows to kLongestLine without an end is taken as it stands; whatever
            // follows in later pieces starts a new line.
            if (m_carry.size() >= kLongestLine) {
                takeLine(m_carry);
                m_carry.clear();
            }
            return;
        }
        // With nothing carried, the line is taken straight from the piece without copying it into
        // m_carry.
        if (m_carry.empty()) {
            takeLine(data.substr(0, end));
        } else {
            m_carry.append(data.substr(0, end));
            takeLine(m_carry);
            m_carry.clear();
        }
        // Skips the line together with its single end character.
        data.remove_prefix(end + 1);
    }
}

void CodePageGuesser::takeLine(std::string_view line)
{
    // Lines of plain ASCII decode the same in every code page, so they cannot help the choice and
    // are left out.
    if (std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return;
    // The line holds a byte above 0x7F, so neither search returns npos. Every taken line then ends
    // with a single LF, whatever its original line end.
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t");
    m_sample.append(line.substr(first, last - first + 1));
    m_sample += '\n';
}

// Lists the names in codePages() order, which is also the order in which guess() breaks ties.
std::vector<std::string> likelyCodePageNames()
{
    std::vector<std::string> names;
    for (const CodePage &page : codePages())
        names.emplace_back(page.name);
    return names;
}

std::string CodePageGuesser::guess()
{
    // A last line without a line end is still in m_carry and joins the sample here. Clearing
    // m_carry keeps a second guess() from adding that line twice.
    if (!m_carry.empty()) {
        takeLine(m_carry);
        m_carry.clear();
    }
    // Decoding tables are built once, on the first call, and tables[k] belongs to codePages()[k].
    static const std::vector<std::array<char32_t, 128>> tables = [] {
        std::vector<std::array<char32_t, 128>> all;
        for (const CodePage &page : codePages())
            all.push_back(upperHalf(page.name));
        return all;
    }();
    // Counted once, independent of the code page, so every reading's perCharacter has the same
    // divisor.
    std::size_t upperCount = 0;
    for (char c : m_sample)
        upperCount += static_cast<unsigned char>(c) >= 0x80;
    // takeLine() admits only lines with a high byte, so only an empty sample gets here. Nothing in
    // it tells the code pages apart.
    if (upperCount == 0)
        return {};

    std::string best;
    Reading bestReading;
    std::u32string text;
    for (std::size_t k = 0; k < codePages().size(); ++k) {
        const CodePage &page = codePages()[k];
        text.clear();
        // Each byte becomes one character: ASCII bytes as themselves, high bytes through the
        // page's table.
        for (char c : m_sample) {
            const auto byte = static_cast<unsigned char>(c);
            text += byte < 0x80 ? char32_t{byte} : tables[k][byte - 0x80];
        }
        for (const Language &language : languages()) {
            // A page weighs only the languages it lists: German in all four Latin pages, Russian
            // only in the three Cyrillic ones.
            if (std::find_if(page.languages.begin(), page.languages.end(),
                             [&](const char *code) { return std::string_view(code) == language.code; }) == page.languages.end())
                continue;
            Reading reading = weigh(text, upperCount, language);
            // Where two code pages read the same, the one the language is usually written in.
            if (std::string_view(language.home) == page.name)
                reading.score += 1e-6;
            // The comparison is strict, so on an exact tie the earlier code page keeps the lead,
            // and within a page the earlier language in languages().
            if (reading.score > bestReading.score) {
                bestReading = reading;
                best = page.name;
            }
        }
    }
    // Only the winning reading is checked. If even it averages below kLeastLikely per high byte,
    // the caller gets an empty name.
    if (bestReading.perCharacter < kLeastLikely)
        return {};
    return best;
}

} // namespace vorka
