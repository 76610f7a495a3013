#pragma once

#include <QStringList>

#include "core/srtreader.h"

namespace vorka {

// What the reader repaired or left out, one line of text each, for the list shown after opening.
QStringList readNoteLines(const ReadResult &result);

// How many repairs the reader made, those beyond the listed notes included.
long long repairCount(const ReadResult &result);

} // namespace vorka
