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
// red in the text editor, and Edit → Next misspelling (F7) goes to the next one: after the
// selected word in the open editor, else from the highlighted subtitle on, round the end of the
// list; it opens the editor on it with the word selected and says what the dictionary suggests.
// A dictionary is read on first use.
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
    // Underlines the misspelled words in another text field too (the edit box's).
    void underline(QPlainTextEdit &field);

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
    // The text editor's context menu, with the suggestions for a misspelled word at the top.
    void editorMenu(const QPoint &at);
    // Selects the first misspelling at or after character position from in the open editor.
    bool selectInEditor(int from);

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
    std::vector<QPointer<SpellingUnderlines>> m_moreUnderlines;
};

} // namespace vorka
