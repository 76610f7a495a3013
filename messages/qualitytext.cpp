/*
 * Gives each quality rule a file key and a display title from one table, and turns a
 * QualityFinding into a short phrase that sets its figure against its limit. It also words the
 * errors met while reading a rules file. Numbers are appended with std::to_chars into a caller's
 * string, so long lists can share one buffer. Times print as seconds with three decimals, and
 * reading speeds print as tenths.
 */
#include "messages/qualitytext.h"

#include <charconv>

namespace vorka {

namespace {

struct RuleWords {
    QualityRule rule;
    const char *key;
    const char *title;
};

// wordsOf indexes this table by the rule's integer value, so entry k must hold the rule whose
// value is k, in the enum's order.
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
    // There is no range check, so the rule's value must be below kQualityRuleCount.
    return kRules[static_cast<int>(rule)];
}

void appendNumber(std::string &out, std::int64_t value)
{
    // 24 characters hold any 64-bit integer in decimal, sign included; the to_chars error is not
    // looked at.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

// "17.5" from 175.
void appendTenths(std::string &out, std::int64_t value)
{
    // The whole part comes first and the last digit follows the dot, so 175 gives "17", ".", then
    // "5".
    appendNumber(out, value / 10);
    out += '.';
    if (const std::int64_t last = value % 10; last >= 0)
        out += static_cast<char>('0' + last);
    else
        appendNumber(out, last);
}

// As formatSeconds() writes it: "2.500", "-0.250".
void appendSeconds(std::string &out, std::int64_t milliseconds)
{
    const bool negative = milliseconds < 0;
    // Negating in unsigned arithmetic gives the magnitude even for the most negative value, which
    // signed negation would overflow. For example, -250 gives "-", then "0", then ".250".
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(milliseconds)
                                             : static_cast<std::uint64_t>(milliseconds);
    if (negative)
        out += '-';
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, magnitude / 1000);
    out.append(digits, end);
    const auto part = static_cast<unsigned>(magnitude % 1000);
    // The three fraction digits are padded with zeros, so a remainder of 5 gives ".005" and 250
    // gives ".250".
    const char fraction[4] = {'.', static_cast<char>('0' + part / 100), static_cast<char>('0' + part / 10 % 10),
                              static_cast<char>('0' + part % 10)};
    out.append(fraction, sizeof fraction);
}

} // namespace

const char *qualityRuleKey(QualityRule rule)
{
    return wordsOf(rule).key;
}

std::optional<QualityRule> qualityRuleFromKey(std::string_view key)
{
    // A linear, case-sensitive comparison over the table's keys; a key that matches none gives
    // nullopt.
    for (const RuleWords &words : kRules)
        if (key == words.key)
            return words.rule;
    return std::nullopt;
}

const char *qualityRuleTitle(QualityRule rule)
{
    return wordsOf(rule).title;
}

void appendQualityFindingText(std::string &out, const QualityFinding &finding)
{
    // Writes the figure, then middle, then the limit, then after. TooShort with figure 300 and
    // limit 700 gives "shown 0.300 s, under 0.700 s".
    const auto twoSeconds = [&](const char *middle, const char *after) {
        appendSeconds(out, finding.figure);
        out += middle;
        appendSeconds(out, finding.limit);
        out += after;
    };
    switch (finding.rule) {
    case QualityRule::Overlap:
        out += "ends ";
        appendSeconds(out, finding.figure);
        out += " s after the next one starts";
        return;
    case QualityRule::TooClose:
        return twoSeconds(" s before the next one, under ", " s");
    case QualityRule::TooShort:
        out += "shown ";
        return twoSeconds(" s, under ", " s");
    case QualityRule::TooLong:
        out += "shown ";
        return twoSeconds(" s, over ", " s");
    case QualityRule::ReadsTooFast:
        // A figure at or above Milliseconds::kMaxCount is worded as text with no display time
        // instead of as a speed.
        if (finding.figure >= Milliseconds::kMaxCount) {
            out += "text shown for no time at all";
            return;
        }
        // A figure of 175 and a limit of 150 give "17.5 characters a second, over 15.0".
        appendTenths(out, finding.figure);
        out += " characters a second, over ";
        appendTenths(out, finding.limit);
        return;
    case QualityRule::LineTooLong:
        out += "a line of ";
        appendNumber(out, finding.figure);
        out += " characters, over ";
        appendNumber(out, finding.limit);
        return;
    case QualityRule::TooManyLines:
        appendNumber(out, finding.figure);
        out += " lines, over ";
        appendNumber(out, finding.limit);
        return;
    case QualityRule::Unchained:
        return twoSeconds(" s before the next one, under ", " s: chain them");
    case QualityRule::NearShotChange:
        return twoSeconds(" s beside a shot change, within ", " s");
    }
}

std::string qualityFindingText(const QualityFinding &finding)
{
    std::string text;
    appendQualityFindingText(text, finding);
    return text;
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
    // A kind not listed above gets the line prefix alone.
    return where;
}

} // namespace vorka
