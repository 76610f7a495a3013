#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/bytesource.h"
#include "core/document.h"
#include "core/readresult.h"

namespace vorka {

// Takes the bytes of a file being written, piece by piece; false stops the writing.
using ByteSink = std::function<bool(std::string_view)>;

// One subtitle file format: whether a file looks like it, how to read it into a document and how
// to write a document in it. A format keeps what it needs beyond times and texts in the
// document's header and in the subtitles' format fields, so that its files read and write back
// whole. Formats live in a FormatRegistry; a new format is a new class there, not a change to
// the programs that read and write.
class SubtitleFormat {
public:
    virtual ~SubtitleFormat() = default;

    // The format's name, as a document read in it remembers it ("SubRip").
    virtual std::string_view name() const = 0;
    // The file name extensions it claims, lower case without the dot; the first is the one it saves under.
    virtual std::span<const std::string_view> extensions() const = 0;
    // Whether the start of a file (its first piece, in whatever encoding) looks like this format.
    virtual bool canRead(std::string_view firstBytes) const = 0;
    // Reads source into result, in encoding when one is given (an iconv name as encodingName()
    // gives it), otherwise in the one the bytes show. Empty, or why reading failed.
    virtual std::string read(ByteSource &source, ReadResult &result, const std::optional<std::string> &encoding) const = 0;
    // The bytes of the file, in the document's encoding, handed to sink piece by piece. False when
    // sink refuses a piece or the document cannot be written; error then says why (sink sets its own).
    virtual bool write(const SubtitleDocument &document, const ByteSink &sink, std::string &error) const = 0;
};

} // namespace vorka
