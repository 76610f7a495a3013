#pragma once

#include <QString>
#include <QWidget>

class QAbstractSlider;
class QAction;
class QMenu;
class QScrollBar;

namespace vorka {

class PeakWorker;
class RangeController;
class SubtitleModel;
class TimelineShots;
class TimelineView;
class VideoPreview;

// The timeline across the window under the form: the TimelineView and a scroll bar under it.
// View → Timeline shows and hides it (kept in the settings, `view/timeline`); it takes no room
// of the window's smallest size, only the height the window has beyond it. A click on a block
// moves the slider (RangeController::highlightRow), a double click plays it, a click on an empty
// part moves the video there; the playhead follows the video position.
//
// While it is shown and a video is loaded, the film's waveform and speech are read in the
// background (PeakWorker) and drawn once they are there, and so are its keyframes or cuts
// (TimelineShots); View → Sonogram (`view/spectrogram`) draws the sound's frequencies in
// place of the waveform, read the first time it is asked for; meanwhile, and when the film has no sound or cannot
// be read, the strip says so in a short note. It never asks anything of the user.
class TimelineStrip : public QWidget {
    Q_OBJECT

public:
    // slider: the range slider, whose row is the current subtitle.
    TimelineStrip(SubtitleModel &model, RangeController &range, const QAbstractSlider &slider, VideoPreview &preview,
                  QWidget *parent);
    ~TimelineStrip() override;

    QAction *toggleAction() const { return m_toggle; }
    QAction *spectrogramAction() const { return m_spectrogram; }
    // View → Keep the playhead centred (kept in the settings); off, the view pages after it.
    QAction *centredAction() const { return m_centred; }
    // Puts the strip's items in the View menu: the strip itself, the spectrogram in place of the
    // waveform and the search for shot changes.
    void addViewItems(QMenu &view) const;
    // Shown in a window with no height to spare, the window grows to give the strip its height
    // (when it is shown, and when the window expands with the strip shown from the start).
    void takeHeight();
    TimelineShots &shots() const { return *m_shots; }
    TimelineView &view() const { return *m_view; }
    QScrollBar *scrollBar() const { return m_scroll; }
    // The film whose waveform is shown or read; empty without a video.
    const QString &film() const { return m_film; }
    // True while a waveform is being read.
    bool isReading() const { return m_worker != nullptr; }

    QSize sizeHint() const override { return {600, kPreferredHeight}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

    static constexpr int kPreferredHeight = 150;

signals:
    // The waveform's reading ended, with or without peaks (for the tests and the status).
    void peaksRead();
    // A line for the status bar (a drag that made subtitles overlap).
    void said(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showStrip(bool on);
    void setFilm(const QString &path);
    // Starts reading the film's peaks when the strip is shown and has a film without them.
    void readPeaksIfWanted();
    void waveformDone();
    void peaksDone();
    void syncScrollBar();

    TimelineView *m_view = nullptr;
    TimelineShots *m_shots = nullptr;
    QScrollBar *m_scroll = nullptr;
    QAction *m_toggle = nullptr;
    QAction *m_spectrogram = nullptr;
    QAction *m_centred = nullptr;
    QString m_film;
    // The film the view's peaks (and spectrogram) belong to; empty when it has none.
    QString m_peaksFilm;
    QString m_spectrumFilm;
    PeakWorker *m_worker = nullptr; // the reading under way, if any
    bool m_syncing = false;
};

} // namespace vorka
