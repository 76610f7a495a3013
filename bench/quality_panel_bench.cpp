// The Quality panel's findings after one edit on 100,000 subtitles (offscreen): an edit of one
// subtitle's end pushed as an undo step, the findings model recomputing the rows it touched and
// a shown table view taking the change.
#include <memory>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTableView>
#include <QUndoStack>

#include "bench/srtgen.h"
#include "core/srtreader.h"
#include "ui/editcommand.h"
#include "ui/qualitymodel.h"
#include "ui/subtitlemodel.h"

namespace {

constexpr int kCount = 100000;

void oneEditOnHundredThousand(benchmark::State &state)
{
    vorka::SubtitleModel subtitles;
    QUndoStack stack;
    subtitles.setUndoStack(&stack);
    vorka::ReadResult read = vorka::parseSrt(vorka::bench::generateSrt(kCount));
    subtitles.setDocument(std::move(read.document));
    vorka::QualityModel findings(subtitles);
    QTableView view;
    view.setModel(&findings);
    view.resize(400, 600);
    view.show();
    QCoreApplication::processEvents();

    const int number = kCount / 2;
    const vorka::Subtitle &subtitle = subtitles.document().subtitle(number);
    const vorka::Milliseconds start = subtitle.start;
    // Long enough to overlap the next one, then back: each step adds or removes a finding.
    const vorka::Milliseconds ends[2] = {vorka::Milliseconds(static_cast<int>(subtitle.end.count() + 5000)), subtitle.end};
    int k = 0;
    for (auto _ : state) {
        std::vector<vorka::TimeSpan> span{{start, ends[k++ % 2]}};
        stack.push(new vorka::EditCommand(subtitles, QStringLiteral("Edit end"),
                                          std::make_unique<vorka::TimesEdit>(number, std::move(span))));
    }
    state.counters["findings"] = static_cast<double>(findings.rowCount());
}

BENCHMARK(oneEditOnHundredThousand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
