#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/document.h"
#include "core/timingrules.h"
#include "timing/quality.h"
#include "timing/qualityfix.h"

namespace vorka {

// The film's shot changes and how close to one a subtitle's edge may come without being on it.
// A subtitle that starts or ends a frame or two beside a cut flickers across it; on the cut, or
// well clear of it, it does not. The tolerance is usually a few frames of the loaded video.
struct ShotChangeRule {
    std::span<const std::int64_t> shotChangesMs; // in time order
    std::int64_t toleranceMs = 0;                // 0 checks nothing
};

// How near to a cut an edge may not come: frames of a film at frameRate frames a second, to the
// nearest millisecond; at 25 frames a second when the rate is not known.
std::int64_t shotChangeTolerance(int frames, double frameRate);

// Appends a NearShotChange finding for subtitle number (1..N) when its start or end lies within
// the tolerance of a shot change (the bound included) but not on it: figure the distance in
// milliseconds to that cut (the start's when both edges are near one), limit the tolerance.
void checkShotChanges(const SubtitleDocument &document, int number, const ShotChangeRule &shots,
                      std::vector<QualityFinding> &findings);
std::vector<QualityFinding> checkShotChanges(const SubtitleDocument &document, const ShotChangeRule &shots);

// Moves the near edges of the subtitles numbered in numbers (any order, repeats allowed) onto
// their shot changes, one edit for all. An edge stays where it is, and its finding is left, when
// the move would bring the subtitle to overlap or to lie closer than the minimum gap to a
// neighbour, would make it shorter than the minimum or longer than the maximum duration (or, when
// it already is, more so), or is a start and starts may not move.
QualityFixResult fixShotChanges(const SubtitleDocument &document, std::vector<int> numbers, const ShotChangeRule &shots,
                                const TimingRules &rules, const QualityFixOptions &options = {});

} // namespace vorka
