#include "timing/qualityfix.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/readingspeed.h"

namespace vorka {

namespace {

constexpr std::int64_t kUnbounded = std::numeric_limits<std::int64_t>::max() / 4;

struct Line {
    std::string text;
    std::int64_t characters;
};

std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    std::size_t from = 0;
    while (true) {
        std::size_t end = text.find_first_of("\r\n", from);
        const std::string_view line = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        lines.push_back({std::string(line), readableCharacters(line)});
        if (end == std::string_view::npos)
            break;
        end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
        from = end;
    }
    return lines;
}

std::string joinLines(const std::vector<Line> &lines, std::string_view separator)
{
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0)
            text += separator;
        text += lines[k].text;
    }
    return text;
}

// The space of line whose two sides are most even in characters read; npos when there is none.
std::size_t balancedBreak(const std::string &line)
{
    std::size_t best = std::string::npos;
    std::int64_t bestDifference = kUnbounded;
    for (std::size_t k = line.find(' '); k != std::string::npos; k = line.find(' ', k + 1)) {
        const std::int64_t left = readableCharacters(std::string_view(line).substr(0, k));
        const std::int64_t right = readableCharacters(std::string_view(line).substr(k + 1));
        if (left == 0 || right == 0)
            continue;
        const std::int64_t difference = left > right ? left - right : right - left;
        if (difference < bestDifference) {
            bestDifference = difference;
            best = k;
        }
    }
    return best;
}

// The text with its long lines split and its extra lines joined as the rules ask; nothing when
// nothing was to be done or could be.
std::optional<std::string> fixLines(const std::string &text, const TextMeasure &measure, const TimingRules &rules,
                                    bool split, bool join)
{
    if ((!split || measure.longestLine <= rules.maximumCharactersPerLine) && (!join || measure.lines <= rules.maximumLines))
        return std::nullopt;
    const std::string_view separator = text.find("\r\n") != std::string::npos || text.find('\n') == std::string::npos
                                           ? std::string_view("\r\n")
                                           : std::string_view("\n");
    std::vector<Line> lines = splitLines(text);
    bool changed = false;
    if (split) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (lines[k].characters <= rules.maximumCharactersPerLine || static_cast<int>(lines.size()) >= rules.maximumLines)
                continue;
            const std::size_t at = balancedBreak(lines[k].text);
            if (at == std::string::npos)
                continue;
            std::string right = lines[k].text.substr(at + 1);
            lines[k].text.resize(at);
            lines[k].characters = readableCharacters(lines[k].text);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(k) + 1, Line{right, readableCharacters(right)});
            changed = true;
        }
    }
    while (join && static_cast<int>(lines.size()) > rules.maximumLines) {
        std::size_t best = lines.size();
        std::int64_t shortest = kUnbounded;
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
            const std::int64_t together = lines[k].characters + 1 + lines[k + 1].characters;
            if (together <= rules.maximumCharactersPerLine && together < shortest) {
                shortest = together;
                best = k;
            }
        }
        if (best == lines.size())
            break;
        lines[best].text += ' ' + lines[best + 1].text;
        lines[best].characters = shortest;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(best) + 1);
        changed = true;
    }
    if (!changed)
        return std::nullopt;
    return joinLines(lines, separator);
}

// The least time that text of so many characters may be shown for at the maximum reading speed.
std::int64_t readingTime(std::int64_t characters, const TimingRules &rules)
{
    const std::int64_t perSecond = std::max<std::int64_t>(rules.maximumCharactersPerSecond, 1);
    return (characters * 1000 + perSecond - 1) / perSecond;
}

} // namespace

QualityFixResult fixQuality(const SubtitleDocument &document, int first, int last, const TimingRules &rules,
                            const QualityFixOptions &options)
{
    const auto wants = [&options](QualityRule rule) { return options.rules[static_cast<int>(rule)]; };
    const int count = document.subtitleCount();
    first = std::max(first, 1);
    last = std::min(last, count);
    QualityFixResult result;
    if (first > last)
        return result;

    std::vector<int> timeNumbers;
    std::vector<TimeSpan> times;
    std::vector<int> textNumbers;
    std::vector<std::string> texts;
    // What is found after the fixes, numbered as in the document. Left is all of it: what could
    // not be fixed, and what a fix traded for something worse (an overlap for a subtitle too
    // short to read, say). Fixed is what was found before and is not after.
    std::vector<QualityFinding> &now = result.left;
    const std::int64_t gap = rules.minimumGap.count();
    // The end of the subtitle before, as already fixed; a start may move back no further than
    // the minimum gap after it.
    std::int64_t previousEnd = first > 1 ? document.subtitle(first - 1).end.count() : -kUnbounded;
    // The subtitle before as fixed, checked once its next start is known.
    struct Fixed {
        int number = 0;
        std::int64_t start = 0;
        std::int64_t end = 0;
        TextMeasure measure;
    } pending;
    // What was found before in the subtitle pending and in the one being fixed.
    std::vector<QualityFinding> pendingBefore, before;
    const auto settle = [&](std::optional<std::int64_t> nextStart) {
        const std::size_t found = now.size();
        checkMeasured(pending.number, pending.start, pending.end, pending.measure, nextStart, rules, now);
        for (const QualityFinding &finding : pendingBefore) {
            if (std::none_of(now.begin() + static_cast<std::ptrdiff_t>(found), now.end(),
                             [&](const QualityFinding &after) { return after.rule == finding.rule; }))
                result.fixed.push_back(finding);
        }
    };

    for (int number = first; number <= last; ++number) {
        const Subtitle &subtitle = document.subtitle(number);
        // Each text is measured once, for the checks before and after and for the fixes.
        const TextMeasure measure = measureText(subtitle.text);
        const std::optional<std::int64_t> nextStart =
            number < count ? std::optional(document.subtitle(number + 1).start.count()) : std::nullopt;
        before.clear();
        checkMeasured(number, subtitle.start.count(), subtitle.end.count(), measure, nextStart, rules, before);

        std::int64_t start = subtitle.start.count();
        std::int64_t end = subtitle.end.count();
        // The latest end that keeps the minimum gap before the next start.
        const std::int64_t latestEnd = nextStart ? *nextStart - gap : kUnbounded;
        const std::int64_t earliestStart = std::max<std::int64_t>(0, previousEnd + gap);

        if (end > latestEnd && latestEnd > start) {
            const bool overlapping = end > latestEnd + gap;
            if (wants(overlapping ? QualityRule::Overlap : QualityRule::TooClose))
                end = latestEnd;
        }
        if (wants(QualityRule::Unchained) && number < count && rules.chainable(latestEnd + gap - end)
            && latestEnd - start <= rules.maximumDuration.count())
            end = latestEnd;
        if (wants(QualityRule::TooLong) && end - start > rules.maximumDuration.count())
            end = start + rules.maximumDuration.count();

        std::int64_t needed = 0;
        if (wants(QualityRule::TooShort))
            needed = rules.minimumDuration.count();
        if (wants(QualityRule::ReadsTooFast))
            needed = std::max(needed, readingTime(measure.characters, rules));
        needed = std::min(needed, rules.maximumDuration.count());
        if (end - start < needed) {
            end = std::max(end, std::min(start + needed, latestEnd));
            if (options.moveStarts && end - start < needed && start > earliestStart) {
                start = std::max(earliestStart, end - needed);
                // Not to leave a gap that flickers behind it.
                if (wants(QualityRule::Unchained) && number > 1 && rules.chainable(start - previousEnd))
                    start = earliestStart;
            }
        }

        if (start != subtitle.start.count() || end != subtitle.end.count()) {
            timeNumbers.push_back(number);
            times.push_back({Milliseconds::clamped(start), Milliseconds::clamped(end)});
        }
        if (number > first)
            settle(start);
        pending = {number, start, end, measure};
        std::swap(pendingBefore, before);
        if (auto text = fixLines(subtitle.text, measure, rules, wants(QualityRule::LineTooLong),
                                 wants(QualityRule::TooManyLines))) {
            pending.measure = measureText(*text);
            textNumbers.push_back(number);
            texts.push_back(std::move(*text));
        }
        previousEnd = end;
    }
    settle(last < count ? std::optional(document.subtitle(last + 1).start.count()) : std::nullopt);

    if (timeNumbers.empty() && textNumbers.empty())
        return result;
    auto group = std::make_unique<EditGroup>();
    if (!timeNumbers.empty())
        group->add(std::make_unique<TimesEdit>(std::move(timeNumbers), std::move(times)));
    if (!textNumbers.empty())
        group->add(std::make_unique<TextsEdit>(std::move(textNumbers), std::move(texts)));
    result.edit = std::move(group);
    return result;
}

QualityFixResult fixQuality(const SubtitleDocument &document, std::vector<int> numbers, const TimingRules &rules,
                            const QualityFixOptions &options)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    // Runs of neighbours are fixed as one range. Two runs never touch, so a fix in one changes
    // nothing the other reads: its first subtitle's previous end and its last one's next start
    // belong to subtitles outside both.
    QualityFixResult result;
    auto group = std::make_unique<EditGroup>();
    for (std::size_t from = 0; from < numbers.size();) {
        std::size_t to = from;
        while (to + 1 < numbers.size() && numbers[to + 1] == numbers[to] + 1)
            ++to;
        QualityFixResult run = fixQuality(document, numbers[from], numbers[to], rules, options);
        if (run.edit)
            group->add(std::move(run.edit));
        result.fixed.insert(result.fixed.end(), run.fixed.begin(), run.fixed.end());
        result.left.insert(result.left.end(), run.left.begin(), run.left.end());
        from = to + 1;
    }
    if (!group->isEmpty())
        result.edit = std::move(group);
    return result;
}

} // namespace vorka
