#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/readingspeed.h"
#include "core/timingrules.h"

namespace vorka {

// The checks a finished subtitle file must pass, each against one limit of TimingRules.
enum class QualityRule {
    Overlap,      // ends after the next one starts
    TooClose,     // the gap to the next one is under the minimum gap (an overlap is not also this)
    TooShort,     // shown shorter than the minimum duration
    TooLong,      // shown longer than the maximum duration
    ReadsTooFast, // more characters a second than the maximum
    LineTooLong,  // a line longer than the maximum characters per line
    TooManyLines, // more lines than the maximum
    Unchained,    // a gap to the next one above the minimum gap but under the chaining gap
    NearShotChange, // starts or ends a few frames beside a shot change (shotquality.h: it needs the film's cuts)
};
inline constexpr int kQualityRuleCount = 9;

// One rule a subtitle breaks, with its figure and the limit it breaks, each in the rule's unit:
// milliseconds for Overlap (by how much), TooClose (the gap), TooShort and TooLong (the time
// shown); tenths of characters a second for ReadsTooFast (the figure rounded half up, as the CPS
// column shows it); characters for LineTooLong (the longest line); lines for TooManyLines; milliseconds for
// NearShotChange (the distance to the cut).
struct QualityFinding {
    int subtitle = 0; // 1..N
    QualityRule rule = QualityRule::Overlap;
    std::int64_t figure = 0;
    std::int64_t limit = 0;

    bool operator==(const QualityFinding &) const = default;
};

// Appends the findings of subtitle number (1..N): the gap to the next one first (Overlap, TooClose
// or Unchained), then the others in the order of QualityRule. Overlap and
// TooClose look at the subtitle after it, so an edit of subtitle n changes the findings of n - 1
// and n only: a caller that keeps findings per subtitle recomputes those two.
void checkSubtitle(const SubtitleDocument &document, int number, const TimingRules &rules,
                   std::vector<QualityFinding> &findings);

// The same for a subtitle numbered number shown from start to end with text, the next one
// starting at nextStart (nothing for the last one): how a fix checks times it has not applied.
void checkShown(int number, std::int64_t start, std::int64_t end, std::string_view text,
                std::optional<std::int64_t> nextStart, const TimingRules &rules, std::vector<QualityFinding> &findings);

// The same with text already measured by measureText().
void checkMeasured(int number, std::int64_t start, std::int64_t end, const TextMeasure &measure,
                   std::optional<std::int64_t> nextStart, const TimingRules &rules, std::vector<QualityFinding> &findings);

// Every finding of the document, by subtitle and then as checkSubtitle() appends them.
std::vector<QualityFinding> checkQuality(const SubtitleDocument &document, const TimingRules &rules);

} // namespace vorka
