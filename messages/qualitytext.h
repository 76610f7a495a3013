#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "timing/quality.h"
#include "timing/qualityrules.h"

namespace vorka {

// The name of a rule in files, on the command line and in JSON ("too-short").
const char *qualityRuleKey(QualityRule rule);
std::optional<QualityRule> qualityRuleFromKey(std::string_view key);
// The rule as the user reads it in a list ("Too short").
const char *qualityRuleTitle(QualityRule rule);
// What a finding says, its figure against its limit: "shown 0.300 s, under 0.700 s".
std::string qualityFindingText(const QualityFinding &finding);
// The same appended to out, for lists of a million findings.
void appendQualityFindingText(std::string &out, const QualityFinding &finding);
// Why a rules file was not read: "line 3: unknown key \"max-cps\"".
std::string rulesFileErrorText(const RulesFileError &error);

} // namespace vorka
