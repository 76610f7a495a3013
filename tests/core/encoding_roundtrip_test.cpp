// A file read in a code page and saved unchanged keeps every byte; a character its encoding cannot
// hold is found before a save, with where it stands.
#include <gtest/gtest.h>

#include "core/encoding.h"
#include "core/srtreader.h"
#include "core/srtwriter.h"
#include "support/documents.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

std::string decode(const std::string &bytes, const std::string &encoding, std::size_t cut)
{
    ToUtf8Decoder decoder;
    EXPECT_TRUE(decoder.open(encoding)) << encoding;
    std::string text;
    decoder.feed(std::string_view(bytes).substr(0, cut), text);
    decoder.feed(std::string_view(bytes).substr(cut), text);
    decoder.finish(text);
    return text;
}

} // namespace

// windows-1250 leaves 0x81, 0x83, 0x88, 0x90 and 0x98 without a character, windows-1252 five
// others, windows-1251 0x98. They used to become U+FFFD, and no save of such a file could succeed.
TEST(EncodingRoundTrip, everyByteOfACodePageIsWrittenBackAsItWasRead)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all += static_cast<char>(byte);
    for (const char *encoding : {"WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252", "WINDOWS-1253", "ISO-8859-2", "IBM852", "KOI8-R"}) {
        for (std::size_t cut : {std::size_t{0}, std::size_t{0x81}}) {
            const std::string text = decode(all, encoding, cut);
            Utf8Validator validator;
            EXPECT_TRUE(validator.feed(text) && validator.finish()) << encoding;
            EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << encoding;
            const auto written = encodeFromUtf8(text, encoding);
            ASSERT_TRUE(written.hasValue()) << encoding << ": " << written.error();
            EXPECT_EQ(*written, all) << encoding;
        }
    }
}

TEST(EncodingRoundTrip, codePageFileWithUndefinedBytesSavesUnchanged)
{
    // Czech in windows-1250 with the undefined 0x81 and 0x98 among the letters.
    const std::string file = "1\r\n00:00:01,000 --> 00:00:02,000\r\n\x8Eluou\xE8k\xFD k\xF9\xF2 \x81\r\n\r\n"
                             "2\r\n00:00:03,000 --> 00:00:04,000\r\n\xE8\x98\x65rven\xFD \x9A\x61t\r\n\r\n\r\n";
    const ReadResult read = parseSrtBytes(file, "WINDOWS-1250");
    ASSERT_EQ(read.document.subtitleCount(), 2);
    EXPECT_EQ(read.document.subtitle(1).text.substr(read.document.subtitle(1).text.size() - 4), keptByteCharacter(0x81));
    ASSERT_FALSE(findUnwritableCharacter(read.document, "WINDOWS-1250"));
    std::string saved;
    std::string error;
    ASSERT_TRUE(encodeSrt(read.document, [&](std::string_view piece) { return saved.append(piece), true; }, error)) << error;
    EXPECT_EQ(saved, file);
}

// A new character the file's encoding lacks: found with its subtitle and line before a save, the
// same one the save itself stops at; one that fits, or UTF-8, finds nothing.
TEST(EncodingRoundTrip, unwritableCharacterIsFoundWhereTheSaveWouldStop)
{
    SubtitleDocument document;
    document.append(subtitleOf("00:00:01,000", "00:00:02,000", "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD\r\nk\xC5\xAF\xC5\x88"));
    document.append(subtitleOf("00:00:03,000", "00:00:04,000", "a\r\nb \xD0\xB6 \xE2\x86\x92"));
    document.append(subtitleOf("00:00:05,000", "00:00:06,000", keptByteCharacter(0x98)));
    document.setEncoding({"WINDOWS-1250", false});

    const auto found = findUnwritableCharacter(document, "WINDOWS-1250");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->character, "\xD0\xB6");
    EXPECT_EQ(found->subtitle, 2);
    EXPECT_EQ(found->line, 9);
    std::string error;
    EXPECT_FALSE(encodeSrt(document, [](std::string_view) { return true; }, error));
    EXPECT_NE(error.find("\"\xD0\xB6\" on line 9 "), std::string::npos) << error;

    EXPECT_FALSE(findUnwritableCharacter(document, "UTF-8"));
    EXPECT_FALSE(findUnwritableCharacter(document, "UTF-16LE"));
    document.subtitle(2).text = "a\r\nb";
    EXPECT_FALSE(findUnwritableCharacter(document, "WINDOWS-1250"));
    EXPECT_TRUE(encodeSrt(document, [](std::string_view) { return true; }, error)) << error;
}
