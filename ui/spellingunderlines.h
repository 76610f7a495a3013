#pragma once

#include <functional>
#include <vector>

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QString;

namespace vorka {

class SpellChecker;

// Longer texts are not spelled: text of that size is no subtitle, and a line of megabytes
// would take seconds.
inline constexpr int kLongestUnderlined = 4000;

// A word's place in a QString.
struct Utf16Span {
    int start = 0;
    int length = 0;
};

// The misspelled words of a text, as places in it.
std::vector<Utf16Span> misspelledIn(const SpellChecker &checker, const QString &text);

// The red underlines under misspelled words in the text editor.
class SpellingUnderlines : public QSyntaxHighlighter {
public:
    SpellingUnderlines(QTextDocument *document, std::function<const SpellChecker *()> checker);

protected:
    void highlightBlock(const QString &text) override;

private:
    std::function<const SpellChecker *()> m_checker;
    QTextCharFormat m_format;
};

} // namespace vorka
