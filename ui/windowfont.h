#pragma once

#include <QFont>
#include <QString>

namespace vorka {

// The window's fonts are MS Sans Serif and Tahoma; where the system has neither, a face of similar
// widths, and the system sans as the last resort.
inline QFont windowFont(qreal points, bool bold = false, const QString &first = QStringLiteral("MS Sans Serif"))
{
    QFont font;
    // Helvetica-like faces come closest to their widths, so the time columns still fit.
    font.setFamilies({first, QStringLiteral("Tahoma"), QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arimo"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("Sans Serif")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace vorka
