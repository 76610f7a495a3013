#pragma once

#include <cstddef>

#include <QWidget>

#include "core/timecode.h"
#include "ui/editcommand.h"

namespace vorka {

class LongLineEdit;
class SubtitleModel;
class SubtitleTableView;
class TimeField;

// The edit box under the table, EditBox: the current subtitle's text on several lines and its
// start, end and duration, each a TimeField. It is there only when the window is tall enough
// for it beside the table's own height (WindowLayout says so with setRoom) and a file is open.
//
// It follows the table's current row and shows what the document holds, again after every
// change, undo and redo. What is typed into the text goes into the document at once, through the
// same undo steps as the table's cells; the keys typed between two other changes (another row,
// the field entered again, an undo) join into one step. A time is written on Enter or when its
// field is left, one step each; the duration moves the end. Escape in a time field puts back
// what the document holds.
class EditBox : public QWidget {
    Q_OBJECT

public:
    EditBox(QWidget &panel, SubtitleModel &model, SubtitleTableView &table);

    // The height it takes under the table, with the gap above it.
    static int heightNeeded();
    // Its place under a table at the given place.
    static QRect placeUnder(const QRect &table);
    // Whether the layout left room for it under the table.
    void setRoom(bool room);
    bool hasRoom() const { return m_room; }

    LongLineEdit *textField() const { return m_text; }
    TimeField *startField() const { return m_start; }
    TimeField *endField() const { return m_end; }
    TimeField *durationField() const { return m_duration; }
    // The subtitle it shows; 0 for none.
    int row() const { return m_row; }
    // Whether the text has the focus: what is typed goes to row().
    bool typing() const;
    // The undo steps of the keys typed into the text since the last other change; a step pushed
    // with it joins them (a split at the caret).
    EditCommand::Gesture typingGesture() const { return m_gesture; }
    // Where the caret stands in the document's text of row(): the UTF-8 bytes before it.
    std::size_t caretOffset() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TimeField *addTimeField(const char *name, const QString &caption, int line);
    void showWhenRoom();
    void follow(int row);
    // Brings each field to what the document holds, leaving a field that already shows it
    // (and its caret) alone.
    void reload();
    // What the document holds for a time field: the start, the end or the duration.
    Milliseconds documentTime(const TimeField *field) const;
    void textTyped();
    void writeTime(TimeField *field);

    SubtitleModel &m_model;
    SubtitleTableView &m_table;
    LongLineEdit *m_text = nullptr;
    TimeField *m_start = nullptr;
    TimeField *m_end = nullptr;
    TimeField *m_duration = nullptr;
    int m_row = 0;
    bool m_room = false;
    // Up while the fields are filled from the document: their change is not the user's.
    bool m_loading = false;
    // The steps of one run of typing into the text.
    EditCommand::Gesture m_gesture = EditCommand::kNoGesture;
};

} // namespace vorka
