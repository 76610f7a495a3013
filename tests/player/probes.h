#pragma once
// What a window test watches besides the window: the paint events of its widgets, and what the
// process writes to standard error.
#include <QMap>
#include <QStringList>
#include <QTemporaryFile>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

// Counts the paint events of some widgets, by object name.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const QList<QWidget *> &widgets)
    {
        for (QWidget *widget : widgets)
            widget->installEventFilter(this);
    }
    // "name: n" for every widget painted at least once.
    QStringList counts() const
    {
        QStringList lines;
        for (auto it = m_counts.begin(); it != m_counts.end(); ++it)
            lines.append(QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
        return lines;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_counts[watched->objectName()];
        return false;
    }

private:
    QMap<QString, int> m_counts;
};

// Everything written to standard error, by us or by the libraries, and every Qt warning, from
// construction to finish().
class ErrorOutput {
public:
    ErrorOutput()
    {
        if (!m_file.open())
            qFatal("cannot open a temporary file");
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
        s_warnings.clear();
        m_previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                s_warnings.append(text);
        });
    }
    ~ErrorOutput() { finish(); }

    // The lines written meanwhile.
    QStringList finish()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
            qInstallMessageHandler(m_previousHandler);
            m_file.seek(0);
            m_lines = QString::fromLocal8Bit(m_file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) + s_warnings;
        }
        return m_lines;
    }

private:
    static inline QStringList s_warnings;
    QTemporaryFile m_file;
    int m_saved = -1;
    QtMessageHandler m_previousHandler = nullptr;
    QStringList m_lines;
};
