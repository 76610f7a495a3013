/*
 * Searches the subtitles' texts and shows the Find toolbar. FindQuery turns the field text and the
 * three options into one regular expression. findSubtitle walks the document round from a given
 * subtitle number and returns the first match. FindBar builds the field, the option boxes, the
 * note label and the Find, Find next and Find previous actions. On each search it reads the
 * options again, asks m_current for the starting subtitle, and either writes the outcome to the
 * note or emits found.
 */
#include "ui/findbar.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "core/document.h"

namespace vorka {

QRegularExpression FindQuery::expression() const
{
    // Plain text is escaped so characters such as "." or "(" match only themselves.
    QString pattern = regularExpression ? text : QRegularExpression::escape(text);
    if (wholeWords)
        pattern = QStringLiteral("\\b(?:%1)\\b").arg(pattern);
    // Unicode properties make \b and \w treat non-ASCII letters as word characters.
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, options);
}

std::optional<int> findSubtitle(const SubtitleDocument &document, const QRegularExpression &expression, int number,
                                bool backwards)
{
    const int count = document.subtitleCount();
    // An empty list or an unreadable expression gives no match.
    if (count == 0 || !expression.isValid())
        return std::nullopt;
    // Steps run from 1 to count, so the starting subtitle itself is tested last. That is how find
    // recognises "The only match".
    for (int step = 1; step <= count; ++step) {
        // number may be 0; the walk goes round: after N comes 1, before 1 comes N.
        const int candidate = (((backwards ? number - step : number + step) - 1) % count + count) % count + 1;
        if (expression.match(QString::fromStdString(document.subtitle(candidate).text)).hasMatch())
            return candidate;
    }
    return std::nullopt;
}

FindBar::FindBar(const SubtitleDocument &document, std::function<int()> current, QWidget *parent)
    : QToolBar(QStringLiteral("Find"), parent), m_document(document), m_current(std::move(current))
{
    setObjectName(QStringLiteral("findBar"));
    setMovable(false);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("findText"));
    m_field->setPlaceholderText(QStringLiteral("Find in the texts"));
    m_field->setClearButtonEnabled(true);
    m_field->setMaximumWidth(320);
    // The filter sees keys before the line edit, so Escape and Shift+Enter can be taken from it.
    m_field->installEventFilter(this);
    addWidget(m_field);
    m_matchCase = new QCheckBox(QStringLiteral("Match case"), this);
    m_matchCase->setObjectName(QStringLiteral("findMatchCase"));
    m_wholeWords = new QCheckBox(QStringLiteral("Whole words"), this);
    m_wholeWords->setObjectName(QStringLiteral("findWholeWords"));
    m_expression = new QCheckBox(QStringLiteral("Regular expression"), this);
    m_expression->setObjectName(QStringLiteral("findRegularExpression"));
    addWidget(m_matchCase);
    addWidget(m_wholeWords);
    addWidget(m_expression);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("findNote"));
    addWidget(m_note);
    // The bar starts hidden; only openBar shows it.
    hide();

    m_findAction = new QAction(QStringLiteral("&Find..."), this);
    m_findAction->setObjectName(QStringLiteral("actionFind"));
    m_findAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    connect(m_findAction, &QAction::triggered, this, &FindBar::openBar);
    m_nextAction = new QAction(QStringLiteral("Find &next"), this);
    m_nextAction->setObjectName(QStringLiteral("actionFindNext"));
    m_nextAction->setShortcut(QKeySequence(QStringLiteral("F3")));
    connect(m_nextAction, &QAction::triggered, this, &FindBar::findNext);
    m_previousAction = new QAction(QStringLiteral("Find pre&vious"), this);
    m_previousAction->setObjectName(QStringLiteral("actionFindPrevious"));
    m_previousAction->setShortcut(QKeySequence(QStringLiteral("Shift+F3")));
    connect(m_previousAction, &QAction::triggered, this, &FindBar::findPrevious);
    connect(m_field, &QLineEdit::returnPressed, this, &FindBar::findNext);
    // Any edit of the text clears a stale "Not found" or error note.
    connect(m_field, &QLineEdit::textChanged, m_note, &QLabel::clear);
}

void FindBar::addActions(QMenu &menu)
{
    menu.addAction(m_findAction);
    menu.addAction(m_nextAction);
    menu.addAction(m_previousAction);
}

QString FindBar::note() const
{
    return m_note->text();
}

void FindBar::openBar()
{
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            hide();
            // Returning true consumes the key, so the line edit never sees it.
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ShiftModifier)) {
            findPrevious();
            // Consumed here, Shift+Enter never reaches returnPressed, so it does not also search
            // forward.
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

void FindBar::find(bool backwards)
{
    if (m_field->text().isEmpty()) {
        // With nothing to search for, the shortcut opens the bar instead.
        openBar();
        return;
    }
    const FindQuery query{m_field->text(), m_matchCase->isChecked(), m_wholeWords->isChecked(), m_expression->isChecked()};
    const QRegularExpression expression = query.expression();
    // A bad regular expression is reported in the note, and no search runs.
    if (!expression.isValid()) {
        m_note->setText(QStringLiteral("Cannot read the expression: %1").arg(expression.errorString()));
        return;
    }
    // Without a callback the search starts before the first subtitle: forward reaches 1 first,
    // backward reaches N.
    const int current = m_current ? m_current() : 0;
    const std::optional<int> match = findSubtitle(m_document, expression, current, backwards);
    if (!match) {
        m_note->setText(QStringLiteral("Not found"));
        return;
    }
    // A match equal to the start means the walk came all the way round without another hit.
    m_note->setText(*match == current ? QStringLiteral("The only match") : QString());
    emit found(*match);
}

} // namespace vorka
