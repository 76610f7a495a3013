#pragma once

#include <array>

#include <QDialog>

#include "core/timecode.h"

namespace vorka {

class OffsetField;

// Video → Go to time: hours, minutes, seconds and milliseconds, typed as the offset fields are
// (digits only, each field read by the one time-field reader when it is left), starting at the
// time the video or the timeline stands at.
class GoToTimeDialog : public QDialog {
    Q_OBJECT

public:
    GoToTimeDialog(Milliseconds start, QWidget *parent);

    // The time the fields hold now.
    Milliseconds time() const;

private:
    std::array<OffsetField *, 4> m_fields{};
};

} // namespace vorka
