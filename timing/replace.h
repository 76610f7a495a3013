#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/document.h"
#include "timing/outcome.h"
#include "timing/subtitlerange.h"

namespace vorka {

// Every occurrence of find in text replaced by replacement, scanning left to right: matches
// never overlap and the inserted text is not searched again. Case-sensitive. The number of
// occurrences replaced is added to *replacements when given.
std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement,
                       std::int64_t *replacements = nullptr);

// Replaces find by replacement in the texts of the range. When either of them is blank
// (empty or only spaces) nothing is replaced and nothing is said. Both are used exactly as
// typed otherwise, spaces included.
TimingResult ZamjeniString(const SubtitleDocument &document, SubtitleRange range, std::string_view find, std::string_view replacement);

} // namespace vorka
