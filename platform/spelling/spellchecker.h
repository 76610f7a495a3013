#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace vorka {

// A stretch of a subtitle's text, in bytes of its UTF-8.
struct TextSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool operator==(const TextSpan &) const = default;
};

// The words of a subtitle's text that are spelled: runs of letters, an apostrophe or a hyphen
// between two letters kept inside the word ("don't", "well-known"). Markup is not text (<i>,
// </font>, {\an8}), and a run with a digit in it ("2nd", "MP3") is no word to spell.
std::vector<TextSpan> wordsToSpell(std::string_view text);

// A Hunspell dictionary on the system: its language ("en_US") and its two files.
struct DictionaryFile {
    std::string language;
    std::string affixPath;
    std::string wordsPath;
    bool operator==(const DictionaryFile &) const = default;
};

// Where the system keeps its Hunspell dictionaries; $DICPATH first when it is set.
std::vector<std::string> systemDictionaryFolders();
// The dictionaries in folders, one per language (the first folder that has it), by language.
std::vector<DictionaryFile> findDictionaries(const std::vector<std::string> &folders);

// Spelling in one language. Reading a dictionary takes some 20 ms; checking a word a few
// microseconds.
class SpellChecker {
public:
    // nullptr when the dictionary cannot be read.
    static std::unique_ptr<SpellChecker> open(const DictionaryFile &dictionary);
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    const std::string &language() const { return m_language; }
    bool isCorrect(std::string_view word) const;
    // The dictionary's suggestions for a word, the likeliest first.
    std::vector<std::string> suggestions(std::string_view word, std::size_t most = 5) const;
    // The words of text that are misspelled, in order.
    std::vector<TextSpan> misspellings(std::string_view text) const;

private:
    SpellChecker(std::unique_ptr<Hunspell> hunspell, std::string language, std::string encoding);
    // A word as the dictionary spells (its encoding, the typewriter apostrophe); empty when it
    // cannot be written in that encoding.
    std::string forDictionary(std::string_view word) const;
    std::string fromDictionary(const std::string &word) const;

    std::unique_ptr<Hunspell> m_hunspell;
    std::string m_language;
    std::string m_encoding; // empty for UTF-8
};

} // namespace vorka
