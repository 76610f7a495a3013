#include "ui/rangeslider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStylePainter>

namespace vorka {

RangeSlider::RangeSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    setPageStep(1);
    // actionTriggered comes before the value is set; remember that this change is the user's.
    connect(this, &QAbstractSlider::actionTriggered, this,
            [this] { m_userMove = sliderPosition() != value(); });
    connect(this, &QAbstractSlider::valueChanged, this, [this](int newValue) {
        const bool user = m_userMove;
        m_userMove = false;
        emit changed(newValue);
        if (user)
            emit scrolled(newValue);
    });
}

void RangeSlider::setSelStart(int value)
{
    m_selStart = value;
    update();
}

void RangeSlider::setSelLength(int length)
{
    m_selLength = length;
    update();
}

void RangeSlider::paintEvent(QPaintEvent *)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    if (!isEnabled()) {
        // No subtitles: an empty groove, without a thumb or steps to suggest there is one to take.
        QStylePainter styled(this);
        option.subControls = QStyle::SC_SliderGroove;
        option.sliderPosition = option.sliderValue = minimum();
        styled.drawComplexControl(QStyle::CC_Slider, option);
        return;
    }
    {
        // Styles fill the groove from its start to the thumb; here only the range band is
        // coloured, so the groove is drawn as if the thumb sat at the start, the thumb apart.
        QStylePainter styled(this);
        QStyleOptionSlider groove = option;
        groove.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
        groove.sliderPosition = groove.sliderValue = option.upsideDown ? maximum() : minimum();
        styled.drawComplexControl(QStyle::CC_Slider, groove);
        QStyleOptionSlider thumb = option;
        thumb.subControls = QStyle::SC_SliderHandle;
        styled.drawComplexControl(QStyle::CC_Slider, thumb);
    }
    if (maximum() <= minimum() && m_selLength == 0 && m_selStart < minimum())
        return;
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = groove.width() - handle.width();
    const auto xOf = [&](int v) {
        return groove.left() + handle.width() / 2
               + QStyle::sliderPositionFromValue(minimum(), maximum(), v, span, option.upsideDown);
    };
    const int from = std::clamp(m_selStart, minimum(), maximum());
    const int to = std::clamp(m_selStart + m_selLength, minimum(), maximum());
    // The band: a blue strip along the groove from the range's first to its last step.
    QPainter painter(this);
    const QRect band(QPoint(xOf(from) - 2, groove.center().y() - 2), QPoint(xOf(to) + 2, groove.center().y() + 2));
    painter.fillRect(band, QColor(0x31, 0x6a, 0xc5));
}

void RangeSlider::resizeEvent(QResizeEvent *event)
{
    QSlider::resizeEvent(event);
    spaceTicks();
}

void RangeSlider::sliderChange(SliderChange change)
{
    if (change == SliderRangeChange)
        spaceTicks();
    QSlider::sliderChange(change);
}

void RangeSlider::spaceTicks()
{
    constexpr int kMinTickSpacing = 4;
    const qint64 steps = qint64(maximum()) - minimum();
    const int room = std::max(1, width() / kMinTickSpacing);
    setTickInterval(static_cast<int>(std::max<qint64>(1, (steps + room - 1) / room)));
}

void RangeSlider::mouseReleaseEvent(QMouseEvent *event)
{
    QSlider::mouseReleaseEvent(event);
    emit released();
}

} // namespace vorka
