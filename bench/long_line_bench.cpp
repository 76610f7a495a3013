// A subtitle whose text is one line of megabytes without a space: opening the window on it, the
// text editor over its cell (F2), typing and writing the edit back, and showing it on the
// timeline and in the Quality panel.
// Nothing of the window should take longer for it than the part of the text it shows.
#include <memory>

#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QUndoStack>

#include "tests/doubles/fakefiledialog.h"
#include "tests/doubles/fakemediaplayer.h"
#include "tests/doubles/fakemessageboxes.h"
#include "tests/support/testsettings.h"
#include "ui/filecommands.h"
#include "ui/mainwindow.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"
#include "ui/texteditor.h"

namespace {

// Subtitle 1 is `bytes` letters without a space or a line break; subtitle 2 is short.
QString longLineFile(long bytes)
{
    const QString path = QDir::tempPath() + QStringLiteral("/vorka_long_line_%1.srt").arg(bytes);
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        QByteArray text(qsizetype(bytes), 'x');
        for (long k = 0; k < bytes; k += 7)
            text[qsizetype(k)] = char('a' + k % 26);
        file.write("1\r\n00:00:01,000 --> 00:00:04,000\r\n" + text
                   + "\r\n\r\n2\r\n00:00:05,000 --> 00:00:06,000\r\nShort\r\n\r\n");
    }
    return path;
}

struct Window {
    vorka::FakeMediaPlayer player;
    vorka::FakeFileDialog dialog;
    vorka::FakeMessageBoxes messages;
    vorka::MainWindow window{player, dialog, messages};
};

void pressF2(QWidget *target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// From the open command until the table has been painted.
void openFile(benchmark::State &state)
{
    const QString path = longLineFile(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>();
        w->window.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w->window.files().OpenFromCommandLine(path);
        QCoreApplication::processEvents();
        w->window.table()->viewport()->repaint();
        state.PauseTiming();
        if (w->window.model().rowCount() != 2)
            state.SkipWithError("the file was not read");
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// F2 on the long text's cell until the editor has been painted with the caret at its end, then
// Escape.
void openTextEditor(benchmark::State &state)
{
    const QString path = longLineFile(state.range(0));
    Window w;
    w.window.show();
    w.window.files().OpenFromCommandLine(path);
    QCoreApplication::processEvents();
    vorka::SubtitleTableView *table = w.window.table();
    auto *editor = w.window.findChild<QPlainTextEdit *>(QStringLiteral("Text12"));
    for (auto _ : state) {
        state.PauseTiming();
        table->setFocus();
        table->moveCurrentCell(1, static_cast<int>(vorka::Column::Text));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        pressF2(table);
        QCoreApplication::processEvents();
        editor->viewport()->repaint();
        state.PauseTiming();
        if (!editor->isVisible())
            state.SkipWithError("the editor did not open");
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(editor, &escape);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// A key typed at the end of the long line in the open editor, until it is painted.
void typeAtEnd(benchmark::State &state)
{
    const QString path = longLineFile(state.range(0));
    Window w;
    w.window.show();
    w.window.files().OpenFromCommandLine(path);
    QCoreApplication::processEvents();
    vorka::SubtitleTableView *table = w.window.table();
    table->setFocus();
    table->moveCurrentCell(1, static_cast<int>(vorka::Column::Text));
    pressF2(table);
    QCoreApplication::processEvents();
    auto *editor = w.window.findChild<QPlainTextEdit *>(QStringLiteral("Text12"));
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
        QApplication::sendEvent(editor, &key);
        QCoreApplication::processEvents();
        editor->viewport()->repaint();
    }
}

// With the timeline and the Quality panel shown: opening the file until everything is painted,
// as with the table alone in openFile.
void openFileWithViews(benchmark::State &state)
{
    const QString path = longLineFile(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>();
        w->window.show();
        for (const char *name : {"actionTimeline", "actionQuality"})
            w->window.findChild<QAction *>(QString::fromLatin1(name))->trigger();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w->window.files().OpenFromCommandLine(path);
        QCoreApplication::processEvents();
        w->window.repaint();
        state.PauseTiming();
        if (w->window.model().rowCount() != 2)
            state.SkipWithError("the file was not read");
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// A key typed at the end of the long line and Enter, until the table is painted again: the edit
// written back as one undo step.
void typeAndCommit(benchmark::State &state)
{
    const QString path = longLineFile(state.range(0));
    Window w;
    w.window.show();
    w.window.files().OpenFromCommandLine(path);
    QCoreApplication::processEvents();
    vorka::SubtitleTableView *table = w.window.table();
    auto *editor = w.window.findChild<QPlainTextEdit *>(QStringLiteral("Text12"));
    for (auto _ : state) {
        state.PauseTiming();
        table->setFocus();
        table->moveCurrentCell(1, static_cast<int>(vorka::Column::Text));
        pressF2(table);
        QCoreApplication::processEvents();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
        QApplication::sendEvent(editor, &key);
        const int steps = w.window.undoStack().count();
        state.ResumeTiming();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        QCoreApplication::processEvents();
        table->viewport()->repaint();
        state.PauseTiming();
        if (w.window.undoStack().count() != steps + 1)
            state.SkipWithError("the edit was not written");
        state.ResumeTiming();
    }
}

BENCHMARK(openFile)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(openFileWithViews)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(openTextEditor)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(typeAndCommit)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(typeAtEnd)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The files the benchmarks open must not land in the user's recent files.
    const TestSettings settings;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
