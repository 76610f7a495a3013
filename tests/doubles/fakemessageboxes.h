/*
 * Records every message box in order and answers each question from its own queue, first answer
 * first, so a test can set the replies before the code asks and then check what was shown. Each
 * kind of question draws on a separate queue, and an empty queue gives the same replies as the
 * real boxes' defaults. clear() empties the record and the beep count but leaves any queued
 * answers for later questions.
 */
#pragma once

#include <QList>

#include "platform/messageboxes.h"

namespace vorka {

// Message boxes for the tests: every box is recorded, questions are answered from a queue
// (No and Cancel when the queue is empty, as the real boxes' defaults).
class FakeMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        QString kind; // "information", "plain", "question", "saveChanges", "changedOnDisk", "list"
        QString text;
        QString title;
        QStringList items;
    };

    void information(const QString &text, const QString &title = {}) override
    {
        // An empty title is recorded as the application title, so tests can compare titles without
        // repeating that fallback.
        m_shown.append({QStringLiteral("information"), text, title.isEmpty() ? applicationTitle() : title, {}});
    }
    void plain(const QString &text, const QString &title = {}) override
    {
        m_shown.append({QStringLiteral("plain"), text, title.isEmpty() ? applicationTitle() : title, {}});
    }
    bool question(const QString &text, const QString &title = {}) override
    {
        m_shown.append({QStringLiteral("question"), text, title.isEmpty() ? applicationTitle() : title, {}});
        // Takes the oldest queued answer; for example, after answerQuestion(true) and then
        // answerQuestion(false), the first question gets yes, the second no, and a third gets no
        // from the empty queue.
        return m_yesNo.isEmpty() ? false : m_yesNo.takeFirst();
    }
    SaveChoice askSaveChanges(const QString &fileName) override
    {
        // The recorded text comes from saveChangesText(fileName), not from the file name alone, so
        // tests see the full wording shown to the user.
        m_shown.append({QStringLiteral("saveChanges"), saveChangesText(fileName), applicationTitle(), {}});
        return m_saveChoices.isEmpty() ? SaveChoice::Cancel : m_saveChoices.takeFirst();
    }
    ChangedChoice askChangedOnDisk(const QString &fileName) override
    {
        m_shown.append({QStringLiteral("changedOnDisk"), changedOnDiskText(fileName), applicationTitle(), {}});
        return m_changedChoices.isEmpty() ? ChangedChoice::Cancel : m_changedChoices.takeFirst();
    }
    void list(const QString &text, const QStringList &items) override
    {
        m_shown.append({QStringLiteral("list"), text, applicationTitle(), items});
    }
    void beep() override { ++m_beeps; }

    void answerQuestion(bool yes) { m_yesNo.append(yes); }
    void answerSaveChanges(SaveChoice choice) { m_saveChoices.append(choice); }
    void answerChangedOnDisk(ChangedChoice choice) { m_changedChoices.append(choice); }

    const QList<Shown> &shown() const { return m_shown; }
    // Queued answers survive this, so unused replies still go to the next questions.
    void clear()
    {
        m_shown.clear();
        m_beeps = 0;
    }
    int beeps() const { return m_beeps; }

private:
    QList<Shown> m_shown;
    QList<bool> m_yesNo;
    QList<SaveChoice> m_saveChoices;
    QList<ChangedChoice> m_changedChoices;
    int m_beeps = 0;
};

} // namespace vorka
