#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/spelling/spellchecker.h"

class QAction;
class QActionGroup;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QTextDocument;

namespace vorka {

class CellEditors;
class RangeController;
class SubtitleModel;
class SubtitleTableView;
class SpellingUnderlines;

// Spelling of the subtitles' texts with the system's Hunspell dictionaries.
//
// Edit → Spelling language chooses the dictionary (or none); the choice is kept for each file
// and the last one goes to files opened for the first time. Misspelled words are underlined in
// red in the text editor and in the edit box's text, and a right click on one offers the
// dictionary's suggestions in its place. Edit → Next misspelling (F7) goes to the next one: after
// the selected word in the open editor (or the box's text, when it has the focus), else from the
// highlighted subtitle on, round the end of the list. It selects the word in the edit box when
// the box is shown, as that is where the user edits, else in the text editor opened on it, and
// says what the dictionary suggests. A dictionary is read on first use.
class SpellingCommands : public QObject {
    Q_OBJECT

public:
    SpellingCommands(QMenu &editMenu, const SubtitleModel &model, RangeController &range, SubtitleTableView &table,
                     CellEditors &editors, QObject *parent);
    ~SpellingCommands() override;

    // A file was read or written: its own language is chosen, or the current one kept for it.
    void fileUsed(const QString &path);
    // "en_US"; empty when spelling is off.
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    void nextMisspelling();
    // The edit box's text: underlined, with the suggestions on its context menu, and where Next
    // misspelling selects the word while it is shown.
    void checkBox(QPlainTextEdit &field);

    QAction *nextAction() const { return m_nextAction; }
    QMenu *languageMenu() const { return m_languageMenu; }

signals:
    void said(const QString &message);

private:
    // The dictionaries there are, looked for once.
    const std::vector<DictionaryFile> &dictionaries();
    // The checker for the chosen language; nullptr when spelling is off or the dictionary
    // cannot be read.
    const SpellChecker *checker();
    void fillLanguageMenu();
    // The language in force, its dictionary read again on first use.
    void useLanguage(const QString &language);
    void remember(const QString &path);
    // A text field's context menu, with the suggestions for a misspelled word at the top.
    void editorMenu(QPlainTextEdit *field, const QPoint &at);
    // Selects the first misspelling at or after character position from in field.
    bool selectIn(QPlainTextEdit &field, int from);
    // The edit box's text while the box is shown; nullptr when it is not.
    QPlainTextEdit *shownBox() const;

    const SubtitleModel &m_model;
    RangeController &m_range;
    SubtitleTableView &m_table;
    CellEditors &m_editors;
    QString m_language;
    QString m_file;
    std::unique_ptr<std::vector<DictionaryFile>> m_dictionaries;
    std::unique_ptr<SpellChecker> m_checker;
    bool m_checkerTried = false;
    QMenu *m_languageMenu = nullptr;
    QActionGroup *m_languageGroup = nullptr;
    QAction *m_nextAction = nullptr;
    SpellingUnderlines *m_underlines = nullptr;
    QPointer<QPlainTextEdit> m_box;
    QPointer<SpellingUnderlines> m_boxUnderlines;
};

} // namespace vorka
