#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/srtwriter.h"
#include "core/subtitleformat.h"

namespace vorka {

// The subtitle formats a program knows, and which one a file is read or written in.
class FormatRegistry {
public:
    // The formats both programs read and write. SubRip is the first, and the one a file that
    // looks like no format is read in.
    static const FormatRegistry &standard();

    void add(std::unique_ptr<SubtitleFormat> format);
    const std::vector<std::unique_ptr<SubtitleFormat>> &formats() const { return m_formats; }
    const SubtitleFormat *named(std::string_view name) const;
    // The format claiming fileName's extension (in any case); nullptr when none does.
    const SubtitleFormat *forExtension(std::string_view fileName) const;

    // Whether forReading looks at a file's bytes at all: only when there is a choice to make.
    bool needsContent() const { return m_formats.size() > 1; }
    // The format to read a file in: one claiming its extension whose content check agrees, else
    // any whose content check agrees, else the one claiming the extension, else the first.
    // The registry must hold a format.
    const SubtitleFormat &forReading(std::string_view fileName, std::string_view firstBytes) const;
    // The format to write a document to fileName in: the one claiming its extension, else the
    // one the document was read in, else the first.
    const SubtitleFormat &forWriting(std::string_view fileName, const SubtitleDocument &document) const;

private:
    std::vector<std::unique_ptr<SubtitleFormat>> m_formats;
};

// Reads a file in the format it is in (see forReading).
Expected<ReadResult, ReadError> loadSubtitles(const std::string &fileName, const std::optional<std::string> &encoding = std::nullopt,
                                              const FormatRegistry &registry = FormatRegistry::standard());

// Writes the document's bytes for fileName (which need not exist: it only chooses the format,
// see forWriting) to sink.
bool encodeSubtitles(const SubtitleDocument &document, std::string_view fileName, const ByteSink &sink, std::string &error,
                     const FormatRegistry &registry = FormatRegistry::standard());

// Writes the document to fileName in the format forWriting chooses, through writeFileSafely.
Expected<bool, WriteError> saveSubtitles(const SubtitleDocument &document, const std::string &fileName,
                                         const FormatRegistry &registry = FormatRegistry::standard());

} // namespace vorka
