#pragma once

#include <array>

#include <QObject>

#include "core/timecode.h"

class QLineEdit;
class QWidget;

namespace vorka {

class OffsetField;
class PictureButton;

// The offset panel: the clock picture, the four offset fields Text15 (hours), Text14 (minutes),
// Text13 (seconds) and Text16 (milliseconds) under their caption, and "Clear". It owns the
// offset: offset() reads it from the fields each time a command needs it, so what the user
// typed last always counts. The stopwatch's reading comes in through takeReading().
class OffsetPanel : public QObject {
    Q_OBJECT

public:
    explicit OffsetPanel(QWidget &window);

    // H x 3 600 000 + M x 60 000 + S x 1000 + mS, each field brought within its range first.
    Milliseconds offset();
    // The Click of "Clear": "00", "00", "00", "000".
    void clear();
    // A stopwatch reading written into the fields as its time code reads, unchecked; the
    // fields' own rules apply when the user leaves them or a command reads the offset.
    void takeReading(Milliseconds reading);

    QLineEdit *hoursField() const;
    QLineEdit *minutesField() const;
    QLineEdit *secondsField() const;
    QLineEdit *millisecondsField() const;
    PictureButton *clearButton() const { return m_clear; }

private:
    // Hours, minutes, seconds, milliseconds.
    std::array<OffsetField *, 4> m_fields{};
    PictureButton *m_clear = nullptr;
};

} // namespace vorka
