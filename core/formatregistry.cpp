/*
 * Picks the format for a file and drives loading and saving. A registry is an ordered list of
 * formats, and the first one added serves as the fallback. When reading, the choice goes by the
 * extension claimed and by the first bytes; when writing, by the extension and then by the format
 * recorded in the document header. loadSubtitles() reads ahead only when the registry needs
 * content, rewinds, and then lets the chosen format read the whole source.
 */
#include "core/formatregistry.h"

#include <algorithm>
#include <cctype>

#include "core/safefile.h"
#include "core/srtformat.h"

namespace vorka {

namespace {

// What the content checks see of a file.
constexpr std::size_t kContentBytes = 64 << 10;

// The extension after the last dot of the file's own name, in lower case; empty without one.
std::string extensionOf(std::string_view fileName)
{
    // Only the last path component is searched, so a dot in a folder name is ignored: "/a.b/c" has
    // no extension, and "/x/Film.SRT" gives "srt".
    const std::size_t slash = fileName.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = base.find_last_of('.');
    // A leading dot marks a hidden name, not an extension: ".srt" gives "".
    if (dot == std::string_view::npos || dot == 0)
        return {};
    std::string extension(base.substr(dot + 1));
    for (char &c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool claims(const SubtitleFormat &format, std::string_view extension)
{
    const auto extensions = format.extensions();
    // An empty extension is claimed by no format, even one that lists "".
    return !extension.empty() && std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

} // namespace

const FormatRegistry &FormatRegistry::standard()
{
    // Built once on first use; only the SubRip format is registered.
    static const FormatRegistry registry = [] {
        FormatRegistry formats;
        formats.add(std::make_unique<SrtFormat>());
        return formats;
    }();
    return registry;
}

void FormatRegistry::add(std::unique_ptr<SubtitleFormat> format)
{
    m_formats.push_back(std::move(format));
}

const SubtitleFormat *FormatRegistry::named(std::string_view name) const
{
    // When two formats share a name, the one added first wins.
    for (const auto &format : m_formats) {
        if (format->name() == name)
            return format.get();
    }
    return nullptr;
}

const SubtitleFormat *FormatRegistry::forExtension(std::string_view fileName) const
{
    const std::string extension = extensionOf(fileName);
    for (const auto &format : m_formats) {
        if (claims(*format, extension))
            return format.get();
    }
    return nullptr;
}

const SubtitleFormat &FormatRegistry::forReading(std::string_view fileName, std::string_view firstBytes) const
{
    // Without the need for content, the bytes are not consulted and the first format is used;
    // every fallback here needs at least one format registered.
    if (!needsContent())
        return *m_formats.front();
    const std::string extension = extensionOf(fileName);
    // Preference order: a format that claims the extension and accepts the bytes, then any format
    // that accepts the bytes, then one that claims the extension, then the first.
    for (const auto &format : m_formats) {
        if (claims(*format, extension) && format->canRead(firstBytes))
            return *format;
    }
    for (const auto &format : m_formats) {
        if (format->canRead(firstBytes))
            return *format;
    }
    if (const SubtitleFormat *claiming = forExtension(fileName))
        return *claiming;
    return *m_formats.front();
}

const SubtitleFormat &FormatRegistry::forWriting(std::string_view fileName, const SubtitleDocument &document) const
{
    // The extension of the target name outranks the format the document was read in, so saving as
    // ".srt" writes SubRip.
    if (const SubtitleFormat *claiming = forExtension(fileName))
        return *claiming;
    if (const SubtitleFormat *own = named(document.header().format))
        return *own;
    return *m_formats.front();
}

Expected<ReadResult, ReadError> loadSubtitles(const std::string &fileName, const std::optional<std::string> &encoding,
                                              const FormatRegistry &registry)
{
    auto source = FileSource::open(fileName);
    if (!source)
        return unexpected(ReadError{fileName, source.error()});
    std::string error;
    std::string firstBytes;
    if (registry.needsContent()) {
        // Only the first piece the source gives is checked, cut to 64 KiB; the rewind then lets
        // the chosen format read from the start.
        firstBytes = (*source)->next(error).substr(0, kContentBytes);
        if (error.empty())
            (*source)->rewind(error);
        if (!error.empty())
            return unexpected(ReadError{fileName, error});
    }
    const SubtitleFormat &format = registry.forReading(fileName, firstBytes);
    ReadResult result;
    error = format.read(**source, result, encoding);
    if (!error.empty())
        return unexpected(ReadError{fileName, error});
    // Records the format used when the reader left none, so that forWriting() can find it by name
    // later.
    if (result.document.header().format.empty())
        result.document.header().format = format.name();
    return result;
}

bool encodeSubtitles(const SubtitleDocument &document, std::string_view fileName, const ByteSink &sink, std::string &error,
                     const FormatRegistry &registry)
{
    return registry.forWriting(fileName, document).write(document, sink, error);
}

Expected<bool, WriteError> saveSubtitles(const SubtitleDocument &document, const std::string &fileName, const FormatRegistry &registry)
{
    const SubtitleFormat &format = registry.forWriting(fileName, document);
    // The format writes through the sink that writeFileSafely() passes in, and any error it
    // reports becomes a WriteError.
    const auto written = writeFileSafely(fileName, [&](const ByteSink &write, std::string &error) {
        return format.write(document, write, error);
    });
    if (!written)
        return unexpected(WriteError{fileName, written.error()});
    // Success carries no value beyond true.
    return true;
}

} // namespace vorka
