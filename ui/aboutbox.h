#pragma once

#include <QDialog>

namespace vorka {

// The About box: the program's title and logo with an OK button that hides it. Not modal; it
// stays loaded until the main window closes.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);

    // Shows the box in the middle of its parent's screen, or raises it when it is shown.
    void showCentred();
    // The window's box, made at the first call and kept: shown centred, or raised.
    static void showFor(QWidget &window);
    // Closes the window's box, if it has one; for the window's own closing.
    static void closeFor(QWidget &window);
};

} // namespace vorka
