#pragma once

#include <string>

#include "core/timecode.h"

namespace vorka {

// Puts into cell exactly the text ConvertMillisecondsToTime(time, true) gives, reusing the
// cell's storage. The retiming operations rewrite millions of cells, and this does it without
// the temporaries of the general conversion.
void setTimeCode(std::string &cell, Milliseconds time);

} // namespace vorka
