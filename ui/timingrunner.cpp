/*
 * Runs a timing operation, turns the edit it computed into one named undo step and reports the
 * outcome through message boxes. run() calls the operation inside a try block. When the outcome is
 * applied and the edit is not empty, it pushes an EditCommand holding the model, the label, the
 * edit and afterChange, then passes the outcome to show(). undoLabel() builds a step's name from
 * the command's table entry, with its placeholders filled in.
 */
#include "ui/timingrunner.h"

#include <exception>

#include <QUndoStack>

#include "messages/commands.h"
#include "messages/outcometext.h"
#include "platform/messageboxes.h"
#include "ui/editcommand.h"
#include "ui/subtitlemodel.h"

namespace vorka {

TimingRunner::TimingRunner(SubtitleModel &model, QUndoStack &undoStack, MessageBoxes &messages)
    : m_model(model), m_undoStack(undoStack), m_messages(messages)
{
}

void TimingRunner::show(const Outcome &outcome)
{
    const std::vector<UserMessage> shown = outcomeMessages(outcome);
    if (outcome.isFailed()) {
        // A failure shows only the last message, as its reason; any earlier messages are not
        // shown.
        const QString reason = shown.empty() ? QString() : QString::fromStdString(shown.back().text);
        m_messages.information(QStringLiteral("Nothing was changed: %1.").arg(reason));
        return;
    }
    for (const UserMessage &message : shown) {
        const QString text = QString::fromStdString(message.text);
        if (message.informationIcon)
            m_messages.information(text);
        else
            m_messages.plain(text);
    }
}

QString TimingRunner::undoLabel(TimingCommand command, const QString &first, const QString &second)
{
    QString label = QString::fromLatin1(commandEntry(command).undoLabel);
    // %2 is tested first so that a label with both placeholders gets both filled in one arg()
    // call. A label with only %1 takes first, and one with neither comes back as it is.
    if (label.contains(QLatin1String("%2")))
        return label.arg(first, second);
    return label.contains(QLatin1String("%1")) ? label.arg(first) : label;
}

bool TimingRunner::run(const QString &label, const std::function<TimingResult()> &operation,
                       std::function<void()> afterChange)
{
    // The placeholder counts as unchanged, so if operation throws it is never taken as applied.
    TimingResult result{Outcome(TimingCommand::ShiftLater, Outcome::Kind::Unchanged), nullptr};
    try {
        result = operation();
    } catch (const std::exception &error) {
        // The operations change nothing themselves; a failure to compute one leaves the list whole.
        m_messages.information(QStringLiteral("Nothing was changed: %1.").arg(QString::fromLocal8Bit(error.what())));
        return false;
    }
    const bool applied = result.outcome.isApplied();
    if (applied) {
        // An applied outcome with no edit, or an empty one, adds no undo step but still runs
        // afterChange once.
        if (result.edit && !result.edit->isEmpty())
            m_undoStack.push(new EditCommand(m_model, label, std::move(result.edit), afterChange));
        else if (afterChange)
            afterChange();
    }
    show(result.outcome);
    return applied;
}

} // namespace vorka
