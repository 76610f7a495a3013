/*
 * Keeps the timeline's mapping between time and pixels and follows the subtitle model. The view is
 * a left-edge time m_start and a scale in ms per pixel. Every scroll goes through setViewStart,
 * which clamps to the length and emits viewChanged only on a real change. Model changes only mark
 * the span index stale; rowsWithin rebuilds it before it answers, so length and painting see the
 * current document. Peaks add the film's length and set the waveform's height scale.
 */
#include "ui/timelineview.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <QPainter>

#include "platform/audio/audiodecoder.h"

namespace vorka {

namespace {

// The zoom's lower bound: setScale never shows less than this across the width, and length never
// falls below it, so an empty document still has 2000 ms to show.
constexpr double kNarrowestSpan = 2000; // ms across the width at the closest zoom
// Integer samples per millisecond, used by length() to turn the pyramid's sample count into ms.
constexpr std::int64_t kSamplesPerMs = audio::kSampleRate / 1000;

} // namespace

TimelineView::TimelineView(SubtitleModel &model, std::function<int()> currentRow, QWidget *parent)
    : QWidget(parent), m_model(model), m_currentRow(std::move(currentRow)), m_drag(model, *this)
{
    setObjectName(QStringLiteral("timelineView"));
    m_drag.setRowsChanged([this] { emit rowsChanged(); });
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An edit of existing rows leaves the drag running; only the row-count changes below cancel
    // it.
    connect(&model, &QAbstractItemModel::dataChanged, this, [this] { documentChanged(); });
    // Subtitles that come or go under a drag (an undo, a load) leave it nothing to work on.
    const auto renumbered = [this] {
        m_drag.cancel();
        // The key watch started by the drag's press ends with the cancelled drag.
        watchKeys(false);
        documentChanged();
    };
    connect(&model, &QAbstractItemModel::rowsInserted, this, renumbered);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, renumbered);
    connect(&model, &QAbstractItemModel::modelReset, this, renumbered);
    connect(&model, &QAbstractItemModel::layoutChanged, this, renumbered);
}

void TimelineView::documentChanged()
{
    m_spansStale = true;
    update();
    emit viewChanged();
}

const std::vector<int> &TimelineView::rowsWithin(std::int64_t from, std::int64_t to) const
{
    // The rebuild waits for the next query, so a burst of model changes costs one rebuild.
    if (m_spansStale) {
        m_spans.rebuild(m_model.document());
        m_spansStale = false;
    }
    m_spans.rowsWithin(Milliseconds::clamped(from), Milliseconds::clamped(to), m_rows);
    return m_rows;
}

std::int64_t TimelineView::length() const
{
    rowsWithin(0, -1); // brings the spans up to date
    const std::int64_t film = m_peaks ? m_peaks->samples() / kSamplesPerMs : 0;
    return std::max({m_spans.latestEnd().count(), film, static_cast<std::int64_t>(kNarrowestSpan)});
}

std::int64_t TimelineView::visibleSpan() const
{
    // A width of at least 1 keeps the span positive while the widget has no width; 600 px at 20
    // ms/px spans 12000 ms.
    return static_cast<std::int64_t>(std::max(1, width()) * m_scale);
}

void TimelineView::setViewStart(std::int64_t ms)
{
    // The upper bound never drops below 0, so when everything fits the start stays at 0: length
    // 10000 with span 12000 gives 0.
    const std::int64_t kept = std::clamp<std::int64_t>(ms, 0, std::max<std::int64_t>(0, length() - visibleSpan()));
    if (kept == m_start)
        return;
    m_start = kept;
    update();
    emit viewChanged();
}

void TimelineView::setScale(double msPerPixel)
{
    const double w = std::max(1, width());
    // The closest zoom puts 2000 ms across the width and the widest puts the whole length; the max
    // keeps the upper bound from falling under the lower one, which std::clamp requires.
    m_scale = std::clamp(msPerPixel, kNarrowestSpan / w, std::max(kNarrowestSpan, static_cast<double>(length())) / w);
}

void TimelineView::zoomAround(double x, double factor)
{
    // The time under x before the zoom; the new start puts it under x again. Start 0, x 300, scale
    // 20 gives 6000; factor 2 gives scale 40 and start -6000, clamped to 0.
    const double anchor = static_cast<double>(m_start) + x * m_scale;
    setScale(m_scale * factor);
    m_start = -1; // setViewStart always reports
    setViewStart(static_cast<std::int64_t>(std::llround(anchor - x * m_scale)));
}

void TimelineView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width moves the scale's bounds and the visible span, so both are rechecked and
    // viewChanged is always emitted.
    setScale(m_scale);
    const std::int64_t start = m_start;
    m_start = -1;
    setViewStart(start);
}

void TimelineView::setPlayhead(std::int64_t ms)
{
    if (ms == m_playhead)
        return;
    m_playhead = ms;
    // Never while something is dragged: the view would run away from the pointer.
    if (!m_drag.active() && !m_panning) {
        // Centre keeps the playhead mid-view; Page scrolls only once it leaves the view, putting
        // it a twentieth in from the left (600 ms for a 12000 ms span).
        if (m_follow == Follow::Centre)
            setViewStart(ms - visibleSpan() / 2);
        else if (ms < m_start || ms >= m_start + visibleSpan())
            setViewStart(ms - visibleSpan() / 20);
    }
    update();
}

void TimelineView::setPeaks(std::shared_ptr<const audio::PeakPyramid> peaks)
{
    m_peaks = std::move(peaks);
    m_peakScale = 0;
    if (m_peaks && !m_peaks->empty()) {
        // The last level's first pair supplies the extremes the waveform is scaled to.
        const audio::PeakPair all = m_peaks->level(m_peaks->levels() - 1).front();
        const int loudest = std::max(std::abs(int{all.low}), std::abs(int{all.high}));
        // The loudest sample reaches 90% of the wave's half height; a silent film gets 0.
        m_peakScale = loudest > 0 ? 0.9 / loudest : 0;
    }
    // A longer film widens the zoom's upper bound, so the scale is clamped again.
    setScale(m_scale);
    update();
    emit viewChanged();
}

void TimelineView::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    update();
}

int TimelineView::bandTop() const
{
    return kRulerHeight + 2;
}

QRect TimelineView::blockRect(int row) const
{
    const Subtitle &subtitle = m_model.document().subtitle(row);
    // Floor and ceil cover every pixel the subtitle touches; the max below keeps a subtitle whose
    // end is not after its start from giving an inverted rect.
    const int left = static_cast<int>(std::floor(xOf(subtitle.start.count())));
    const int right = static_cast<int>(std::ceil(xOf(subtitle.end.count())));
    return {QPoint(left, bandTop()), QPoint(std::max(left, right), height() - 3)};
}

} // namespace vorka
