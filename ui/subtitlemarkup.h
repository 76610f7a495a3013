#pragma once

#include <QString>

namespace vorka {

// A subtitle's text as rich text, the way a player shows it: <i>, <b> and <u> kept, every other
// tag (<font ...>) and {\...} override left out, the rest escaped, line breaks as <br>.
QString subtitleMarkup(const QString &text);

// The same text as a viewer reads it, every tag and override left out (line breaks kept).
QString plainSubtitleText(const QString &text);

} // namespace vorka
