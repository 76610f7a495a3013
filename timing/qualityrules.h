#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/timingrules.h"

namespace vorka {

// The kinds of style guide a team works to, each a full set of limits a user may then edit.
struct QualityPreset {
    const char *name;
    TimingRules rules;
    // The minimum gap in frames of the loaded film, where it has a frame rate; 0 keeps the gap of
    // rules in milliseconds.
    int gapFrames = 0;
};

// The preset's rules for a film of frameRate frames a second (0 when there is no film or its
// rate is not known): a gap given in frames is that many frames long, to the nearest millisecond.
TimingRules presetRules(const QualityPreset &preset, double frameRate);

// "default" (the program's own limits), "streaming", "broadcast" and "lenient", in that order.
const std::vector<QualityPreset> &qualityPresets();
std::optional<TimingRules> qualityPreset(std::string_view name);

// A rules file: one "key = value" a line, '#' starting a comment, blank lines ignored. The keys
// are those rulesText() writes; "preset = NAME" first takes that preset's limits, and the keys
// after it change single limits. A key not given keeps the default's limit.
struct RulesFileError {
    enum Kind { Syntax, UnknownKey, BadValue, UnknownPreset };
    Kind kind = Syntax;
    int line = 0; // 1-based
    std::string key;

    bool operator==(const RulesFileError &) const = default;
};

Expected<TimingRules, RulesFileError> parseRules(std::string_view text);
// The rules as a file parseRules() reads back to the same rules.
std::string rulesText(const TimingRules &rules);

} // namespace vorka
