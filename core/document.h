#pragma once

#include <string>
#include <vector>

namespace vorka {

// The table's columns, in display order.
enum class Column { Number = 0, Start, End, Text, Count };

// One subtitle as the table holds it: every cell is text. Times are time codes, the text keeps
// its lines joined with CR LF.
struct Subtitle {
    std::string number;
    std::string start;
    std::string end;
    std::string text;

    bool operator==(const Subtitle &) const = default;
};

// How a file was encoded, so that saving writes it back the same way.
struct TextEncoding {
    std::string name = "UTF-8"; // an iconv name: "UTF-8", "UTF-16LE", "WINDOWS-1250" ...
    bool bom = false;

    bool operator==(const TextEncoding &) const = default;
};

// The subtitle document: a table whose row 0 is the header and rows 1..N the subtitles in file
// order. It is the only store of subtitle data; the window's model adapts it.
class SubtitleDocument {
public:
    static const char *headerText(Column column);

    // Rows including the header: N subtitles give N + 1.
    int rows() const { return static_cast<int>(m_subtitles.size()) + 1; }
    // Larger appends empty rows, smaller drops rows from the end; never below the header.
    void setRows(int rows);
    int subtitleCount() const { return static_cast<int>(m_subtitles.size()); }
    bool isEmpty() const { return m_subtitles.empty(); }

    // Cell text; row 0 gives the header. Out-of-range cells read as empty.
    const std::string &cell(int row, Column column) const;
    // Writes a cell of a subtitle row (1..N); the header cannot be written.
    void setCell(int row, Column column, std::string text);

    // Subtitle k (1-based row).
    const Subtitle &subtitle(int row) const { return m_subtitles[static_cast<std::size_t>(row - 1)]; }
    Subtitle &subtitle(int row) { return m_subtitles[static_cast<std::size_t>(row - 1)]; }
    const std::vector<Subtitle> &subtitles() const { return m_subtitles; }

    void append(Subtitle subtitle) { m_subtitles.push_back(std::move(subtitle)); }
    // Inserts before row (1..N+1).
    void insertRow(int row, Subtitle subtitle = {});
    // Removes subtitle row (1..N).
    void removeRow(int row);
    // Number cells become 1..N by row.
    void renumber();
    // Empties every cell, keeping the row count.
    void clearCells();
    // Back to the header alone.
    void reset() { m_subtitles.clear(); }
    void reserve(std::size_t count) { m_subtitles.reserve(count); }
    void swap(SubtitleDocument &other) noexcept;

    const TextEncoding &encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding) { m_encoding = std::move(encoding); }

private:
    std::vector<Subtitle> m_subtitles;
    TextEncoding m_encoding;
};

// Row height in twips for a subtitle text: two visible lines when it holds a line break.
int rowHeightTwips(const std::string &text);

} // namespace vorka
