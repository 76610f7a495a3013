/*
 * Tests how a format registry chooses a subtitle format for reading and for writing, and how
 * loadSubtitles and saveSubtitles carry a file through that choice and back. A local TestFormat,
 * which recognises a leading "TEST", is registered after SrtFormat, so every pick is between two
 * formats. The reading cases expect recognised content to outrank the file's extension. They
 * expect the extension to decide only when neither format knows the content, and the first
 * registered format to be the last resort. Writing goes by extension first, then by the format
 * recorded in the document's header.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "core/formatregistry.h"
#include "core/srtformat.h"
#include "core/srtreader.h"

using namespace vorka;

namespace {

// A second format, so that the registry has a choice to make: a file that begins "TEST", one
// subtitle per line, its header's one field in the first line.
class TestFormat final : public SubtitleFormat {
public:
    std::string_view name() const override { return "Test"; }
    std::span<const std::string_view> extensions() const override { return kExtensions; }
    bool canRead(std::string_view firstBytes) const override { return firstBytes.starts_with("TEST"); }
    // Gathers every piece until the source returns an empty one. It then keeps the first line as
    // the header's "title" field and each later line as a subtitle with zero times, and returns
    // whatever error the last next call left.
    std::string read(ByteSource &source, ReadResult &result, const std::optional<std::string> &) const override
    {
        std::string error;
        std::string text;
        for (std::string_view piece = source.next(error); !piece.empty(); piece = source.next(error))
            text += piece;
        result.document.header().fields.set("title", text.substr(0, text.find('\n')));
        // The at + 1 < size test keeps a trailing newline from adding an empty subtitle: "TEST
        // title\nfirst\nsecond\n" gives the title "TEST title" and exactly the two subtitles
        // "first" and "second".
        for (std::size_t at = text.find('\n'); at != std::string::npos && at + 1 < text.size(); at = text.find('\n', at + 1))
            result.document.append({Milliseconds(0), Milliseconds(0), text.substr(at + 1, text.find('\n', at + 1) - at - 1)});
        return error;
    }
    bool write(const SubtitleDocument &document, const ByteSink &sink, std::string &) const override
    {
        // Relies on the header holding a "title" field, as documents read by this format do. It
        // rebuilds the same text line by line, so the round trip in
        // aFileReadsAndSavesBackInItsOwnFormat compares bytes exactly.
        std::string text = *document.header().fields.find("title") + "\n";
        for (const Subtitle &subtitle : document.subtitles())
            text += subtitle.text + "\n";
        return sink(text);
    }

private:
    // Lowercase only; the "FILM.TEST" and "out.TST" cases expect the registry to match extensions
    // regardless of case.
    static constexpr std::array<std::string_view, 2> kExtensions = {"tst", "test"};
};

FormatRegistry bothFormats()
{
    FormatRegistry registry;
    // Order matters: SrtFormat, added first, is what the registry falls back on when neither
    // content nor extension decides.
    registry.add(std::make_unique<SrtFormat>());
    registry.add(std::make_unique<TestFormat>());
    return registry;
}

std::string writeTemp(const std::string &name, const std::string &bytes)
{
    const auto path = std::filesystem::temp_directory_path() / ("vorka_formats_" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::string kSrt = "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n";

} // namespace

TEST(FormatRegistry, picksTheReaderByExtensionAndContent)
{
    // The same SubRip text as UTF-16LE, with the FF FE byte-order mark and a zero byte after each
    // character.
    const std::string utf16Srt = [] {
        std::string bytes = "\xFF\xFE";
        for (char c : kSrt)
            bytes += std::string{c, '\0'};
        return bytes;
    }();
    const struct {
        const char *fileName;
        std::string firstBytes;
        const char *expected;
    } cases[] = {
        {"film.srt", kSrt, "SubRip"},
        {"film.tst", "TEST\nHello\n", "Test"},
        {"FILM.TEST", "TEST\nHello\n", "Test"},
        {"film.srt", "TEST\nmislabelled\n", "Test"},      // the content wins over a wrong extension
        {"film.tst", kSrt, "SubRip"},
        {"film.txt", kSrt, "SubRip"},                      // no claim: content alone
        {"film.txt", "TEST\n", "Test"},
        {"film.txt", utf16Srt, "SubRip"},                  // the check looks past UTF-16's zero bytes
        {"film.txt", "\xEF\xBB\xBF" "42\r\n0:00:01.5 --> 0:00:02\r\n", "SubRip"},
        {"film.tst", "nothing either knows", "Test"},      // unreadable content: the extension
        {"film.srt", "nothing either knows", "SubRip"},
        {"film", "nothing either knows", "SubRip"},        // neither: the first format
        {"dir.tst/film", "Hello\n00:00:01,000 --> 00:00:02,000\n", "SubRip"}, // text first: not SubRip
    };
    const FormatRegistry registry = bothFormats();
    // In the "dir.tst/film" case the ".tst" belongs to the folder, so the name claims nothing, and
    // the content starts with text, so neither format claims it and SubRip wins as the first.
    for (const auto &c : cases)
        EXPECT_EQ(registry.forReading(c.fileName, c.firstBytes).name(), c.expected) << c.fileName << ": " << c.firstBytes;
}

TEST(FormatRegistry, picksTheWriterByExtensionThenByTheDocumentsOwnFormat)
{
    const FormatRegistry registry = bothFormats();
    SubtitleDocument readAsTest;
    readAsTest.header().format = "Test";
    const SubtitleDocument fresh;
    // A known extension outranks the document's own format, whatever its case. Without one, as
    // with ".txt" or a device path, the header's format decides. A fresh document, with no format
    // recorded, falls to the first format.
    EXPECT_EQ(registry.forWriting("out.srt", readAsTest).name(), "SubRip");
    EXPECT_EQ(registry.forWriting("out.TST", fresh).name(), "Test");
    EXPECT_EQ(registry.forWriting("out.txt", readAsTest).name(), "Test");
    EXPECT_EQ(registry.forWriting("/dev/stdout", readAsTest).name(), "Test");
    EXPECT_EQ(registry.forWriting("out.txt", fresh).name(), "SubRip");
}

TEST(FormatRegistry, aFileReadsAndSavesBackInItsOwnFormat)
{
    const FormatRegistry registry = bothFormats();
    // A ".txt" name makes the content alone pick TestFormat.
    const std::string path = writeTemp("film.txt", "TEST title\nfirst\nsecond\n");
    const auto read = loadSubtitles(path, std::nullopt, registry);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->document.header().format, "Test");
    EXPECT_EQ(read->document.subtitleCount(), 2);

    const std::string copy = path + ".copy";
    // The ".copy" name has no known extension, so the writer comes from the header format "Test"
    // set by the read.
    ASSERT_TRUE(saveSubtitles(read->document, copy, registry));
    EXPECT_EQ(readFile(copy), "TEST title\nfirst\nsecond\n");
    std::filesystem::remove(path);
    std::filesystem::remove(copy);
}

// The programs' own registry: SubRip alone, reading what LoadSrt reads and marking the document.
TEST(FormatRegistry, theStandardRegistryReadsSubRipAsLoadSrtDoes)
{
    ASSERT_EQ(FormatRegistry::standard().formats().size(), 1u);
    const std::string path = writeTemp("plain.txt", kSrt + "2\r\n00:00:03,000 --> 00:00:04,000\r\nWorld\r\n");
    const auto generic = loadSubtitles(path);
    const auto direct = LoadSrt(path);
    ASSERT_TRUE(generic && direct);
    EXPECT_EQ(generic->document.subtitles(), direct->document.subtitles());
    EXPECT_EQ(generic->document.header().format, "SubRip");
    EXPECT_EQ(direct->document.header().format, "SubRip");
    // A missing file yields an empty result rather than a document.
    EXPECT_FALSE(loadSubtitles(path + ".missing"));
    std::filesystem::remove(path);
}
