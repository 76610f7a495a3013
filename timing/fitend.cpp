/*
 * Fits the whole list to a video position by scaling a private copy of all its times again and
 * again. Each pass measures how far the last subtitle's start is from the position, then shrinks
 * or stretches by that distance through scaleSpans and keeps the pass's notes. The loop stops once
 * the gap is under kCloseEnoughMs or after kMostPasses passes. Only then does the copy become one
 * times edit, so a pass that fails leaves the document as it was.
 */
#include "timing/fitend.h"

#include <cstdlib>

#include "timing/spans.h"
#include "timing/stretch.h"

namespace vorka {

namespace {

// The test is strictly less than this value, so a gap of 1000 ms counts as reached and a gap of
// 1001 ms does not.
constexpr std::int64_t kCloseEnoughMs = 1001;
constexpr int kMostPasses = 6;

} // namespace

// FitEndToVideo does not call this function; by itself it refuses only an empty list.
std::optional<Outcome> checkFitEnd(SubtitleRange range, Milliseconds position)
{
    if (!range.isSelected())
        return Outcome::refused(TimingCommand::FitEnd, {OutcomeReason::NoRange});
    if (position.count() == 0)
        return Outcome::refused(TimingCommand::FitEnd, {OutcomeReason::NoVideoPosition});
    return std::nullopt;
}

TimingResult FitEndToVideo(const SubtitleDocument &document, const PositionSource &position)
{
    constexpr TimingCommand command = TimingCommand::FitEnd;
    if (document.isEmpty())
        return {Outcome::refused(command, {OutcomeReason::NoRange}), nullptr};
    const int count = document.subtitleCount();
    // The passes work on a copy of the times, so a pass that fails leaves the list as it was.
    std::vector<TimeSpan> spans = copySpans(document, 1, count);
    Outcome outcome(command, Outcome::Kind::Applied);
    for (int pass = 1;; ++pass) {
        // The distance is positive when the last subtitle starts after the video position.
        // Example: last start 620000, position 600000, so the pass shrinks by 20000 ms.
        const std::int64_t distance = spans.back().start.count() - position().count();
        const bool shrink = distance >= 0;
        // Taking the absolute value keeps the offset non-negative. A distance that
        // Milliseconds::checked rejects fails the fit.
        const auto offset = Milliseconds::checked(shrink ? distance : -distance);
        if (!offset)
            return {Outcome::failed(command, {OutcomeReason::FactorOutOfRange}), nullptr};
        const Outcome step = scaleSpans(command, spans, 1, *offset, shrink ? ScaleDirection::Shrink : ScaleDirection::Stretch);
        if (step.isFailed())
            return {step, nullptr};
        for (const OutcomeNote &note : step.notes())
            outcome.withNote(note);
        if (std::llabs(spans.back().start.count() - position().count()) < kCloseEnoughMs) {
            outcome.withNote({OutcomeReason::EndReached});
            break;
        }
        // This test runs after the closeness test, so a sixth pass that lands close still reports
        // EndReached.
        if (pass >= kMostPasses) {
            outcome.withNote({OutcomeReason::EndNotReached});
            break;
        }
    }
    return {std::move(outcome), timesEdit(document, 1, std::move(spans))};
}

} // namespace vorka
