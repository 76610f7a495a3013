#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace vorka {

// Our icons live in a static library; they must be registered before the first use.
void registerIcons();

// An icon drawn from one of our SVG resources at every size asked for.
QIcon svgIcon(const QString &path);
// The SVG resource rendered at size (device-independent pixels) for the given pixel ratio.
QPixmap svgPixmap(const QString &path, const QSize &size, qreal devicePixelRatio = 1.0);

} // namespace vorka
