#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace vorka {

class MessageBoxes;
class RangeController;
class SubtitleModel;
class VideoPreview;

// The Video menu: playing and pausing, moving the video to the highlighted subtitle's start or end,
// stepping it by half a second or by one frame, playing the highlighted subtitle alone, the playback
// speed, and setting the subtitle's start or end to where the video is. The items work only while a
// video is loaded; every change is one step on the undo stack, made through the table's model as a
// typed edit would be. What a step leaves on show (the frame and its time) is said for the status
// bar.
class VideoCommands : public QObject {
    Q_OBJECT

public:
    VideoCommands(QMenu &menu, SubtitleModel &model, RangeController &range, VideoPreview &preview,
                  MessageBoxes &messages, QObject *parent);

    void playPause();
    void goToStart();
    void goToEnd();
    void setStart();
    void setEnd();
    // Sets the start and highlights the next subtitle, for timing one line after another.
    void setStartAndGoToNext();
    void stepBack();
    void stepForward();
    void frameBack();
    void frameForward();
    // Plays the highlighted subtitle from its start and pauses at its end.
    void playSubtitle();
    void setSpeed(double factor);
    // "Open video...": always there, with or without a video; the file commands carry it out.
    QAction *openVideoAction() const { return m_openVideo; }

signals:
    void said(const QString &text);

protected:
    // Space presses a button that has the focus, as everywhere; elsewhere it plays and pauses.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool videoReady() const;
    // Writes the video position into the highlighted subtitle's start or end; false when refused.
    bool setTime(bool start);
    void stepFrames(int frames);
    void addSpeedItems(QMenu &menu);

    SubtitleModel &m_model;
    RangeController &m_range;
    VideoPreview &m_preview;
    MessageBoxes &m_messages;
    QAction *m_openVideo = nullptr;
};

} // namespace vorka
