#include "timing/fitend.h"

#include <cstdlib>

#include "timing/celltimes.h"
#include "timing/stretch.h"

namespace vorka {

namespace {

constexpr Milliseconds kCloseEnough{1001};
constexpr int kMostPasses = 6;

} // namespace

std::optional<Outcome> checkFitEnd(TitleRange range, Milliseconds position)
{
    if (!range.isSelected())
        return Outcome::refused(kFitEndSelectRange);
    if (position.count() == 0)
        return Outcome::refused(kFitEndSelectVideoEnd);
    return std::nullopt;
}

Outcome FitEndToVideo(SubtitleDocument &document, const PositionSource &position)
{
    if (document.isEmpty())
        return Outcome::refused(kFitEndSelectRange);
    const TitleRange whole = TitleRange::whole(document);
    const int last = whole.endTitle;

    // The passes work on a copy, so a pass that fails leaves the list as it was.
    SubtitleDocument work = document;
    Outcome outcome = Outcome::applied();
    for (int pass = 1;; ++pass) {
        const auto lastStart = readTime(work, last, Column::Start);
        if (!lastStart)
            return Outcome::failed(lastStart.error());
        const Milliseconds distance = *lastStart - position();
        const Outcome step = distance.count() >= 0 ? ShrinkRange(work, whole, distance) : StretchRange(work, whole, -distance);
        if (step.isFailed())
            return step;
        for (const OutcomeMessage &message : step.messages())
            outcome.withMessage(message.text, message.informationIcon);

        const auto newLastStart = readTime(work, last, Column::Start);
        if (!newLastStart)
            return Outcome::failed(newLastStart.error());
        if (std::abs((*newLastStart - position()).count()) < kCloseEnough.count()) {
            outcome.withMessage(kFitEndReached);
            break;
        }
        if (pass >= kMostPasses) {
            outcome.withMessage(kFitEndNotReached);
            break;
        }
    }
    document.swap(work);
    return outcome;
}

} // namespace vorka
