// Opening a generated file in the window (offscreen) until the table is on screen, and the
// memory the window holds for it.
#include <cstdio>
#include <malloc.h>
#include <memory>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>

#include "bench/srtgen.h"
#include "tests/doubles/fakefiledialog.h"
#include "tests/doubles/fakemediaplayer.h"
#include "tests/doubles/fakemessageboxes.h"
#include "tests/support/testsettings.h"
#include "ui/filecommands.h"
#include "ui/mainwindow.h"
#include "ui/subtitlemodel.h"
#include "ui/subtitletableview.h"

namespace {

// Heap bytes in use; unlike the resident size it drops again when the previous window is freed.
long heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

std::string generatedFile(int count)
{
    const std::string path = QDir::tempPath().toStdString() + "/vorka_window_bench_" + std::to_string(count) + ".srt";
    if (!QFile::exists(QString::fromStdString(path)))
        vorka::bench::writeFile(path, vorka::bench::generateSrt(count));
    return path;
}

void openInWindow(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = generatedFile(count);
    const double fileBytes = static_cast<double>(QFileInfo(QString::fromStdString(path)).size());
    double windowBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vorka::FakeMediaPlayer player;
        vorka::FakeFileDialog dialog;
        vorka::FakeMessageBoxes messages;
        auto window = std::make_unique<vorka::MainWindow>(player, dialog, messages);
        window->show();
        QCoreApplication::processEvents();
        const long before = heapBytes();
        state.ResumeTiming();

        window->files().OpenFromCommandLine(QString::fromStdString(path));
        // Until the table has been laid out and painted.
        QCoreApplication::processEvents();
        window->table()->viewport()->repaint();

        state.PauseTiming();
        if (!window->table()->isVisible() || window->model().rowCount() != count)
            state.SkipWithError("the table was not shown with every subtitle");
        windowBytes = static_cast<double>(heapBytes() - before);
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["window_MB"] = windowBytes / 1e6;
    state.counters["memory_per_file_byte"] = windowBytes / fileBytes;
}

// One scroll of a million-row table to another place and its repaint, as a drag of the scroll bar
// or the slider does.
void scrollMillionRows(benchmark::State &state)
{
    vorka::FakeMediaPlayer player;
    vorka::FakeFileDialog dialog;
    vorka::FakeMessageBoxes messages;
    vorka::MainWindow window(player, dialog, messages);
    window.show();
    window.files().OpenFromCommandLine(QString::fromStdString(generatedFile(1000000)));
    QCoreApplication::processEvents();
    vorka::SubtitleTableView *table = window.table();
    int row = 1;
    for (auto _ : state) {
        row = (row + 377711) % 1000000 + 1;
        table->setTopRow(row);
        table->viewport()->repaint();
    }
    if (table->topRow() != row)
        state.SkipWithError("the table did not scroll");
}

BENCHMARK(scrollMillionRows)->Unit(benchmark::kMicrosecond);

BENCHMARK(openInWindow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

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
