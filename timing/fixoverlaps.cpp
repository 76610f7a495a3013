#include "timing/fixoverlaps.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "timing/spans.h"

namespace vorka {

namespace {

constexpr std::int64_t kLastSubtitleSpanMs = 1000;

// The new end of one subtitle: either a time to store or a copy of the next one's start.
struct EndChange {
    enum class Kind { None, Time, CopyNextStart } kind = Kind::None;
    std::int64_t timeMs = 0;
};

} // namespace

TimingResult FixOverlaps(const SubtitleDocument &document, SubtitleRange range, const TimingRules &rules)
{
    constexpr TimingCommand command = TimingCommand::FixOverlaps;
    if (!range.isSelected())
        return {Outcome::refused(command, {OutcomeReason::NoRange}), nullptr};
    if (const auto problem = rangeProblem(document, range))
        return {Outcome::failed(command, *problem), nullptr};

    const int count = document.subtitleCount();
    const int first = range.startTitle;
    const int last = range.endTitle;
    auto at = [first](int number) { return static_cast<std::size_t>(number - first); };
    auto startOf = [&](int number) { return document.subtitle(number).start.count(); };
    auto endOf = [&](int number) { return document.subtitle(number).end.count(); };

    std::vector<EndChange> changes(static_cast<std::size_t>(last - first + 1));
    std::vector<std::int64_t> ends(changes.size());
    const std::int64_t minimumSpanMs = rules.shortSpanRepair.count();
    int overlaps = 0;
    int spansFixed = 0;

    // Lengthens a short subtitle by the minimum span, stopping at the start of a following one
    // that starts at or after it, so the repair never makes a new overlap.
    auto lengthen = [&](int number, std::int64_t end) {
        const std::int64_t start = startOf(number);
        std::int64_t grown = end + minimumSpanMs;
        EndChange change{EndChange::Kind::Time, grown};
        if (number < count) {
            const std::int64_t nextStart = startOf(number + 1);
            if (nextStart >= start && grown > nextStart) {
                change = {EndChange::Kind::CopyNextStart, nextStart};
                grown = nextStart;
            }
        }
        // Stopped where it already ends: nothing grew, and an overlap repair made before stays.
        if (grown <= end)
            return;
        changes[at(number)] = change;
        ends[at(number)] = grown;
        ++spansFixed;
    };

    for (int number = first; number < last; ++number) {
        const std::int64_t nextStart = startOf(number + 1);
        const std::int64_t end = endOf(number);
        ends[at(number)] = end;
        if (TimingRules::overlaps(document.subtitle(number), document.subtitle(number + 1))) {
            changes[at(number)] = {EndChange::Kind::CopyNextStart, nextStart};
            ends[at(number)] = nextStart;
            ++overlaps;
        }
        if (end - startOf(number) < minimumSpanMs)
            lengthen(number, end);
    }
    ends[at(last)] = endOf(last);

    // The last subtitle of the whole list, even when the range ends before it.
    std::optional<std::int64_t> lastOfListEnd;
    if (startOf(count) > endOf(count)) {
        lastOfListEnd = startOf(count) + kLastSubtitleSpanMs;
        ++overlaps;
        if (last == count) {
            changes[at(last)] = {EndChange::Kind::Time, *lastOfListEnd};
            ends[at(last)] = *lastOfListEnd;
        }
    }
    if (ends[at(last)] - startOf(last) < minimumSpanMs)
        lengthen(last, ends[at(last)]);

    // Everything is computed before anything is kept, so a time out of range changes nothing.
    std::vector<int> numbers;
    std::vector<TimeSpan> spans;
    auto keep = [&](int number, Milliseconds end) {
        numbers.push_back(number);
        spans.push_back({document.subtitle(number).start, end});
    };
    for (int number = first; number <= last; ++number) {
        const EndChange &change = changes[at(number)];
        if (change.kind == EndChange::Kind::None)
            continue;
        if (change.kind == EndChange::Kind::CopyNextStart) {
            keep(number, document.subtitle(number + 1).start);
            continue;
        }
        const auto stored = storedTime(change.timeMs);
        if (!stored)
            return {Outcome::failed(command, outOfRange(number, true, change.timeMs)), nullptr};
        keep(number, *stored);
    }
    if (lastOfListEnd && last < count) {
        const auto stored = storedTime(*lastOfListEnd);
        if (!stored)
            return {Outcome::failed(command, outOfRange(count, true, *lastOfListEnd)), nullptr};
        keep(count, *stored);
    }

    const bool changed = !numbers.empty();
    Outcome outcome(command, changed ? Outcome::Kind::Applied : Outcome::Kind::Unchanged);
    outcome.withNote({OutcomeReason::OverlapsFixed, {overlaps, spansFixed, 0}});
    if (!changed)
        return {std::move(outcome), nullptr};
    auto edit = std::make_unique<TimesEdit>(std::move(numbers), std::move(spans));
    edit->dropUnchanged(document);
    return {std::move(outcome), std::move(edit)};
}

} // namespace vorka
