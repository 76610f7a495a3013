/*
 * Pads a number's decimal text with one copy of fill for each missing character.
 */
#include "core/numbertext.h"

namespace vorka {

std::string PadString(std::int64_t value, int width, int side, std::string_view fill)
{
    std::string text = std::to_string(value);
    const int length = static_cast<int>(text.size());
    // A minus sign counts toward the length. With fill "ab", value 7 and width 3 give "abab7".
    if (length >= width)
        return text;
    std::string padding;
    for (int k = 0; k < width - length; ++k)
        padding.append(fill);
    return side == 0 ? padding + text : text + padding;
}

} // namespace vorka
