#include "ui/timingcommands.h"

#include <cmath>
#include <exception>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QUndoStack>

#include "platform/mediaplayer.h"
#include "platform/messageboxes.h"
#include "messages/commands.h"
#include "messages/outcometext.h"
#include "timing/cut.h"
#include "timing/fitend.h"
#include "timing/fixoverlaps.h"
#include "timing/replace.h"
#include "timing/shift.h"
#include "timing/stretch.h"
#include "ui/editcommand.h"
#include "ui/mainwindow.h"
#include "ui/offsetfield.h"
#include "ui/replacedialog.h"
#include "ui/subtitlemodel.h"
#include "ui/windowcontrol.h"

namespace vorka {

namespace {

QString timeText(Milliseconds time)
{
    return QString::fromStdString(formatTimeCode(time));
}

} // namespace

TimingCommands::TimingCommands(MainWindow &window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("TimingCommands"));
    m_hours = new OffsetField(windowControl<QLineEdit>(window, "Text15"), 23, 2);
    m_minutes = new OffsetField(windowControl<QLineEdit>(window, "Text14"), 59, 2);
    m_seconds = new OffsetField(windowControl<QLineEdit>(window, "Text13"), 59, 2);
    m_milliseconds = new OffsetField(windowControl<QLineEdit>(window, "Text16"), 999, 3);

    const auto onClick = [this, &window](const char *name, void (TimingCommands::*handler)()) {
        if (auto *button = windowControl<QAbstractButton>(window, name))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick("Command3", &TimingCommands::earlierClicked);
    onClick("Command6", &TimingCommands::laterClicked);
    onClick("Command7", &TimingCommands::shrinkClicked);
    onClick("Command8", &TimingCommands::stretchClicked);
    onClick("Command12", &TimingCommands::cutClicked);
    onClick("Command17", &TimingCommands::fixOverlapsClicked);
    onClick("cmdEndFix", &TimingCommands::fitEndClicked);
    onClick("Command15", &TimingCommands::replaceClicked);

    // The Edit menu: a right click on the window where no control takes it.
    m_editMenu = new QMenu(QStringLiteral("Edit"), &window);
    m_editMenu->setObjectName(QStringLiteral("mnuEdit"));
    QAction *undo = window.undoStack().createUndoAction(m_editMenu);
    undo->setObjectName(QStringLiteral("mnuUndo"));
    QAction *redo = window.undoStack().createRedoAction(m_editMenu);
    redo->setObjectName(QStringLiteral("mnuRedo"));
    m_editMenu->addAction(undo);
    m_editMenu->addAction(redo);
    window.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&window, &QWidget::customContextMenuRequested, this,
            [this, &window](const QPoint &where) { m_editMenu->popup(window.mapToGlobal(where)); });
}

Milliseconds TimingCommands::offset()
{
    return offsetOf(*m_hours, *m_minutes, *m_seconds, *m_milliseconds);
}

TitleRange TimingCommands::range() const
{
    return {m_window.startTitle(), m_window.endTitle()};
}

Milliseconds TimingCommands::videoPosition() const
{
    return m_window.player().position();
}

void TimingCommands::show(const Outcome &outcome)
{
    MessageBoxes &messages = m_window.messages();
    const std::vector<UserMessage> shown = outcomeMessages(outcome);
    if (outcome.isFailed()) {
        const QString reason = shown.empty() ? QString() : QString::fromStdString(shown.back().text);
        messages.information(QStringLiteral("Nothing was changed: %1.").arg(reason));
        return;
    }
    for (const UserMessage &message : shown) {
        const QString text = QString::fromStdString(message.text);
        if (message.informationIcon)
            messages.information(text);
        else
            messages.plain(text);
    }
}

QString TimingCommands::undoLabel(TimingCommand command, const QString &first, const QString &second)
{
    QString label = QString::fromLatin1(commandEntry(command).undoLabel);
    if (label.contains(QLatin1String("%2")))
        return label.arg(first, second);
    return label.contains(QLatin1String("%1")) ? label.arg(first) : label;
}

bool TimingCommands::run(const QString &label, const std::function<TimingResult()> &operation,
                         std::function<void()> afterChange)
{
    TimingResult result{Outcome(TimingCommand::ShiftLater, Outcome::Kind::Unchanged), nullptr};
    try {
        result = operation();
    } catch (const std::exception &error) {
        // The operations change nothing themselves; a failure to compute one leaves the list whole.
        m_window.messages().information(QStringLiteral("Nothing was changed: %1.").arg(QString::fromLocal8Bit(error.what())));
        return false;
    }
    const bool applied = result.outcome.isApplied();
    if (applied) {
        if (result.edit && !result.edit->isEmpty())
            m_window.undoStack().push(new EditCommand(m_window.model(), label, std::move(result.edit), afterChange));
        else if (afterChange)
            afterChange();
    }
    show(result.outcome);
    return applied;
}

// --- Shift -----------------------------------------------------------------------------------

void TimingCommands::earlierClicked()
{
    if (offset().count() != 0)
        ShiftEarlier();
}

void TimingCommands::laterClicked()
{
    if (offset().count() != 0)
        ShiftLater();
}

void TimingCommands::ShiftEarlier()
{
    const Milliseconds by = offset();
    const TitleRange selected = range();
    run(undoLabel(TimingCommand::ShiftEarlier, timeText(by)),
        [&] { return vorka::ShiftEarlier(m_window.model().document(), selected, by); }, [this] { m_window.ShowRange(); });
}

void TimingCommands::ShiftLater()
{
    const Milliseconds by = offset();
    const TitleRange selected = range();
    run(undoLabel(TimingCommand::ShiftLater, timeText(by)),
        [&] { return vorka::ShiftLater(m_window.model().document(), selected, by); }, [this] { m_window.ShowRange(); });
}

// --- Stretch and shrink ----------------------------------------------------------------------

void TimingCommands::shrinkClicked()
{
    const Milliseconds by = offset();
    if (by.count() != 0)
        ShrinkRange(by);
}

void TimingCommands::stretchClicked()
{
    const Milliseconds by = offset();
    if (by.count() != 0)
        StretchRange(by);
}

void TimingCommands::StretchRange(Milliseconds by)
{
    const TitleRange selected = range();
    run(undoLabel(TimingCommand::Stretch, timeText(by)),
        [&] { return vorka::StretchRange(m_window.model().document(), selected, by); }, [this] { m_window.ShowRange(); });
}

void TimingCommands::ShrinkRange(Milliseconds by)
{
    const TitleRange selected = range();
    run(undoLabel(TimingCommand::Shrink, timeText(by)),
        [&] { return vorka::ShrinkRange(m_window.model().document(), selected, by); }, [this] { m_window.ShowRange(); });
}

// --- Cut -------------------------------------------------------------------------------------

void TimingCommands::cutClicked()
{
    const CutCheck check = checkCut(m_window.model().document(), range());
    if (check.refusal) {
        show(*check.refusal);
        return;
    }
    if (check.needsConfirmation
        && !m_window.messages().question(QString::fromLatin1(kCutQuestion), QString::fromLatin1(kCutQuestionTitle)))
        return;
    CutTitles();
}

void TimingCommands::CutTitles()
{
    const TitleRange selected = range();
    run(undoLabel(TimingCommand::Cut, QString::number(selected.startTitle), QString::number(selected.endTitle)),
        [&] { return vorka::CutTitles(m_window.model().document(), selected); }, [this] { m_window.ResetRange(); });
}

// --- Fix overlaps ----------------------------------------------------------------------------

void TimingCommands::fixOverlapsClicked()
{
    FixOverlaps();
}

void TimingCommands::FixOverlaps()
{
    const TitleRange selected = range();
    run(undoLabel(TimingCommand::FixOverlaps),
        [&] { return vorka::FixOverlaps(m_window.model().document(), selected); }, [this] { m_window.ShowRange(); });
}

// --- Fit end to video ------------------------------------------------------------------------

void TimingCommands::fitEndClicked()
{
    if (auto refusal = checkFitEnd(range(), videoPosition())) {
        show(*refusal);
        return;
    }
    if (!m_window.messages().question(QString::fromLatin1(kFitEndQuestion), QString::fromLatin1(kFitEndQuestionTitle)))
        return;
    FitEndToVideo();
}

void TimingCommands::FitEndToVideo()
{
    run(undoLabel(TimingCommand::FitEnd, timeText(videoPosition())),
        [this] { return vorka::FitEndToVideo(m_window.model().document(), [this] { return videoPosition(); }); },
        [this] { m_window.ResetRange(); });
    // The whole list is the range afterwards, whatever came of the fit.
    m_window.ResetRange();
}

// --- Replace ---------------------------------------------------------------------------------

void TimingCommands::replaceClicked()
{
    if (!range().isSelected()) {
        show(Outcome::refused(TimingCommand::Replace, {OutcomeReason::NoRange}));
        return;
    }
    auto *dialog = new ReplaceDialog(
        [this](const QString &find, const QString &replacement) {
            ZamjeniString(find.toStdString(), replacement.toStdString());
        },
        &m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_replaceDialog = dialog;
    dialog->exec();
}

void TimingCommands::ZamjeniString(const std::string &find, const std::string &replacement)
{
    const TitleRange selected = range();
    run(undoLabel(TimingCommand::Replace, QString::fromStdString(find), QString::fromStdString(replacement)),
        [&] { return vorka::ZamjeniString(m_window.model().document(), selected, find, replacement); }, {});
}

} // namespace vorka
