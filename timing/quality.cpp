#include "timing/quality.h"

#include "core/readingspeed.h"

namespace vorka {

namespace {

// Characters a second in tenths, rounded half up, as the CPS column shows them; shownMs > 0.
std::int64_t tenthsPerSecond(std::int64_t characters, std::int64_t shownMs)
{
    return (characters * 10000 * 2 + shownMs) / (2 * shownMs);
}

} // namespace

void checkSubtitle(const SubtitleDocument &document, int number, const TimingRules &rules,
                   std::vector<QualityFinding> &findings)
{
    const Subtitle &subtitle = document.subtitle(number);
    const auto add = [&](QualityRule rule, std::int64_t figure, std::int64_t limit) {
        findings.push_back(QualityFinding{number, rule, figure, limit});
    };
    if (number < document.subtitleCount()) {
        const Subtitle &next = document.subtitle(number + 1);
        const std::int64_t gap = next.start.count() - subtitle.end.count();
        if (TimingRules::overlaps(subtitle, next))
            add(QualityRule::Overlap, -gap, 0);
        else if (rules.tooClose(subtitle, next))
            add(QualityRule::TooClose, gap, rules.minimumGap.count());
    }
    const std::int64_t shown = TimingRules::shownMs(subtitle);
    if (rules.tooShort(subtitle))
        add(QualityRule::TooShort, shown, rules.minimumDuration.count());
    else if (rules.tooLong(subtitle))
        add(QualityRule::TooLong, shown, rules.maximumDuration.count());

    const TextMeasure measure = measureText(subtitle.text);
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

std::vector<QualityFinding> checkQuality(const SubtitleDocument &document, const TimingRules &rules)
{
    std::vector<QualityFinding> findings;
    for (int number = 1; number <= document.subtitleCount(); ++number)
        checkSubtitle(document, number, rules, findings);
    return findings;
}

} // namespace vorka
