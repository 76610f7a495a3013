#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/document.h"
#include "core/edit.h"
#include "core/timingrules.h"
#include "timing/quality.h"

namespace vorka {

struct QualityFixOptions {
    // Which rules' findings to fix, by QualityRule; all of them unless told otherwise.
    std::array<bool, kQualityRuleCount> rules = {true, true, true, true, true, true, true, true, true};
    // A subtitle that needs more time and has none after it may start earlier, into the free
    // time before it; otherwise every start stays where it is.
    bool moveStarts = false;
};

struct QualityFixResult {
    std::unique_ptr<Edit> edit;          // nullptr when nothing changed
    std::vector<QualityFinding> fixed; // findings in the range that the edit removes
    std::vector<QualityFinding> left;  // the range's findings after it: no free time, no word
                                       // break, no start allowed to move
};

// Fixes what can be fixed of subtitles first..last (1-based, first <= last) without making
// anything worse:
// - an overlap or a gap under the minimum: the end is brought back to the minimum gap before
//   the next start, as long as the subtitle keeps some time on screen;
// - a gap to chain: the end moves later to the minimum gap before the next start, when that
//   keeps it within the maximum duration;
// - too long: the end is brought to the maximum duration;
// - too short or read too fast: the end moves later into the free time after it (up to the
//   minimum gap before the next start, never past the maximum duration), and where that is not
//   enough and starts may move, the start moves earlier into the free time before it;
// - a line too long: split at the word break that leaves the two parts most even, when that
//   does not make too many lines;
// - too many lines: the two neighbouring lines that are shortest together are joined with a
//   space, while the joined line is not too long.
// Nothing ever comes to overlap or to lie closer than the minimum gap through a fix.
QualityFixResult fixQuality(const SubtitleDocument &document, int first, int last, const TimingRules &rules,
                            const QualityFixOptions &options = {});

// The same for the subtitles numbered in numbers only (any order, repeats allowed): the
// subtitles between two of them are left as they are. One edit for all of them.
QualityFixResult fixQuality(const SubtitleDocument &document, std::vector<int> numbers, const TimingRules &rules,
                            const QualityFixOptions &options = {});

} // namespace vorka
