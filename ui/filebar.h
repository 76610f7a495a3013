#pragma once

#include <QObject>
#include <QRect>

class QGroupBox;
class QLineEdit;
class QString;
class QWidget;

namespace vorka {

class PictureButton;

// The top bar, Frame1: the logo, the file commands "Open .srt", "Save .srt", "Join .srt", "Cut
// Range", "About" and "Exit", and the box that shows the open file's path. It builds its
// controls on the window and says which button was clicked; what the commands do is the
// window's business ("Cut Range" belongs to the timing commands).
class FileBar : public QObject {
    Q_OBJECT

public:
    explicit FileBar(QWidget &window);

    // "Open .srt", "Save .srt", "Join .srt" and "Cut Range" on or off together.
    void setFileButtonsEnabled(bool enabled);
    // Text1.
    void showFileName(const QString &path);
    void clearFileName();
    // A window wider than specified: the frame and the path field take the extra width; the
    // buttons keep their places.
    void widen(int extra);

    QGroupBox *frame() const { return m_frame; }
    PictureButton *openButton() const { return m_open; }
    PictureButton *saveButton() const { return m_save; }
    PictureButton *joinButton() const { return m_join; }
    PictureButton *cutButton() const { return m_cut; }
    PictureButton *aboutButton() const { return m_about; }
    PictureButton *exitButton() const { return m_exit; }
    QLineEdit *fileNameBox() const { return m_fileName; }

private:
    QGroupBox *m_frame = nullptr;
    PictureButton *m_open = nullptr;
    PictureButton *m_save = nullptr;
    PictureButton *m_join = nullptr;
    PictureButton *m_cut = nullptr;
    PictureButton *m_about = nullptr;
    PictureButton *m_exit = nullptr;
    QLineEdit *m_fileName = nullptr;
    QRect m_frameBuilt, m_fileNameBuilt;
};

} // namespace vorka
