/*
 * Checks subtitles against the limits of TimingRules, appending one QualityFinding for each limit
 * broken. checkQuality walks every subtitle through checkSubtitle, which reads the next start from
 * the document. checkShown first measures raw text. All three end in checkMeasured, which appends
 * in a fixed order: the gap, then the duration, then the reading speed, then line length and line
 * count.
 */
#include "timing/quality.h"

#include "core/readingspeed.h"

namespace vorka {

namespace {

// Characters a second in tenths, rounded half up, as the CPS column shows them; shownMs > 0.
std::int64_t tenthsPerSecond(std::int64_t characters, std::int64_t shownMs)
{
    // Adding shownMs before dividing by twice it rounds half up. For example, 30 characters over
    // 1800 ms give 601800 / 3600 = 167, that is 16.7 a second.
    return (characters * 10000 * 2 + shownMs) / (2 * shownMs);
}

} // namespace

void checkShown(int number, std::int64_t start, std::int64_t end, std::string_view text,
                std::optional<std::int64_t> nextStart, const TimingRules &rules, std::vector<QualityFinding> &findings)
{
    checkMeasured(number, start, end, measureText(text), nextStart, rules, findings);
}

void checkMeasured(int number, std::int64_t start, std::int64_t end, const TextMeasure &measure,
                   std::optional<std::int64_t> nextStart, const TimingRules &rules, std::vector<QualityFinding> &findings)
{
    const auto add = [&](QualityRule rule, std::int64_t figure, std::int64_t limit) {
        findings.push_back(QualityFinding{number, rule, figure, limit});
    };
    if (nextStart) {
        const std::int64_t gap = *nextStart - end;
        // The else-ifs keep the gap findings apart: an overlap is not also TooClose, and a gap
        // found too close is not also Unchained.
        if (gap < 0)
            add(QualityRule::Overlap, -gap, 0);
        else if (rules.tooClose(gap))
            add(QualityRule::TooClose, gap, rules.minimumGap.count());
        else if (rules.chainable(gap))
            add(QualityRule::Unchained, gap, rules.chainingGap.count());
    }
    const std::int64_t shown = end - start;
    // In the same way, a duration gives at most one finding, too short or too long.
    if (rules.tooShort(shown))
        add(QualityRule::TooShort, shown, rules.minimumDuration.count());
    else if (rules.tooLong(shown))
        add(QualityRule::TooLong, shown, rules.maximumDuration.count());

    if (rules.readsTooFast(measure.characters, shown)) {
        // Text shown for no time at all reads infinitely fast; its figure is the largest there is.
        const std::int64_t figure =
            shown > 0 ? tenthsPerSecond(measure.characters, shown) : Milliseconds::kMaxCount;
        add(QualityRule::ReadsTooFast, figure, rules.maximumCharactersPerSecond * 10);
    }
    if (measure.longestLine > rules.maximumCharactersPerLine)
        add(QualityRule::LineTooLong, measure.longestLine, rules.maximumCharactersPerLine);
    if (measure.lines > rules.maximumLines)
        add(QualityRule::TooManyLines, measure.lines, rules.maximumLines);
}

void checkSubtitle(const SubtitleDocument &document, int number, const TimingRules &rules,
                   std::vector<QualityFinding> &findings)
{
    const Subtitle &subtitle = document.subtitle(number);
    // The last subtitle has no next one, so none of its gap checks run.
    const std::optional<std::int64_t> nextStart =
        number < document.subtitleCount() ? std::optional(document.subtitle(number + 1).start.count()) : std::nullopt;
    checkShown(number, subtitle.start.count(), subtitle.end.count(), subtitle.text, nextStart, rules, findings);
}

std::vector<QualityFinding> checkQuality(const SubtitleDocument &document, const TimingRules &rules)
{
    std::vector<QualityFinding> findings;
    // Numbers run from 1 to subtitleCount, so an empty document yields no findings.
    for (int number = 1; number <= document.subtitleCount(); ++number)
        checkSubtitle(document, number, rules, findings);
    return findings;
}

} // namespace vorka
