#pragma once

#include <string>

#include "core/document.h"
#include "core/expected.h"

namespace vorka {

// Appends the subtitles of joined (a document read by LoadJoinSrt) after the last row of
// document, each time moved later by the end time of document's last subtitle (0 when it has
// none) and brought to hundredths; the new rows are numbered by their row. All or nothing: on
// failure document is unchanged and the error says which time could not be read.
// Returns the number of rows appended.
Expected<int, std::string> AppendJoined(SubtitleDocument &document, const SubtitleDocument &joined);

} // namespace vorka
