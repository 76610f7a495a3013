#include "core/document.h"

#include <algorithm>

namespace vorka {

namespace {

const std::string kEmpty;
const std::string kHeaders[] = {"Position", "Start", "End", "Title text"};

std::string Subtitle::*member(Column column)
{
    switch (column) {
    case Column::Number:
        return &Subtitle::number;
    case Column::Start:
        return &Subtitle::start;
    case Column::End:
        return &Subtitle::end;
    default:
        return &Subtitle::text;
    }
}

bool validColumn(Column column)
{
    return column >= Column::Number && column < Column::Count;
}

} // namespace

const char *SubtitleDocument::headerText(Column column)
{
    return validColumn(column) ? kHeaders[static_cast<int>(column)].c_str() : "";
}

void SubtitleDocument::setRows(int rows)
{
    m_subtitles.resize(static_cast<std::size_t>(std::max(rows, 1) - 1));
}

const std::string &SubtitleDocument::cell(int row, Column column) const
{
    if (!validColumn(column) || row < 0 || row > subtitleCount())
        return kEmpty;
    if (row == 0)
        return kHeaders[static_cast<int>(column)];
    return subtitle(row).*member(column);
}

void SubtitleDocument::setCell(int row, Column column, std::string text)
{
    if (!validColumn(column) || row < 1 || row > subtitleCount())
        return;
    subtitle(row).*member(column) = std::move(text);
}

void SubtitleDocument::insertRow(int row, Subtitle subtitle)
{
    row = std::clamp(row, 1, rows());
    m_subtitles.insert(m_subtitles.begin() + (row - 1), std::move(subtitle));
}

void SubtitleDocument::removeRow(int row)
{
    if (row < 1 || row > subtitleCount())
        return;
    m_subtitles.erase(m_subtitles.begin() + (row - 1));
}

void SubtitleDocument::renumber()
{
    for (std::size_t k = 0; k < m_subtitles.size(); ++k)
        m_subtitles[k].number = std::to_string(k + 1);
}

void SubtitleDocument::clearCells()
{
    for (Subtitle &subtitle : m_subtitles)
        subtitle = Subtitle{};
}

void SubtitleDocument::swap(SubtitleDocument &other) noexcept
{
    m_subtitles.swap(other.m_subtitles);
    m_encoding.name.swap(other.m_encoding.name);
    std::swap(m_encoding.bom, other.m_encoding.bom);
}

int rowHeightTwips(const std::string &text)
{
    return text.find('\r') != std::string::npos ? 440 : 260;
}

} // namespace vorka
