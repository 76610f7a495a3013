#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QTimer>

#include "ui/picturebutton.h"

namespace vorka {

// The window's controls are placed by hand, in twips, each under the object name the rest of the
// program and its tests know it by. The panels build their controls with these.

template <typename Widget>
Widget *place(Widget *widget, const char *name, QRect twipsGeometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(twipsGeometry);
    return widget;
}

inline QLabel *placeLabel(QWidget *parent, const char *name, const QString &caption, QRect where,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *result = place(new QLabel(caption, parent), name, where);
    result->setAlignment(alignment);
    return result;
}

// icon names a picture of the resource folder (":/icons/NAME.svg"); nullptr for none.
inline PictureButton *placePictureButton(QWidget *parent, const char *name, const QString &caption, const char *icon,
                                         QRect where)
{
    const QString path = icon ? QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon)) : QString();
    return place(new PictureButton(caption, path, parent), name, where);
}

inline QGroupBox *placeFrame(QWidget *parent, const char *name, QRect where)
{
    auto *box = place(new QGroupBox(parent), name, where);
    box->setFlat(false);
    return box;
}

inline QTimer *namedTimer(QObject *parent, const char *name, int intervalMs)
{
    auto *result = new QTimer(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setInterval(intervalMs);
    return result;
}

} // namespace vorka
