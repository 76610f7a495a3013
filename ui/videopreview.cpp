/*
 * Loads videos, moves the player, and keeps the time labels and the preview strip in step with it.
 * Timer1Tick writes the position into the window's time label and the panel's label, then hands on
 * to showPlaying or showPaused. Timer2Tick clears the shown subtitle once playback leaves its
 * span, and stops itself when playback stops. The player's signals refresh the labels at once,
 * report each new error once, and pass on position and load changes. The model's signals only mark
 * the subtitle index stale. m_seekTime keeps the last time given to seekToRow or seekTo.
 */
#include "ui/videopreview.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include "core/timecode.h"
#include "platform/mediaplayer.h"
#include "platform/messageboxes.h"
#include "ui/picturebutton.h"
#include "ui/placement.h"
#include "ui/playerpanel.h"
#include "ui/rangecontroller.h"
#include "ui/subtitlemodel.h"
#include "ui/twips.h"

namespace vorka {

namespace {

bool fileExists(const QString &path)
{
    const QFileInfo info(path);
    // Hidden files do not count as candidates, so a hidden video beside the subtitle file is not
    // loaded.
    return info.exists() && info.isFile() && !info.isHidden();
}

} // namespace

VideoPreview::VideoPreview(PlayerPanel &panel, QLabel &videoTimeLabel, const SubtitleModel &model,
                           const RangeController &range, MediaPlayer &player, MessageBoxes &messages, QObject *parent)
    : QObject(parent),
      m_panel(panel),
      m_model(model),
      m_range(range),
      m_player(player),
      m_messages(messages),
      m_picture(panel.pictureLabel()),
      m_positionLabel(panel.positionLabel()),
      m_preview(panel.previewLabel()),
      m_videoTimeLabel(&videoTimeLabel)
{
    setObjectName(QStringLiteral("VideoPreview"));
    m_timer2 = namedTimer(this, "Timer2", 100);
    m_timer1 = namedTimer(this, "Timer1", 200);
    connect(m_timer1, &QTimer::timeout, this, &VideoPreview::Timer1Tick);
    connect(m_timer2, &QTimer::timeout, this, &VideoPreview::Timer2Tick);
    // Mouse releases on the picture are caught by eventFilter, which toggles playback.
    m_picture->installEventFilter(this);
    connect(panel.backButton(), &QAbstractButton::clicked, this, &VideoPreview::JumpBack);
    connect(panel.forwardButton(), &QAbstractButton::clicked, this, &VideoPreview::JumpForward);

    // The labels and the preview follow a finished load and a change of the play state at once;
    // Timer1 keeps following the position.
    auto refresh = [this] {
        // The refresh runs only while Timer1 is on, so a preview that was stopped is not redrawn
        // by the player's signals.
        if (m_timer1->isActive())
            Timer1Tick();
    };
    connect(&m_player, &MediaPlayer::loaded, this, [this, refresh] {
        // A successful load forgets the last error, so the same failure can be reported again for
        // a later file.
        m_lastError.clear();
        refresh();
    });
    connect(&m_player, &MediaPlayer::playStateChanged, this, refresh);
    connect(&m_player, &MediaPlayer::errorOccurred, this, &VideoPreview::showPlayerError);
    connect(&m_player, &MediaPlayer::noticed, this, &VideoPreview::showPlayerError);
    connect(&m_player, &MediaPlayer::positionChanged, this, &VideoPreview::positionChanged);
    connect(&m_player, &MediaPlayer::loaded, this, &VideoPreview::videoChanged);
    // A failed load leaves no video behind.
    connect(&m_player, &MediaPlayer::errorOccurred, this, [this] { emit videoChanged(m_player.fileName()); });

    // Any change of the document may move spans; the index is rebuilt at the next look-up.
    auto stale = [this] { m_indexStale = true; };
    // Every structural or data change of the model only sets the flag. Rebuilding the index is
    // left to the next look-up, however many changes come in between.
    connect(&model, &QAbstractItemModel::dataChanged, this, stale);
    connect(&model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(&model, &QAbstractItemModel::modelReset, this, stale);
    connect(&model, &QAbstractItemModel::layoutChanged, this, stale);
}

void VideoPreview::OpenMatchingVideo(const QString &subtitleFile, const QString &chosen)
{
    // Playback is stopped and the player settings cleared before the search, so an old video does
    // not keep playing while a new one is looked for.
    m_player.stop();
    m_player.clearSettings();
    m_panel.setPicturePlace(twipsRect(120, 240, 4335, 3735));
    // The last four characters are dropped, taken as a dot and a three-letter extension:
    // "film.srt" gives "film", and the candidates become "film.avi", "film.mpg", "film.mp4" and
    // "film.mkv".
    const QString base = subtitleFile.left(subtitleFile.size() - 4);
    QStringList candidates;
    // The chosen path is tried before the matching names, so it wins whenever it exists.
    if (!chosen.isEmpty())
        candidates << chosen;
    for (const char *extension : {".avi", ".mpg", ".mp4", ".mkv"})
        candidates << base + QLatin1String(extension);
    bool found = false;
    for (const QString &candidate : candidates) {
        if (fileExists(candidate)) {
            m_videoEnabled = true;
            if (!m_player.open(candidate))
                return;
            m_panel.backButton()->show();
            m_panel.forwardButton()->show();
            found = true;
            break;
        }
        // Each missing candidate unloads the player and clears the flag. A search that finds
        // nothing therefore ends with no video loaded.
        m_player.unload();
        m_videoEnabled = false;
    }
    if (!found) {
        m_panel.backButton()->hide();
        m_panel.forwardButton()->hide();
        // The black picture keeps no time of the video before.
        setLabelText(m_positionLabel, QString());
        emit videoChanged(QString());
    }
    m_player.clearSettings();
    // The time label is reset only when the player holds no file and no video was enabled.
    if (m_player.fileName().isEmpty() && !m_videoEnabled)
        m_videoTimeLabel->setText(QStringLiteral("00:00:00,000"));
}

bool VideoPreview::hasVideo() const
{
    // The answer comes from the player's file name, not from m_videoEnabled.
    return !m_player.fileName().isEmpty();
}

void VideoPreview::startPreview()
{
    m_timer1->start();
}

void VideoPreview::stopPreview()
{
    m_timer1->stop();
}

void VideoPreview::clearPreview()
{
    m_preview->clear();
}

void VideoPreview::stopForOpening()
{
    m_player.setAutoStart(false);
    m_player.stop();
}

void VideoPreview::stopPlayer()
{
    m_player.stop();
}

QString VideoPreview::videoFile() const
{
    return m_player.fileName();
}

void VideoPreview::seekToRow(int row)
{
    const SubtitleDocument &document = m_model.document();
    if (!document.contains(row))
        return;
    const Milliseconds start = document.subtitle(row).start;
    m_seekTime = start;
    m_player.setPosition(start);
}

void VideoPreview::seekTo(Milliseconds position)
{
    m_seekTime = position;
    m_player.setPosition(position);
}

Milliseconds VideoPreview::videoPosition() const
{
    return m_player.position();
}

void VideoPreview::startPlayback()
{
    // Starts playback only when a file is loaded and the player is not already playing, so calling
    // this twice does not restart anything.
    if (!m_player.fileName().isEmpty() && m_player.playState() != MediaPlayer::PlayState::Playing)
        m_player.play();
}

void VideoPreview::pausePlayback()
{
    if (m_player.playState() == MediaPlayer::PlayState::Playing)
        m_player.pause();
}

void VideoPreview::Timer1Tick()
{
    const Milliseconds position = m_player.position();
    const QString time = QString::fromStdString(ConvertMillisecondsToTime(position, true));
    setLabelText(m_videoTimeLabel, time);
    const bool noVideo = m_player.fileName().isEmpty();
    // The window's time label always shows the position, while the panel's label stays blank
    // without a video.
    setLabelText(m_positionLabel, noVideo ? QString() : time);
    if (noVideo)
        return;
    // This is the only place m_playPositionMs is updated. Timer2 therefore tests the span against
    // the position from the latest Timer1 tick, not the player's live position.
    m_playPositionMs = position.count();
    // An empty document has nothing to preview, so the labels are updated but neither subtitle
    // display runs.
    if (m_model.document().isEmpty())
        return;
    if (m_player.playState() == MediaPlayer::PlayState::Playing)
        showPlaying(m_playPositionMs);
    else
        showPaused();
}

void VideoPreview::Timer2Tick()
{
    // Only playback puts subtitles on show that need clearing; paused, Timer1 shows the row
    // under the slider instead.
    if (m_player.playState() != MediaPlayer::PlayState::Playing) {
        // Paused or stopped: the shown row is forgotten and Timer2 stops itself.
        m_shownRow = 0;
        m_timer2->stop();
        return;
    }
    // The span's end is exclusive. With a shown span of 10,000–12,500 ms, a position of 12,400
    // keeps the subtitle and 12,500 clears it; a row of 0 always clears.
    if (m_shownRow != 0 && m_playPositionMs >= m_shownStartMs && m_playPositionMs < m_shownEndMs)
        return;
    clearShown();
}

void VideoPreview::showPlayerError(const QString &message)
{
    // A failure the player keeps meeting (the same file, the same seek) is told once.
    if (message == m_lastError)
        return;
    // Only a message that differs from the previous one is shown. An error, then another error,
    // then the first one again, shows all three.
    m_lastError = message;
    m_messages.information(message);
}

} // namespace vorka
