#pragma once

#include <QObject>

#include "timing/titleindex.h"

class QLabel;
class QTimer;

namespace vorka {

class MainWindow;
class MediaPlayer;
class RangeSlider;

// The player panel's behaviour: the preview of the subtitle on show under the picture (Timer1,
// Timer2, Label10), the video position as time codes (Label9, Label15), the picture as a
// play/pause toggle (Label2) and the five-second jumps (Command16, Command18). It attaches to
// the controls of the window by their object names and lives as long as the window.
//
// While the video plays, the preview shows the subtitle whose span holds the position, also
// after a seek into the middle of it, and clears it once the position leaves that span; the
// slider (and with it the table) follows. The subtitle is found through a TitleIndex, rebuilt
// only when the document changed. While the video is paused the preview shows the subtitle
// under the slider; while it is stopped the preview is blank.
class VideoPreview : public QObject {
    Q_OBJECT

public:
    explicit VideoPreview(MainWindow &window);

    // The handlers, as the timers and the controls run them.
    void Timer1Tick();
    void Timer2Tick();
    void PictureClick();
    void JumpBack() { jump(-5000); }
    void JumpForward() { jump(5000); }

    // Row the preview put on show during playback; 0 when none.
    int shownRow() const { return m_shownRow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPlaying(std::int64_t positionMs);
    void showPaused();
    void clearShown();
    void jump(std::int64_t offsetMs);
    void showPlayerError(const QString &message);
    QString previewText(int row) const;

    MainWindow &m_window;
    MediaPlayer &m_player;
    RangeSlider *m_slider = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_positionLabel = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_videoTimeLabel = nullptr;
    QTimer *m_timer1 = nullptr;
    QTimer *m_timer2 = nullptr;

    TitleIndex m_index;
    bool m_indexStale = true;
    // Playback position of the latest Timer1 tick ("PlayPosition"), and the span of the row
    // on show during playback.
    std::int64_t m_playPositionMs = 0;
    int m_shownRow = 0;
    std::int64_t m_shownStartMs = 0;
    std::int64_t m_shownEndMs = 0;
    // The player's failure last shown to the user; cleared by the next successful load.
    QString m_lastError;
};

} // namespace vorka
