#include "ui/videopreview.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "core/timecode.h"
#include "platform/mediaplayer.h"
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
    return info.exists() && info.isFile() && !info.isHidden();
}

} // namespace

VideoPreview::VideoPreview(PlayerPanel &panel, QLabel &videoTimeLabel, const SubtitleModel &model,
                           const RangeController &range, MediaPlayer &player, QObject *parent)
    : QObject(parent),
      m_panel(panel),
      m_model(model),
      m_range(range),
      m_player(player),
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
    m_picture->installEventFilter(this);
    connect(panel.backButton(), &QAbstractButton::clicked, this, &VideoPreview::JumpBack);
    connect(panel.forwardButton(), &QAbstractButton::clicked, this, &VideoPreview::JumpForward);

    // Any change of the document may move spans; the index is rebuilt at the next look-up.
    auto stale = [this] { m_indexStale = true; };
    connect(&model, &QAbstractItemModel::dataChanged, this, stale);
    connect(&model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(&model, &QAbstractItemModel::modelReset, this, stale);
    connect(&model, &QAbstractItemModel::layoutChanged, this, stale);
}

void VideoPreview::OpenMatchingVideo(const QString &subtitleFile)
{
    m_player.stop();
    m_player.clearSettings();
    if (QWidget *video = m_panel.video())
        video->setGeometry(twipsRect(120, 240, 4335, 3735));
    const QString base = subtitleFile.left(subtitleFile.size() - 4);
    bool found = false;
    for (const char *extension : {".avi", ".mpg", ".mp4", ".mkv"}) {
        const QString candidate = base + QLatin1String(extension);
        if (fileExists(candidate)) {
            m_player.setEnabled(true);
            if (!m_player.open(candidate))
                return;
            m_panel.backButton()->show();
            m_panel.forwardButton()->show();
            found = true;
            break;
        }
        m_player.unload();
        m_player.setEnabled(false);
    }
    if (!found) {
        m_panel.backButton()->hide();
        m_panel.forwardButton()->hide();
    }
    m_player.clearSettings();
    if (m_player.fileName().isEmpty() && !m_player.isEnabled())
        m_videoTimeLabel->setText(QStringLiteral("00:00:00,000"));
}

bool VideoPreview::hasVideo() const
{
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

void VideoPreview::seekToRow(int row)
{
    const auto playerTime = KonvG2PTime(m_model.document().cell(row, Column::Start));
    if (!playerTime)
        return;
    m_seekTime = QString::fromStdString(*playerTime);
    m_player.setPosition(playerTimeSeconds(*playerTime));
}

Milliseconds VideoPreview::videoPosition() const
{
    return playerTimeMilliseconds(playerTimeText(m_player.position()));
}

void VideoPreview::startPlayback()
{
    if (!m_player.fileName().isEmpty() && m_player.playState() != MediaPlayer::Playing)
        m_player.play();
}

void VideoPreview::pausePlayback()
{
    if (m_player.playState() == MediaPlayer::Playing)
        m_player.pause();
}

void VideoPreview::Timer1Tick()
{
    const std::string playerTime = playerTimeText(m_player.position());
    m_positionLabel->setText(QString::fromStdString(KonvP2GTime(playerTime)));
    m_videoTimeLabel->setText(m_positionLabel->text());
    if (m_player.fileName().isEmpty()) {
        m_positionLabel->clear();
        return;
    }
    m_playPositionMs = playerTimeMilliseconds(playerTime).count();
    if (m_model.document().rows() < 2)
        return;
    if (m_player.playState() == MediaPlayer::Playing)
        showPlaying(m_playPositionMs);
    else
        showPaused();
}

void VideoPreview::Timer2Tick()
{
    // Only playback puts subtitles on show that need clearing; paused, Timer1 shows the row
    // under the slider instead.
    if (m_player.playState() != MediaPlayer::Playing) {
        m_shownRow = 0;
        m_timer2->stop();
        return;
    }
    if (m_shownRow != 0 && m_playPositionMs >= m_shownStartMs && m_playPositionMs < m_shownEndMs)
        return;
    clearShown();
}

void VideoPreview::showPlaying(std::int64_t positionMs)
{
    if (m_indexStale) {
        m_index.rebuild(m_model.document());
        m_indexStale = false;
        m_shownRow = 0; // rows may have moved: show afresh
    }
    const int row = m_index.rowAt(Milliseconds(positionMs));
    if (row == 0 && m_shownRow == 0) {
        // Playback started in a gap under the text the paused preview left.
        m_preview->clear();
        return;
    }
    if (row == 0 || row == m_shownRow)
        return; // Timer2 clears a shown subtitle once the position has left it
    const SubtitleDocument &document = m_model.document();
    const auto start = parseTimeCode(document.cell(row, Column::Start));
    const auto end = parseTimeCode(document.cell(row, Column::End));
    if (!start || !end)
        return;
    m_shownRow = row;
    m_shownStartMs = start->count();
    m_shownEndMs = end->count();
    m_preview->setText(previewText(row));
    // The table follows the slider; the video stays where it plays.
    emit subtitleOnShow(row);
    m_timer2->start();
}

void VideoPreview::showPaused()
{
    m_shownRow = 0;
    const int row = m_range.highlightedRow();
    if (row < 1 || row >= m_model.document().rows())
        return;
    if (m_player.isEnabled() && m_player.playState() != MediaPlayer::Stopped)
        m_preview->setText(previewText(row));
    else
        m_preview->clear();
}

void VideoPreview::clearShown()
{
    m_preview->clear();
    m_shownRow = 0;
    m_timer2->stop();
}

void VideoPreview::PictureClick()
{
    if (m_player.fileName().isEmpty())
        return;
    const int state = m_player.playState();
    if (state == MediaPlayer::Stopped || state == MediaPlayer::Paused)
        m_player.play();
    else
        m_player.pause();
}

void VideoPreview::jump(std::int64_t offsetMs)
{
    const std::int64_t targetMs = playerTimeMilliseconds(playerTimeText(m_player.position())).count() + offsetMs;
    if (targetMs < 0) {
        // The time-code round trip reads a negative time as "-1:59:58,000", an hour later;
        // before the start is handed over as it is, at hundredths like every jump.
        m_player.setPosition(static_cast<double>(roundHalfEven(static_cast<double>(targetMs) / 10.0)) / 100.0);
        return;
    }
    const auto playerTime = KonvG2PTime(ConvertMillisecondsToTime(Milliseconds(targetMs), true));
    if (playerTime)
        m_player.setPosition(playerTimeSeconds(*playerTime));
}

QString VideoPreview::previewText(int row) const
{
    QString text = QString::fromStdString(m_model.document().cell(row, Column::Text));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

bool VideoPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_picture->rect().contains(mouse->position().toPoint()))
            PictureClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vorka
