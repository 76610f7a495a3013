#pragma once

#include <QSlider>

namespace vorka {

// The horizontal slider of the range strip: one step per subtitle, with the selected range
// drawn as a band on its track (SelStart, SelLength). Its events: changed() for every change
// of the value, by the user or the program; scrolled() when the user moved the thumb (drag,
// keys, clicks on the track); released() when a mouse button is let go over it. Disabled (no
// subtitles) it draws its groove alone.
class RangeSlider : public QSlider {
    Q_OBJECT

public:
    explicit RangeSlider(QWidget *parent = nullptr);

    int selStart() const { return m_selStart; }
    void setSelStart(int value);
    int selLength() const { return m_selLength; }
    void setSelLength(int length);

signals:
    void changed(int value);
    void scrolled(int value);
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void sliderChange(SliderChange change) override;

private:
    // A tick per step until they would crowd closer than a few pixels; a million steps would
    // otherwise draw a million ticks on every repaint.
    void spaceTicks();

    int m_selStart = 0;
    int m_selLength = 0;
    bool m_userMove = false;
};

} // namespace vorka
