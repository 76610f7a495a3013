// Inputs the fuzz targets found faults with, kept so the faults stay fixed.
#include <gtest/gtest.h>

#include <string>

#include "core/srtreader.h"
#include "core/srtwriter.h"

using namespace vorka;

namespace {

std::string notesOf(const ReadResult &result)
{
    std::string text;
    for (const ReadNote &note : result.notes)
        text += std::string(readNoteKindString(note.kind)) + " at line " + std::to_string(note.line) + ": " + note.message + "\n";
    return text;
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
        EXPECT_TRUE(second.notes.empty()) << written << notesOf(second);
    }
}
