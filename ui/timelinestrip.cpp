/*
 * Puts a TimelineView over a horizontal scroll bar and wires both to the subtitle model, the range
 * controller, the video preview and three View-menu toggles kept in settings. The preview's film
 * drives setFilm, which cancels any PeakWorker run and, while the strip is shown, starts a new
 * one. The worker's waveformRead and finished signals carry peaks, spectrogram and speech spans
 * into the view. m_peaksFilm and m_spectrumFilm record which film's data the view holds, so hiding
 * and showing the strip does not read again. The view's viewChanged keeps the scroll bar in step,
 * and m_syncing stops the bar's own valueChanged from feeding back.
 */
#include "ui/timelinestrip.h"

#include <algorithm>

#include <QAbstractSlider>
#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QScrollBar>

#include "ui/peakworker.h"
#include "ui/rangecontroller.h"
#include "ui/settings.h"
#include "ui/subtitlemodel.h"
#include "ui/timelineshots.h"
#include "ui/timelineview.h"
#include "ui/videopreview.h"

namespace vorka {

namespace {

const QString kShownKey = QStringLiteral("view/timeline");
// Whether the view keeps the playhead in its middle rather than paging after it.
const QString kCentredKey = QStringLiteral("view/centred");
const QString kSpectrogramKey = QStringLiteral("view/spectrogram");

} // namespace

TimelineStrip::TimelineStrip(SubtitleModel &model, RangeController &range, const QAbstractSlider &slider,
                             VideoPreview &preview, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("timelineStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The slider is captured by reference, so it must outlive the view. Its value is what the view
    // takes as the current row.
    m_view = new TimelineView(model, [&slider] { return slider.value(); }, this);
    m_shots = new TimelineShots(*m_view, this);
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setObjectName(QStringLiteral("timelineScroll"));

    connect(m_view, &TimelineView::viewChanged, this, &TimelineStrip::syncScrollBar);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        // syncScrollBar's setValue emits valueChanged as well. Without this check the view would
        // be set back to a rounded copy of its own start.
        if (!m_syncing)
            m_view->setViewStart(value);
    });
    // A new slider value changes the current row, whose block is drawn highlighted, so the view
    // repaints.
    connect(&slider, &QAbstractSlider::valueChanged, m_view, qOverload<>(&QWidget::update));
    connect(m_view, &TimelineView::rowClicked, &range, &RangeController::highlightRow);
    // A double click plays the subtitle, from its start to its end.
    connect(m_view, &TimelineView::rowActivated, &preview, [&model, &preview](int row) {
        // The row number comes from a click and may no longer be in the document by the time it
        // arrives, so it is checked first.
        if (!model.document().contains(row))
            return;
        const Subtitle &subtitle = model.document().subtitle(row);
        if (preview.hasVideo())
            preview.playSpan(subtitle.start, subtitle.end);
    });
    connect(m_view, &TimelineView::rowsChanged, &range, &RangeController::resetAfterRowChange);
    connect(m_view, &TimelineView::said, this, &TimelineStrip::said);
    connect(m_view, &TimelineView::timeClicked, &preview, [&preview](std::int64_t ms) {
        if (preview.hasVideo())
            preview.seekTo(Milliseconds::clamped(ms));
    });
    connect(&preview, &VideoPreview::positionChanged, m_view,
            [this](Milliseconds position) { m_view->setPlayhead(position.count()); });
    connect(&preview, &VideoPreview::videoChanged, this, &TimelineStrip::setFilm);

    m_toggle = new QAction(QStringLiteral("&Timeline"), this);
    m_toggle->setObjectName(QStringLiteral("actionTimeline"));
    m_toggle->setCheckable(true);
    const bool shown = settings::value(kShownKey, false).toBool();
    m_toggle->setChecked(shown);
    setVisible(shown);
    // Shots are read only while the strip is shown, and the toggle passes the same state on
    // through showStrip.
    m_shots->setWanted(shown);
    connect(m_toggle, &QAction::toggled, this, [this](bool on) {
        settings::setValue(kShownKey, on);
        showStrip(on);
    });
    m_centred = new QAction(QStringLiteral("Keep the playhead &centred"), this);
    m_centred->setObjectName(QStringLiteral("actionCentred"));
    m_centred->setCheckable(true);
    m_centred->setChecked(settings::value(kCentredKey, false).toBool());
    // One lambda sets the follow mode both at start and on each toggle, so the two cannot
    // disagree.
    const auto follow = [this](bool centred) {
        m_view->setFollow(centred ? TimelineView::Follow::Centre : TimelineView::Follow::Page);
    };
    follow(m_centred->isChecked());
    connect(m_centred, &QAction::toggled, this, [follow](bool on) {
        settings::setValue(kCentredKey, on);
        follow(on);
    });

    m_spectrogram = new QAction(QStringLiteral("Spectro&gram"), this);
    m_spectrogram->setObjectName(QStringLiteral("actionSpectrogram"));
    m_spectrogram->setCheckable(true);
    m_spectrogram->setChecked(settings::value(kSpectrogramKey, false).toBool());
    m_view->setSpectrogramShown(m_spectrogram->isChecked());
    connect(m_spectrogram, &QAction::toggled, this, [this](bool on) {
        settings::setValue(kSpectrogramKey, on);
        m_view->setSpectrogramShown(on);
        // Turning the spectrogram on needs a new read when only the peaks were read before.
        readPeaksIfWanted();
    });
    // The preview may already hold a video before its videoChanged signal is connected.
    setFilm(preview.hasVideo() ? preview.videoFile() : QString());
}

TimelineStrip::~TimelineStrip()
{
    delete m_worker;
}

void TimelineStrip::addViewItems(QMenu &view) const
{
    view.addAction(m_toggle);
    view.addAction(m_centred);
    view.addAction(m_spectrogram);
    view.addAction(m_shots->findAction());
}

void TimelineStrip::showStrip(bool on)
{
    setVisible(on);
    m_shots->setWanted(on);
    if (!on)
        return;
    readPeaksIfWanted();
    takeHeight();
}

void TimelineStrip::takeHeight()
{
    if (!m_toggle->isChecked())
        return;
    QWidget *top = window();
    // Activating the layout first makes height() give the strip's new size before it is compared.
    if (parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->activate();
    // A maximised or full-screen window is left alone. Otherwise the window grows by what the
    // strip lacks of kPreferredHeight, but never past its maximum height.
    if (height() < kPreferredHeight && !top->isMaximized() && !top->isFullScreen())
        top->resize(top->width(), std::min(top->maximumHeight(), top->height() + kPreferredHeight - height()));
}

void TimelineStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar takes its hinted height but never more than the strip has, and the view takes the
    // rest.
    const int bar = std::min(m_scroll->sizeHint().height(), height());
    m_view->setGeometry(0, 0, width(), height() - bar);
    m_scroll->setGeometry(0, height() - bar, width(), bar);
}

void TimelineStrip::setFilm(const QString &path)
{
    if (path == m_film)
        return;
    m_film = path;
    delete m_worker; // cancels a reading of the film before
    m_worker = nullptr;
    // Data already held for the new path is kept. Anything else is cleared, so one film's sound is
    // never shown under another's.
    if (m_peaksFilm != path) {
        m_peaksFilm.clear();
        m_view->setPeaks(nullptr);
        m_view->setSpeechSpans({});
        m_spectrumFilm.clear();
        m_view->setSpectrogram(nullptr);
    }
    m_shots->setFilm(path);
    m_view->setNote(path.isEmpty() ? QStringLiteral("No video: no waveform") : QString());
    readPeaksIfWanted();
}

void TimelineStrip::readPeaksIfWanted()
{
    const bool spectrum = m_spectrogram->isChecked();
    // A read starts when the peaks are missing, or when the spectrogram is wanted and missing. For
    // example, with the peaks held and the spectrogram just turned on, spectrum is true and
    // m_spectrumFilm differs from m_film, so a read starts.
    if (!isVisible() || m_film.isEmpty() || m_worker || (m_peaksFilm == m_film && (!spectrum || m_spectrumFilm == m_film)))
        return;
    // Peaks and speech read before come from the cache.
    m_worker = new PeakWorker(m_film.toStdString(), spectrum, this);
    m_view->setNote(QStringLiteral("Reading the sound…"));
    connect(m_worker, &PeakWorker::progressed, m_view,
            [this](int percent) { m_view->setNote(QStringLiteral("Reading the sound… %1%").arg(percent)); });
    connect(m_worker, &PeakWorker::waveformRead, this, &TimelineStrip::waveformDone);
    connect(m_worker, &PeakWorker::speechProgressed, m_view,
            [this](int percent) { m_view->setNote(QStringLiteral("Finding the speech… %1%").arg(percent)); });
    connect(m_worker, &PeakWorker::finished, this, &TimelineStrip::peaksDone);
    m_worker->start();
}

void TimelineStrip::waveformDone()
{
    PeakWorker *worker = m_worker;
    // Nothing is taken when the run was already deleted or brought no peaks.
    if (!worker || !worker->peaks())
        return;
    m_peaksFilm = QString::fromStdString(worker->film());
    m_view->setPeaks(worker->peaks());
    if (worker->spectrogram()) {
        m_spectrumFilm = m_peaksFilm;
        m_view->setSpectrogram(worker->spectrogram());
    }
    m_view->setNote(QStringLiteral("Finding the speech…"));
}

void TimelineStrip::peaksDone()
{
    PeakWorker *worker = m_worker;
    if (!worker)
        return;
    if (worker->peaks()) {
        // The waveform is there already, unless the run ended before its report came.
        if (m_peaksFilm != QString::fromStdString(worker->film()))
            waveformDone();
        m_view->setSpeechSpans(worker->speech());
        m_view->setNote(worker->speechError().isEmpty() ? QString()
                                                        : QStringLiteral("No speech band: %1").arg(worker->speechError()));
    } else {
        m_view->setNote(QStringLiteral("No waveform: %1").arg(worker->error()));
    }
    worker->deleteLater();
    // Clearing m_worker lets a later readPeaksIfWanted start again, for example after a
    // spectrogram toggle.
    m_worker = nullptr;
    emit peaksRead();
}

void TimelineStrip::syncScrollBar()
{
    m_syncing = true;
    // QScrollBar works in int, so spans and lengths are capped at Milliseconds::kMaxCount. For
    // example, a length of 600000 and a span of 60000 give a range of 0 to 540000, a page step of
    // 60000 and a single step of 6000.
    const auto span = static_cast<int>(std::min<std::int64_t>(m_view->visibleSpan(), Milliseconds::kMaxCount));
    const auto last = static_cast<int>(std::clamp<std::int64_t>(m_view->length() - span, 0, Milliseconds::kMaxCount));
    m_scroll->setRange(0, last);
    m_scroll->setPageStep(std::max(1, span));
    m_scroll->setSingleStep(std::max(1, span / 10));
    // This setValue runs while m_syncing is set, so its valueChanged does not move the view.
    m_scroll->setValue(static_cast<int>(m_view->viewStart()));
    m_syncing = false;
}

} // namespace vorka
