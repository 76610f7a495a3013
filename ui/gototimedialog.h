#pragma once

#include <QDialog>

#include "core/timecode.h"

namespace vorka {

class TimeField;

// Video → Go to time: one time field (TimeField, typed over HH:MM:SS,mmm or pasted whole),
// starting at the time the video or the timeline stands at.
class GoToTimeDialog : public QDialog {
    Q_OBJECT

public:
    GoToTimeDialog(Milliseconds start, QWidget *parent);

    // The time the field holds now.
    Milliseconds time() const;

private:
    TimeField *m_field = nullptr;
};

} // namespace vorka
