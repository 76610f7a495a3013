/*
 * Checks the spelling support in three steps: which spans of subtitle text count as words, how
 * dictionaries are picked from several folders, and what an installed en_US Hunspell dictionary
 * reports. The helper words() turns the spans wordsToSpell returns into strings. The helper
 * english() takes the first en_US dictionary found in the system folders. The last test needs that
 * dictionary installed and stops at its assertion when english() gives nullptr.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/spelling/spellchecker.h"

using namespace vorka;

namespace {

// The words wordsToSpell finds, as texts.
std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> found;
    // Each span is an offset and a length into the text, so substr on the string_view slices the
    // word out by its UTF-8 byte positions.
    for (const TextSpan &span : wordsToSpell(text))
        found.emplace_back(text.substr(span.offset, span.length));
    return found;
}

std::unique_ptr<SpellChecker> english()
{
    // The first en_US entry that findDictionaries lists wins; when none is listed the caller gets
    // nullptr.
    for (const DictionaryFile &dictionary : findDictionaries(systemDictionaryFolders()))
        if (dictionary.language == "en_US")
            return SpellChecker::open(dictionary);
    return nullptr;
}

} // namespace

TEST(WordsToSpell, takesLettersAndLeavesMarkupNumbersAndPunctuation)
{
    struct Case {
        const char *text;
        std::vector<std::string> words;
    };
    // Markup in <> and {} is dropped, a token holding a digit is dropped whole ("2nd", "MP3",
    // "l33t"), and apostrophes and hyphens are kept inside a word but not at its edges. The
    // invalid bytes \xff\xfe are skipped without losing the "bad" after them. Empty text gives no
    // words.
    const Case cases[] = {
        {"Hello, world!", {"Hello", "world"}},
        {"<i>Don't</i> go-kart\r\nnow", {"Don't", "go-kart", "now"}},
        {"{\\an8}rock 'n' roll -- 'quoted'", {"rock", "n", "roll", "quoted"}},
        {"Room 2nd MP3 42 l33t", {"Room"}},
        {"Žluťoučký kůň – Straße…", {"Žluťoučký", "kůň", "Straße"}},
        {"It’s «très» ¿qué? 日本語です。", {"It’s", "très", "qué", "日本語です"}},
        {"<font color=\"#ff0000\">red</font> a < b {unclosed", {"red", "a", "b", "unclosed"}},
        {"trailing- hyphen' \xff\xfe bad", {"trailing", "hyphen", "bad"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(words(c.text), c.words);
    }
}

TEST(Dictionaries, oneForEachLanguageWithBothFilesFirstFolderWins)
{
    namespace fs = std::filesystem;
    // The process id keeps parallel test processes apart; remove_all first clears what an earlier
    // killed run left.
    const fs::path root = fs::temp_directory_path() / ("vorka-dictionaries-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "a");
    fs::create_directories(root / "b");
    // en_GB lies in both folders and cs_CZ only in b. hyph_de_DE has a .dic but no .aff, so it
    // must not count as a dictionary.
    for (const char *file : {"a/en_GB.aff", "a/en_GB.dic", "b/en_GB.aff", "b/en_GB.dic", "b/cs_CZ.aff", "b/cs_CZ.dic",
                             "b/hyph_de_DE.dic"})
        std::ofstream(root / file) << "x\n";
    // The missing folder between the two real ones must be skipped without failing. Folder a comes
    // first, so its en_GB wins over b's, and the result comes back ordered by language.
    const auto found = findDictionaries({(root / "a").string(), (root / "missing").string(), (root / "b").string()});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (DictionaryFile{"cs_CZ", (root / "b/cs_CZ.aff").string(), (root / "b/cs_CZ.dic").string()}));
    EXPECT_EQ(found[1], (DictionaryFile{"en_GB", (root / "a/en_GB.aff").string(), (root / "a/en_GB.dic").string()}));
    // Opening files that do not exist gives nullptr rather than a checker.
    EXPECT_EQ(SpellChecker::open({"xx", (root / "gone.aff").string(), (root / "gone.dic").string()}), nullptr);
    fs::remove_all(root);
}

TEST(SpellChecker, findsTheMisspelledWordsOfASubtitleAndSuggests)
{
    const auto checker = english();
    ASSERT_NE(checker, nullptr) << "the en_US Hunspell dictionary (hunspell-en-us) is not installed";
    EXPECT_EQ(checker->language(), "en_US");
    // The text mixes italic tags, a curly apostrophe, a CRLF, a hyphenated word and MP3, which is
    // skipped for its digit; only "Teh" and "catt" may be reported.
    const std::string text = "<i>Teh</i> dog didn’t\r\nsee the well-known catt, MP3.";
    std::vector<std::string> wrong;
    for (const TextSpan &span : checker->misspellings(text))
        wrong.push_back(text.substr(span.offset, span.length));
    EXPECT_EQ(wrong, (std::vector<std::string>{"Teh", "catt"}));
    const auto suggested = checker->suggestions("catt");
    ASSERT_FALSE(suggested.empty());
    EXPECT_LE(suggested.size(), 5u);
    EXPECT_NE(std::find(suggested.begin(), suggested.end(), "cat"), suggested.end());
    // At the start of a sentence, the capitalised word the writer meant comes first.
    const auto capitalised = checker->suggestions("Teh");
    ASSERT_FALSE(capitalised.empty());
    EXPECT_EQ(capitalised.front(), "The");
    // Putting the suggestions in a set must keep their count, so no suggestion appears twice.
    EXPECT_EQ(std::set<std::string>(capitalised.begin(), capitalised.end()).size(), capitalised.size());
    // Letters of another alphabet are no English word, and do not break the checker.
    EXPECT_FALSE(checker->isCorrect("Žluťoučký"));
}
