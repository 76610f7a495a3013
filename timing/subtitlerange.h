#pragma once

#include <optional>

#include "core/document.h"
#include "timing/outcome.h"

namespace vorka {

// The selected range of subtitles the timing operations work on: first and last subtitle
// number, 1-based; 0 in either means that no range is chosen.
struct SubtitleRange {
    int startTitle = 0;
    int endTitle = 0;

    bool isSelected() const { return startTitle != 0 && endTitle != 0; }
    int size() const { return endTitle - startTitle + 1; }

    // 1..N; no range when the document has no subtitles.
    static SubtitleRange whole(const SubtitleDocument &document);

    bool operator==(const SubtitleRange &) const = default;
};

// Why a selected range does not fit the document (numbers outside 1..N, or first after last):
// a RangeOutsideList note; nothing when it fits.
std::optional<OutcomeNote> rangeProblem(const SubtitleDocument &document, SubtitleRange range);

} // namespace vorka
