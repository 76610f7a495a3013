// The timing buttons on a million subtitles in the window (offscreen): the time of a command with
// its undo step, of undo and redo, and the heap the step keeps.
#include <malloc.h>
#include <memory>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QUndoStack>

#include "bench/srtgen.h"
#include "tests/doubles/fakefiledialog.h"
#include "tests/doubles/fakemediaplayer.h"
#include "tests/doubles/fakemessageboxes.h"
#include "tests/support/testsettings.h"
#include "ui/filecommands.h"
#include "ui/mainwindow.h"
#include "ui/rangecontroller.h"
#include "ui/rangeslider.h"
#include "ui/subtitlemodel.h"
#include "ui/timingcommands.h"

namespace {

constexpr int kMillion = 1000000;

long heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

struct MillionWindow {
    vorka::FakeMediaPlayer player;
    vorka::FakeFileDialog dialog;
    vorka::FakeMessageBoxes messages;
    vorka::MainWindow window{player, dialog, messages};
    vorka::TimingCommands *commands = nullptr;

    MillionWindow()
    {
        const std::string path = QDir::tempPath().toStdString() + "/vorka_undo_bench_1000000.srt";
        if (!QFile::exists(QString::fromStdString(path)))
            vorka::bench::writeFile(path, vorka::bench::generateSrt(kMillion));
        window.show();
        window.files().OpenFromCommandLine(QString::fromStdString(path));
        QCoreApplication::processEvents();
        commands = window.findChild<vorka::TimingCommands *>(QStringLiteral("TimingCommands"));
    }
};

// Made on first use and freed before the application object.
std::unique_ptr<MillionWindow> g_window;

MillionWindow &millionWindow()
{
    if (!g_window)
        g_window = std::make_unique<MillionWindow>();
    return *g_window;
}

// The heap the one step on the stack holds: what clearing the stack gives back.
double stepHeap(MillionWindow &w)
{
    const long withStep = heapBytes();
    w.window.undoStack().clear();
    return static_cast<double>(withStep - heapBytes());
}

// "Subtitle  Later (+)" over the whole list; then undo outside the timing.
void shiftMillionWithUndoStep(benchmark::State &state)
{
    MillionWindow &w = millionWindow();
    double stepBytes = 0;
    for (auto _ : state) {
        w.commands->ShiftLater();
        state.PauseTiming();
        if (w.window.undoStack().count() != 1)
            state.SkipWithError("no undo step");
        w.window.undoStack().undo();
        stepBytes = stepHeap(w);
        state.ResumeTiming();
    }
    state.counters["step_MB"] = stepBytes / 1e6;
}

// Undo and redo of that shift, each a swap of every time of the list.
void undoRedoMillionShift(benchmark::State &state)
{
    MillionWindow &w = millionWindow();
    w.commands->ShiftLater();
    const vorka::Milliseconds shifted = w.window.model().document().subtitle(kMillion).end;
    for (auto _ : state) {
        w.window.undoStack().undo();
        w.window.undoStack().redo();
    }
    if (w.window.model().document().subtitle(kMillion).end != shifted)
        state.SkipWithError("redo did not give the shifted list back");
    w.window.undoStack().undo();
    w.window.undoStack().clear();
}

// "Cut Range" of one subtitle near the start: the rows after it move and are renumbered.
void cutNearStartOfMillion(benchmark::State &state)
{
    MillionWindow &w = millionWindow();
    double stepBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.window.slider()->setValue(2);
        w.window.range().selectStart();
        w.window.range().selectEnd();
        state.ResumeTiming();
        w.commands->CutTitles();
        state.PauseTiming();
        if (w.window.model().document().subtitleCount() != kMillion - 1)
            state.SkipWithError("the cut did not happen");
        w.window.undoStack().undo();
        stepBytes = stepHeap(w);
        if (w.window.model().document().subtitleCount() != kMillion)
            state.SkipWithError("the undo did not give the row back");
        state.ResumeTiming();
    }
    state.counters["step_MB"] = stepBytes / 1e6;
}

void setOffset()
{
    MillionWindow &w = millionWindow();
    for (const char *name : {"Text15", "Text14", "Text13"})
        w.window.findChild<QLineEdit *>(QString::fromLatin1(name))->setText(QStringLiteral("00"));
    w.window.findChild<QLineEdit *>(QStringLiteral("Text13"))->setText(QStringLiteral("01"));
    w.window.findChild<QLineEdit *>(QStringLiteral("Text16"))->setText(QStringLiteral("500"));
}

BENCHMARK(shiftMillionWithUndoStep)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(undoRedoMillionShift)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(cutNearStartOfMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The files the benchmarks open must not land in the user's recent files.
    const TestSettings settings;
    setOffset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window.reset();
    return 0;
}
