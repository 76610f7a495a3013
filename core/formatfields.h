#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorka {

// What a format keeps beside the times and texts so that a file reads and writes back whole:
// named values in the order the format gave them. The names and what they mean belong to the
// format (what follows a SubRip time line; a WebVTT cue's identifier and settings, its NOTE and
// STYLE blocks; an ASS line's layer, style and margins).
class FormatFields {
public:
    using Field = std::pair<std::string, std::string>;

    bool empty() const { return m_fields.empty(); }
    const std::vector<Field> &fields() const { return m_fields; }

    // The first value named name; nullptr when there is none.
    const std::string *find(std::string_view name) const;
    // Replaces the first value named name, or adds it at the end.
    void set(std::string_view name, std::string value);
    // Adds a value at the end, beside any of the same name (a format's repeated blocks).
    void add(std::string_view name, std::string value) { m_fields.emplace_back(std::string(name), std::move(value)); }

    bool operator==(const FormatFields &) const = default;

private:
    std::vector<Field> m_fields;
};

// The file-wide part of a document: the format it was read in (empty for one made from nothing)
// and what that format's header held.
struct DocumentHeader {
    std::string format;
    FormatFields fields;

    bool operator==(const DocumentHeader &) const = default;
};

} // namespace vorka
