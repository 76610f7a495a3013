#pragma once

#include <functional>
#include <optional>

#include <QRegularExpression>
#include <QToolBar>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace vorka {

class SubtitleDocument;

// What Find looks for in the subtitles' texts: plain text or a regular expression, with or
// without case, whole words or anywhere.
struct FindQuery {
    QString text;
    bool matchCase = false;
    bool wholeWords = false;
    bool regularExpression = false;

    // The expression the query stands for; invalid for a bad regular expression.
    QRegularExpression expression() const;
};

// The subtitle after (or, backwards, before) number whose text matches, going round the end of
// the list; nothing when none does. number may be 0 (before the first).
std::optional<int> findSubtitle(const SubtitleDocument &document, const QRegularExpression &expression, int number,
                                bool backwards);

// Edit → Find… (Ctrl+F): a bar under the window with the text to find and its options. Enter or
// F3 goes to the next subtitle whose text matches, Shift+Enter or Shift+F3 to the one before,
// from the current subtitle on; Escape closes the bar. The bar says when nothing matches or the
// expression cannot be read.
class FindBar : public QToolBar {
    Q_OBJECT

public:
    // current tells the subtitle a search starts from (0 for none).
    FindBar(const SubtitleDocument &document, std::function<int()> current, QWidget *parent = nullptr);

    // Puts Find, Find next and Find previous into menu.
    void addActions(QMenu &menu);
    QLineEdit *field() const { return m_field; }
    QString note() const;

    void openBar();
    void findNext() { find(false); }
    void findPrevious() { find(true); }

signals:
    // A match in subtitle number (1..N).
    void found(int number);

protected:
    // Escape closes the bar and Shift+Enter finds backwards, from the text field too.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void find(bool backwards);

    const SubtitleDocument &m_document;
    std::function<int()> m_current;
    QLineEdit *m_field = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QCheckBox *m_wholeWords = nullptr;
    QCheckBox *m_expression = nullptr;
    QLabel *m_note = nullptr;
    QAction *m_findAction = nullptr;
    QAction *m_nextAction = nullptr;
    QAction *m_previousAction = nullptr;
};

} // namespace vorka
