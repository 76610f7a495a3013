#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QString>
#include <QWidget>

#include "platform/audio/peakpyramid.h"
#include "platform/audio/sonogram.h"
#include "timing/subtitlespans.h"
#include "ui/editcommand.h"
#include "ui/subtitlemodel.h"
#include "ui/timelinedrag.h"

namespace vorka {

class SonogramTiles;

// The timeline's drawing and its gestures: along time, a ruler, the film's waveform (when its
// peaks are there), the subtitles as numbered blocks with their first words, and the playhead.
//
// A drag of a block's left or right edge sets that subtitle's start or end, a drag of its middle
// moves it, a drag with Ctrl in an empty part makes a new subtitle there (TimelineDrag: Shift
// takes the neighbour's touching edge along, edges snap unless Alt is held, one undo step a
// drag). A click on a block makes it the current subtitle (rowClicked), a double click asks for
// it to be played (rowActivated); a click on an empty part asks for the video to go there
// (timeClicked), a drag there scrolls. The wheel scrolls, Ctrl+wheel zooms around the pointer,
// from the whole film down to 2 s across the width.
class TimelineView : public QWidget, public DragSurface {
    Q_OBJECT

public:
    // currentRow: the subtitle drawn as the current one.
    TimelineView(SubtitleModel &model, std::function<int()> currentRow, QWidget *parent);

    // The time at the left edge, and the milliseconds one pixel spans.
    std::int64_t viewStart() const { return m_start; }
    double msPerPixel() const override { return m_scale; }
    // The time there is to show: the film's length or the last subtitle's end, the later.
    std::int64_t length() const;
    // The time across the width.
    std::int64_t visibleSpan() const;
    // Scrolls so that the left edge shows ms (kept within the length).
    void setViewStart(std::int64_t ms);
    // Zooms by factor (above 1 shows more time), keeping the time under x where it is.
    void zoomAround(double x, double factor);
    double xOf(std::int64_t ms) const { return (static_cast<double>(ms) - static_cast<double>(m_start)) / m_scale; }
    std::int64_t timeAt(double x) const { return m_start + static_cast<std::int64_t>(x * m_scale); }

    // The playhead; the view follows it (see Follow) unless the user drags.
    void setPlayhead(std::int64_t ms);
    std::int64_t playhead() const { return m_playhead; }
    // How the view follows the playhead: a page at a time once it runs out of sight, or keeping it
    // in the middle.
    enum class Follow { Page, Centre };
    void setFollow(Follow follow) { m_follow = follow; }
    Follow follow() const { return m_follow; }
    void setPeaks(std::shared_ptr<const audio::PeakPyramid> peaks);
    bool hasPeaks() const { return m_peaks != nullptr; }
    // Shot changes, drawn as vertical lines: times in ms, sorted. cuts: found in the pictures;
    // otherwise they are the film's keyframes, which encoders put at most cuts and at other
    // places too, drawn fainter.
    void setShotChanges(std::vector<std::int64_t> ms, bool cuts = true);
    bool shotsAreCuts() const { return m_shotsAreCuts; }
    const std::vector<std::int64_t> &shotChanges() const override { return m_shots; }
    // Where the film's speech is, drawn as a band under the waveform: [start, end) in ms, sorted.
    void setSpeechSpans(std::vector<std::pair<std::int64_t, std::int64_t>> spans);
    const std::vector<std::pair<std::int64_t, std::int64_t>> &speechSpans() const override { return m_speech; }
    // The spectrogram, drawn in place of the waveform while shown (View → Sonogram).
    void setSpectrogram(std::shared_ptr<const audio::Sonogram> spectrogram);
    void setSpectrogramShown(bool shown);
    bool spectrogramShown() const { return m_spectrumShown; }
    bool hasSpectrogram() const;
    // What is known of the shot changes, drawn at the strip's foot on the left: how far their
    // search is (percent, with a bar across the strip) or why there are none; empty for nothing.
    void setShotStatus(const QString &text, int percent = -1);
    const QString &shotStatus() const { return m_shotStatus; }
    // A short line drawn in the strip: why there is no waveform, or how far its reading is.
    void setNote(const QString &note);
    const QString &note() const { return m_note; }

    // Where subtitle row's edges are drawn, in the view's coordinates (for the tests too).
    QRect blockRect(int row) const;

    QSize sizeHint() const override { return {600, 140}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

signals:
    void viewChanged();
    // The shot changes were set (found, read or cleared for another film).
    void shotChangesChanged();
    void rowClicked(int row);
    void rowActivated(int row);
    void timeClicked(std::int64_t ms);
    // A drag made subtitles overlap that did not: a line for the status bar.
    void said(const QString &text);
    // A new subtitle came, or went by an undo (after its step).
    void rowsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // While a drag lasts: Escape takes it back, Shift and Alt count at once.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int kRulerHeight = 18;
    // What is under a point: a subtitle's start or end edge, its body (Column::Number), or none.
    struct Hit {
        int row = 0;
        Column part = Column::Number;
    };
    Hit hitAt(QPoint point) const;
    // The keys of a drag are watched from its press to its end, wherever the focus is.
    void watchKeys(bool on);
    void setScale(double msPerPixel);
    void documentChanged();
    // The subtitles reaching into from..to, by start (rebuilt after a change of the document).
    const std::vector<int> &rowsWithin(std::int64_t from, std::int64_t to) const;
    int bandTop() const;
    void paintRuler(QPainter &painter) const;
    void paintWave(QPainter &painter) const;
    // The blocks' fills (under the waveform), or their edges and words (over it).
    void paintBlocks(QPainter &painter, bool fills) const;
    // The layers of what the film holds (timelinelayers.cpp).
    void paintSpeech(QPainter &painter) const;
    void paintShots(QPainter &painter) const;
    void paintShotOverlay(QPainter &painter) const;
    void paintSpectrum(QPainter &painter) const;
    QColor shotColour() const;

    SubtitleModel &m_model;
    std::function<int()> m_currentRow;
    std::shared_ptr<const audio::PeakPyramid> m_peaks;
    double m_peakScale = 0; // samples to half the wave's height
    QString m_note;
    std::vector<std::int64_t> m_shots;
    bool m_shotsAreCuts = true;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_speech;
    QString m_shotStatus;
    // The spectrogram's tiles, kept as they are drawn (made in timelinelayers.cpp).
    mutable std::shared_ptr<SonogramTiles> m_tiles;
    bool m_spectrumShown = false;
    int m_shotPercent = -1;
    std::int64_t m_start = 0;
    double m_scale = 20.0;
    std::int64_t m_playhead = 0;
    Follow m_follow = Follow::Page;
    // The subtitles by time, so that drawing and pointing look at the visible ones alone.
    mutable SubtitleSpans m_spans;
    mutable bool m_spansStale = true;
    mutable std::vector<int> m_rows; // rowsWithin's answer

    // A drag that changes times, and where the press was and whether it has moved since.
    TimelineDrag m_drag;
    double m_pressX = 0;
    double m_pointerX = 0; // where the pointer last was during a drag
    bool m_pressMoved = false;
    // A press on an empty part without Ctrl scrolls: the view's start at the press.
    bool m_panning = false;
    std::int64_t m_panStart = 0;
};

} // namespace vorka
