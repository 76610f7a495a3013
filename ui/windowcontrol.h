#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace vorka {

// A control of the window found by its object name. The parts of the window that attach to
// controls built elsewhere use this; a missing control is a build mistake, so it is reported.
template <typename T = QWidget>
T *windowControl(QObject &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("The window has no control %s", name);
    return found;
}

} // namespace vorka
