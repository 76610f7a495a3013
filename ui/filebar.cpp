/*
 * Builds the window's top frame at fixed twip positions: a logo, six picture buttons and a
 * read-only field that shows the file's path. The frame and the path field remember the geometry
 * they were built with, so widen() always adds its extra width to that base and repeated calls do
 * not pile up. Save, Join and Cut start disabled. setFileButtonsEnabled later switches all four
 * file buttons together, Open included, and leaves About and Exit alone.
 */
#include "ui/filebar.h"

#include <QLineEdit>

#include "ui/placement.h"
#include "ui/svgicon.h"
#include "ui/twips.h"
#include "ui/windowfont.h"

namespace vorka {

FileBar::FileBar(QWidget &window) : QObject(&window)
{
    setObjectName(QStringLiteral("FileBar"));
    m_frame = placeFrame(&window, "Frame1", twipsRect(120, 0, 12975, 1815));
    auto *logo = place(new QLabel(m_frame), "Image2", twipsRect(240, 280, 3960, 1035));
    // The logo is drawn from the SVG at the label's placed size times the window's device pixel
    // ratio, so it stays sharp on high-density screens.
    logo->setPixmap(svgPixmap(QStringLiteral(":/icons/logo.svg"), logo->size(), window.devicePixelRatioF()));

    m_open = placePictureButton(m_frame, "Command14", QStringLiteral("Open .srt"), "open", twipsRect(4680, 360, 1095, 735));
    m_save = placePictureButton(m_frame, "Command1", QStringLiteral("Save .srt"), "save", twipsRect(6120, 360, 1095, 735));
    m_join = placePictureButton(m_frame, "Command11", QStringLiteral("Join .srt"), "join", twipsRect(7680, 360, 1095, 735));
    m_cut = placePictureButton(m_frame, "Command12", QStringLiteral("Cut Range"), "cut", twipsRect(8880, 360, 1095, 735));
    m_about = placePictureButton(m_frame, "Command9", QStringLiteral("About"), "about", twipsRect(10440, 360, 1095, 735));
    m_exit = placePictureButton(m_frame, "Command2", QStringLiteral("Exit"), "exit", twipsRect(11640, 360, 1095, 735));
    // Only "Open .srt", "About" and "Exit" work before a file was opened.
    m_save->setEnabled(false);
    m_join->setEnabled(false);
    m_cut->setEnabled(false);

    m_fileName = place(new QLineEdit(m_frame), "Text1", twipsRect(240, 1320, 12495, 285));
    m_fileName->setReadOnly(true);
    m_fileName->setFont(windowFont(8.25, true));
    // Taken after placement as the base for widen(): widen(0) brings both back to these rects, and
    // a negative extra narrows them.
    m_frameBuilt = m_frame->geometry();
    m_fileNameBuilt = m_fileName->geometry();
}

void FileBar::widen(int extra)
{
    // Only the right edges move; e.g. widen(300) makes both 300 pixels wider than built, and the
    // buttons keep their places.
    m_frame->setGeometry(m_frameBuilt.adjusted(0, 0, extra, 0));
    m_fileName->setGeometry(m_fileNameBuilt.adjusted(0, 0, extra, 0));
}

void FileBar::setFileButtonsEnabled(bool enabled)
{
    m_open->setEnabled(enabled);
    m_save->setEnabled(enabled);
    m_join->setEnabled(enabled);
    m_cut->setEnabled(enabled);
}

void FileBar::showFileName(const QString &path)
{
    // The path is shown as given; the field is read-only, so only this and clearFileName change
    // it.
    m_fileName->setText(path);
}

void FileBar::clearFileName()
{
    m_fileName->clear();
}

} // namespace vorka
