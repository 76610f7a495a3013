// The strip drawn: the subtitles' blocks over the sound, the ruler and the playhead.
#include <algorithm>
#include <cmath>

#include <QPainter>

#include "platform/audio/audiodecoder.h"
#include "ui/showntext.h"
#include "ui/subtitlemarkup.h"
#include "ui/timelineview.h"

namespace vorka {

namespace {

// Integer division: any part of the sample rate below a whole thousand is dropped.
constexpr std::int64_t kSamplesPerMs = audio::kSampleRate / 1000;

// A ruler label: "1:02:03", "2:03" or, between seconds, "2:03.5".
QString rulerText(std::int64_t ms, std::int64_t step)
{
    const std::int64_t seconds = ms / 1000;
    QString text = seconds >= 3600 ? QStringLiteral("%1:%2:%3")
                                         .arg(seconds / 3600)
                                         .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                         .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                                   : QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // Tenths are shown only for steps under a second. For example, 3723500 ms with a 500 ms step
    // gives "1:02:03.5", and 123456 ms with a 2000 ms step gives "2:03".
    if (step < 1000)
        text += QStringLiteral(".%1").arg(ms % 1000 / 100);
    return text;
}

} // namespace

void TimelineView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x20, 0x24, 0x28));
    // Blocks are drawn in two passes: their fills here, beneath the sound, and their edges and
    // text after the sound, speech and shot lines, so those stay readable.
    paintBlocks(painter, true);
    if (m_spectrumShown && hasSpectrogram())
        paintSpectrum(painter);
    else
        paintWave(painter);
    paintSpeech(painter);
    paintShots(painter);
    paintBlocks(painter, false);
    if (const auto made = m_drag.newSpan()) {
        // The subtitle a Ctrl+drag is making.
        painter.setPen(QPen(QColor(0xF0, 0xF0, 0xF0), 1, Qt::DashLine));
        const int left = static_cast<int>(std::floor(xOf(made->first)));
        painter.drawRect(QRect(QPoint(left, bandTop()), QPoint(std::max(left, static_cast<int>(std::ceil(xOf(made->second)))), height() - 3)));
    }
    paintRuler(painter);
    const int x = static_cast<int>(std::lround(xOf(m_playhead)));
    painter.setPen(QPen(QColor(0xFF, 0x40, 0x40), 1));
    painter.drawLine(x, 0, x, height());
    if (!m_note.isEmpty()) {
        painter.setPen(QColor(0xC8, 0xC8, 0xC8));
        painter.drawText(rect().adjusted(6, bandTop(), -6, -4), Qt::AlignRight | Qt::AlignBottom, m_note);
    }
    // The shot overlay is drawn last, so its notches and status sit above the ruler and the
    // playhead.
    paintShotOverlay(painter);
}

void TimelineView::paintRuler(QPainter &painter) const
{
    painter.fillRect(0, 0, width(), kRulerHeight, QColor(0x38, 0x3C, 0x42));
    // The smallest step whose labels stand 80 pixels apart.
    static constexpr std::int64_t kSteps[] = {100, 200, 500, 1000, 2000, 5000, 10000, 15000, 30000, 60000,
                                              120000, 300000, 600000, 900000, 1800000, 3600000};
    // When no step reaches 80 pixels, as when zoomed very far out, the largest step is used.
    std::int64_t step = kSteps[std::size(kSteps) - 1];
    for (const std::int64_t candidate : kSteps) {
        // For example, at 25 ms per pixel 1000 ms gives 40 pixels, which is too few, and 2000 ms
        // gives 80, so the step is 2000.
        if (candidate / m_scale >= 80) {
            step = candidate;
            break;
        }
    }
    painter.setPen(QColor(0xD0, 0xD0, 0xD0));
    const std::int64_t last = timeAt(width());
    // The first tick is rounded down to a whole step, left of the view's start, so a label cut by
    // the left edge still shows. For example, a start of 12300 ms with a 5000 ms step begins at
    // 10000.
    for (std::int64_t t = m_start / step * step; t <= last; t += step) {
        const int x = static_cast<int>(std::lround(xOf(t)));
        painter.drawLine(x, kRulerHeight - 6, x, kRulerHeight);
        painter.drawText(x + 3, kRulerHeight - 5, rulerText(t, step));
    }
}

void TimelineView::paintWave(QPainter &painter) const
{
    // Without peaks or with a zero peak scale there is nothing to draw.
    if (!m_peaks || m_peakScale <= 0)
        return;
    const int top = bandTop();
    const double middle = (top + height()) / 2.0;
    const double half = (height() - top) / 2.0;
    const double scale = m_peakScale * half;
    painter.setPen(QColor(0x4C, 0xB0, 0x70));
    for (int x = 0; x < width(); ++x) {
        // Each pixel column covers the milliseconds from m_start + x·m_scale up to the next
        // column, turned into sample indices. Drawing stops at the last sample.
        const std::int64_t first = static_cast<std::int64_t>((m_start + x * m_scale) * kSamplesPerMs);
        const std::int64_t end = static_cast<std::int64_t>((m_start + (x + 1) * m_scale) * kSamplesPerMs);
        if (first >= m_peaks->samples())
            break;
        // At least one sample is read, even when zoomed in so far that a column covers less than
        // one.
        const audio::PeakPair peak = m_peaks->range(first, std::max(end, first + 1));
        // The high peak is drawn above the middle and the low one below, each times m_peakScale
        // and half the band's height.
        painter.drawLine(x, static_cast<int>(middle - peak.high * scale), x, static_cast<int>(middle - peak.low * scale));
    }
}

void TimelineView::paintBlocks(QPainter &painter, bool fills) const
{
    const std::int64_t from = m_start;
    const std::int64_t to = timeAt(width());
    // Without a current-row callback no row is current. Rows count from 1, so 0 matches none.
    const int current = m_currentRow ? m_currentRow() : 0;
    const SubtitleDocument &document = m_model.document();
    const QFontMetrics metrics = painter.fontMetrics();
    // Zoomed far out thousands of blocks share a pixel column: one draw is enough for them.
    int drawnTo = INT_MIN;
    for (const int row : rowsWithin(from, to)) {
        const Subtitle &subtitle = document.subtitle(row);
        // Only the row just before is compared, by its end.
        const bool overlaps = row > 1 && subtitle.start < document.subtitle(row - 1).end;
        const QRect block = blockRect(row);
        // A block narrower than 3 pixels is skipped when it lies wholly within what is already
        // drawn, unless it is current or overlaps. For example, after a block ending at pixel 100,
        // a 2-pixel block ending at 100 is skipped.
        if (block.width() < 3 && block.right() <= drawnTo && row != current && !overlaps)
            continue;
        drawnTo = std::max(drawnTo, block.right());
        // Opaque fills under the waveform: a translucent one would be blended row by row.
        if (fills) {
            painter.fillRect(block, row == current ? QColor(0x37, 0x57, 0x7F) : QColor(0x39, 0x41, 0x4E));
            continue;
        }
        painter.setPen(QPen(overlaps ? QColor(0xFF, 0x70, 0x50) : QColor(0xE0, 0xE8, 0xF0), row == current ? 2 : 1));
        painter.drawLine(block.topLeft(), block.bottomLeft());
        painter.drawLine(block.topRight(), block.bottomRight());
        // Blocks under 12 pixels wide get their edges but no text.
        if (block.width() < 12)
            continue;
        // The number and the first words, one line.
        // No more characters than the block has pixels: eliding measures every one it is given.
        QString text = plainSubtitleText(shownText(subtitle.text, std::min(block.width(), width())));
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text = metrics.elidedText(QString::number(row) + QLatin1Char(' ') + text, Qt::ElideRight, block.width() - 6);
        painter.setPen(QColor(0xF0, 0xF0, 0xF0));
        painter.drawText(block.adjusted(3, 2, -3, 0), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

} // namespace vorka
