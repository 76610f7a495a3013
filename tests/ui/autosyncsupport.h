#pragma once

// What the automatic sync tests share: made-up dialogue as .srt, and waiting for a sync's result.
#include <vector>

#include <QAction>

#include "ui/autosynccommands.h"
#include "ui/autosyncdialog.h"
#include "windowfixture.h"

namespace autosync {

struct Span {
    long long start;
    long long end;
};

// Dialogue at an irregular, conversational pace, the same for every run of a seed.
inline std::vector<Span> dialogue(unsigned seed, int count)
{
    std::vector<Span> spans;
    unsigned state = seed;
    const auto next = [&state](int below) {
        state = state * 1103515245u + 12345u;
        return static_cast<long long>((state >> 8) % static_cast<unsigned>(below));
    };
    long long at = 20'000;
    for (int k = 0; k < count; ++k) {
        const long long length = 1000 + next(2000) / 10 * 10;
        spans.push_back({at, at + length});
        at += length + 400 + next(1600) / 10 * 10 + (next(20) == 0 ? 6000 : 0);
    }
    return spans;
}

inline QByteArray srtOf(const std::vector<Span> &spans)
{
    QByteArray out;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        out += QByteArray::number(static_cast<int>(k + 1)) + "\r\n";
        out += (timeCode(spans[k].start) + " --> " + timeCode(spans[k].end) + "\r\n").toLatin1();
        out += "Line " + QByteArray::number(static_cast<int>(k + 1)) + "\r\n\r\n";
    }
    return out;
}

// The spans with rows [first, last] (from 1) moved by offsetMs.
inline std::vector<Span> moved(std::vector<Span> spans, int first, int last, long long offsetMs)
{
    for (int k = first; k <= last; ++k) {
        spans[static_cast<std::size_t>(k - 1)].start += offsetMs;
        spans[static_cast<std::size_t>(k - 1)].end += offsetMs;
    }
    return spans;
}

inline QStringList startsOf(const WindowFixture &f)
{
    QStringList starts;
    for (int row = 1; row < f.rows(); ++row)
        starts << f.cell(row, vorka::Column::Start);
    return starts;
}

inline QStringList startsOf(const std::vector<Span> &spans)
{
    QStringList starts;
    for (const Span &span : spans)
        starts << timeCode(span.start);
    return starts;
}

inline QAction *syncAction(const WindowFixture &f, const char *name)
{
    return f.child<QAction>(name);
}

// The result dialog once the sync offers it; nullptr when it ended with a message instead or
// did not end in time.
inline vorka::AutoSyncDialog *waitForResult(WindowFixture &f, int timeoutMs = 10000)
{
    // Whether it ended in time is the caller's to check, through what this returns.
    static_cast<void>(QTest::qWaitFor(
        [&f] {
            return f.window->findChild<vorka::AutoSyncDialog *>()
                   || (!f.window->autoSync().isRunning() && !f.messages.shown().isEmpty());
        },
        timeoutMs));
    return f.window->findChild<vorka::AutoSyncDialog *>();
}

} // namespace autosync
