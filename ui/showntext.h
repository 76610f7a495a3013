#pragma once

#include <string>

#include <QString>

namespace vorka {

// A subtitle's text as a view shows it: whole, or its first `limit` characters and an ellipsis.
// Qt lays out a label's or a cell's whole text even where it shows a few words, and a line of
// millions of characters stalls the window; the editor alone gets the whole text. The text keeps
// its CR LF line breaks.
QString shownText(const std::string &text, qsizetype limit = 500);

} // namespace vorka
