#include "ui/windowlayout.h"

#include <QGroupBox>
#include <QLabel>
#include <cmath>

#include "ui/editbox.h"
#include "ui/picturebutton.h"
#include "ui/playerpanel.h"
#include "ui/subtitletableview.h"
#include "ui/tablepanel.h"
#include "ui/twips.h"

namespace vorka {

WindowLayout::WindowLayout(PlayerPanel &player, TablePanel &table, QObject *parent)
    : QObject(parent),
      // The picture's specified place in the player panel, whether or not the player has one.
      m_picture(twipsRect(120, 240, 4290, 3765)),
      m_playerFrame(placed(player.frame())),
      m_video(placed(player.video())),
      m_pictureLabel(placed(player.pictureLabel())),
      m_position(placed(player.positionLabel())),
      m_preview(placed(player.previewLabel())),
      m_back(placed(player.backButton())),
      m_forward(placed(player.forwardButton())),
      m_tableFrame(placed(table.frame())),
      m_table(placed(table.table())),
      m_editBox(table.editBox())
{
    setObjectName(QStringLiteral("WindowLayout"));
    connect(&player, &PlayerPanel::pictureAspectChanged, this, &WindowLayout::setPictureAspect);
    connect(&player, &PlayerPanel::picturePlaceChanged, this, [this](const QRect &place) {
        m_picture = place;
        arrange(m_extra);
    });
}

WindowLayout::Placed WindowLayout::placed(QWidget *widget)
{
    return {widget, widget ? widget->geometry() : QRect()};
}

void WindowLayout::put(const Placed &placed, const QRect &where)
{
    if (placed.widget && placed.widget->geometry() != where)
        placed.widget->setGeometry(where);
}

void WindowLayout::setPictureAspect(double aspect)
{
    const double kept = aspect > 0 && std::isfinite(aspect) ? aspect : 0;
    if (kept == m_aspect)
        return;
    m_aspect = kept;
    arrange(m_extra);
}

QRect WindowLayout::pictureFor(QSize extra) const
{
    const QSize specified = m_picture.size();
    const double aspect = m_aspect > 0 ? m_aspect : double(specified.width()) / specified.height();
    // As tall as the room allows, as wide as the film then is; a window too narrow for that
    // width gets a picture as wide as there is, and as tall as the film is at that width. Never
    // smaller than specified: there the player fits the film inside the picture itself.
    int height = specified.height() + extra.height();
    int width = std::max(specified.width(), int(std::lround(height * aspect)));
    const int widest = specified.width() + extra.width();
    if (width > widest) {
        width = widest;
        height = std::clamp(int(std::lround(width / aspect)), specified.height(), height);
    }
    return {m_picture.topLeft(), QSize(width, height)};
}

void WindowLayout::arrange(QSize extra)
{
    m_extra = extra.expandedTo(QSize(0, 0));
    const QRect picture = pictureFor(m_extra);
    // The player's column grows by the picture's width, its controls move with the picture's size.
    const int wider = picture.width() - m_picture.width();
    const int taller = picture.height() - m_picture.height();

    put(m_playerFrame, m_playerFrame.specified.adjusted(0, 0, wider, m_extra.height()));
    put(m_video, picture);
    put(m_pictureLabel, m_pictureLabel.specified.adjusted(0, 0, wider, taller));
    put(m_position, m_position.specified.translated(wider / 2, taller));
    put(m_preview, m_preview.specified.adjusted(0, taller, wider, taller));
    put(m_back, m_back.specified.translated(0, taller));
    put(m_forward, m_forward.specified.translated(wider, taller));

    const int tableWider = m_extra.width() - wider;
    put(m_tableFrame, m_tableFrame.specified.adjusted(wider, 0, m_extra.width(), m_extra.height()));
    // The edit box takes its height from the table's extra height once there is enough of it.
    const int boxHeight = EditBox::heightNeeded();
    const bool box = m_editBox && m_extra.height() >= boxHeight;
    const QRect table = m_table.specified.adjusted(0, 0, tableWider, m_extra.height() - (box ? boxHeight : 0));
    put(m_table, table);
    if (!m_editBox)
        return;
    if (box)
        m_editBox->setGeometry(EditBox::placeUnder(table));
    m_editBox->setRoom(box);
}

} // namespace vorka
