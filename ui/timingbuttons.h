#pragma once

#include <QObject>

class QWidget;

namespace vorka {

class PictureButton;

// The timing buttons of the tool row: "Subtitle  Earlier (-)", "Subtitle  Later (+)",
// "   Shrink", "  Stretch", "Video pos =   End ", "Fix Overlaps" and " Replace text". It only
// builds and holds them; the window hands their clicks to the TimingCommands.
class TimingButtons : public QObject {
    Q_OBJECT

public:
    explicit TimingButtons(QWidget &window);

    PictureButton *earlier() const { return m_earlier; }
    PictureButton *later() const { return m_later; }
    PictureButton *shrink() const { return m_shrink; }
    PictureButton *stretch() const { return m_stretch; }
    PictureButton *fitEnd() const { return m_fitEnd; }
    PictureButton *fixOverlaps() const { return m_fixOverlaps; }
    PictureButton *replace() const { return m_replace; }

private:
    PictureButton *m_earlier = nullptr;
    PictureButton *m_later = nullptr;
    PictureButton *m_shrink = nullptr;
    PictureButton *m_stretch = nullptr;
    PictureButton *m_fitEnd = nullptr;
    PictureButton *m_fixOverlaps = nullptr;
    PictureButton *m_replace = nullptr;
};

} // namespace vorka
