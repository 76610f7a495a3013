#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/edit.h"

namespace vorka {

// The commands whose outcomes are reported; the words for each are chosen in messages/.
enum class TimingCommand { ShiftEarlier, ShiftLater, Stretch, Shrink, Cut, FixOverlaps, FitEnd, Replace, PointSync, FrameRate };

// Why an operation did what it did. The figures a reason carries are listed beside it, in the
// order they stand in OutcomeNote::figures.
enum class OutcomeReason {
    NoRange,           // no range of subtitles is selected
    CutWholeList,      // the range is the whole list, which cannot be cut
    NoVideoPosition,   // no video position was chosen
    ScaleTooSmall,     // 0 stretch / 1 shrink: the scaling factor rounds to 1
    RangeOutsideList,  // first, last, subtitle count: the range does not fit the list
    NegativeOffset,    // the offset is below zero
    StretchFromZero,   // the range's last subtitle starts at 0: nothing to stretch from
    ShrinkToZero,      // it starts at 0 and the offset is 0
    FactorOutOfRange,  // the scaling factor cannot be computed
    TimeOutOfRange,    // subtitle, 0 start / 1 end, the time in ms it would get
    OverlapsFixed,     // overlaps, spans: what fix overlaps repaired
    EndReached,        // the fit brought the last start close to the video position
    EndNotReached,     // it did not within its passes
    Replaced,          // subtitles whose text changed, occurrences replaced
    NoSuchSubtitle,    // number, subtitle count: a point names a subtitle the list lacks
    PointsMakeNoMap,   // PointProblem::Kind, first, second subtitle at fault
    MapBelowZero,      // subtitle, 0 start / 1 end: a mapped time falls before 0
    MapPastLimit,      // subtitle, 0 start / 1 end: a mapped time passes the largest time
    RatesTooFine,      // the two frame rates cannot be converted between exactly
};

struct OutcomeNote {
    OutcomeReason reason;
    std::int64_t figures[3] = {0, 0, 0};

    bool operator==(const OutcomeNote &) const = default;
};

// What a timing operation did, as data: its kind and the notes the user is told, in order.
class Outcome {
public:
    enum class Kind {
        Applied,   // the operation has a change for the document
        Unchanged, // the operation ran and had nothing to change
        Refused,   // a precondition was not met; nothing is to change
        Failed,    // a result could not be computed; nothing is to change
    };

    Outcome(TimingCommand command, Kind kind) : m_command(command), m_kind(kind) {}
    static Outcome refused(TimingCommand command, OutcomeNote note);
    static Outcome failed(TimingCommand command, OutcomeNote note);

    TimingCommand command() const { return m_command; }
    Kind kind() const { return m_kind; }
    bool isApplied() const { return m_kind == Kind::Applied; }
    bool isRefused() const { return m_kind == Kind::Refused; }
    bool isFailed() const { return m_kind == Kind::Failed; }

    const std::vector<OutcomeNote> &notes() const { return m_notes; }
    Outcome &withNote(OutcomeNote note);
    Outcome &withKind(Kind kind);

private:
    TimingCommand m_command;
    Kind m_kind;
    std::vector<OutcomeNote> m_notes;
};

const char *outcomeKindString(Outcome::Kind kind);

// An operation's result: the outcome and, when it is Applied, the edit that makes the change.
// The operations change nothing themselves; the caller applies the edit (through its undo
// history, in the window).
struct TimingResult {
    Outcome outcome;
    std::unique_ptr<Edit> edit; // may be empty of changes even when Applied
};

} // namespace vorka
