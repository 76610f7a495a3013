#pragma once

#include <cstdint>

#include <QObject>

class QMenu;
class QWidget;

namespace vorka {

class RangeController;
class SubtitleModel;
class TimelineView;
class VideoPreview;

// The Timing menu: the keys that time the highlighted subtitle by hand, the way it is checked by
// ear. Go to time (a dialog); the half second before or after the subtitle's start or end
// played; its start or end nudged by one frame (onto the video's frame grid) or by 10 ms; and
// both its edges snapped to the nearest speech or shot change within a second (its start to
// where speech starts, its end to where it ends) as the timeline knows them. Every change is one
// undo step, and an edge never reaches its subtitle's other edge. What a command could not do
// is said for the status bar.
class TimelineCommands : public QObject {
    Q_OBJECT

public:
    TimelineCommands(QMenu &menu, SubtitleModel &model, RangeController &range, VideoPreview &preview,
                     TimelineView &view, QWidget &window, QObject *parent);

    void goToTime();
    // Plays the half second before (or after) the highlighted subtitle's start (or end).
    void playAround(bool atStart, bool before);
    // Moves the start (or end) by frames of the video, or by milliseconds without one.
    void nudgeFrames(bool start, int frames);
    void nudgeMilliseconds(bool start, std::int64_t offsetMs);
    void snapToFilm();

    static constexpr std::int64_t kAroundMs = 500;
    static constexpr std::int64_t kNudgeMs = 10;
    static constexpr std::int64_t kSnapReachMs = 1000;

signals:
    void said(const QString &text);

private:
    int currentRow() const;
    // Sets the highlighted subtitle's start or end to timeMs as one undo step; false when refused.
    bool setEdge(bool start, std::int64_t timeMs);

    SubtitleModel &m_model;
    RangeController &m_range;
    VideoPreview &m_preview;
    TimelineView &m_view;
    QWidget &m_window;
};

} // namespace vorka
