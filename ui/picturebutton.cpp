/*
 * Draws a button whose picture sits above its caption, both inside the style's push-button bevel.
 * The constructor sets the caption, an optional SVG icon and keyboard focus, and paintEvent lays
 * out the icon and the wrapped caption on each repaint.
 */
#include "ui/picturebutton.h"

#include <QPainter>
#include <QStyleOptionButton>

#include "ui/svgicon.h"

namespace vorka {

PictureButton::PictureButton(const QString &caption, const QString &iconPath, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(caption);
    if (!iconPath.isEmpty())
        setIcon(svgIcon(iconPath));
    // StrongFocus lets both Tab and a click give the button focus, so the focus frame drawn at the
    // end of paintEvent can appear.
    setFocusPolicy(Qt::StrongFocus);
}

QSize PictureButton::sizeHint() const
{
    return {64, 48};
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.features = QStyleOptionButton::None;
    if (isDown())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QString caption = text().simplified();
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    const QFontMetrics metrics(font());
    const QRect textBounds = caption.isEmpty()
                                 ? QRect()
                                 : metrics.boundingRect(inner, Qt::AlignHCenter | Qt::TextWordWrap, caption);
    // The caption may take at most half the inner height: a 64x48 button has a 60x44 inner rect,
    // so the text gets at most 22 px.
    const int textHeight = caption.isEmpty() ? 0 : std::min(textBounds.height(), inner.height() / 2);
    // The icon is square, as large as fits the width and the height left above the text less a 2
    // px gap, but never under 8 px; with a 60x44 inner rect and 16 px of text it is min(60, 26) =
    // 26.
    const int iconSide = std::max(8, std::min(inner.width(), inner.height() - textHeight - 2));
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    // While the button is pressed, icon and caption move one pixel right and down, so it looks
    // pushed in.
    const int shift = isDown() ? 1 : 0;
    // Centres icon and text together vertically: 44 px inner, 16 px text and a 26 px icon give a
    // top of inner.top() + 1.
    const int iconTop = inner.top() + (inner.height() - textHeight - iconSide) / 2;
    const QRect iconRect(inner.left() + (inner.width() - iconSide) / 2 + shift, iconTop + shift, iconSide, iconSide);
    if (!icon().isNull())
        icon().paint(&painter, iconRect, Qt::AlignCenter, mode);

    if (!caption.isEmpty()) {
        const QRect textRect(inner.left() + shift, inner.bottom() - textHeight + 1 + shift, inner.width(), textHeight);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, caption);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace vorka
