// The subtitle under the picture: the one on screen while playing, the one that holds the paused
// position, or the highlighted row's between two.
#include "ui/videopreview.h"

#include <QLabel>
#include <QTimer>

#include "platform/mediaplayer.h"
#include "ui/rangecontroller.h"
#include "ui/showntext.h"
#include "ui/subtitlemodel.h"

namespace vorka {

// Only a text that changes is set: each setting repaints the label, and the window then composes
// the picture under it anew, five times a second for a preview that stands still.
void VideoPreview::setLabelText(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}


int VideoPreview::rowAt(Milliseconds position)
{
    if (m_indexStale) {
        m_index.rebuild(m_model.document());
        m_indexStale = false;
        m_shownRow = 0; // rows may have moved: show afresh
    }
    return m_index.rowAt(position);
}

void VideoPreview::showPlaying(std::int64_t positionMs)
{
    const int row = rowAt(Milliseconds::clamped(positionMs));
    if (row == 0 && m_shownRow == 0) {
        // Playback started in a gap under the text the paused preview left.
        setLabelText(m_preview, QString());
        return;
    }
    if (row == 0 || row == m_shownRow)
        return; // Timer2 clears a shown subtitle once the position has left it
    const Subtitle &subtitle = m_model.document().subtitle(row);
    m_shownRow = row;
    m_shownStartMs = subtitle.start.count();
    m_shownEndMs = subtitle.end.count();
    setLabelText(m_preview, previewText(row));
    // The table follows the slider; the video stays where it plays.
    emit subtitleOnShow(row);
    m_timer2->start();
}

void VideoPreview::showPaused()
{
    // The subtitle on the picture, as playing shows it; the highlighted row's only between two.
    int row = rowAt(Milliseconds::clamped(m_playPositionMs));
    m_shownRow = 0;
    if (row == 0)
        row = m_range.highlightedRow();
    if (!m_model.document().contains(row))
        return;
    if (m_videoEnabled && m_player.playState() != MediaPlayer::PlayState::Stopped)
        setLabelText(m_preview, previewText(row));
    else
        setLabelText(m_preview, QString());
}

void VideoPreview::clearShown()
{
    setLabelText(m_preview, QString());
    m_shownRow = 0;
    m_timer2->stop();
}

QString VideoPreview::previewText(int row) const
{
    QString text = shownText(m_model.document().subtitle(row).text);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace vorka
