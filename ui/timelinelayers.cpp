// What the film holds, drawn under the subtitles: where speech is and where the shots change.
#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QString>

#include "ui/sonogramtiles.h"
#include "ui/timelineview.h"

namespace vorka {

namespace {

constexpr int kSpeechHeight = 6; // the speech band's height, at the band's foot

} // namespace

QColor TimelineView::shotColour() const
{
    return m_shotsAreCuts ? QColor(0x90, 0x90, 0xFF) : QColor(0x58, 0x58, 0x88);
}

void TimelineView::setShotChanges(std::vector<std::int64_t> ms, bool cuts)
{
    m_shotsAreCuts = cuts;
    std::sort(ms.begin(), ms.end());
    m_shots = std::move(ms);
    update();
    emit shotChangesChanged();
}

void TimelineView::setSpeechSpans(std::vector<std::pair<std::int64_t, std::int64_t>> spans)
{
    std::sort(spans.begin(), spans.end());
    m_speech = std::move(spans);
    update();
}

void TimelineView::setSpectrogram(std::shared_ptr<const audio::Sonogram> spectrogram)
{
    if (!m_tiles)
        m_tiles = std::make_shared<SonogramTiles>();
    m_tiles->setSpectrogram(std::move(spectrogram));
    update();
}

void TimelineView::setSpectrogramShown(bool shown)
{
    m_spectrumShown = shown;
    update();
}

bool TimelineView::hasSpectrogram() const
{
    return m_tiles && m_tiles->hasSpectrogram();
}

void TimelineView::paintSpectrum(QPainter &painter) const
{
    // Above the speech band; tiles are counted in whole pixels from the film's start.
    const int top = bandTop();
    const int height = std::max(1, this->height() - 4 - kSpeechHeight - top);
    const double left = static_cast<double>(m_start) / m_scale;
    const auto first = static_cast<std::int64_t>(std::floor(left / SonogramTiles::kTileWidth));
    for (std::int64_t index = first; (index * SonogramTiles::kTileWidth - left) < width(); ++index) {
        const int x = static_cast<int>(std::lround(index * SonogramTiles::kTileWidth - left));
        painter.drawImage(x, top, m_tiles->tile(m_scale, index, height));
    }
}

void TimelineView::setShotStatus(const QString &text, int percent)
{
    if (text == m_shotStatus && percent == m_shotPercent)
        return;
    m_shotStatus = text;
    m_shotPercent = percent;
    update();
}

void TimelineView::paintShotOverlay(QPainter &painter) const
{
    // A notch in the ruler over each shot change, so that one stays in sight over a block.
    const std::int64_t to = timeAt(width());
    const int foot = bandTop() - 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(shotColour());
    for (auto shot = std::lower_bound(m_shots.begin(), m_shots.end(), m_start); shot != m_shots.end() && *shot <= to; ++shot) {
        const int x = static_cast<int>(std::lround(xOf(*shot)));
        const QPoint notch[] = {{x - 3, foot - 5}, {x + 4, foot - 5}, {x, foot}};
        painter.drawPolygon(notch, 3);
    }
    painter.setBrush(Qt::NoBrush);
    if (m_shotPercent >= 0) {
        // A thin bar under the ruler: how much of the film has been searched.
        painter.fillRect(0, bandTop() - 2, width(), 2, QColor(0x50, 0x50, 0x70));
        painter.fillRect(0, bandTop() - 2, width() * std::clamp(m_shotPercent, 0, 100) / 100, 2, QColor(0x90, 0x90, 0xFF));
    }
    if (m_shotStatus.isEmpty())
        return;
    painter.setPen(QColor(0xC8, 0xC8, 0xFF));
    painter.drawText(rect().adjusted(6, bandTop(), -6, -6 - kSpeechHeight), Qt::AlignLeft | Qt::AlignBottom, m_shotStatus);
}

void TimelineView::paintSpeech(QPainter &painter) const
{
    const std::int64_t to = timeAt(width());
    const int top = height() - 3 - kSpeechHeight;
    // The first span that ends after the left edge; the spans are sorted and do not overlap.
    auto span = std::partition_point(m_speech.begin(), m_speech.end(),
                                     [this](const auto &s) { return s.second <= m_start; });
    const QColor colour(0xE0, 0xB0, 0x40);
    for (; span != m_speech.end() && span->first < to; ++span) {
        const int left = static_cast<int>(std::floor(xOf(span->first)));
        const int right = static_cast<int>(std::ceil(xOf(span->second)));
        painter.fillRect(left, top, std::max(1, right - left), kSpeechHeight, colour);
    }
}

void TimelineView::paintShots(QPainter &painter) const
{
    const std::int64_t to = timeAt(width());
    auto shot = std::lower_bound(m_shots.begin(), m_shots.end(), m_start);
    // Opaque: translucent lines are blended span by span, which costs more than the rest of the strip.
    painter.setPen(QPen(shotColour(), 1));
    for (; shot != m_shots.end() && *shot <= to; ++shot) {
        const int x = static_cast<int>(std::lround(xOf(*shot)));
        painter.drawLine(x, bandTop(), x, height());
    }
}

} // namespace vorka
