#include "ui/playerpanel.h"

#include "platform/mediaplayer.h"
#include "ui/placement.h"
#include "ui/twips.h"
#include "ui/windowfont.h"

namespace vorka {

PlayerPanel::PlayerPanel(QWidget &window, MediaPlayer &player) : QObject(&window)
{
    setObjectName(QStringLiteral("PlayerPanel"));
    m_frame = placeFrame(&window, "Frame4", twipsRect(120, 4760, 4575, 4695));
    m_video = player.videoWidget(m_frame);
    if (m_video) {
        place(m_video, "MediaPlayer1", twipsRect(120, 240, 4290, 3765));
        m_video->show();
    }
    // Label2 lies over the upper part of the picture; a click on it plays or pauses.
    m_picture = placeLabel(m_frame, "Label2", QStringLiteral(" "), twipsRect(120, 240, 4335, 3015));
    m_picture->setAttribute(Qt::WA_TranslucentBackground);
    // The position sits on the lower edge of the picture, where the video is dark as often as
    // light: white on its own black band reads on both.
    m_position = placeLabel(m_frame, "Label9", QStringLiteral("00:00:00,000"), twipsRect(1560, 3720, 1215, 255),
                            Qt::AlignCenter);
    m_position->setAutoFillBackground(true);
    QPalette positionColours = m_position->palette();
    positionColours.setColor(QPalette::Window, Qt::black);
    positionColours.setColor(QPalette::WindowText, Qt::white);
    m_position->setPalette(positionColours);
    m_preview = placeLabel(m_frame, "Label10", QString(), twipsRect(120, 4080, 4335, 495), Qt::AlignCenter);
    m_preview->setFont(windowFont(8.25, true));
    m_preview->setFrameShape(QFrame::Box);
    m_preview->setAutoFillBackground(true);
    QPalette preview = m_preview->palette();
    preview.setColor(QPalette::Window, Qt::black);
    preview.setColor(QPalette::WindowText, Qt::yellow);
    m_preview->setPalette(preview);
    placeLabel(m_frame, "Label8", QStringLiteral("Label8"), twipsRect(960, 360, 3135, 255))->hide();

    // Shown only while a video is loaded.
    m_back = placePictureButton(&window, "Command16", QString(), "back", twipsRect(300, 7740, 470, 255));
    m_forward = placePictureButton(&window, "Command18", QString(), "forward", twipsRect(4060, 7740, 470, 255));
    // Pictures alone: the tooltip says what they do.
    m_back->setToolTip(QStringLiteral("Back 5 seconds"));
    m_forward->setToolTip(QStringLiteral("Forward 5 seconds"));
    m_back->hide();
    m_forward->hide();

    connect(&player, &MediaPlayer::videoSizeChanged, this, [this, &player] {
        const QSize film = player.videoSize();
        emit pictureAspectChanged(film.isEmpty() ? 0.0 : double(film.width()) / film.height());
    });
}

void PlayerPanel::setPicturePlace(const QRect &place)
{
    if (m_video)
        m_video->setGeometry(place);
    emit picturePlaceChanged(place);
}

} // namespace vorka
