#pragma once

#include <QList>
#include <QStringList>

#include "platform/filedialog.h"

namespace vorka {

// A file dialog for the tests: answers come from a queue (an empty QString is a cancel), and the
// settings of every use are recorded, as are the overwrite questions.
class FakeFileDialog : public FileDialog {
public:
    struct Use {
        Mode mode;
        QString title;
        QString filter;
        QString initDir;
        bool cancelError;
        int flags;
        QString startName;
    };

    void answer(const QString &path) { m_answers.append(path); }
    void answerCancel() { m_answers.append(QString()); }
    void answerOverwrite(bool yes) { m_overwriteAnswers.append(yes); }

    const QList<Use> &uses() const { return m_uses; }
    const QStringList &overwriteQuestions() const { return m_overwriteQuestions; }

protected:
    std::optional<QString> pick(Mode mode) override
    {
        m_uses.append({mode, dialogTitle(), filter(), initDir(), cancelError(), flags(), fileName()});
        if (m_answers.isEmpty() || m_answers.constFirst().isNull()) {
            if (!m_answers.isEmpty())
                m_answers.removeFirst();
            return std::nullopt;
        }
        return m_answers.takeFirst();
    }
    bool confirmOverwrite(const QString &path) override
    {
        m_overwriteQuestions.append(path);
        return m_overwriteAnswers.isEmpty() ? false : m_overwriteAnswers.takeFirst();
    }

private:
    QStringList m_answers;
    QList<bool> m_overwriteAnswers;
    QList<Use> m_uses;
    QStringList m_overwriteQuestions;
};

} // namespace vorka
