#pragma once

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QTimer>

// Runs command, which is to open a modal dialog of type Dialog, and acts on that dialog from
// inside its exec(); closes it if act left it open, so that a failed check in act cannot leave the
// test waiting on it. True when such a dialog came up. A command that opened none leaves nothing
// behind to act on a later dialog.
template <typename Dialog>
bool withModal(const std::function<void()> &command, const std::function<void(Dialog &)> &act)
{
    bool found = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&found, &act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        found = true;
        act(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer.start(0);
    command();
    return found;
}
