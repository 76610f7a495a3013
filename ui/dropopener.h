#pragma once

#include <QObject>

class QDropEvent;
class QMimeData;
class QWidget;

namespace vorka {

class FileCommands;
class FormPanel;

// Files dropped on the window: a subtitle file is opened, a video is played with the subtitles
// as they are. Neither while a file is being chosen, and a video only once a list is open.
class DropOpener : public QObject {
    Q_OBJECT

public:
    DropOpener(QWidget &window, FormPanel &form, FileCommands &files);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool usable(const QMimeData *data) const;
    void dropped(QDropEvent *event);

    FormPanel &m_form;
    FileCommands &m_files;
};

} // namespace vorka
