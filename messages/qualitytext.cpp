#include "messages/qualitytext.h"

#include "core/readingspeed.h"

namespace vorka {

namespace {

struct RuleWords {
    QualityRule rule;
    const char *key;
    const char *title;
};

constexpr RuleWords kRules[kQualityRuleCount] = {
    {QualityRule::Overlap, "overlap", "Overlap"},
    {QualityRule::TooClose, "too-close", "Gap too small"},
    {QualityRule::TooShort, "too-short", "Too short"},
    {QualityRule::TooLong, "too-long", "Too long"},
    {QualityRule::ReadsTooFast, "reads-too-fast", "Reading speed"},
    {QualityRule::LineTooLong, "line-too-long", "Line too long"},
    {QualityRule::TooManyLines, "too-many-lines", "Too many lines"},
    {QualityRule::Unchained, "unchained", "Gap to chain"},
    {QualityRule::NearShotChange, "near-shot-change", "Near a shot change"},
};

const RuleWords &wordsOf(QualityRule rule)
{
    return kRules[static_cast<int>(rule)];
}

std::string tenths(std::int64_t value)
{
    return std::to_string(value / 10) + '.' + std::to_string(value % 10);
}

} // namespace

const char *qualityRuleKey(QualityRule rule)
{
    return wordsOf(rule).key;
}

std::optional<QualityRule> qualityRuleFromKey(std::string_view key)
{
    for (const RuleWords &words : kRules)
        if (key == words.key)
            return words.rule;
    return std::nullopt;
}

const char *qualityRuleTitle(QualityRule rule)
{
    return wordsOf(rule).title;
}

std::string qualityFindingText(const QualityFinding &finding)
{
    const std::string figure = std::to_string(finding.figure);
    const std::string limit = std::to_string(finding.limit);
    switch (finding.rule) {
    case QualityRule::Overlap:
        return "ends " + formatSeconds(finding.figure) + " s after the next one starts";
    case QualityRule::TooClose:
        return formatSeconds(finding.figure) + " s before the next one, under " + formatSeconds(finding.limit) + " s";
    case QualityRule::TooShort:
        return "shown " + formatSeconds(finding.figure) + " s, under " + formatSeconds(finding.limit) + " s";
    case QualityRule::TooLong:
        return "shown " + formatSeconds(finding.figure) + " s, over " + formatSeconds(finding.limit) + " s";
    case QualityRule::ReadsTooFast:
        if (finding.figure >= Milliseconds::kMaxCount)
            return "text shown for no time at all";
        return tenths(finding.figure) + " characters a second, over " + tenths(finding.limit);
    case QualityRule::LineTooLong:
        return "a line of " + figure + " characters, over " + limit;
    case QualityRule::TooManyLines:
        return figure + " lines, over " + limit;
    case QualityRule::Unchained:
        return formatSeconds(finding.figure) + " s before the next one, under " + formatSeconds(finding.limit)
            + " s: chain them";
    case QualityRule::NearShotChange:
        return formatSeconds(finding.figure) + " s beside a shot change, within " + formatSeconds(finding.limit) + " s";
    }
    return {};
}

std::string rulesFileErrorText(const RulesFileError &error)
{
    const std::string where = "line " + std::to_string(error.line) + ": ";
    switch (error.kind) {
    case RulesFileError::Syntax:
        return where + "expected \"key = value\", found \"" + error.key + "\"";
    case RulesFileError::UnknownKey:
        return where + "unknown key \"" + error.key + "\"";
    case RulesFileError::BadValue:
        return where + "the value of \"" + error.key + "\" is not a whole number in its range";
    case RulesFileError::UnknownPreset:
        return where + "unknown preset \"" + error.key + "\"";
    }
    return where;
}

} // namespace vorka
