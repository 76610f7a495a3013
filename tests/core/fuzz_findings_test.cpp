// Inputs the fuzz targets found faults with, kept so the faults stay fixed.
#include <gtest/gtest.h>

#include "support/documents.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/encoding.h"
#include "core/srtreader.h"
#include "core/srtwriter.h"
#include "core/timecode.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

std::string notesOf(const ReadResult &result)
{
    std::string text;
    for (const ReadNote &note : result.notes)
        text += std::string(readNoteKindString(note.kind)) + " at line " + std::to_string(note.line) + ": " + note.message + "\n";
    return text;
}

// The notes of what the reader had to mend; a subtitle that ends before it starts is told on every read.
int repairsIn(const ReadResult &result)
{
    return static_cast<int>(std::count_if(result.notes.begin(), result.notes.end(),
                                           [](const ReadNote &note) { return note.kind != ReadNote::Kind::EndBeforeStart; }));
}

} // namespace

// Times of 100 hours and more have three hour digits. The reader took such a time line as
// irregular and reported it repaired again on every read of a file the program had written itself.
TEST(FuzzFindings, savedFileReadsBackWithoutRepairs)
{
    const char *files[] = {
        "1\r\n123:59:59,999 --> 596:31:23,647\r\nLate\r\n\r\n",
        "1\r\n00:00:00,000 --> 500:00:00,002\r\n-\r\n\r\n",
        "1\r\n100:00:01.00000 --> 00:00:03,500\r\nHello\r\n\r\n",
        "1\n400:00:01,000 --> 00:00:02,000\nA\nB\n",
    };
    for (const char *file : files) {
        const ReadResult first = parseSrtBytes(file);
        ASSERT_EQ(first.document.subtitleCount(), 1) << file;
        const std::string written = formatSrt(first.document);
        const ReadResult second = parseSrt(written);
        EXPECT_EQ(second.document.subtitles(), first.document.subtitles()) << written;
        EXPECT_EQ(repairsIn(second), 0) << written << notesOf(second);
    }
}

// A file marked UTF-8 that holds bytes which are not UTF-8 is decoded with every bad byte replaced.
// The decoder took the old five- and six-byte forms and four-byte forms above U+10FFFF as valid and
// copied them into the table, which then held text that is not UTF-8 at all.
TEST(FuzzFindings, utf8FileWithBadBytesGivesValidText)
{
    constexpr long long kStrays = 100;
    const struct {
        const char *bytes;
        long long replaced;
    } cases[] = {
        {"\xf4\x90\x80\x80", 4},         // just above U+10FFFF
        {"\xf5\x80\x80\x80", 4},         // a lead byte UTF-8 never uses
        {"\xf8\x88\x80\x80\x80", 5},     // the old five-byte form
        {"\xfc\x84\x80\x80\x80\x80", 6}, // the old six-byte form
    };
    for (const auto &c : cases) {
        // The lone 0xFF bytes, more than a UTF-8 file is mended for, make the file invalid as a
        // whole, so it goes through the decoder.
        const std::string strays(kStrays, '\xff');
        const std::string file = std::string("\xef\xbb\xbf" "1\r\n00:00:01,000 --> 00:00:02,000\r\nA") + strays + c.bytes + "B\r\n\r\n";
        const ReadResult result = parseSrtBytes(file);
        ASSERT_EQ(result.document.subtitleCount(), 1);
        const std::string &text = result.document.subtitle(1).text;
        Utf8Validator validator;
        EXPECT_TRUE(validator.feed(text) && validator.finish()) << notesOf(result);
        ASSERT_FALSE(result.notes.empty());
        EXPECT_EQ(result.notes.front().kind, ReadNote::Kind::InvalidText);
        EXPECT_EQ(result.notes.front().message.substr(0, result.notes.front().message.find(' ')), std::to_string(kStrays + c.replaced))
            << result.notes.front().message;
    }
}

// UTF-32 files with a byte-order mark. The little-endian mark begins with the UTF-16 one, so such a
// file was read as UTF-16 and gave no subtitles; a big-endian one was read, but saved as "UTF-32"
// with the system converter's own little-endian mark, which then opened as UTF-16 too. Whatever
// the reader makes of such a file, it must be the file's text, and a save must open as the same rows.
TEST(FuzzFindings, utf32FileWithMarkKeepsItsTextThroughASave)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("vorka-fuzz-findings-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string text = "1\r\n00:00:01,000 --> 00:00:02,000\r\nAhoj \xc5\xa1\r\n\r\n";
    for (const char *name : {"UTF-32LE", "UTF-32BE"}) {
        const auto body = encodeFromUtf8(text, name);
        ASSERT_TRUE(body.hasValue());
        const std::string mark = std::string(name) == "UTF-32LE" ? std::string("\xff\xfe\0\0", 4) : std::string("\0\0\xfe\xff", 4);
        const fs::path original = folder / (std::string(name) + ".srt");
        std::ofstream(original, std::ios::binary) << mark << *body;

        const auto read = LoadSrt(original.string());
        if (!read)
            continue; // refusing the file is sound too
        if (read->document.subtitleCount() != 1 || read->document.subtitle(1).text != "Ahoj \xc5\xa1") {
            ADD_FAILURE() << name << " read as " << read->document.encoding().name << ": " << read->document.subtitleCount()
                          << " subtitles";
            continue;
        }
        const fs::path saved = folder / (std::string(name) + "-saved.srt");
        if (!SaveSrt(read->document, saved.string()).hasValue())
            continue; // a save that refuses with a message loses nothing
        const auto reopened = LoadSrt(saved.string());
        ASSERT_TRUE(reopened.hasValue()) << name;
        EXPECT_EQ(reopened->document.subtitles(), read->document.subtitles())
            << name << " saved as " << read->document.encoding().name << ", reopened as " << reopened->document.encoding().name;
    }
    fs::remove_all(folder);
}
