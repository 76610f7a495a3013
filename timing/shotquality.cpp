/*
 * Finds subtitle edges that lie near a shot change but not exactly on it, and moves those edges
 * onto the cut. nearCut locates the nearest cut within the tolerance by binary search, and
 * checkShotChanges turns that into at most one finding per subtitle. fixShotChanges handles the
 * requested numbers in ascending order. It accepts a move only when keepsWithin shows that
 * duration and gaps do not get worse, and it gathers all moved subtitles into one TimesEdit.
 * previousEnd reads the edit built so far, so fixing two neighbours in a row checks the gap
 * against the already moved end.
 */
#include "timing/shotquality.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vorka {

namespace {

// Serves as the upper bound for gap checks; no real gap reaches it.
constexpr std::int64_t kUnboundedGap = std::numeric_limits<std::int64_t>::max() / 4;

// The shot change nearest to time within the tolerance, when time is not on one; on a tie the
// earlier one.
std::optional<std::int64_t> nearCut(std::int64_t time, const ShotChangeRule &shots)
{
    // A tolerance of zero or less never reports a cut.
    if (shots.toleranceMs <= 0)
        return std::nullopt;
    // Copies only the span view, not the cut times.
    const auto cuts = shots.shotChangesMs;
    const auto after = std::lower_bound(cuts.begin(), cuts.end(), time);
    if (after != cuts.end() && *after == time)
        return std::nullopt;
    std::optional<std::int64_t> best;
    // The bound is included: time 100 with a cut at 90 and a tolerance of 10 counts as near.
    if (after != cuts.begin() && time - *(after - 1) <= shots.toleranceMs)
        best = *(after - 1);
    // The later cut wins only when strictly nearer, so time 100 between cuts 90 and 110 picks 90.
    if (after != cuts.end() && *after - time <= shots.toleranceMs && (!best || *after - time < time - *best))
        best = *after;
    return best;
}

std::int64_t distance(std::int64_t a, std::int64_t b)
{
    return a > b ? a - b : b - a;
}

// A change from before to after of a figure that must stay within [low, high] is allowed when it
// stays there or at least does not go further out than it was.
bool keepsWithin(std::int64_t before, std::int64_t after, std::int64_t low, std::int64_t high)
{
    // For example, with a minimum of 1000, a duration going from 800 to 900 is allowed, but from
    // 800 to 700 it is not.
    if (after < low)
        return after >= before;
    if (after > high)
        return after <= before;
    return true;
}

} // namespace

std::int64_t shotChangeTolerance(int frames, double frameRate)
{
    // The negated comparison also catches NaN, which then falls back to 25.
    if (!(frameRate > 0))
        frameRate = 25;
    // 2 frames at 25 fps is 80 ms; at 23.976 fps it is 83.4, rounded to 83.
    return static_cast<std::int64_t>(std::llround(frames * 1000.0 / frameRate));
}

void checkShotChanges(const SubtitleDocument &document, int number, const ShotChangeRule &shots,
                      std::vector<QualityFinding> &findings)
{
    const Subtitle &subtitle = document.subtitle(number);
    // The start is checked first and the loop returns after the first finding, so a subtitle gets
    // at most one finding and the start's takes precedence.
    for (const std::int64_t edge : {subtitle.start.count(), subtitle.end.count()}) {
        if (const auto cut = nearCut(edge, shots)) {
            findings.push_back(QualityFinding{number, QualityRule::NearShotChange, distance(edge, *cut), shots.toleranceMs});
            return;
        }
    }
}

std::vector<QualityFinding> checkShotChanges(const SubtitleDocument &document, const ShotChangeRule &shots)
{
    std::vector<QualityFinding> findings;
    for (int number = 1; number <= document.subtitleCount(); ++number)
        checkShotChanges(document, number, shots, findings);
    return findings;
}

QualityFixResult fixShotChanges(const SubtitleDocument &document, std::vector<int> numbers, const ShotChangeRule &shots,
                                const TimingRules &rules, const QualityFixOptions &options)
{
    std::sort(numbers.begin(), numbers.end());
    // Ascending, distinct numbers let previousEnd find a just-fixed predecessor as the last entry
    // in changed.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QualityFixResult result;
    // With the rule switched off, the result holds no findings and no edit.
    if (!options.rules[static_cast<std::size_t>(QualityRule::NearShotChange)])
        return result;

    const int count = document.subtitleCount();
    const std::int64_t gap = rules.minimumGap.count();
    std::vector<int> changed;
    std::vector<TimeSpan> times;
    // The end of the subtitle before the one being fixed, as this fix leaves it.
    const auto previousEnd = [&](int number) -> std::optional<std::int64_t> {
        if (number <= 1)
            return std::nullopt;
        if (!changed.empty() && changed.back() == number - 1)
            return times.back().end.count();
        return document.subtitle(number - 1).end.count();
    };
    for (const int number : numbers) {
        // Numbers outside 1..count are skipped without any finding.
        if (number < 1 || number > count)
            continue;
        const Subtitle &subtitle = document.subtitle(number);
        std::vector<QualityFinding> before;
        // The check uses the document's times, so later steps compare against this original
        // finding.
        checkShotChanges(document, number, shots, before);
        if (before.empty())
            continue;
        const std::int64_t oldStart = subtitle.start.count();
        const std::int64_t oldEnd = subtitle.end.count();
        const std::optional<std::int64_t> previous = previousEnd(number);
        const bool hasNext = number < count;
        // The next subtitle's start comes from the document; it has not been fixed yet, because
        // numbers ascend and fixes only ever move a start onto a cut.
        const std::int64_t next = hasNext ? document.subtitle(number + 1).start.count() : 0;
        // A candidate must keep start before end and must not worsen the duration, the gap to the
        // previous end or the gap to the next start, each relative to the old times.
        const auto allowed = [&](std::int64_t start, std::int64_t end) {
            if (start >= end)
                return false;
            const std::int64_t low = rules.minimumDuration.count(), high = rules.maximumDuration.count();
            if (!keepsWithin(oldEnd - oldStart, end - start, low, high))
                return false;
            if (previous && !keepsWithin(oldStart - *previous, start - *previous, gap, kUnboundedGap))
                return false;
            return !hasNext || keepsWithin(next - oldEnd, next - end, gap, kUnboundedGap);
        };

        std::int64_t start = oldStart;
        std::int64_t end = oldEnd;
        // The start is tried first and only when starts may move; the end is then judged against
        // the start as it now stands.
        if (const auto cut = nearCut(start, shots); cut && options.moveStarts && allowed(*cut, end))
            start = *cut;
        if (const auto cut = nearCut(end, shots); cut && allowed(start, *cut))
            end = *cut;

        // Re-checked after both moves, since either move may have been refused.
        const bool startLeft = nearCut(start, shots).has_value();
        const bool endLeft = nearCut(end, shots).has_value();
        if (start != oldStart || end != oldEnd) {
            changed.push_back(number);
            times.push_back({Milliseconds::clamped(start), Milliseconds::clamped(end)});
        }
        if (startLeft || endLeft) {
            // A left finding reports the start's distance when the start is still near, otherwise
            // the end's.
            const std::int64_t edge = startLeft ? start : end;
            result.left.push_back(
                QualityFinding{number, QualityRule::NearShotChange, distance(edge, *nearCut(edge, shots)), shots.toleranceMs});
        } else {
            // A fully fixed subtitle reports the finding it had before the move.
            result.fixed.push_back(before.front());
        }
    }
    // No edit is made when no subtitle moved.
    if (!changed.empty())
        result.edit = std::make_unique<TimesEdit>(std::move(changed), std::move(times));
    return result;
}

} // namespace vorka
