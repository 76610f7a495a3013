#pragma once

#include <QObject>

class QGroupBox;
class QLabel;
class QWidget;

namespace vorka {

class MediaPlayer;
class PictureButton;

// The player panel, Frame4: the player's picture (MediaPlayer1), the transparent Label2 over it
// that toggles playback, the position Label9, the preview strip Label10, and the two jump
// buttons Command16 and Command18 over its lower edge. It only builds and holds the controls;
// the VideoPreview drives them.
class PlayerPanel : public QObject {
    Q_OBJECT

public:
    PlayerPanel(QWidget &window, MediaPlayer &player);

    QGroupBox *frame() const { return m_frame; }
    // The player's picture; nullptr for a player without one.
    QWidget *video() const { return m_video; }
    QLabel *pictureLabel() const { return m_picture; }
    QLabel *positionLabel() const { return m_position; }
    QLabel *previewLabel() const { return m_preview; }
    PictureButton *backButton() const { return m_back; }
    PictureButton *forwardButton() const { return m_forward; }

    // Places the picture as it is with the window at its specified size; a larger window grows it
    // from there (picturePlaceChanged).
    void setPicturePlace(const QRect &place);

signals:
    // The loaded film's width over its height; 0 when none is known.
    void pictureAspectChanged(double aspect);
    void picturePlaceChanged(const QRect &place);

private:
    QGroupBox *m_frame = nullptr;
    QWidget *m_video = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_preview = nullptr;
    PictureButton *m_back = nullptr;
    PictureButton *m_forward = nullptr;
};

} // namespace vorka
