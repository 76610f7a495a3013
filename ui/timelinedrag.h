#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <QString>
#include <Qt>

#include "ui/editcommand.h"

namespace vorka {

class SubtitleModel;

// What a drag asks of the strip it is made on: its scale and the times its edges snap to.
class DragSurface {
public:
    virtual ~DragSurface() = default;
    virtual double msPerPixel() const = 0;
    virtual const std::vector<std::int64_t> &shotChanges() const = 0;
    virtual const std::vector<std::pair<std::int64_t, std::int64_t>> &speechSpans() const = 0;
};

// One drag of the pointer over the timeline that changes times, from the press to the release:
// a block's start or end edge, the whole block, or (Ctrl in an empty part) a new subtitle.
// Every move works from the times at the press, so Shift and Alt may come and go meanwhile:
// - Shift moves the neighbour's touching edge along (the one that met the dragged edge at the
//   press, within the snapping distance), keeping the gap between them;
// - the dragged edge (for a whole block, the nearer of its two) snaps to a shot change, the start
//   or end of speech, or a neighbour's edge within kSnapPixels, unless Alt is held.
// An edge stops at its subtitle's other edge and a neighbour's at its own; a block stops at the
// film's start. Moves that make subtitles overlap are left to show as overlaps, as in the table.
// All the moves of one drag are one undo step, named after what was dragged; a new subtitle is
// one step on its release, and only when it has a length.
class TimelineDrag {
public:
    enum class Kind { None, Start, End, Move, Create };
    static constexpr int kSnapPixels = 6;

    TimelineDrag(SubtitleModel &model, const DragSurface &view) : m_model(model), m_view(view) {}
    // Runs after a new subtitle came or went by its step (its push, undo and redo).
    void setRowsChanged(std::function<void()> rowsChanged) { m_rowsChanged = std::move(rowsChanged); }

    // row: the subtitle dragged (none for Create); pointerMs: the time under the press.
    void begin(Kind kind, int row, std::int64_t pointerMs);
    void moveTo(std::int64_t pointerMs, Qt::KeyboardModifiers modifiers);
    // Ends the drag at pointerMs. A Create pushes its subtitle and returns its number; else 0.
    int finish(std::int64_t pointerMs, Qt::KeyboardModifiers modifiers);
    // Ends the drag where it is, keeping what it did.
    void cancel() { m_kind = Kind::None; }
    // Ends the drag and takes back what it did (Escape).
    void abandon();

    Kind kind() const { return m_kind; }
    bool active() const { return m_kind != Kind::None; }
    int row() const { return m_row; }
    // The span a Create drag would make, while it is dragged.
    std::optional<std::pair<std::int64_t, std::int64_t>> newSpan() const;
    // After a drag: the subtitle it left overlapping the dragged one, which it did not overlap
    // before; 0 when none.
    int overlapMade() const { return m_overlapMade; }

private:
    // timeMs drawn to the nearest point (edgesMs: the neighbours' edges that may draw it), and
    // how far it went (INT64_MAX when it stays).
    std::int64_t snapped(std::int64_t timeMs, std::span<const std::int64_t> edgesMs, Qt::KeyboardModifiers modifiers,
                         std::int64_t &distance) const;
    void moveEdges(std::int64_t pointerMs, Qt::KeyboardModifiers modifiers);
    void findOverlapMade();
    QString label() const;

    SubtitleModel &m_model;
    const DragSurface &m_view;
    Kind m_kind = Kind::None;
    int m_row = 0;
    EditCommand::Gesture m_gesture = EditCommand::kNoGesture;
    int m_stepsAtPress = 0; // the undo stack's index at the press
    std::int64_t m_pressMs = 0;
    // The times at the press: the dragged subtitle's, and its neighbours' (row - 1, row + 1).
    std::int64_t m_start = 0;
    std::int64_t m_end = 0;
    std::optional<std::pair<std::int64_t, std::int64_t>> m_before;
    std::optional<std::pair<std::int64_t, std::int64_t>> m_after;
    bool m_touchesBefore = false; // the start met the end of the subtitle before
    bool m_touchesAfter = false;  // the end met the start of the subtitle after
    // A Create: the free time around the press, and the span dragged so far.
    std::int64_t m_freeFrom = 0;
    std::int64_t m_freeTo = 0;
    int m_insertAt = 0;
    std::pair<std::int64_t, std::int64_t> m_new{0, 0};
    bool m_overlapped = false; // the dragged subtitle overlapped a neighbour at the press
    int m_overlapMade = 0;
    std::function<void()> m_rowsChanged;
};

} // namespace vorka
