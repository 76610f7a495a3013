#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "core/timecode.h"
#include "timing/framestep.h"
#include "timing/subtitleindex.h"

class QLabel;
class QTimer;

namespace vorka {

class MediaPlayer;
class MessageBoxes;
class PlayerPanel;
class RangeController;
class SubtitleModel;

// The player panel's controller and the window's one user of the media player: loading the
// video beside a subtitle file (OpenMatchingVideo), moving it to a subtitle (SeekTime), the
// preview of the subtitle on show under the picture (Timer1, Timer2, Label10), the video
// position as time codes (Label9, Label15), the picture as a play/pause toggle (Label2), the
// five-second jumps (Command16, Command18), and the playback the stopwatch starts and pauses.
//
// While the video plays, the preview shows the subtitle whose span holds the position, also
// after a seek into the middle of it, and clears it once the position leaves that span; the
// slider (and with it the table) follows (subtitleOnShow). The subtitle is found through a
// SubtitleIndex, rebuilt only when the document changed. While the video is paused the preview
// shows the subtitle whose span holds the position in the same way, and the one under the slider
// only where none does; while it is stopped the preview is blank.
class VideoPreview : public QObject {
    Q_OBJECT

public:
    VideoPreview(PlayerPanel &panel, QLabel &videoTimeLabel, const SubtitleModel &model, const RangeController &range,
                 MediaPlayer &player, MessageBoxes &messages, QObject *parent);

    // Looks beside subtitleFile for a video of the same name (.avi, .mpg, .mp4, .mkv, in that
    // order) and loads the first that exists; without one the jump buttons go. A chosen video,
    // when given and there, comes before them.
    void OpenMatchingVideo(const QString &subtitleFile, const QString &chosen = {});
    // Loads the video at path, whatever its name; false when the player refuses it.
    bool openVideo(const QString &path);
    // True while a video is loaded.
    bool hasVideo() const;
    // The loaded video's path; empty without one.
    QString videoFile() const;
    // The window's own mark that OpenMatchingVideo found and loaded a video.
    bool isVideoEnabled() const { return m_videoEnabled; }
    // Timer1 on or off; the preview strip emptied.
    void startPreview();
    void stopPreview();
    void clearPreview();
    // Before a new file is chosen: playback ends and the video will not start by itself.
    void stopForOpening();
    // When the window closes.
    void stopPlayer();
    // Moves the video to a row's start and remembers it as SeekTime.
    void seekToRow(int row);
    // The time the video was last moved to (SeekTime).
    Milliseconds seekTime() const { return m_seekTime; }
    // Moves the video to a time.
    void seekTo(Milliseconds position);
    // Moves the video offsetMs from where it is. Standing still with a known frame rate it goes
    // a whole number of frames, the nearest to offsetMs (halves away from zero), so that a step
    // and the step back meet on the same frame; playing, it goes offsetMs.
    void step(std::int64_t offsetMs);
    // The video position; 0 without a video.
    Milliseconds videoPosition() const;
    // For the stopwatch: a loaded video that is not playing starts; a playing one pauses.
    void startPlayback();
    void pausePlayback();

    // Frames per second of the loaded video; 0 when unknown.
    double frameRate() const;
    // Pauses and shows the frame `frames` away from the one on show; nothing without a video or a
    // known frame rate.
    std::optional<FrameStep> stepFrames(int frames);
    // Plays from `from` and pauses once playback reaches `to`; a pause before that ends it.
    void playSpan(Milliseconds from, Milliseconds to);
    bool isPlayingSpan() const { return m_spanEndMs.has_value(); }
    // Playback speed, pitch kept; false when the player cannot change it.
    bool setSpeed(double factor);
    double speed() const;

    // The handlers, as the timers and the controls run them.
    void Timer1Tick();
    void Timer2Tick();
    void PictureClick();
    void JumpBack() { jump(-5000); }
    void JumpForward() { jump(5000); }

    // Row the preview put on show during playback; 0 when none.
    int shownRow() const { return m_shownRow; }

signals:
    // Playback reached the subtitle in row: the slider and the table are to follow it.
    void subtitleOnShow(int row);
    // The video position moved, by playback or a seek (the player's own reports, passed on).
    void positionChanged(vorka::Milliseconds position);
    // A video was loaded (its path), or the window was left without one (empty).
    void videoChanged(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sets a label's text only when it changes.
    static void setLabelText(QLabel *label, const QString &text);
    void showPlaying(std::int64_t positionMs);
    void showPaused();
    void clearShown();
    void jump(std::int64_t offsetMs);
    // The subtitle whose time holds position; 0 for none.
    int rowAt(Milliseconds position);
    void showPlayerError(const QString &message);
    QString previewText(int row) const;
    void followSpan(Milliseconds position);
    void endSpanUnlessPlaying();

    PlayerPanel &m_panel;
    const SubtitleModel &m_model;
    const RangeController &m_range;
    MediaPlayer &m_player;
    MessageBoxes &m_messages;
    bool m_videoEnabled = false;
    QLabel *m_picture;
    QLabel *m_positionLabel;
    QLabel *m_preview;
    QLabel *m_videoTimeLabel;
    QTimer *m_timer1 = nullptr;
    QTimer *m_timer2 = nullptr;
    Milliseconds m_seekTime;

    SubtitleIndex m_index;
    bool m_indexStale = true;
    // Playback position of the latest Timer1 tick ("PlayPosition"), and the span of the row
    // on show during playback.
    std::int64_t m_playPositionMs = 0;
    int m_shownRow = 0;
    std::int64_t m_shownStartMs = 0;
    std::int64_t m_shownEndMs = 0;
    // The end of the span playSpan() plays, and whether playback has been seen inside it yet (the
    // positions of the frames before the seek landed do not count).
    std::optional<std::int64_t> m_spanEndMs;
    bool m_spanEntered = false;
    // The player's failure last shown to the user; cleared by the next successful load.
    QString m_lastError;
};

} // namespace vorka
