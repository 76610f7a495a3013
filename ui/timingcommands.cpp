#include "ui/timingcommands.h"

#include <exception>

#include <QUndoStack>

#include "platform/mediaplayer.h"
#include "platform/messageboxes.h"
#include "timing/cut.h"
#include "timing/fitend.h"
#include "timing/fixoverlaps.h"
#include "timing/replace.h"
#include "timing/shift.h"
#include "timing/stretch.h"
#include "ui/documentcommands.h"
#include "ui/offsetpanel.h"
#include "ui/replacedialog.h"
#include "ui/rangecontroller.h"
#include "ui/subtitlemodel.h"
#include "ui/videopreview.h"

namespace vorka {

namespace {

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
      m_preview(preview)
{
    setObjectName(QStringLiteral("TimingCommands"));
}

Milliseconds TimingCommands::offset()
{
    return m_offset.offset();
}

TitleRange TimingCommands::range() const
{
    return m_range.range();
}

Milliseconds TimingCommands::videoPosition() const
{
    return m_preview.videoPosition();
}

void TimingCommands::show(const Outcome &outcome)
{
    MessageBoxes &messages = m_messages;
    if (outcome.isFailed()) {
        messages.information(QStringLiteral("Nothing was changed: %1.").arg(QString::fromStdString(outcome.message())));
        return;
    }
    for (const OutcomeMessage &message : outcome.messages()) {
        const QString text = QString::fromStdString(message.text);
        if (message.informationIcon)
            messages.information(text);
        else
            messages.plain(text);
    }
}

bool TimingCommands::changeCells(const QString &label, unsigned columns, int first, int last, int extraRow,
                                 const std::function<Outcome(SubtitleDocument &)> &operation,
                                 std::function<void()> afterUndo)
{
    SubtitleModel &model = m_model;
    CellStore before = CellStore::capture(model.document(), first, last, columns);
    if (extraRow > last)
        before.appendRow(model.document(), extraRow);

    Outcome outcome = Outcome::unchanged();
    try {
        outcome = operation(model.documentForEdit());
    } catch (const std::exception &error) {
        // Whatever the operation wrote goes back; it is all or nothing.
        before.changedIn(model.document()).swapWith(model.documentForEdit());
        model.rowsEdited(first, std::max(last, extraRow));
        outcome = Outcome::failed(error.what());
    }
    if (outcome.isApplied()) {
        model.rowsEdited(first, std::max(last, extraRow));
        CellStore other = before.changedIn(model.document());
        before = CellStore();
        if (!other.isEmpty())
            m_undoStack.push(new CellsCommand(model, label, std::move(other), std::move(afterUndo)));
    }
    show(outcome);
    return outcome.isApplied();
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
    if (changeCells(QStringLiteral("Shift earlier %1").arg(timeText(by)), kTimeColumns, selected.startTitle,
                    selected.endTitle, 0,
                    [&](SubtitleDocument &document) { return vorka::ShiftEarlier(document, selected, by); },
                    [this] { emit timesChanged(); }))
        emit timesChanged();
}

void TimingCommands::ShiftLater()
{
    const Milliseconds by = offset();
    const TitleRange selected = range();
    if (changeCells(QStringLiteral("Shift later %1").arg(timeText(by)), kTimeColumns, selected.startTitle,
                    selected.endTitle, 0,
                    [&](SubtitleDocument &document) { return vorka::ShiftLater(document, selected, by); },
                    [this] { emit timesChanged(); }))
        emit timesChanged();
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
    if (changeCells(QStringLiteral("Stretch %1").arg(timeText(by)), kTimeColumns, selected.startTitle,
                    selected.endTitle, 0,
                    [&](SubtitleDocument &document) { return vorka::StretchRange(document, selected, by); },
                    [this] { emit timesChanged(); }))
        emit timesChanged();
}

void TimingCommands::ShrinkRange(Milliseconds by)
{
    const TitleRange selected = range();
    if (changeCells(QStringLiteral("Shrink %1").arg(timeText(by)), kTimeColumns, selected.startTitle,
                    selected.endTitle, 0,
                    [&](SubtitleDocument &document) { return vorka::ShrinkRange(document, selected, by); },
                    [this] { emit timesChanged(); }))
        emit timesChanged();
}

// --- Cut -------------------------------------------------------------------------------------

void TimingCommands::cutClicked()
{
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
    SubtitleModel &model = m_model;
    const SubtitleDocument &document = model.document();
    const TitleRange selected = range();
    if (const CutCheck check = checkCut(document, selected); check.refusal) {
        show(*check.refusal);
        return;
    }
    const int first = selected.startTitle;
    const int last = selected.endTitle;
    const int removedCount = selected.size();

    // What the cut takes away or rewrites: the rows of the range, and the times and numbers of
    // the rows after it.
    std::vector<Subtitle> removed(document.subtitles().begin() + (first - 1), document.subtitles().begin() + last);
    TailNumbers tail = TailNumbers::capture(document, last + 1);
    CellStore tailTimes = CellStore::capture(document, last + 1, document.subtitleCount(), kTimeColumns);

    const Outcome outcome = vorka::CutTitles(model.documentForEdit(), selected);
    if (outcome.isApplied()) {
        model.rowCountEdited();
        const auto afterUndo = [this] { emit rowsChanged(); };
        auto *step = new ChangeGroup(QStringLiteral("Cut range %1 to %2").arg(first).arg(last), true, afterUndo);
        RowSpanCommand::alreadyApplied(model, QString(), first, std::move(removed), 0, std::move(tail), {}, step);
        new CellsCommand(model, QString(), tailTimes.changedIn(model.document(), -removedCount), {}, step);
        m_undoStack.push(step);
    }
    show(outcome);
    if (outcome.isApplied())
        emit rowsChanged();
}

// --- Fix overlaps ----------------------------------------------------------------------------

void TimingCommands::fixOverlapsClicked()
{
    FixOverlaps();
}

void TimingCommands::FixOverlaps()
{
    const TitleRange selected = range();
    const int last = m_model.document().subtitleCount();
    // The end of the list's last subtitle may change too, also when the range stops earlier.
    if (changeCells(QStringLiteral("Fix overlaps"), columnBit(Column::End), selected.startTitle, selected.endTitle,
                    selected.isSelected() ? last : 0,
                    [&](SubtitleDocument &document) { return vorka::FixOverlaps(document, selected); },
                    [this] { emit timesChanged(); }))
        emit timesChanged();
}

// --- Fit end to video ------------------------------------------------------------------------

void TimingCommands::fitEndClicked()
{
    if (const auto refusal = checkFitEnd(range(), videoPosition())) {
        show(*refusal);
        return;
    }
    if (!m_messages.question(QString::fromLatin1(kFitEndQuestion), QString::fromLatin1(kFitEndQuestionTitle)))
        return;
    FitEndToVideo();
}

void TimingCommands::FitEndToVideo()
{
    const int last = m_model.document().subtitleCount();
    changeCells(QStringLiteral("Fit end to video %1").arg(timeText(videoPosition())), kTimeColumns, 1, last, 0,
                [this](SubtitleDocument &document) {
                    return vorka::FitEndToVideo(document, [this] { return videoPosition(); });
                },
                [this] { emit rowsChanged(); });
    // The whole list is the range afterwards, whatever came of the fit.
    emit rowsChanged();
}

// --- Replace ---------------------------------------------------------------------------------

void TimingCommands::replaceClicked()
{
    if (!range().isSelected()) {
        m_messages.information(QString::fromLatin1(kReplaceSelectRange));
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
    changeCells(QStringLiteral("Replace %1 with %2").arg(QString::fromStdString(find), QString::fromStdString(replacement)),
                kTextColumn, selected.startTitle, selected.endTitle, 0,
                [&](SubtitleDocument &document) { return vorka::ZamjeniString(document, selected, find, replacement); },
                {});
}

} // namespace vorka
