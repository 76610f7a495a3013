#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QMainWindow;

namespace vorka {

class FormPanel;

// The window's size and place. It starts compact (the form's top bar alone) and centred, and
// grows to the whole form the first time a file opens; those sizes plus the menu and status bars
// are its smallest. The user may make it larger (the form gives the room to the picture and the
// table). The last size and place are kept in the settings (`window/geometry`,
// `window/maximized`) and come back on the next start: the width at once, the rest when the
// window expands.
class WindowPlacement : public QObject {
    Q_OBJECT

public:
    WindowPlacement(QMainWindow &window, FormPanel &form);

    // Compact, at the last session's place or centred on the screen.
    void start();
    // Gives the window its full height (the last session's size, the first time) and shows it
    // before the caller goes on.
    void expand();
    // Keeps the size and place for the next start.
    void save();
    // Draws the window now and lets it take pending events other than the user's.
    void repaintNow();
    // A dock or a bar was shown or hidden: the smallest size makes room for the shown ones, and
    // a window smaller than that grows, so the form is never cut off.
    void refit();

signals:
    // The window took its full height (a file was opened into it).
    void expanded();

private:
    // A form of the given size plus the bars, the docks and the tool bars shown is the window's
    // smallest size; a smaller window grows to it.
    void fitForm(QSize form);
    bool restore();
    void centreOnScreen();

    QMainWindow &m_window;
    FormPanel &m_form;
    // The last session's window, restored at start (its width and place) and when expanded.
    QRect m_saved;
    bool m_savedMaximized = false;
};

} // namespace vorka
