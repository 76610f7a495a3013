// SubtitleModel: the Duration and CPS columns, worked out as rows are drawn, and their marks.
#include <QColor>
#include <QLocale>

#include "core/readingspeed.h"
#include "ui/subtitlemodel.h"

namespace vorka {

namespace {

// A light red that leaves the text readable and the selection's colour distinct.
const QColor kWarning(0xFF, 0xC8, 0xC8);

// A number written with a point, as the user's language writes it (the times keep their comma,
// which belongs to the file format).
QString inLocale(const std::string &number)
{
    return QString::fromStdString(number).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace

QVariant SubtitleModel::readingData(int number, Column column, int role) const
{
    const Subtitle &subtitle = m_document.subtitle(number);
    const std::int64_t shown = subtitle.end.count() - subtitle.start.count();
    if (column == Column::Duration) {
        if (role == Qt::DisplayRole)
            return inLocale(formatSeconds(shown));
        QStringList problems;
        if (shown < 0)
            problems << QStringLiteral("Ends before it starts");
        else if (shown == 0)
            problems << QStringLiteral("Shown for no time");
        else if (shown < m_rules.minimumDuration.count())
            problems << QStringLiteral("Shorter than %1 s")
                            .arg(inLocale(formatSeconds(m_rules.minimumDuration.count())));
        if (number < m_rows && TimingRules::overlaps(subtitle, m_document.subtitle(number + 1)))
            problems << QStringLiteral("Overlaps subtitle %1").arg(number + 1);
        if (problems.isEmpty())
            return {};
        if (role == Qt::BackgroundRole)
            return kWarning;
        if (role == Qt::ToolTipRole)
            return problems.join(QLatin1Char('\n'));
        return {};
    }
    // Counting the characters walks the text: only for the roles that need them.
    if (role != Qt::DisplayRole && role != Qt::BackgroundRole && role != Qt::ToolTipRole)
        return {};
    const std::int64_t characters = readableCharactersOf(number);
    if (role == Qt::DisplayRole)
        return inLocale(formatCharactersPerSecond(characters, shown));
    if (!m_rules.readsTooFast(characters, shown))
        return {};
    if (role == Qt::BackgroundRole)
        return kWarning;
    return QStringLiteral("Faster than %1 characters a second").arg(m_rules.maximumCharactersPerSecond);
}

std::int64_t SubtitleModel::readableCharactersOf(int number) const
{
    const std::string &text = m_document.subtitle(number).text;
    constexpr std::size_t kLongText = 4096;
    if (text.size() < kLongText)
        return readableCharacters(text);
    const auto counted = m_longTexts.find(number);
    if (counted != m_longTexts.end())
        return counted->second;
    return m_longTexts[number] = readableCharacters(text);
}

} // namespace vorka
