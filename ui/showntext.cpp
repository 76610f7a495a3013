#include "ui/showntext.h"

#include <algorithm>

namespace vorka {

QString shownText(const std::string &text, qsizetype limit)
{
    limit = std::max<qsizetype>(limit, 1);
    // Four bytes at most a character: no more than that is converted.
    const std::size_t bytes = std::min(text.size(), std::size_t(4 * limit));
    QString shown = QString::fromUtf8(text.data(), qsizetype(bytes));
    if (text.size() > std::size_t(limit) && shown.size() > limit) {
        qsizetype keep = limit;
        if (shown.at(keep - 1).isHighSurrogate())
            --keep;
        shown.truncate(keep);
        shown += QChar(0x2026);
    }
    return shown;
}

} // namespace vorka
