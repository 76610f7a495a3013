/*
 * Holds the named presets of TimingRules and reads and writes rules files. kKeys is the single
 * table of file keys. parseRules looks each key up in it, checks the value against the key's range
 * and stores it through set. rulesText writes every key through get, in table order, so what it
 * writes parseRules reads back. A "preset" line replaces every limit read before it.
 */
#include "timing/qualityrules.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vorka {

namespace {

// Sets the seven limits the presets differ in, in one expression.
TimingRules rulesWith(Milliseconds minimum, Milliseconds maximum, Milliseconds gap, Milliseconds chaining,
                      std::int64_t cps, int lineLength, int lines)
{
    TimingRules rules;
    rules.minimumDuration = minimum;
    rules.maximumDuration = maximum;
    rules.minimumGap = gap;
    rules.chainingGap = chaining;
    rules.maximumCharactersPerSecond = cps;
    rules.maximumCharactersPerLine = lineLength;
    rules.maximumLines = lines;
    return rules;
}

// The keys of a rules file and the limit each one sets; durations in milliseconds.
struct Key {
    const char *name;
    // Inclusive bounds on the value; parseRules answers BadValue outside them.
    std::int64_t minimum;
    std::int64_t maximum;
    // Reads and writes the key's one limit as an int64, converting to and from the field's own
    // type.
    std::int64_t (*get)(const TimingRules &);
    void (*set)(TimingRules &, std::int64_t);
};

// rulesText writes the keys in this order.
const Key kKeys[] = {
    {"minimum-duration-ms", 0, Milliseconds::kMaxCount, [](const TimingRules &r) { return r.minimumDuration.count(); },
     [](TimingRules &r, std::int64_t v) { r.minimumDuration = Milliseconds(static_cast<Milliseconds::rep>(v)); }},
    {"maximum-duration-ms", 1, Milliseconds::kMaxCount, [](const TimingRules &r) { return r.maximumDuration.count(); },
     [](TimingRules &r, std::int64_t v) { r.maximumDuration = Milliseconds(static_cast<Milliseconds::rep>(v)); }},
    {"minimum-gap-ms", 0, Milliseconds::kMaxCount, [](const TimingRules &r) { return r.minimumGap.count(); },
     [](TimingRules &r, std::int64_t v) { r.minimumGap = Milliseconds(static_cast<Milliseconds::rep>(v)); }},
    {"chaining-gap-ms", 0, Milliseconds::kMaxCount, [](const TimingRules &r) { return r.chainingGap.count(); },
     [](TimingRules &r, std::int64_t v) { r.chainingGap = Milliseconds(static_cast<Milliseconds::rep>(v)); }},
    {"maximum-characters-per-second", 1, 1000, [](const TimingRules &r) { return r.maximumCharactersPerSecond; },
     [](TimingRules &r, std::int64_t v) { r.maximumCharactersPerSecond = v; }},
    {"maximum-characters-per-line", 1, 100000, [](const TimingRules &r) { return std::int64_t{r.maximumCharactersPerLine}; },
     [](TimingRules &r, std::int64_t v) { r.maximumCharactersPerLine = static_cast<int>(v); }},
    {"maximum-lines", 1, 1000, [](const TimingRules &r) { return std::int64_t{r.maximumLines}; },
     [](TimingRules &r, std::int64_t v) { r.maximumLines = static_cast<int>(v); }},
};

std::string_view trimmed(std::string_view text)
{
    // There is no '\n' here because parseRules has already split at it; '\r' is trimmed so files
    // with CRLF endings read the same.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// The function-local static is built on the first call and lives to the end of the program, so the
// returned reference stays valid.
const std::vector<QualityPreset> &qualityPresets()
{
    // Streaming: 5/6 s minimum, a two-frame gap at 24 fps, gaps under half a second (12 frames)
    // chained to it, 20 characters a second, 42 a line.
    // Broadcast: a second at least, a three-frame gap at 25 fps, slower reading, shorter lines.
    // Lenient: only what no viewer can read.
    static const std::vector<QualityPreset> presets = {
        {"default", TimingRules{}},
        {"streaming", rulesWith(Milliseconds(833), Milliseconds(7000), Milliseconds(83), Milliseconds(500), 20, 42, 2), 2},
        {"broadcast", rulesWith(Milliseconds(1000), Milliseconds(7000), Milliseconds(120), Milliseconds(0), 15, 37, 2), 3},
        {"lenient", rulesWith(Milliseconds(500), Milliseconds(10000), Milliseconds(0), Milliseconds(0), 25, 50, 3)},
    };
    return presets;
}

TimingRules presetRules(const QualityPreset &preset, double frameRate)
{
    TimingRules rules = preset.rules;
    // For example, streaming's two frames at 24 fps give llround(83.33) = 83 ms, and at 25 fps 80
    // ms. With no rate, the 83 ms stored in the rules stays.
    if (preset.gapFrames > 0 && frameRate > 0)
        rules.minimumGap = Milliseconds(static_cast<Milliseconds::rep>(std::llround(preset.gapFrames * 1000.0 / frameRate)));
    return rules;
}

std::optional<TimingRules> qualityPreset(std::string_view name)
{
    // Returns the stored rules without presetRules, so a gap given in frames is not fitted to any
    // film's rate.
    for (const QualityPreset &preset : qualityPresets())
        if (name == preset.name)
            return preset.rules;
    return std::nullopt;
}

Expected<TimingRules, RulesFileError> parseRules(std::string_view text)
{
    TimingRules rules;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The prefix removed includes the '\n', and a last line with no newline is still read.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Blank and comment lines are counted too, so an error names the line as it stands in the
        // file.
        ++lineNumber;
        // A '#' anywhere cuts off the rest of the line, even after a value.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trimmed(line);
        if (line.empty())
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return unexpected(RulesFileError{RulesFileError::Syntax, lineNumber, std::string(line)});
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (key == "preset") {
            const auto preset = qualityPreset(value);
            if (!preset)
                return unexpected(RulesFileError{RulesFileError::UnknownPreset, lineNumber, std::string(value)});
            rules = *preset;
            continue;
        }
        const Key *known = nullptr;
        // The names in kKeys are unique, so at most one candidate matches.
        for (const Key &candidate : kKeys)
            if (key == candidate.name)
                known = &candidate;
        if (!known)
            return unexpected(RulesFileError{RulesFileError::UnknownKey, lineNumber, std::string(key)});
        std::int64_t number = 0;
        const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The whole value must be a decimal integer. "500ms" or "1.5" leave characters behind and
        // are BadValue, as is any number outside the key's range.
        if (error != std::errc() || rest != value.data() + value.size() || value.empty() || number < known->minimum
            || number > known->maximum)
            return unexpected(RulesFileError{RulesFileError::BadValue, lineNumber, std::string(key)});
        known->set(rules, number);
    }
    return rules;
}

std::string rulesText(const TimingRules &rules)
{
    std::string text;
    // Every key is written, even one at its default, so reading the text back sets every limit.
    for (const Key &key : kKeys) {
        text += key.name;
        text += " = ";
        text += std::to_string(key.get(rules));
        text += '\n';
    }
    return text;
}

} // namespace vorka
