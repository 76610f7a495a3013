#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorka {

// The decimal text of value, padded with fill to width on the left (side 0) or the right.
std::string PadString(std::int64_t value, int width, int side, std::string_view fill);

} // namespace vorka
