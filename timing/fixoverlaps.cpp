#include "timing/fixoverlaps.h"

#include <string>
#include <vector>

#include "timing/celltimes.h"
#include "timing/timecodetext.h"

namespace vorka {

namespace {

constexpr Milliseconds kMinimumSpan{700};
constexpr Milliseconds kLastSubtitleSpan{1000};

// The new end of one row: either a time to write or a copy of the next row's start cell.
struct EndChange {
    enum class Kind { None, Time, CopyNextStart } kind = Kind::None;
    Milliseconds time{0};
};

} // namespace

Outcome FixOverlaps(SubtitleDocument &document, TitleRange range)
{
    if (!range.isSelected())
        return Outcome::refused(kFixOverlapsSelectRange);
    if (const auto problem = rangeProblem(document, range))
        return Outcome::failed(*problem);

    const int count = document.subtitleCount();
    const int first = range.startTitle;
    const int last = range.endTitle;

    // Every time the run looks at: the range, the start after it, and the last subtitle.
    auto spans = readSpans(document, first, last);
    if (!spans)
        return Outcome::failed(spans.error());
    std::optional<Milliseconds> startAfterRange;
    if (last < count) {
        const auto start = readTime(document, last + 1, Column::Start);
        if (!start)
            return Outcome::failed(start.error());
        startAfterRange = *start;
    }
    SpanTimes lastOfList = spans->back();
    if (last < count) {
        auto lastSpan = readSpans(document, count, count);
        if (!lastSpan)
            return Outcome::failed(lastSpan.error());
        lastOfList = lastSpan->front();
    }

    std::vector<EndChange> changes(spans->size());
    std::vector<Milliseconds> ends(spans->size());
    int overlaps = 0;
    int spansFixed = 0;
    auto at = [&](int row) { return static_cast<std::size_t>(row - first); };
    auto startOf = [&](int row) { return row <= last ? (*spans)[at(row)].start : *startAfterRange; };

    // Lengthens a short row by the minimum span, stopping at the start of a following row that
    // starts at or after it, so the repair never makes a new overlap.
    auto lengthen = [&](int row, Milliseconds end) {
        const Milliseconds start = (*spans)[at(row)].start;
        Milliseconds grown = end + kMinimumSpan;
        EndChange change{EndChange::Kind::Time, grown};
        if (row < count) {
            const Milliseconds nextStart = startOf(row + 1);
            if (nextStart >= start && grown > nextStart) {
                change = {EndChange::Kind::CopyNextStart, nextStart};
                grown = nextStart;
            }
        }
        // Stopped where it already ends: nothing grew, and an overlap repair made before stays.
        if (grown <= end)
            return;
        changes[at(row)] = change;
        ends[at(row)] = grown;
        ++spansFixed;
    };

    for (int row = first; row < last; ++row) {
        const Milliseconds nextStart = startOf(row + 1);
        const Milliseconds end = (*spans)[at(row)].end;
        ends[at(row)] = end;
        if (end > nextStart) {
            changes[at(row)] = {EndChange::Kind::CopyNextStart, nextStart};
            ends[at(row)] = nextStart;
            ++overlaps;
        }
        if (end - (*spans)[at(row)].start < kMinimumSpan)
            lengthen(row, end);
    }
    ends[at(last)] = (*spans)[at(last)].end;

    // The last subtitle of the whole list, even when the range ends before it.
    std::optional<Milliseconds> lastOfListEnd;
    if (lastOfList.start > lastOfList.end) {
        lastOfListEnd = lastOfList.start + kLastSubtitleSpan;
        ++overlaps;
        if (last == count) {
            changes[at(last)] = {EndChange::Kind::Time, *lastOfListEnd};
            ends[at(last)] = *lastOfListEnd;
        }
    }
    if (ends[at(last)] - (*spans)[at(last)].start < kMinimumSpan)
        lengthen(last, ends[at(last)]);

    for (std::size_t k = 0; k < changes.size(); ++k) {
        if (changes[k].kind == EndChange::Kind::Time && !fitsTimeRange(changes[k].time))
            return Outcome::failed(outOfRangeReason(first + static_cast<int>(k), Column::End, changes[k].time));
    }
    if (lastOfListEnd && !fitsTimeRange(*lastOfListEnd))
        return Outcome::failed(outOfRangeReason(count, Column::End, *lastOfListEnd));

    bool changed = false;
    if (lastOfListEnd && last < count) {
        setTimeCode(document.subtitle(count).end, *lastOfListEnd);
        changed = true;
    }
    for (int row = first; row <= last; ++row) {
        const EndChange &change = changes[at(row)];
        if (change.kind == EndChange::Kind::None)
            continue;
        if (change.kind == EndChange::Kind::Time)
            setTimeCode(document.subtitle(row).end, change.time);
        else
            document.subtitle(row).end = document.subtitle(row + 1).start;
        changed = true;
    }

    Outcome outcome = changed ? Outcome::applied() : Outcome::unchanged();
    outcome.withMessage(std::to_string(overlaps) + " overlaps and " + std::to_string(spansFixed) + " spans fixed.\r\n");
    return outcome;
}

} // namespace vorka
