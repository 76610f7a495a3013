#pragma once

#include <QRect>
#include <QtMath>

namespace vorka {

// The window is laid out in twips; 15 twips make one device-independent pixel, which Qt then
// scales by the screen's device-pixel ratio.
constexpr double kTwipsPerPixel = 15.0;

inline int twips(int value)
{
    return qRound(value / kTwipsPerPixel);
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace vorka
