/*
 * Wires spelling into the Edit menu and the text fields. It picks the language and rebuilds the
 * language menu each time it opens. It underlines misspellings through SpellingUnderlines, in the
 * text editor and, after checkBox(), in the edit box, and it runs Next misspelling. The dictionary
 * list and the checker are loaded on first use and reached through checker(). useLanguage() resets
 * the checker, so the underliners reload it on their next pass. The language is stored once under
 * kLanguageKey and again for each file under kFilesKey.
 */
#include "ui/spellingcommands.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "ui/celleditors.h"
#include "ui/keymap.h"
#include "ui/rangecontroller.h"
#include "ui/settings.h"
#include "ui/spellingunderlines.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/texteditor.h"

namespace vorka {

namespace {

const QString kLanguageKey = QStringLiteral("spelling/language");
const QString kFilesKey = QStringLiteral("spelling/files");
constexpr int kFilesKept = 100;

// Shows a dictionary code with its language's name, and with the territory when the code has an
// underscore, for example "en_US — English (United States)". A code QLocale does not know is shown
// bare.
QString languageTitle(const QString &code)
{
    const QLocale locale(code);
    if (locale.language() == QLocale::C)
        return code;
    QString title = QLocale::languageToString(locale.language());
    if (code.contains(QLatin1Char('_')))
        title += QStringLiteral(" (%1)").arg(QLocale::territoryToString(locale.territory()));
    return QStringLiteral("%1 — %2").arg(code, title);
}

} // namespace

SpellingCommands::SpellingCommands(QMenu &editMenu, const SubtitleModel &model, RangeController &range,
                                   SubtitleTableView &table, CellEditors &editors, QObject *parent)
    : QObject(parent), m_model(model), m_range(range), m_table(table), m_editors(editors)
{
    // A stored choice wins even when it is empty, which keeps spelling off; only a missing key
    // falls back to the default.
    const QVariant chosen = settings::value(kLanguageKey);
    if (chosen.isValid()) {
        m_language = chosen.toString();
    } else {
        // The desktop's own language where there is a dictionary for it, else English.
        const QString own = QLocale::system().name();
        // The desktop's code is tried before en_US. The isEmpty test keeps the first match, so
        // en_US is taken only when no dictionary has exactly the desktop's code.
        for (const QString &wanted : {own, QStringLiteral("en_US")}) {
            for (const DictionaryFile &dictionary : dictionaries())
                if (m_language.isEmpty() && QString::fromStdString(dictionary.language) == wanted)
                    m_language = wanted;
        }
        // With neither one, the first dictionary found is used. With no dictionary at all the
        // language stays empty and spelling is off.
        if (m_language.isEmpty() && !dictionaries().empty())
            m_language = QString::fromStdString(dictionaries().front().language);
    }

    m_languageMenu = editMenu.addMenu(QStringLiteral("S&pelling language"));
    m_languageMenu->setObjectName(QStringLiteral("menuSpellingLanguage"));
    markAsChoices(*m_languageMenu);
    m_languageGroup = new QActionGroup(this);
    // The menu is rebuilt each time it opens, so its check mark follows m_language even after
    // fileUsed() has changed it.
    connect(m_languageMenu, &QMenu::aboutToShow, this, &SpellingCommands::fillLanguageMenu);
    m_nextAction = editMenu.addAction(QStringLiteral("Next &misspelling"), this, &SpellingCommands::nextMisspelling);
    m_nextAction->setObjectName(QStringLiteral("actionNextMisspelling"));
    m_nextAction->setShortcut(QKeySequence(Qt::Key_F7));

    QPlainTextEdit *field = editors.textEditor().field();
    // The underliner asks checker() on every pass, so a change of language needs only a
    // rehighlight.
    m_underlines = new SpellingUnderlines(field->document(), [this] { return checker(); });
    // The standard context menu is replaced, so that editorMenu can put suggestions above its
    // entries.
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(field, &QWidget::customContextMenuRequested, this, [this, field](const QPoint &at) { editorMenu(field, at); });
}

void SpellingCommands::checkBox(QPlainTextEdit &field)
{
    m_box = &field;
    // Same wiring as the text editor's field. Both the box and its underliner are held by
    // QPointer, so they read as null once destroyed.
    m_boxUnderlines = new SpellingUnderlines(field.document(), [this] { return checker(); });
    field.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&field, &QWidget::customContextMenuRequested, this, [this, &field](const QPoint &at) { editorMenu(&field, at); });
}

QPlainTextEdit *SpellingCommands::shownBox() const
{
    // A destroyed box also reads as null here, not only a hidden one.
    return m_box && m_box->isVisible() ? m_box.data() : nullptr;
}

void SpellingCommands::editorMenu(QPlainTextEdit *field, const QPoint &at)
{
    // The menu is owned here and deleted when exec() returns; the suggestion actions are its
    // children and go with it.
    std::unique_ptr<QMenu> menu(field->createStandardContextMenu(at));
    // A misspelled word under the pointer: the dictionary's suggestions replace it.
    const SpellChecker *spelling = checker();
    const QTextBlock block = field->cursorForPosition(at).block();
    const int inBlock = field->cursorForPosition(at).positionInBlock();
    // Documents over kLongestUnderlined characters get no suggestions, the same bound under which
    // the underliner draws nothing.
    if (spelling && field->document()->characterCount() <= kLongestUnderlined) {
        for (const Utf16Span &word : misspelledIn(*spelling, block.text())) {
            // Both edges of the word count, so a click just after its last letter still finds it.
            if (inBlock < word.start || inBlock > word.start + word.length)
                continue;
            const QByteArray utf8 = block.text().mid(word.start, word.length).toUtf8();
            // Suggestions go above the first standard entry. An empty menu gives null here, and
            // insertAction then appends.
            QAction *first = menu->actions().value(0);
            const auto suggested = spelling->suggestions(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
            for (const std::string &suggestion : suggested) {
                const QString replacement = QString::fromStdString(suggestion);
                QAction *replace = new QAction(replacement, menu.get());
                // The word's position in the whole document is captured by value for the
                // replacement.
                const int from = block.position() + word.start, length = word.length;
                connect(replace, &QAction::triggered, field, [field, from, length, replacement] {
                    QTextCursor cursor(field->document());
                    cursor.setPosition(from);
                    // The word is selected and then typed over, so the replacement is a single
                    // edit.
                    cursor.setPosition(from + length, QTextCursor::KeepAnchor);
                    cursor.insertText(replacement);
                });
                menu->insertAction(first, replace);
            }
            if (suggested.empty()) {
                QAction *none = new QAction(QStringLiteral("No suggestion"), menu.get());
                none->setEnabled(false);
                menu->insertAction(first, none);
            }
            menu->insertSeparator(first);
            // Only the first misspelled word that holds the pointer gets suggestions.
            break;
        }
    }
    menu->exec(field->mapToGlobal(at));
}

SpellingCommands::~SpellingCommands() = default;

const std::vector<DictionaryFile> &SpellingCommands::dictionaries()
{
    // The folders are searched once; dictionaries installed later are not seen by this object.
    if (!m_dictionaries)
        m_dictionaries = std::make_unique<std::vector<DictionaryFile>>(findDictionaries(systemDictionaryFolders()));
    return *m_dictionaries;
}

const SpellChecker *SpellingCommands::checker()
{
    if (m_language.isEmpty())
        return nullptr;
    // One attempt per language, so a dictionary that fails to open is not retried on every block.
    // When two dictionaries share the code, the last one opened wins.
    if (!m_checkerTried) {
        m_checkerTried = true;
        for (const DictionaryFile &dictionary : dictionaries())
            if (QString::fromStdString(dictionary.language) == m_language)
                m_checker = SpellChecker::open(dictionary);
    }
    return m_checker.get();
}

void SpellingCommands::fillLanguageMenu()
{
    // The actions added below belong to the menu, so clear() removes the previous set before it is
    // rebuilt.
    m_languageMenu->clear();
    const auto add = [this](const QString &title, const QString &code) {
        QAction *action = m_languageMenu->addAction(title);
        action->setCheckable(true);
        action->setChecked(code == m_language);
        action->setData(code);
        action->setActionGroup(m_languageGroup);
        connect(action, &QAction::triggered, this, [this, code] { setLanguage(code); });
    };
    // "None" carries an empty code, which turns spelling off.
    add(QStringLiteral("None"), QString());
    for (const DictionaryFile &dictionary : dictionaries()) {
        const QString code = QString::fromStdString(dictionary.language);
        add(languageTitle(code), code);
    }
    if (dictionaries().empty()) {
        QAction *none = m_languageMenu->addAction(QStringLiteral("No dictionary is installed (hunspell-en-us, …)"));
        none->setEnabled(false);
    }
}

void SpellingCommands::setLanguage(const QString &language)
{
    // The user's choice becomes the default for new files and is stored for the current file.
    // fileUsed() calls useLanguage() directly and so changes neither.
    useLanguage(language);
    settings::setValue(kLanguageKey, m_language);
    remember(m_file);
}

void SpellingCommands::useLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    m_checker.reset();
    m_checkerTried = false;
    // Every block is checked again with the new checker, or with none.
    m_underlines->rehighlight();
    if (m_boxUnderlines)
        m_boxUnderlines->rehighlight();
}

void SpellingCommands::fileUsed(const QString &path)
{
    m_file = path;
    // A file with a stored language switches to it; otherwise the current language stays and is
    // then stored for this file.
    if (const auto language = settings::valueForFile(kFilesKey, path))
        useLanguage(*language);
    remember(path);
}

void SpellingCommands::remember(const QString &path)
{
    // An empty path stores nothing.
    if (!path.isEmpty())
        settings::setValueForFile(kFilesKey, path, m_language, kFilesKept);
}

bool SpellingCommands::selectIn(QPlainTextEdit &field, int from)
{
    const SpellChecker *spelling = checker();
    const QString text = field.toPlainText();
    // Texts over kLongestUnderlined characters are not searched.
    if (!spelling || text.size() > kLongestUnderlined)
        return false;
    for (const Utf16Span &word : misspelledIn(*spelling, text)) {
        // Words that start before from are skipped. Example: a selected word at 10–15 gives from =
        // 15, so the search moves on to the next word that starts at 15 or later.
        if (word.start < from)
            continue;
        QTextCursor cursor(field.document());
        cursor.setPosition(word.start);
        cursor.setPosition(word.start + word.length, QTextCursor::KeepAnchor);
        field.setTextCursor(cursor);
        field.ensureCursorVisible();
        const QString found = text.mid(word.start, word.length);
        const QByteArray utf8 = found.toUtf8();
        QStringList suggested;
        for (const std::string &suggestion : spelling->suggestions(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))))
            suggested << QString::fromStdString(suggestion);
        // The subtitle is numbered by the highlighted row.
        const QString where = QStringLiteral("\u201C%1\u201D in subtitle %2").arg(found).arg(m_range.highlightedRow());
        emit said(suggested.isEmpty() ? QStringLiteral("%1: not in the %2 dictionary, which has no suggestion").arg(where, m_language)
                                      : QStringLiteral("%1: did you mean %2?").arg(where, suggested.join(QStringLiteral(", "))));
        return true;
    }
    return false;
}

void SpellingCommands::nextMisspelling()
{
    if (m_language.isEmpty()) {
        emit said(dictionaries().empty() ? QStringLiteral("No spelling dictionary is installed (Hunspell: hunspell-en-us, …)")
                                         : QStringLiteral("Spelling is off: choose a language under Edit → Spelling language"));
        return;
    }
    const SpellChecker *spelling = checker();
    if (!spelling) {
        emit said(QStringLiteral("The %1 spelling dictionary cannot be read").arg(m_language));
        return;
    }
    TextEditor &editor = m_editors.textEditor();
    QPlainTextEdit *box = shownBox();
    // The field the user is in, looked at from its selection on first.
    QPlainTextEdit *inField = editor.isOpen() ? editor.field() : box && box->window()->focusWidget() == box ? box : nullptr;
    const bool editing = inField != nullptr;
    // The search starts at the selection's end, so the word Next selected last is passed over.
    if (editing && selectIn(*inField, inField->textCursor().selectionEnd()))
        return;
    const SubtitleDocument &document = m_model.document();
    const int count = document.subtitleCount();
    if (count == 0)
        return;
    // The box shows the table's current row.
    const int current = std::clamp(inField == box && box ? m_table.currentRow() : m_range.highlightedRow(), 1, count);
    // The open editor's subtitle was looked at from its caret on: it comes last, round the end.
    const int first = editing ? current % count + 1 : current;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    int found = 0;
    for (int k = 0; k < count && found == 0; ++k) {
        // Rows are counted from 1. With first = 8 and count = 10 the order is 8, 9, 10, 1, …, 7.
        const int row = (first - 1 + k) % count + 1;
        const std::string &text = document.subtitle(row).text;
        // A UTF-8 character takes at most four bytes, so texts over 4 × kLongestUnderlined bytes
        // are skipped unchecked.
        if (text.size() <= 4 * kLongestUnderlined && !spelling->misspellings(text).empty())
            found = row;
    }
    QGuiApplication::restoreOverrideCursor();
    if (found == 0) {
        emit said(QStringLiteral("No misspelled word (%1)").arg(m_language));
        return;
    }
    m_range.highlightRow(found);
    // The model's rows are counted from 0, hence found − 1.
    m_table.setCurrentIndex(m_table.model()->index(found - 1, static_cast<int>(Column::Text)));
    if (box) {
        // The box follows the current row; the cell editor stays closed.
        m_editors.commitEdit();
        box->setFocus(Qt::OtherFocusReason);
    } else {
        m_editors.editCurrentCell();
    }
    // The word is looked for again from position 0 in the field that now shows the row. If none is
    // selected there, only the subtitle's number is reported.
    if (!selectIn(box ? *box : *editor.field(), 0))
        emit said(QStringLiteral("Subtitle %1 has a misspelled word").arg(found));
}

} // namespace vorka
