#pragma once

#include <QObject>
#include <QRect>
#include <vector>

class QLabel;
class QWidget;

namespace vorka {

class PictureButton;
class RangeSlider;

// The range strip under the top bar: "Select Start", the slider Slider1, "Select End", the labels
// of the range's first and last subtitle (Label4 and LabelStart, Label5 and LabelEnd), and
// Label15 between them, where the player panel shows the video position. It only builds and
// holds the controls; the range itself is the RangeController's.
class RangeStrip : public QObject {
    Q_OBJECT

public:
    explicit RangeStrip(QWidget &window);

    // A window wider than specified: the slider, its heading and the rule under the strip take the
    // extra width; "Select End" and the end's labels move right with it, the video time by half.
    void widen(int extra);

    PictureButton *selectStartButton() const { return m_selectStart; }
    PictureButton *selectEndButton() const { return m_selectEnd; }
    RangeSlider *slider() const { return m_slider; }
    QLabel *startPositionLabel() const { return m_startPosition; }
    QLabel *startTimeLabel() const { return m_startTime; }
    QLabel *endPositionLabel() const { return m_endPosition; }
    QLabel *endTimeLabel() const { return m_endTime; }
    QLabel *videoTimeLabel() const { return m_videoTime; }

private:
    PictureButton *m_selectStart = nullptr;
    PictureButton *m_selectEnd = nullptr;
    RangeSlider *m_slider = nullptr;
    QLabel *m_startPosition = nullptr;
    QLabel *m_startTime = nullptr;
    QLabel *m_endPosition = nullptr;
    QLabel *m_endTime = nullptr;
    QLabel *m_videoTime = nullptr;
    // Each control that follows the width, with its place as built and how it follows: by its
    // width, by its place, or by half its place.
    enum class Follow { Width, Place, HalfPlace };
    struct Built {
        QWidget *widget;
        QRect place;
        Follow follow;
    };
    std::vector<Built> m_built;
};

} // namespace vorka
