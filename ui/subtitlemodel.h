#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QAbstractTableModel>

#include "core/document.h"
#include "core/edit.h"
#include "core/timingrules.h"
#include "ui/editcommand.h"

class QUndoStack;

namespace vorka {

// The table's columns, in display order. Duration and Cps (characters a second) are read-only
// and worked out from the subtitle when a cell is asked for (the characters of a long text once
// until the document changes).
enum class Column { Number = 0, Start, End, Text, Duration, Cps, Count };

// Row height in twips for a subtitle text: two visible lines when it holds a line break.
int rowHeightTwips(const std::string &text);

// The table's model: one row per subtitle over the document (subtitle k is model row k - 1).
// A subtitle that overlaps the next one has its duration marked, one that reads too fast its
// reading speed (the background role, with a tooltip that says why).
// The document is the only store; it changes through edits (apply/revert below, which tell the
// views what changed), run by the undo stack's steps, and through the loading functions.
class SubtitleModel : public QAbstractTableModel, public EditTarget {
    Q_OBJECT

public:
    explicit SubtitleModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A time as a time code or a text: one undo step on the stack given to setUndoStack(). False
    // without a stack, and for anything that is not a readable time in a time column, the number
    // column, or a text equal to the one there.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // As setData, as a step of a gesture (EditCommand): the gesture's steps undo as one.
    bool changeCell(const QModelIndex &index, const QVariant &value, EditCommand::Gesture gesture);
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Pushes edit as one undo step named label, or as a step of a gesture; afterChange runs after
    // its every redo and undo (EditCommand). False without a stack.
    bool pushEdit(const QString &label, std::unique_ptr<Edit> edit, EditCommand::Gesture gesture = EditCommand::kNoGesture,
                  std::function<void()> afterChange = {});

    void setUndoStack(QUndoStack *stack) { m_undoStack = stack; }
    QUndoStack *undoStack() const { return m_undoStack; }
    // The rules the duration and reading-speed marks follow.
    void setTimingRules(const TimingRules &rules);
    const TimingRules &timingRules() const { return m_rules; }

    const SubtitleDocument &document() const { return m_document; }
    // Subtitle number (1..N) of a model index and back.
    static int documentRow(const QModelIndex &index) { return index.row() + 1; }
    QModelIndex indexOf(int documentRow, Column column = Column::Number) const;
    static const char *headerText(Column column);

    // Applies or reverts an edit and tells the views which rows it touched.
    void apply(Edit &edit) override;
    void revert(Edit &edit) override;
    // Reports the subtitles the last edit touched (changeReplayed).
    void replayed() override;

    // The encoding the document is saved in (the user's choice when its own cannot hold a text).
    void setEncoding(TextEncoding encoding) { m_document.setEncoding(std::move(encoding)); }

    // Replaces the whole document (a load).
    void setDocument(SubtitleDocument document);
    // Takes the document out, leaving it empty.
    SubtitleDocument takeDocument();
    // Appends subtitles at the end (a load in pieces).
    void append(const std::vector<Subtitle> &subtitles);
    // Drops subtitles from the end down to count.
    void truncate(int count);
    // Runs edit on the document and announces the subtitles it appended at the end.
    template <typename Edit>
    auto appendWith(Edit edit)
    {
        auto result = edit(m_document);
        m_longTexts.clear();
        announceAppended();
        return result;
    }

signals:
    // An undo or a redo changed subtitles first..last (numbers as they are now; last may be past
    // the end when rows went).
    void changeReplayed(int first, int last);

private:
    // The duration and reading-speed cells of subtitle number.
    QVariant readingData(int number, Column column, int role) const;
    // The readable characters of subtitle number's text.
    std::int64_t readableCharactersOf(int number) const;
    void announce(const EditEffect &effect);
    void announceAppended();

    SubtitleDocument m_document;
    QUndoStack *m_undoStack = nullptr;
    // What the last apply or revert touched.
    EditEffect m_lastEffect;
    TimingRules m_rules;
    // The readable characters of the long texts by subtitle number, counted once until the
    // document changes: counted at every paint, a text of megabytes made each one a stall.
    mutable std::unordered_map<int, std::int64_t> m_longTexts;
    // The row count the views know; differs from the document only inside appendWith.
    int m_rows = 0;
};

} // namespace vorka
