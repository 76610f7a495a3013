// The timeline over 100,000 subtitles (offscreen): a full repaint of the strip 1920 pixels wide
// with 200 blocks in sight over a film's waveform, and one frame of an edge dragged along it,
// with everything the window does for that move (the undo step, the table, the panels).
#include <memory>
#include <random>

#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>

#include "bench/srtgen.h"
#include "tests/doubles/fakefiledialog.h"
#include "tests/doubles/fakemediaplayer.h"
#include "tests/doubles/fakemessageboxes.h"
#include "tests/support/testsettings.h"
#include "ui/filecommands.h"
#include "ui/mainwindow.h"
#include "ui/subtitlemodel.h"
#include "ui/timelinestrip.h"
#include "ui/timelineview.h"
#include "ui/videopreview.h"

namespace {

constexpr int kCount = 100000;
constexpr int kWidth = 1920;

// Two hours of noise at the pyramid's finest level, louder every other second like speech.
std::shared_ptr<const vorka::audio::PeakPyramid> filmPeaks()
{
    constexpr std::int64_t kPairsPerSecond = 16000 >> vorka::audio::PeakPyramid::kFinestShift;
    std::vector<vorka::audio::PeakPair> pairs(static_cast<std::size_t>(2 * 3600 * kPairsPerSecond));
    std::mt19937 random(7);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const int loud = (k / kPairsPerSecond) % 2 ? 20000 : 2000;
        const int value = static_cast<int>(random() % static_cast<unsigned>(loud));
        pairs[k] = {static_cast<std::int16_t>(-value), static_cast<std::int16_t>(value)};
    }
    return std::make_shared<const vorka::audio::PeakPyramid>(std::move(pairs));
}

// What the film holds over two hours: speech every other second, a shot change every 4 s.
void setFilmLayers(vorka::TimelineView &view)
{
    view.setPeaks(filmPeaks());
    std::vector<std::pair<std::int64_t, std::int64_t>> speech;
    std::vector<std::int64_t> shots;
    for (std::int64_t second = 0; second < 2 * 3600; second += 2)
        speech.emplace_back(second * 1000 + 1000, second * 1000 + 1900);
    for (std::int64_t second = 0; second < 2 * 3600; second += 4)
        shots.push_back(second * 1000 + 500);
    view.setSpeechSpans(std::move(speech));
    view.setShotChanges(std::move(shots));
}

struct TimelineWindow {
    vorka::FakeMediaPlayer player;
    vorka::FakeFileDialog dialog;
    vorka::FakeMessageBoxes messages;
    vorka::MainWindow window{player, dialog, messages};
    vorka::TimelineView *view = nullptr;

    TimelineWindow()
    {
        const std::string path = QDir::tempPath().toStdString() + "/vorka_timeline_bench_100000.srt";
        if (!QFile::exists(QString::fromStdString(path)))
            vorka::bench::writeFile(path, vorka::bench::generateSrt(kCount));
        // A stand-in film beside it, so that the picture can show the subtitles; its sound and
        // pictures cannot be read, and the strip gets generated ones instead.
        const QString film = QString::fromStdString(path).replace(QStringLiteral(".srt"), QStringLiteral(".mp4"));
        QFile stand(film);
        if (stand.open(QIODevice::WriteOnly))
            stand.write("x");
        stand.close();
        window.show();
        window.files().OpenFromCommandLine(QString::fromStdString(path));
        window.findChild<QAction *>(QStringLiteral("actionTimeline"))->setChecked(true);
        window.resize(kWidth, window.height() + 200);
        QCoreApplication::processEvents();
        view = &window.timeline().view();
        QElapsedTimer waited;
        waited.start();
        while (window.timeline().isReading() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
        setFilmLayers(*view);
    }

    // Blocks come every 2 s: 200 of them across the width, an hour into the film.
    void showTwoHundredBlocks(vorka::TimelineView &shown)
    {
        shown.zoomAround(0, 400000.0 / kWidth / shown.msPerPixel());
        shown.setViewStart(3600000);
    }
};

std::unique_ptr<TimelineWindow> g_window;

TimelineWindow &timelineWindow()
{
    if (!g_window)
        g_window = std::make_unique<TimelineWindow>();
    return *g_window;
}

void send(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The whole strip drawn anew, 1920 pixels wide: ruler, waveform, speech, shot changes, 200
// blocks, playhead.
void fullRepaint(benchmark::State &state)
{
    TimelineWindow &w = timelineWindow();
    vorka::TimelineView view(w.window.model(), [] { return 1800; }, nullptr);
    view.resize(kWidth, 150);
    setFilmLayers(view);
    view.show();
    QCoreApplication::processEvents();
    w.showTwoHundredBlocks(view);
    // Drawn into an image as the window's backing store would hold it, without handing it on.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        view.render(&image);
    state.counters["ms_per_pixel"] = view.msPerPixel();
}

// One move of a dragged edge and the frame that follows it, on 100,000 subtitles; with the
// subtitles shown on the picture too (argument 1), which find the one on show anew after each move.
void dragEdgeFrame(benchmark::State &state)
{
    TimelineWindow &w = timelineWindow();
    w.window.findChild<QAction *>(QStringLiteral("actionSubtitlesOnPicture"))->setChecked(state.range(0) == 1);
    if (state.range(0) == 1 && !w.window.preview().hasVideo())
        state.SkipWithError("no stand-in video: the picture shows nothing");
    vorka::TimelineView &view = *w.view;
    w.showTwoHundredBlocks(view);
    QCoreApplication::processEvents();
    const QRect block = view.blockRect(1801);
    const QPointF from(block.right(), block.center().y());
    send(&view, QEvent::MouseButtonPress, from, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over a few pixels, each move a new time.
        step = (step + 1) % 8;
        send(&view, QEvent::MouseMove, from + QPointF(step < 4 ? step : 8 - step, 0), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    send(&view, QEvent::MouseButtonRelease, from, Qt::NoButton);
    if (w.window.model().document().subtitle(1801).end == w.window.model().document().subtitle(1802).end)
        state.SkipWithError("the drag did not move the edge");
    state.counters["window_width"] = view.width();
}

BENCHMARK(fullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(dragEdgeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The file the benchmark opens must not land in the user's recent files.
    const TestSettings settings;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window.reset();
    return 0;
}
