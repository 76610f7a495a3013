#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

namespace vorka {

class PlayerPanel;
class EditBox;
class TablePanel;

// How the window's controls follow a window larger than its specified size. The picture takes
// the extra height and, keeping the film's aspect, as much of the extra width as that needs
// (never more than there is); the player panel, the position label, the preview strip and the
// two jump buttons follow the picture; the table takes the width left and all the extra height,
// but for the edit box under it once that height is enough for the box. Every other control
// keeps its specified place. Without extra room the controls are exactly where they were built.
class WindowLayout : public QObject {
    Q_OBJECT

public:
    // Takes the controls' places as built as the specified ones.
    WindowLayout(PlayerPanel &player, TablePanel &table, QObject *parent);

    // The film's width over its height; 0 for none known, which keeps the specified picture's.
    void setPictureAspect(double aspect);
    // Lays the controls out for a client area extra pixels larger than the specified one.
    void arrange(QSize extra);

    // The picture's place in the player panel for that much extra room.
    QRect pictureFor(QSize extra) const;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QRect specified;
    };
    static Placed placed(QWidget *widget);
    static void put(const Placed &placed, const QRect &where);

    double m_aspect = 0;
    QSize m_extra;
    QRect m_picture;
    Placed m_playerFrame, m_video, m_pictureLabel, m_position, m_preview, m_back, m_forward;
    Placed m_tableFrame, m_table;
    QPointer<EditBox> m_editBox;
};

} // namespace vorka
