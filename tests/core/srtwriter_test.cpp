/*
 * Tests the SRT writer from two sides: formatSrt turns a SubtitleDocument into exact block text,
 * and SaveSrt writes that text to disk in the document's encoding, which LoadSrt and parseSrt must
 * read back unchanged. The file tests share the SrtWriterFiles fixture, which gives each test an
 * empty folder of its own and deletes it afterwards. Several check that a failed save gives a
 * message naming the cause and leaves both the old file and the folder listing as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/srtreader.h"
#include "core/srtwriter.h"
#include "support/documents.h"
#include "support/files.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

namespace fs = std::filesystem;

// Two subtitles shared by many tests; the second holds a two-line text joined by CRLF, so line
// ends inside a text are exercised wherever this is used.
SubtitleDocument twoSubtitles()
{
    SubtitleDocument document;
    document.append(subtitleOf("00:00:01,200", "00:00:03,500", "Hello"));
    document.append(subtitleOf("00:00:04,000", "00:00:05,000", "A\r\nB"));
    return document;
}

class SrtWriterFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel runs and separate tests apart; removing
        // first clears whatever an earlier aborted run left in the same folder.
        m_folder = fs::temp_directory_path() / ("vorka_writer_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        // One test makes the folder read-only, so owner rights must come back before remove_all or
        // the folder could not be emptied.
        fs::permissions(m_folder, fs::perms::owner_all);
        fs::remove_all(m_folder);
    }
    fs::path m_folder;
};

} // namespace

TEST(SrtWriter, writesTheBlockFormatWithThreeLineEndsAtTheEnd)
{
    // Each block is number, time line, text and a blank line, all ended by CRLF; the whole output
    // gets one more CRLF, so the last block ends in three line ends.
    EXPECT_EQ(formatSrt(twoSubtitles()), "1\r\n00:00:01,200 --> 00:00:03,500\r\nHello\r\n\r\n"
                                         "2\r\n00:00:04,000 --> 00:00:05,000\r\nA\r\nB\r\n\r\n\r\n");
}

TEST(SrtWriter, numbersByPositionAndTrimsOnlyTheText)
{
    SubtitleDocument document;
    document.append(subtitleOf("00:00:01,000", "00:00:02,000", "  spaced  "));
    document.append(subtitleOf("00:00:03,000", "00:00:04,000", "   "));
    // Block numbers come from the position in the document. The second text is only spaces, so
    // after trimming its text line is empty and the block ends in four CRLFs: the empty text, the
    // blank separator and the closing extra.
    EXPECT_EQ(formatSrt(document), "1\r\n00:00:01,000 --> 00:00:02,000\r\nspaced\r\n\r\n"
                                   "2\r\n00:00:03,000 --> 00:00:04,000\r\n\r\n\r\n\r\n");
}

// Each readBack shows what the written file gives back: a lone LF or CR becomes CRLF, blank or
// whitespace-only lines vanish, and spaces inside a line survive, so "\n  A  \n B \n " reads as "A
// " and " B". The "12" and "x --> y" cases leave a line that looks like a block number or a time
// line right after a removed blank line.
TEST(SrtWriter, awkwardTextsReadBackAsTheSameSubtitles)
{
    // What an edit or a replace can leave in a cell, and the text the saved file must give back.
    const struct {
        const char *text;
        const char *readBack;
    } cases[] = {
        {"A\nB", "A\r\nB"},
        {"A\rB", "A\r\nB"},
        {"A\r\n\r\nB", "A\r\nB"},
        {"A\n\nB\n", "A\r\nB"},
        {"A\r\n   \r\n\t\r\nB", "A\r\nB"},
        {"\r\n\r\nA", "A"},
        {"\n  A  \n B \n ", "A  \r\n B"},
        {"\t", ""},
        {"\r\n \r\n", ""},
        {"12\r\n\r\n34", "12\r\n34"},
        {"x --> y\n\nz", "x --> y\r\nz"},
        {"a tab\there, a line end\rfar into the text\n\t\nend", "a tab\there, a line end\r\nfar into the text\r\nend"},
    };
    SubtitleDocument document;
    for (const auto &c : cases)
        document.append(subtitleOf("00:00:01,000", "00:00:02,000", c.text));
    const std::string written = formatSrt(document);
    const ReadResult read = parseSrt(written);
    EXPECT_TRUE(read.notes.empty()) << read.notes.front().message;
    ASSERT_EQ(read.document.subtitleCount(), std::size(cases));
    for (int row = 1; row <= read.document.subtitleCount(); ++row)
        EXPECT_EQ(read.document.subtitle(row).text, cases[row - 1].readBack) << "row " << row;
    // Reading and writing again must give the same bytes, so the text the reader hands back is
    // already in the writer's form.
    EXPECT_EQ(formatSrt(read.document), written) << "a second save writes the same file";
}

TEST(SrtWriter, fileNameGetsALowerCaseSrtExtension)
{
    const struct {
        const char *chosen;
        const char *written;
    } cases[] = {{"film.SRT", "film.srt"}, {"film", "film.srt"}, {"film.txt", "film.txt.srt"}, {"a/b.Srt", "a/b.srt"}, {".srt", ".srt"}};
    for (const auto &c : cases)
        EXPECT_EQ(srtFileName(c.chosen), c.written) << c.chosen;
}

TEST_F(SrtWriterFiles, roundTripKeepsEveryRowAndEncoding)
{
    // Each encoding is saved and loaded over the same path, so every pass replaces the file the
    // pass before left.
    for (const TextEncoding &encoding : {TextEncoding{"UTF-8", false}, TextEncoding{"UTF-8", true}, TextEncoding{"UTF-16LE", true},
                                        TextEncoding{"UTF-16BE", true}, TextEncoding{"WINDOWS-1250", false}}) {
        SubtitleDocument document = twoSubtitles();
        document.subtitle(1).text = ("\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD"); // žluťoučký
        document.setEncoding(encoding);
        const std::string path = (m_folder / "round.srt").string();
        ASSERT_TRUE(SaveSrt(document, path)) << encoding.name;
        const auto read = LoadSrt(path);
        ASSERT_TRUE(read) << encoding.name;
        // Every row, including the non-ASCII text set above, must come back equal after going
        // through the encoding.
        EXPECT_EQ(read->document.subtitles(), document.subtitles()) << encoding.name;
        EXPECT_TRUE(read->notes.empty()) << encoding.name;
        if (encoding.name != "WINDOWS-1250") { // a guessed code page may go by another name
            EXPECT_EQ(read->document.encoding(), encoding);
        }
    }
}

TEST_F(SrtWriterFiles, characterTheEncodingLacksIsAnErrorAndTheOldFileStays)
{
    const fs::path path = m_folder / "old.srt";
    std::ofstream(path, std::ios::binary) << "old contents";
    SubtitleDocument document = twoSubtitles();
    document.subtitle(2).text = ("A\r\n\xE2\x98\x83 snowman");
    document.setEncoding({"WINDOWS-1250", false});
    const auto saved = SaveSrt(document, path.string());
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().message().find("line 8"), std::string::npos) << saved.error().message();
    EXPECT_NE(saved.error().message().find("WINDOWS-1250"), std::string::npos);
    EXPECT_EQ(readBytes(path), "old contents");
    // Only old.srt remains, so whatever was written before the error has been removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator{}), 1); // no temporary left
}

TEST_F(SrtWriterFiles, failingSaveNamesTheReasonAndKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into a read-only folder";
    const fs::path path = m_folder / "kept.srt";
    std::ofstream(path, std::ios::binary) << "old contents";
    // Read and execute without write: the old file stays readable but nothing can be created in
    // the folder.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
    const auto saved = SaveSrt(twoSubtitles(), path.string());
    ASSERT_FALSE(saved);
    // The message names the target, the folder that refused the write and the system's reason
    // text.
    EXPECT_EQ(saved.error().message(),
              "Cannot save " + path.string() + ": the folder " + m_folder.string() + " is not writable (Permission denied)");
    EXPECT_EQ(readBytes(path), "old contents");
}

TEST_F(SrtWriterFiles, writeCutShortLeavesTheOldFileAndNoTemporary)
{
    const fs::path path = m_folder / "big.srt";
    std::ofstream(path, std::ios::binary) << "old contents";
    SubtitleDocument document;
    // At least 47 bytes a block for a hundred thousand blocks comes to several megabytes, far past
    // the 64 KiB limit set below.
    for (int k = 1; k <= 100000; ++k)
        document.append(subtitleOf("00:00:01,000", "00:00:02,000", "some text"));

    // A file size limit makes the write fail halfway, as a full disk would.
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of the signal
    // ending the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    // The limit and handler are put back right after the save, before any ASSERT that could return
    // early and leave them in force for later tests.
    const auto saved = SaveSrt(document, path.string());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_FALSE(saved);
    // A cut-short write reports only the system's reason, with no folder clause as in the
    // permission case.
    EXPECT_EQ(saved.error().message(), "Cannot save " + path.string() + ": File too large");
    EXPECT_EQ(readBytes(path), "old contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator{}), 1);
}

TEST_F(SrtWriterFiles, saveIntoAMissingFolderOrOverAFolderFails)
{
    // No folders are made on the way, so a path through missing folders fails.
    EXPECT_FALSE(SaveSrt(twoSubtitles(), (m_folder / "no/such/dir/x.srt").string()));
    fs::create_directory(m_folder / "taken.srt");
    const auto overFolder = SaveSrt(twoSubtitles(), (m_folder / "taken.srt").string());
    ASSERT_FALSE(overFolder);
    // A folder standing at the target name must survive the failed save.
    EXPECT_TRUE(fs::is_directory(m_folder / "taken.srt"));
}

TEST_F(SrtWriterFiles, replacingKeepsThePermissionsOfTheOldFile)
{
    const fs::path path = m_folder / "mode.srt";
    std::ofstream(path) << "x";
    // Mode 0640 is set on purpose so the check below shows the replacement took over the old
    // file's mode.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(SaveSrt(twoSubtitles(), path.string()));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // After replacing, the file holds exactly what formatSrt produces.
    EXPECT_EQ(readBytes(path), formatSrt(twoSubtitles()));
}
