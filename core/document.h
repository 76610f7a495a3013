#pragma once

#include <string>
#include <vector>

#include "core/formatfields.h"
#include "core/subtitleextras.h"
#include "core/timecode.h"

namespace vorka {

// One subtitle: when it shows and what it says. The text keeps its lines joined with CR LF.
// Its number is its position in the document, never stored.
struct Subtitle {
    Milliseconds start;
    Milliseconds end;
    std::string text;

    bool operator==(const Subtitle &) const = default;
};

// How a file was encoded, so that saving writes it back the same way.
struct TextEncoding {
    std::string name = "UTF-8"; // an iconv name: "UTF-8", "UTF-16LE", "WINDOWS-1250" ...
    bool bom = false;

    bool operator==(const TextEncoding &) const = default;
};

// The subtitle document: the subtitles in file order, numbered 1..N by position. It is the only
// store of subtitle data; edits (core/edit.h) change it, the window's model adapts it.
class SubtitleDocument {
public:
    int subtitleCount() const { return static_cast<int>(m_subtitles.size()); }
    bool isEmpty() const { return m_subtitles.empty(); }
    // Whether number is one of 1..N.
    bool contains(int number) const { return number >= 1 && number <= subtitleCount(); }

    // Subtitle number (1..N).
    const Subtitle &subtitle(int number) const { return m_subtitles[static_cast<std::size_t>(number - 1)]; }
    Subtitle &subtitle(int number) { return m_subtitles[static_cast<std::size_t>(number - 1)]; }
    const std::vector<Subtitle> &subtitles() const { return m_subtitles; }

    void append(Subtitle subtitle) { m_subtitles.push_back(std::move(subtitle)); }
    // Subtitles [first, first + count) replaced by replacement (first in 1..N+1); what stood there
    // is moved into replacement's place, so the same call with the result puts it back. The
    // format fields of the span change places with replacementExtras' (indexes from the span's
    // start) the same way; without it they are dropped with their subtitles.
    void replaceSpan(int first, int count, std::vector<Subtitle> &replacement, SubtitleExtras *replacementExtras = nullptr);
    void clear();
    void reserve(std::size_t count) { m_subtitles.reserve(count); }
    void swap(SubtitleDocument &other) noexcept;

    const TextEncoding &encoding() const { return m_encoding; }
    void setEncoding(TextEncoding encoding) { m_encoding = std::move(encoding); }

    // What the file held besides its subtitles, for its format to write back.
    const DocumentHeader &header() const { return m_header; }
    DocumentHeader &header() { return m_header; }
    // The format fields of subtitle number; nullptr when it has none (every subtitle of a plain .srt).
    const FormatFields *extras(int number) const { return m_extras.empty() ? nullptr : m_extras.find(number - 1); }
    void setExtras(int number, FormatFields fields) { m_extras.set(number - 1, std::move(fields)); }
    const SubtitleExtras &allExtras() const { return m_extras; }

private:
    std::vector<Subtitle> m_subtitles;
    TextEncoding m_encoding;
    DocumentHeader m_header;
    SubtitleExtras m_extras;
};

} // namespace vorka
