#include "platform/spelling/spellchecker.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/encoding.h"
#include "core/utf8.h"

namespace vorka {

namespace {

// The character at the start of text and its length in bytes; a byte that begins no valid
// UTF-8 is taken as one character that is no letter.
char32_t decodeFirst(std::string_view text, std::size_t &length)
{
    length = utf8SequenceLength(text);
    if (length == 0) {
        length = 1;
        return 0xFFFD;
    }
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    case 3:
        return ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    default:
        return ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
    }
}

// Letters of the alphabets subtitles are written in. Outside ASCII everything is taken as a
// letter but for the punctuation, symbol and space blocks, the replacement character and the
// kept bytes of unreadable code pages.
bool isLetter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c < 0xC0)
        return c == 0xAA || c == 0xB5 || c == 0xBA; // ª µ º
    if (c == 0xD7 || c == 0xF7)                      // × ÷
        return false;
    if (c >= 0x2000 && c <= 0x2BFF) // punctuation, super- and subscripts, currency, symbols, arrows
        return false;
    if (c >= 0x3000 && c <= 0x303F) // CJK punctuation
        return false;
    if (c >= 0xFE30 && c <= 0xFE4F) // CJK compatibility forms
        return false;
    if (c >= 0xFF00 && c <= 0xFF20) // full-width punctuation and digits
        return false;
    if (c >= 0xE000 && c <= 0xF8FF) // private use
        return false;
    return c != 0xFFFD && c < kKeptByteBase;
}

bool isDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

// An apostrophe or hyphen may join two letters into one word.
bool isJoiner(char32_t c)
{
    return c == '\'' || c == '-' || c == 0x2019;
}

} // namespace

std::vector<TextSpan> wordsToSpell(std::string_view text)
{
    std::vector<TextSpan> words;
    std::size_t at = 0;
    // The word being read: where it began, where its last letter ends, and whether a digit is in it.
    std::size_t begin = 0, end = 0;
    bool inWord = false, digit = false;
    const auto finish = [&] {
        if (inWord && !digit)
            words.push_back({begin, end - begin});
        inWord = false;
        digit = false;
    };
    while (at < text.size()) {
        const char first = text[at];
        // Markup: an HTML-like tag or an ASS override block, when it is closed.
        if (first == '<' || first == '{') {
            const std::size_t close = text.find(first == '<' ? '>' : '}', at + 1);
            if (close != std::string_view::npos && (first == '{' || close > at + 1)) {
                finish();
                at = close + 1;
                continue;
            }
        }
        std::size_t length = 0;
        const char32_t c = decodeFirst(text.substr(at), length);
        if (isLetter(c) || isDigit(c)) {
            if (!inWord) {
                inWord = true;
                begin = at;
            }
            digit = digit || isDigit(c);
            end = at + length;
        } else if (inWord && isJoiner(c) && at == end) {
            // Kept only when a letter follows.
            std::size_t nextLength = 0;
            const std::size_t next = at + length;
            if (next < text.size() && isLetter(decodeFirst(text.substr(next), nextLength))) {
                at = next;
                continue;
            }
            finish();
        } else {
            finish();
        }
        at += length;
    }
    finish();
    return words;
}

std::vector<std::string> systemDictionaryFolders()
{
    std::vector<std::string> folders;
    if (const char *paths = std::getenv("DICPATH")) {
        std::string_view rest(paths);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            if (colon != 0)
                folders.emplace_back(rest.substr(0, colon));
            rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
        }
    }
    for (const char *folder : {"/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts",
                               "/usr/local/share/hunspell"})
        folders.emplace_back(folder);
    return folders;
}

std::vector<DictionaryFile> findDictionaries(const std::vector<std::string> &folders)
{
    namespace fs = std::filesystem;
    std::map<std::string, DictionaryFile> found;
    for (const std::string &folder : folders) {
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), done; !error && entry != done; entry.increment(error)) {
            const fs::path &path = entry->path();
            if (path.extension() != ".dic")
                continue;
            fs::path affix = path;
            affix.replace_extension(".aff");
            std::error_code missing;
            // Hyphenation patterns share the folder and the suffix; they have no affix file.
            if (!fs::is_regular_file(affix, missing) || !fs::is_regular_file(path, missing))
                continue;
            const std::string language = path.stem().string();
            found.try_emplace(language, DictionaryFile{language, affix.string(), path.string()});
        }
    }
    std::vector<DictionaryFile> dictionaries;
    dictionaries.reserve(found.size());
    for (auto &[language, dictionary] : found)
        dictionaries.push_back(std::move(dictionary));
    return dictionaries;
}

std::unique_ptr<SpellChecker> SpellChecker::open(const DictionaryFile &dictionary)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(dictionary.affixPath, error)
        || !std::filesystem::is_regular_file(dictionary.wordsPath, error))
        return nullptr;
    auto hunspell = std::make_unique<Hunspell>(dictionary.affixPath.c_str(), dictionary.wordsPath.c_str());
    std::string encoding = hunspell->get_dict_encoding();
    if (const auto name = encodingName(encoding); name && *name == "UTF-8")
        encoding.clear();
    else if (!name)
        return nullptr;
    else
        encoding = *name;
    return std::unique_ptr<SpellChecker>(new SpellChecker(std::move(hunspell), dictionary.language, std::move(encoding)));
}

SpellChecker::SpellChecker(std::unique_ptr<Hunspell> hunspell, std::string language, std::string encoding)
    : m_hunspell(std::move(hunspell)), m_language(std::move(language)), m_encoding(std::move(encoding))
{
}

SpellChecker::~SpellChecker() = default;

std::string SpellChecker::forDictionary(std::string_view word) const
{
    std::string typed;
    typed.reserve(word.size());
    for (std::size_t at = 0; at < word.size();) {
        // The typographic apostrophe is spelled as the typewriter one the dictionaries list.
        if (word.substr(at, 3) == "\xE2\x80\x99") {
            typed += '\'';
            at += 3;
        } else {
            typed += word[at++];
        }
    }
    if (m_encoding.empty())
        return typed;
    FromUtf8Encoder encoder;
    std::string encoded;
    if (!encoder.open(m_encoding) || encoder.encode(typed, encoded))
        return {};
    return encoded;
}

std::string SpellChecker::fromDictionary(const std::string &word) const
{
    if (m_encoding.empty())
        return word;
    ToUtf8Decoder decoder;
    std::string utf8;
    if (!decoder.open(m_encoding))
        return word;
    decoder.feed(word, utf8);
    decoder.finish(utf8);
    return utf8;
}

bool SpellChecker::isCorrect(std::string_view word) const
{
    const std::string spelled = forDictionary(word);
    // A letter the dictionary's alphabet lacks is no word of its language.
    return !spelled.empty() && m_hunspell->spell(spelled);
}

std::vector<std::string> SpellChecker::suggestions(std::string_view word, std::size_t most) const
{
    const std::string spelled = forDictionary(word);
    std::vector<std::string> found;
    if (spelled.empty())
        return found;
    std::vector<std::string> candidates;
    // A capitalised word, as a sentence starts: the lower-case word's suggestions come first,
    // capitalised ("Teh" -> "The"), as the dictionary ranks them for the word itself lower.
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    if (spelled.size() > 1 && spelled[0] >= 'A' && spelled[0] <= 'Z' && std::all_of(spelled.begin() + 1, spelled.end(), lower)) {
        std::string uncapitalised = spelled;
        uncapitalised[0] = static_cast<char>(uncapitalised[0] - 'A' + 'a');
        for (std::string suggestion : m_hunspell->suggest(uncapitalised)) {
            if (!suggestion.empty() && lower(suggestion[0]))
                suggestion[0] = static_cast<char>(suggestion[0] - 'a' + 'A');
            candidates.push_back(std::move(suggestion));
        }
    }
    for (std::string &suggestion : m_hunspell->suggest(spelled))
        candidates.push_back(std::move(suggestion));
    for (const std::string &candidate : candidates) {
        if (found.size() == most)
            break;
        std::string word = fromDictionary(candidate);
        if (std::find(found.begin(), found.end(), word) == found.end())
            found.push_back(std::move(word));
    }
    return found;
}

std::vector<TextSpan> SpellChecker::misspellings(std::string_view text) const
{
    std::vector<TextSpan> wrong;
    for (const TextSpan &word : wordsToSpell(text))
        if (!isCorrect(text.substr(word.offset, word.length)))
            wrong.push_back(word);
    return wrong;
}

} // namespace vorka
