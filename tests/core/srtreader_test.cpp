/*
 * Checks how the SRT reader turns bytes into a subtitle document. parseSrt and parseSrtBytes take
 * text held in memory, and LoadSrt reads a file and reports errors with the path and the reason.
 * Besides the stored subtitles, the tests look at ReadResult's notes, each tagged with a kind and
 * the file line it concerns, found through hasNote. Several cases feed formatSrt's output back
 * into parseSrt to show that what was kept writes out with fresh numbering and CRLF line ends, and
 * reads back with nothing to repair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/srtformat.h"
#include "core/srtreader.h"
#include "core/srtwriter.h"
#include "support/documents.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

std::vector<Subtitle> rowsOf(const ReadResult &result)
{
    return result.document.subtitles();
}

std::string writeTemp(const std::string &name, const std::string &bytes)
{
    // Files go under the system temp folder with a fixed prefix, and the caller removes them.
    const auto path = std::filesystem::temp_directory_path() / ("vorka_reader_" + name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

bool hasNote(const ReadResult &result, ReadNote::Kind kind, long long line)
{
    for (const ReadNote &note : result.notes) {
        if (note.kind == kind && note.line == line)
            return true;
    }
    return false;
}

} // namespace

TEST(SrtReader, readsWellFormedFileKeepingEveryMillisecond)
{
    const auto read = LoadSrt(VORKA_FIXTURES "/basic.srt");
    ASSERT_TRUE(read);
    const std::vector<Subtitle> expected = {
        subtitleOf("00:00:01,234", "00:00:02,999", "Hello"),
        subtitleOf("00:00:04,000", "00:00:05,000", "Two\r\nlines"),
        subtitleOf("01:10:05,250", "01:10:07,000", "padded"),
    };
    // Milliseconds such as 1,234 and 2,999 must come back exactly, and the two-line text is stored
    // with CRLF between its lines.
    EXPECT_EQ(rowsOf(*read), expected);
    EXPECT_TRUE(read->notes.empty());
    EXPECT_EQ(read->document.subtitleCount(), 3);
    EXPECT_EQ(read->document.encoding(), (TextEncoding{"UTF-8", false}));
}

TEST(SrtReader, everyLineEndingSplitsLines)
{
    // Each | is swapped for each ending in turn; the stored text joins lines with CRLF whatever
    // the file used.
    const std::string blocks[] = {"1|00:00:01,000 --> 00:00:02,000|A|B||2|00:00:03,000 --> 00:00:04,000|C|"};
    for (const char *ending : {"\r\n", "\n", "\r"}) {
        std::string text = blocks[0];
        std::string joined;
        for (char c : text) {
            if (c == '|')
                joined += ending;
            else
                joined += c;
        }
        const ReadResult result = parseSrt(joined);
        // Prints both chars as numbers; for "\n" and "\r" the second one is the terminating 0.
        ASSERT_EQ(result.document.subtitleCount(), 2) << "ending " << int(ending[0]) << int(ending[1]);
        EXPECT_EQ(result.document.subtitle(1).text, "A\r\nB");
        EXPECT_EQ(result.document.subtitle(2).text, "C");
    }
}

TEST(SrtReader, lastSubtitleIsKeptWithoutTrailingBlankLine)
{
    // There is no newline after the last line, so the end of input alone must close the subtitle.
    const ReadResult result = parseSrt("1\n00:00:01,000 --> 00:00:02,000\nLast words");
    ASSERT_EQ(result.document.subtitleCount(), 1);
    EXPECT_EQ(result.document.subtitle(1).text, "Last words");
}

TEST(SrtReader, repairsOddTimeLinesAndOddBlocks)
{
    const auto read = LoadSrt(VORKA_FIXTURES "/messy.srt");
    ASSERT_TRUE(read);
    const std::vector<Subtitle> expected = {
        subtitleOf("00:00:01,500", "00:00:02,000", "One-digit hours"),
        subtitleOf("00:00:03,000", "00:00:04,000", "No number\r\nstray line after blank"),
        subtitleOf("00:00:05,000", "00:00:06,000", "No blank before"),
    };
    EXPECT_EQ(rowsOf(*read), expected);
    // Each repair is noted with the line it concerns, and exactly these five notes are expected.
    EXPECT_TRUE(hasNote(*read, ReadNote::Kind::TimeLineRepaired, 2));
    EXPECT_TRUE(hasNote(*read, ReadNote::Kind::SkippedBlock, 6));
    EXPECT_TRUE(hasNote(*read, ReadNote::Kind::MissingNumber, 9));
    EXPECT_TRUE(hasNote(*read, ReadNote::Kind::TextAfterBlankLine, 12));
    EXPECT_TRUE(hasNote(*read, ReadNote::Kind::MissingBlankLine, 13));
    EXPECT_EQ(read->notes.size(), 5u);
}

TEST(SrtReader, timeLineVariants)
{
    const struct {
        const char *line;
        const char *start;
        const char *end;
    } cases[] = {
        {"00:00:01,000 --> 00:00:02,000", "00:00:01,000", "00:00:02,000"},
        {"1:02:03,4 --> 123:00:00,000", "01:02:03,400", "123:00:00,000"},
        {"  00:00:01.250   -->00:00:02.5  some position", "00:00:01,250", "00:00:02,500"},
        {"00:00:01 --> 00:00:02", "00:00:01,000", "00:00:02,000"},
        {"00:00:01:500 --> 00:00:02:000", "00:00:01,500", "00:00:02,000"},
    };
    // Each case runs as a one-subtitle file, and formatTimeCode shows the normalised form. A
    // one-digit fraction such as ,4 reads as 400 ms and .5 as 500, hours may run past 99, and text
    // after the end time leaves the times alone.
    for (const auto &c : cases) {
        const ReadResult result = parseSrt(std::string("1\n") + c.line + "\nText\n");
        ASSERT_EQ(result.document.subtitleCount(), 1) << c.line;
        EXPECT_EQ(formatTimeCode(result.document.subtitle(1).start), c.start) << c.line;
        EXPECT_EQ(formatTimeCode(result.document.subtitle(1).end), c.end) << c.line;
    }
    for (const char *bad : {"00:00:01,000 -> 00:00:02,000", "00:00:01,000 --> ", "597:00:00,000 --> 598:00:00,000", "hello"}) {
        const ReadResult result = parseSrt(std::string("1\n") + bad + "\nText\n\n2\n00:00:03,000 --> 00:00:04,000\nKept\n");
        ASSERT_EQ(result.document.subtitleCount(), 1) << bad;
        EXPECT_EQ(result.document.subtitle(1).text, "Kept") << bad;
        EXPECT_TRUE(hasNote(result, ReadNote::Kind::SkippedBlock, 2)) << bad;
    }
}

TEST(SrtReader, numbersFollowStoredRowsNotTheFile)
{
    // Block 6 has no usable time line and is dropped, so B becomes subtitle 2 and formatSrt
    // numbers 1 and 2, not the file's 5 and 7.
    const ReadResult result = parseSrt("5\n00:00:01,000 --> 00:00:02,000\nA\n\n6\nbroken\n\n7\n00:00:03,000 --> 00:00:04,000\nB\n");
    ASSERT_EQ(result.document.subtitleCount(), 2);
    EXPECT_EQ(result.document.subtitle(2).text, "B");
    EXPECT_EQ(formatSrt(result.document),
              "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nB\r\n\r\n\r\n");
}

TEST(SrtReader, numberLineThenTimeLineStartsANewSubtitleWithoutBlankLine)
{
    const ReadResult result = parseSrt("1\n00:00:01,000 --> 00:00:02,000\nA\n2\n00:00:03,000 --> 00:00:04,000\nB\n1984\nstill B\n");
    ASSERT_EQ(result.document.subtitleCount(), 2);
    EXPECT_EQ(result.document.subtitle(1).text, "A");
    EXPECT_EQ(result.document.subtitle(2).text, "B\r\n1984\r\nstill B");
    EXPECT_TRUE(hasNote(result, ReadNote::Kind::MissingBlankLine, 4));
}

TEST(SrtReader, emptyAndBlankFilesGiveNoSubtitles)
{
    // Empty input, blank lines of spaces with mixed endings, and a UTF-8 byte order mark alone.
    for (const char *text : {"", "\n\n  \r\n", "\xEF\xBB\xBF"}) {
        const ReadResult result = parseSrtBytes(text);
        EXPECT_TRUE(result.document.isEmpty());
    }
}

TEST(SrtReader, textKeepsInnerSpacesAndNulBytes)
{
    // Subtracting 1 from sizeof drops the literal's terminator but keeps the embedded NUL. The
    // expected text drops the first line's leading spaces and the second line's trailing space,
    // but keeps inner runs, the second line's leading space and the NUL.
    const char bytes[] = "1\n00:00:01,000 --> 00:00:02,000\n  a  b\n c\0d \n";
    const std::string text(bytes, sizeof bytes - 1);
    const ReadResult result = parseSrt(text);
    ASSERT_EQ(result.document.subtitleCount(), 1);
    EXPECT_EQ(result.document.subtitle(1).text, std::string("a  b\r\n c\0d", 10));
    // A blank line followed by text that is neither a number nor a time line does not end the
    // subtitle; the text joins it.
    const ReadResult after = parseSrt("1\n00:00:01,000 --> 00:00:02,000\nA\n\nB after blank\nC\n");
    EXPECT_EQ(after.document.subtitle(1).text, "A\r\nB after blank\r\nC");
}

TEST(SrtReader, longLineIsTextNotTheEnd)
{
    // A single line of 300,000 bytes must be kept whole as text.
    const std::string longLine(300000, 'x');
    const ReadResult result = parseSrtBytes("1\n00:00:01,000 --> 00:00:02,000\n" + longLine + "\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n");
    ASSERT_EQ(result.document.subtitleCount(), 2);
    EXPECT_EQ(result.document.subtitle(1).text, longLine);
}

TEST(SrtReader, detectsEncodings)
{
    const std::string body = "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xC5\xBEu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88\r\n\r\n"; // žluťoučký kůň
    const std::string expectedText = "\xC5\xBEu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88";

    auto utf16 = [&](bool little) {
        // Starts with the byte order mark for the chosen byte order.
        std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
        // The sample text is all in the Basic Multilingual Plane, so each character is one unit.
        for (std::size_t i = 0; i < body.size();) {
            unsigned code = static_cast<unsigned char>(body[i]);
            // A minimal UTF-8 decoder for this sample. A lead byte of 0xE0 or more takes two
            // continuation bytes and keeps its low four bits, 0xC0 or more takes one and keeps
            // five, and anything else is ASCII; each continuation byte adds six bits.
            int extra = code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
            code &= extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
            for (int k = 1; k <= extra; ++k)
                code = (code << 6) | (static_cast<unsigned char>(body[i + k]) & 0x3F);
            i += 1 + extra;
            const char high = static_cast<char>(code >> 8), low = static_cast<char>(code & 0xFF);
            out += little ? std::string{low, high} : std::string{high, low};
        }
        return out;
    };
    // The same words in windows-1250.
    const std::string cp1250 = "1\r\n00:00:01,000 --> 00:00:02,000\r\n\x9Eu\x9Dou\xE8k\xFD k\xF9\xF2\r\n\r\n";

    const struct {
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {body, {"UTF-8", false}},
        {"\xEF\xBB\xBF" + body, {"UTF-8", true}},
        {utf16(true), {"UTF-16LE", true}},
        {utf16(false), {"UTF-16BE", true}},
    };
    for (const auto &c : cases) {
        const ReadResult result = parseSrtBytes(c.bytes);
        ASSERT_EQ(result.document.subtitleCount(), 1) << c.encoding.name;
        EXPECT_EQ(result.document.subtitle(1).text, expectedText) << c.encoding.name;
        // The mark flag records whether the bytes began with a byte order mark.
        EXPECT_EQ(result.document.encoding(), c.encoding);
    }
    const ReadResult legacy = parseSrtBytes(cp1250);
    ASSERT_EQ(legacy.document.subtitleCount(), 1);
    EXPECT_NE(legacy.document.encoding().name, "UTF-8");
    // Whatever code page is chosen, the text must hold no U+FFFD replacement character, which
    // would mean a byte could not be decoded.
    EXPECT_EQ(legacy.document.subtitle(1).text.find("\xEF\xBF\xBD"), std::string::npos) << legacy.document.encoding().name;
}

TEST(SrtReader, strayByteFarIntoALargeUtf8FileKeepsItUtf8)
{
    std::string text;
    // Every thousandth text holds a valid multi-byte sequence, so the file reads as UTF-8 from the
    // start.
    for (int k = 1; k <= 40000; ++k)
        text += std::to_string(k) + "\n00:00:01,000 --> 00:00:02,000\n" + (k % 1000 == 0 ? "na\xC3\xAFve" : "plain") + "\n\n";
    // The stray byte comes only in the last block, after more than a megabyte.
    text += "40001\n00:00:03,000 --> 00:00:04,000\ncaf\xE9\n";
    ASSERT_GT(text.size(), 1u << 20); // the bad byte lies beyond the first piece read
    const ReadResult result = parseSrtBytes(text);
    EXPECT_EQ(result.document.subtitleCount(), 40001);
    // The stray byte is converted alone rather than turning the whole file into a code page, and a
    // single note points at it.
    EXPECT_EQ(result.document.encoding().name, "UTF-8");
    EXPECT_EQ(result.document.subtitle(40001).text, "caf\xC3\xA9");
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0].line, 160003);
}

TEST(SrtReader, unreadableFilesNameFileAndReason)
{
    const auto missing = LoadSrt("/nonexistent/folder/film.srt");
    ASSERT_FALSE(missing);
    // The message joins the path and the system's error text.
    EXPECT_EQ(missing.error().message(), "Cannot read /nonexistent/folder/film.srt: No such file or directory");

    const auto folder = LoadSrt(std::filesystem::temp_directory_path().string());
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.error().message().find("folder"), std::string::npos);

    // A character device is refused too; only the failure is checked, not the message.
    const auto device = LoadSrt("/dev/zero");
    ASSERT_FALSE(device);
}

TEST(SrtReader, binaryGarbageNeverCrashesAndStoresNothingBogus)
{
    std::string bytes;
    // A linear congruential generator with a fixed seed, so the same 200,000 bytes come every run
    // and a failure can be repeated; each byte is bits 16 to 23 of the state.
    unsigned state = 12345;
    for (int k = 0; k < 200000; ++k) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(state >> 16));
    }
    const ReadResult result = parseSrtBytes(bytes);
    for (const Subtitle &subtitle : result.document.subtitles()) {
        // Even from garbage, no stored time may be negative.
        EXPECT_GE(subtitle.start.count(), 0);
        EXPECT_GE(subtitle.end.count(), 0);
    }
    const std::string path = writeTemp("garbage.srt", bytes);
    // The same bytes read from disk must load without an error.
    EXPECT_TRUE(LoadSrt(path));
    std::remove(path.c_str());
}

// Lines the reader cannot place are kept, each with a note naming it; a time line always begins
// a subtitle. ("|" stands for a line end.)
TEST(SrtReader, keepsEveryLineItCannotPlace)
{
    const std::string t1 = "00:00:01,000 --> 00:00:02,000";
    const std::string t2 = "00:00:03,000 --> 00:00:04,000";
    const std::string t3 = "00:00:05,000 --> 00:00:06,000";
    const struct {
        const char *name;
        std::string file;
        std::vector<std::string> texts;
        ReadNote::Kind note;
        long long noteLine;
    } cases[] = {
        {"text where the number belongs, after a subtitle", "1|" + t1 + "|First||Kde jsi byl celou noc?|" + t2 + "|Second|",
         {"First\r\nKde jsi byl celou noc?", "Second"}, ReadNote::Kind::TextInNumberPlace, 5},
        {"text where the first number belongs", "Kde jsi byl?|" + t1 + "|First||2|" + t2 + "|Second|",
         {"Kde jsi byl?\r\nFirst", "Second"}, ReadNote::Kind::TextInNumberPlace, 1},
        {"text where the number belongs, after a left-out block",
         "1|" + t1 + "|First||2|00:00:0x,000 --> 00:00:04,000|lost||Kde?|" + t3 + "|Third|",
         {"First", "Kde?\r\nThird"}, ReadNote::Kind::TextInNumberPlace, 9},
        {"a time line inside the text", "1|" + t1 + "|First|" + t2 + "|Second|", {"First", "Second"},
         ReadNote::Kind::TimeLineInText, 4},
        {"a time line after more text", "1|" + t1 + "|First|more|" + t2 + "|Second||3|" + t3 + "|Third|",
         {"First\r\nmore", "Second", "Third"}, ReadNote::Kind::TimeLineInText, 5},
        {"a time line inside a left-out block", "1|" + t1 + "|First||2|00:00:0x,000 --> 00:00:04,000|lost|" + t3 + "|Third|",
         {"First", "Third"}, ReadNote::Kind::TimeLineInText, 8},
    };
    for (const auto &c : cases) {
        std::string file = c.file;
        // Turns the | markers into \n line ends.
        std::replace(file.begin(), file.end(), '|', '\n');
        const ReadResult result = parseSrt(file);
        std::vector<std::string> texts;
        for (const Subtitle &subtitle : result.document.subtitles())
            texts.push_back(subtitle.text);
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_TRUE(hasNote(result, c.note, c.noteLine)) << c.name;
        // Whatever was kept comes back the same from the written file, with nothing to repair.
        const ReadResult again = parseSrt(formatSrt(result.document));
        EXPECT_EQ(again.document.subtitles(), result.document.subtitles()) << c.name;
        EXPECT_TRUE(again.notes.empty()) << c.name;
    }
}

TEST(SrtReader, keepsAndWritesBackWhatFollowsTheTimeLine)
{
    // Text after the end time, here a position, is kept with its outer spaces trimmed as an extra
    // under SrtFormat::kPositionField.
    const ReadResult result =
        parseSrt("1\n00:00:01,000 --> 00:00:02,000  X1:100 X2:600 Y1:20 Y2:80 \nBoxed\n\n2\n00:00:03,000 --> 00:00:04,000\nPlain\n");
    ASSERT_EQ(result.document.subtitleCount(), 2);
    ASSERT_NE(result.document.extras(1), nullptr);
    EXPECT_EQ(*result.document.extras(1)->find(SrtFormat::kPositionField), "X1:100 X2:600 Y1:20 Y2:80");
    // A subtitle with nothing after its time line has no extras at all, not an empty set.
    EXPECT_EQ(result.document.extras(2), nullptr);
    // The position is written back after the end time with a single space.
    EXPECT_EQ(formatSrt(result.document), "1\r\n00:00:01,000 --> 00:00:02,000 X1:100 X2:600 Y1:20 Y2:80\r\nBoxed\r\n\r\n"
                                          "2\r\n00:00:03,000 --> 00:00:04,000\r\nPlain\r\n\r\n\r\n");
}
