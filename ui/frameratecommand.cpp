/*
 * Adds the frame-rate item to a menu, opens its dialog, and applies the rates the dialog asks for
 * through TimingRunner. openDialog connects the dialog's applyRequested to ChangeFrameRate and
 * keeps a guarded pointer to it, so ChangeFrameRate reads the rates from the dialog that is open.
 * The runner gets the undo label, a lambda that changes the selected range of the document, and a
 * callback that shows the range.
 */
#include "ui/frameratecommand.h"

#include <QAction>
#include <QMenu>

#include "platform/messageboxes.h"
#include "timing/framerate.h"
#include "ui/rangecontroller.h"
#include "ui/statusline.h"
#include "ui/subtitlemodel.h"

namespace vorka {

FrameRateCommand::FrameRateCommand(QMenu &menu, QWidget &window, SubtitleModel &model, QUndoStack &undoStack,
                                   MessageBoxes &messages, RangeController &range, StatusLine &status)
    : QObject(&window),
      m_window(window),
      m_model(model),
      m_messages(messages),
      m_range(range),
      m_status(status),
      m_runner(model, undoStack, messages)
{
    setObjectName(QStringLiteral("FrameRateCommand"));
    // The object name is the key under which keymap keeps this command's keys in the settings.
    QAction *action = menu.addAction(QStringLiteral("Change &frame rate..."), this, &FrameRateCommand::openDialog);
    action->setObjectName(QStringLiteral("actionChangeFrameRate"));
}

void FrameRateCommand::openDialog()
{
    auto *dialog = new FrameRateDialog(&m_window);
    // The dialog deletes itself when it closes, and the QPointer m_dialog then becomes nullptr.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &FrameRateDialog::applyRequested, this, &FrameRateCommand::ChangeFrameRate);
    m_dialog = dialog;
    // exec blocks while the dialog is open; each Apply click runs ChangeFrameRate inside this
    // call.
    dialog->exec();
}

void FrameRateCommand::ChangeFrameRate()
{
    // A call with no open dialog has no rates to read, so it does nothing.
    if (!m_dialog)
        return;
    const QString fromText = m_dialog->fromText();
    const QString toText = m_dialog->toText();
    const auto from = parseFrameRate(fromText.toStdString());
    const auto to = parseFrameRate(toText.toStdString());
    // The message names the first unreadable rate: if both are bad, it shows fromText.
    if (!from || !to) {
        m_messages.information(QStringLiteral("\"%1\" is not a frame rate. Type a number of frames a second, such as "
                                              "23.976 or 25.")
                                   .arg(from ? toText : fromText));
        return;
    }
    const SubtitleRange selected = m_range.range();
    // kind stays Refused unless the lambda runs and reports another outcome, so the dialog stays
    // open for a correction.
    Outcome::Kind kind = Outcome::Kind::Refused;
    m_runner.run(
        TimingRunner::undoLabel(TimingCommand::FrameRate, fromText, toText),
        [&] {
            TimingResult result = vorka::ChangeFrameRate(m_model.document(), selected, *from, *to);
            kind = result.outcome.kind();
            return result;
        },
        [this] { m_range.ShowRange(); });
    if (kind == Outcome::Kind::Unchanged)
        m_status.say(QStringLiteral("No time of the range changes: nothing was changed"));
    // Unchanged closes the dialog, the same as Applied, after saying so in the status line; only
    // Refused leaves it open.
    if (kind == Outcome::Kind::Applied || kind == Outcome::Kind::Unchanged)
        m_dialog->accept();
}

} // namespace vorka
