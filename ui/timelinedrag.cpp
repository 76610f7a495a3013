/*
 * Carries one pointer drag over the timeline through begin, any number of moveTo calls, and then
 * finish, cancel or abandon. begin records the press time, the dragged subtitle's times and its
 * neighbours' times. Each move is recomputed from those, not from the last move, and pushed as a
 * TimesEdit under the gesture taken at the press. A Create drag only tracks a span inside the free
 * time around the press, and pushes a SpanEdit at finish. abandon undoes through the undo stack
 * when its index has grown since the press.
 */
#include "ui/timelinedrag.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QUndoStack>

#include "core/edit.h"
#include "core/timingrules.h"
#include "timing/snap.h"
#include "ui/rowmenu.h"
#include "ui/subtitlemodel.h"

namespace vorka {

namespace {

// The distance reported when nothing drew the time, so any real snap is nearer.
constexpr std::int64_t kNoSnap = INT64_MAX;

// time held to low..high; low when they cross (times of a broken subtitle).
std::int64_t between(std::int64_t time, std::int64_t low, std::int64_t high)
{
    // between(5, 10, 3) gives 10: with crossed bounds the low one wins.
    return std::max(low, std::min(time, high));
}

} // namespace

void TimelineDrag::begin(Kind kind, int row, std::int64_t pointerMs)
{
    const SubtitleDocument &document = m_model.document();
    m_kind = kind;
    m_row = row;
    m_gesture = EditCommand::newGesture();
    // Read back by abandon to tell whether this drag pushed anything.
    m_stepsAtPress = m_model.undoStack() ? m_model.undoStack()->index() : 0;
    m_pressMs = pointerMs;
    m_overlapMade = 0;
    if (kind == Kind::Create) {
        // The free time around the press: from the latest end before it to the next start.
        m_freeFrom = 0;
        m_freeTo = Milliseconds::kMaxCount;
        m_insertAt = 1;
        for (const Subtitle &subtitle : document.subtitles()) {
            if (subtitle.start.count() <= pointerMs) {
                m_freeFrom = std::max(m_freeFrom, subtitle.end.count());
                ++m_insertAt;
            } else {
                m_freeTo = std::min(m_freeTo, subtitle.start.count());
            }
        }
        std::int64_t distance = 0;
        // The press snaps with no modifiers and no neighbour edges, and the anchor becomes the
        // fixed end of the span.
        const std::int64_t anchor = between(snapped(pointerMs, {}, {}, distance), m_freeFrom, m_freeTo);
        m_new = {anchor, anchor};
        m_pressMs = anchor;
        return;
    }
    const Subtitle &subtitle = document.subtitle(row);
    m_start = subtitle.start.count();
    m_end = subtitle.end.count();
    m_before.reset();
    m_after.reset();
    // Rows run from 1 to subtitleCount, so the first has no subtitle before it and the last none
    // after it.
    if (row > 1)
        m_before = std::pair{document.subtitle(row - 1).start.count(), document.subtitle(row - 1).end.count()};
    if (row < document.subtitleCount())
        m_after = std::pair{document.subtitle(row + 1).start.count(), document.subtitle(row + 1).end.count()};
    // The snapping distance in ms: 6 pixels at 10 ms per pixel is 60 ms.
    const double touch = kSnapPixels * m_view.msPerPixel();
    m_touchesBefore = m_before && std::abs(m_before->second - m_start) <= touch;
    m_touchesAfter = m_after && std::abs(m_after->first - m_end) <= touch;
    // A subtitle that already overlapped at the press gets no overlap reported at the end.
    m_overlapped = (m_before && m_before->second > m_start) || (m_after && m_end > m_after->first);
}

std::int64_t TimelineDrag::snapped(std::int64_t timeMs, std::span<const std::int64_t> edgesMs,
                                   Qt::KeyboardModifiers modifiers, std::int64_t &distance) const
{
    distance = kNoSnap;
    // With Alt the time stays unsnapped and distance stays kNoSnap.
    if (modifiers & Qt::AltModifier)
        return timeMs;
    const SnapPoints points{m_view.shotChanges(), m_view.speechSpans(), edgesMs};
    const auto tolerance = Milliseconds::clamped(static_cast<std::int64_t>(kSnapPixels * m_view.msPerPixel()));
    const std::optional<Milliseconds> point = nearestSnapPoint(Milliseconds::clamped(timeMs), tolerance, points);
    if (!point)
        return timeMs;
    distance = std::abs(point->count() - timeMs);
    return point->count();
}

void TimelineDrag::moveTo(std::int64_t pointerMs, Qt::KeyboardModifiers modifiers)
{
    if (m_kind == Kind::Create) {
        std::int64_t distance = 0;
        const std::int64_t time = between(snapped(pointerMs, {}, modifiers, distance), m_freeFrom, m_freeTo);
        m_new = std::minmax(m_pressMs, time);
    } else if (m_kind != Kind::None) {
        moveEdges(pointerMs, modifiers);
    }
}

void TimelineDrag::moveEdges(std::int64_t pointerMs, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    // Shift carries a neighbour only through the edge that touched it: an End drag never moves the
    // subtitle before, and a Start drag never moves the one after.
    const bool withBefore = shift && m_touchesBefore && m_kind != Kind::End;
    const bool withAfter = shift && m_touchesAfter && m_kind != Kind::Start;
    // The neighbours' edges draw the dragged one, except an edge that moves along with it.
    std::vector<std::int64_t> edges;
    if (m_before) {
        edges.push_back(m_before->first);
        if (!withBefore)
            edges.push_back(m_before->second);
    }
    if (m_after) {
        edges.push_back(m_after->second);
        if (!withAfter)
            edges.push_back(m_after->first);
    }
    // Measured from the press, so every move starts again from the times at the press.
    const std::int64_t delta = pointerMs - m_pressMs;
    std::int64_t start = m_start;
    std::int64_t end = m_end;
    std::int64_t distance = 0; // how far the snap took the edge: unused for one edge
    if (m_kind == Kind::Start) {
        // The start is held between 0 and the end.
        start = between(snapped(m_start + delta, edges, modifiers, distance), 0, std::max<std::int64_t>(0, m_end));
    } else if (m_kind == Kind::End) {
        end = between(snapped(m_end + delta, edges, modifiers, distance), m_start, Milliseconds::kMaxCount);
    } else {
        // The whole block goes with whichever of its edges lies nearer to a point.
        std::int64_t startDistance = 0;
        std::int64_t endDistance = 0;
        const std::int64_t startSnap = snapped(m_start + delta, edges, modifiers, startDistance) - (m_start + delta);
        const std::int64_t endSnap = snapped(m_end + delta, edges, modifiers, endDistance) - (m_end + delta);
        // Distances of 20 at the start and 40 at the end apply the start's snap. With no snap at
        // either, both are kNoSnap and the zero shift of the start is used. The move never takes
        // the start below 0.
        const std::int64_t moved = std::max(-m_start, delta + (startDistance <= endDistance ? startSnap : endSnap));
        start = m_start + moved;
        end = m_end + moved;
    }
    std::vector<int> numbers;
    std::vector<TimeSpan> spans;
    const auto add = [&](int row, std::int64_t from, std::int64_t to) {
        numbers.push_back(row);
        spans.push_back({Milliseconds::clamped(from), Milliseconds::clamped(to)});
    };
    if (m_before) {
        // The end before moves by as much as the start did, keeping the gap, but not below its own
        // start: 2000 becomes 2300 when the start goes from 2000 to 2300.
        const std::int64_t beforeEnd = withBefore ? std::max(m_before->first, m_before->second + start - m_start)
                                                  : m_before->second;
        add(m_row - 1, m_before->first, beforeEnd);
    }
    add(m_row, start, end);
    if (m_after) {
        const std::int64_t afterStart = withAfter ? std::min(m_after->second, m_after->first + end - m_end)
                                                  : m_after->first;
        add(m_row + 1, afterStart, m_after->second);
    }
    auto edit = std::make_unique<TimesEdit>(std::move(numbers), std::move(spans));
    // Rows already at these times are dropped, comparing with the document as the last move left
    // it; an edit left empty is not pushed.
    edit->dropUnchanged(m_model.document());
    if (!edit->isEmpty())
        m_model.pushEdit(label(), std::move(edit), m_gesture);
}

void TimelineDrag::abandon()
{
    // A Create pushes nothing before its release, so it has nothing to undo.
    const bool moved = m_kind != Kind::None && m_kind != Kind::Create;
    m_kind = Kind::None;
    // All the drag's moves are one step, on top of the stack.
    QUndoStack *stack = m_model.undoStack();
    if (moved && stack && stack->index() > m_stepsAtPress)
        stack->undo();
}

int TimelineDrag::finish(std::int64_t pointerMs, Qt::KeyboardModifiers modifiers)
{
    // The release point is applied as a last move before the drag ends.
    moveTo(pointerMs, modifiers);
    const Kind kind = m_kind;
    m_kind = Kind::None;
    if (kind != Kind::Create) {
        if (kind != Kind::None)
            findOverlapMade();
        return 0;
    }
    // A span with no length adds nothing.
    if (m_new.second <= m_new.first)
        return 0;
    Subtitle added{Milliseconds::clamped(m_new.first), Milliseconds::clamped(m_new.second), kNewSubtitleText};
    const int row = m_insertAt;
    m_model.pushEdit(QStringLiteral("Add subtitle %1").arg(row),
                     std::make_unique<SpanEdit>(row, 0, std::vector<Subtitle>{std::move(added)}),
                     EditCommand::kNoGesture, m_rowsChanged);
    return row;
}

void TimelineDrag::findOverlapMade()
{
    // Only an overlap that this drag made is reported.
    if (m_overlapped)
        return;
    const SubtitleDocument &document = m_model.document();
    // The subtitle before is checked first; only one overlap is reported.
    if (m_row > 1 && TimingRules::overlapsNext(document, m_row - 1))
        m_overlapMade = m_row - 1;
    else if (TimingRules::overlapsNext(document, m_row))
        m_overlapMade = m_row + 1;
}

std::optional<std::pair<std::int64_t, std::int64_t>> TimelineDrag::newSpan() const
{
    if (m_kind != Kind::Create)
        return std::nullopt;
    return m_new;
}

QString TimelineDrag::label() const
{
    // A Move, the only other kind that pushes moves, gets the default label.
    switch (m_kind) {
    case Kind::Start:
        return QStringLiteral("Move start of subtitle %1").arg(m_row);
    case Kind::End:
        return QStringLiteral("Move end of subtitle %1").arg(m_row);
    default:
        return QStringLiteral("Move subtitle %1").arg(m_row);
    }
}

} // namespace vorka
