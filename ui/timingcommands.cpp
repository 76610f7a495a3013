/*
 * Wires the timing buttons to the timing operations. Each Clicked handler first checks what it can
 * without changing anything (a zero offset, a refusal from checkCut or checkFitEnd, a question to
 * the user), then calls the procedure of the same name. The procedure reads the range and offset,
 * builds the undo label and hands the operation to run. run passes it to TimingRunner and then
 * emits a summary of the outcome on said. The afterChange callback picks timesChanged or
 * rowsChanged; Replace passes none.
 */
#include "ui/timingcommands.h"

#include <optional>

#include <QUndoStack>

#include "platform/mediaplayer.h"
#include "platform/messageboxes.h"
#include "messages/outcometext.h"
#include "timing/cut.h"
#include "timing/fitend.h"
#include "timing/fixoverlaps.h"
#include "timing/replace.h"
#include "timing/shift.h"
#include "timing/stretch.h"
#include "ui/offsetpanel.h"
#include "ui/picturebutton.h"
#include "ui/replacedialog.h"
#include "ui/rangecontroller.h"
#include "ui/subtitlemodel.h"
#include "ui/timingbuttons.h"
#include "ui/timingrunner.h"
#include "ui/videopreview.h"

namespace vorka {

namespace {

// The text put into undo labels for offsets and video positions.
QString timeText(Milliseconds time)
{
    return QString::fromStdString(formatTimeCode(time));
}

} // namespace

TimingCommands::TimingCommands(QWidget &window, SubtitleModel &model, QUndoStack &undoStack, MessageBoxes &messages,
                               OffsetPanel &offset, const RangeController &range, const VideoPreview &preview)
    : QObject(&window),
      m_window(window),
      m_model(model),
      m_undoStack(undoStack),
      m_messages(messages),
      m_offset(offset),
      m_range(range),
      m_preview(preview),
      m_runner(model, undoStack, messages)
{
    setObjectName(QStringLiteral("TimingCommands"));
}

Milliseconds TimingCommands::offset()
{
    return m_offset.offset();
}

SubtitleRange TimingCommands::range() const
{
    return m_range.range();
}

Milliseconds TimingCommands::videoPosition() const
{
    return m_preview.videoPosition();
}

void TimingCommands::show(const Outcome &outcome)
{
    m_runner.show(outcome);
}

QString TimingCommands::undoLabel(TimingCommand command, const QString &first, const QString &second)
{
    return TimingRunner::undoLabel(command, first, second);
}

long long TimingCommands::rangeCount() const
{
    const SubtitleRange selected = range();
    // The range is inclusive: startTitle 3 and endTitle 5 count 3 subtitles.
    return selected.isSelected() ? selected.endTitle - selected.startTitle + 1 : 0;
}

bool TimingCommands::run(const QString &label, const std::function<TimingResult()> &operation,
                         std::function<void()> afterChange, long long subtitles, Milliseconds amount)
{
    // Stays empty unless the runner calls the operation, and only a filled outcome leads to a
    // summary.
    std::optional<Outcome> outcome;
    const bool applied = m_runner.run(
        label,
        [&] {
            TimingResult result = operation();
            // Copied out before the result is returned to the runner, which takes the result
            // itself.
            outcome = result.outcome;
            return result;
        },
        std::move(afterChange));
    // After the push, whose step name the status bar shows first.
    if (outcome) {
        // An empty summary says nothing on the status bar.
        if (const std::string summary = outcomeSummary(*outcome, subtitles, amount); !summary.empty())
            emit said(QString::fromStdString(summary));
    }
    return applied;
}

namespace {
// Said instead of running a command whose offset is zero.
const QString kZeroOffset = QString::fromLatin1(kZeroOffsetText);
} // namespace

// --- Shift -----------------------------------------------------------------------------------

void TimingCommands::earlierClicked()
{
    // A zero offset pushes no undo step and only puts a line on the status bar.
    if (offset().count() != 0)
        ShiftEarlier();
    else
        emit said(kZeroOffset);
}

void TimingCommands::laterClicked()
{
    if (offset().count() != 0)
        ShiftLater();
    else
        emit said(kZeroOffset);
}

void TimingCommands::ShiftEarlier()
{
    // Read once, so the label, the operation and the summary all use the same amount.
    const Milliseconds by = offset();
    const SubtitleRange selected = range();
    run(undoLabel(TimingCommand::ShiftEarlier, timeText(by)),
        [&] { return vorka::ShiftEarlier(m_model.document(), selected, by); }, [this] { emit timesChanged(); },
        rangeCount(), by);
}

void TimingCommands::ShiftLater()
{
    const Milliseconds by = offset();
    const SubtitleRange selected = range();
    run(undoLabel(TimingCommand::ShiftLater, timeText(by)),
        [&] { return vorka::ShiftLater(m_model.document(), selected, by); }, [this] { emit timesChanged(); },
        rangeCount(), by);
}

// --- Stretch and shrink ----------------------------------------------------------------------

void TimingCommands::shrinkClicked()
{
    const Milliseconds by = offset();
    if (by.count() != 0)
        ShrinkRange(by);
    else
        emit said(kZeroOffset);
}

void TimingCommands::stretchClicked()
{
    const Milliseconds by = offset();
    if (by.count() != 0)
        StretchRange(by);
    else
        emit said(kZeroOffset);
}

void TimingCommands::StretchRange(Milliseconds by)
{
    const SubtitleRange selected = range();
    run(undoLabel(TimingCommand::Stretch, timeText(by)),
        [&] { return vorka::StretchRange(m_model.document(), selected, by); }, [this] { emit timesChanged(); },
        rangeCount(), by);
}

void TimingCommands::ShrinkRange(Milliseconds by)
{
    const SubtitleRange selected = range();
    run(undoLabel(TimingCommand::Shrink, timeText(by)),
        [&] { return vorka::ShrinkRange(m_model.document(), selected, by); }, [this] { emit timesChanged(); },
        rangeCount(), by);
}

// --- Cut -------------------------------------------------------------------------------------

void TimingCommands::cutClicked()
{
    // A refusal is shown and stops the cut; the user is asked only when checkCut asks for
    // confirmation.
    const CutCheck check = checkCut(m_model.document(), range());
    if (check.refusal) {
        show(*check.refusal);
        return;
    }
    if (check.needsConfirmation
        && !m_messages.question(QString::fromLatin1(kCutQuestion), QString::fromLatin1(kCutQuestionTitle)))
        return;
    CutTitles();
}

void TimingCommands::CutTitles()
{
    const SubtitleRange selected = range();
    // The label names the first and last subtitle numbers; afterwards the whole list becomes the
    // range.
    run(undoLabel(TimingCommand::Cut, QString::number(selected.startTitle), QString::number(selected.endTitle)),
        [&] { return vorka::CutTitles(m_model.document(), selected); }, [this] { emit rowsChanged(); }, rangeCount());
}

// --- Fix overlaps ----------------------------------------------------------------------------

void TimingCommands::fixOverlapsClicked()
{
    FixOverlaps();
}

void TimingCommands::FixOverlaps()
{
    const SubtitleRange selected = range();
    // The overlap fix follows the model's timing rules.
    run(undoLabel(TimingCommand::FixOverlaps),
        [&] { return vorka::FixOverlaps(m_model.document(), selected, m_model.timingRules()); }, [this] { emit timesChanged(); },
        rangeCount());
}

// --- Fit end to video ------------------------------------------------------------------------

void TimingCommands::fitEndClicked()
{
    // Position and range are checked before the question, so a refused fit never asks.
    if (auto refusal = checkFitEnd(range(), videoPosition())) {
        show(*refusal);
        return;
    }
    if (!m_messages.question(QString::fromLatin1(kFitEndQuestion), QString::fromLatin1(kFitEndQuestionTitle)))
        return;
    FitEndToVideo();
}

void TimingCommands::FitEndToVideo()
{
    // The operation gets a function that reads the video position rather than a fixed value; the
    // summary counts every subtitle in the document.
    run(undoLabel(TimingCommand::FitEnd, timeText(videoPosition())),
        [this] { return vorka::FitEndToVideo(m_model.document(), [this] { return videoPosition(); }); },
        [this] { emit rowsChanged(); }, m_model.document().subtitleCount(), videoPosition());
    // The whole list is the range afterwards, whatever came of the fit.
    emit rowsChanged();
}

// --- Replace ---------------------------------------------------------------------------------

void TimingCommands::replaceClicked()
{
    if (!range().isSelected()) {
        show(Outcome::refused(TimingCommand::Replace, {OutcomeReason::NoRange}));
        return;
    }
    // The dialog calls back with each find and replacement while it is open; each call becomes its
    // own run and undo step.
    auto *dialog = new ReplaceDialog(
        [this](const QString &find, const QString &replacement) {
            ZamjeniString(find.toStdString(), replacement.toStdString());
        },
        &m_window);
    // The dialog deletes itself on close, and the QPointer then reads nullptr in replaceDialog().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_replaceDialog = dialog;
    dialog->exec();
}

void TimingCommands::ZamjeniString(const std::string &find, const std::string &replacement)
{
    const SubtitleRange selected = range();
    // No afterChange, as replacing text changes no times.
    run(undoLabel(TimingCommand::Replace, QString::fromStdString(find), QString::fromStdString(replacement)),
        [&] { return vorka::ZamjeniString(m_model.document(), selected, find, replacement); }, {}, rangeCount());
}

void TimingCommands::bindButtons(const TimingButtons &buttons, QAbstractButton &cut)
{
    // this is the connection's context, so the connections end when TimingCommands is destroyed.
    const auto onClick = [this](QAbstractButton *button, void (TimingCommands::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(buttons.earlier(), &TimingCommands::earlierClicked);
    onClick(buttons.later(), &TimingCommands::laterClicked);
    onClick(buttons.shrink(), &TimingCommands::shrinkClicked);
    onClick(buttons.stretch(), &TimingCommands::stretchClicked);
    // The cut button is passed in separately because it belongs to the top bar, not to
    // TimingButtons.
    onClick(&cut, &TimingCommands::cutClicked);
    onClick(buttons.fixOverlaps(), &TimingCommands::fixOverlapsClicked);
    onClick(buttons.fitEnd(), &TimingCommands::fitEndClicked);
    onClick(buttons.replace(), &TimingCommands::replaceClicked);
}

} // namespace vorka
