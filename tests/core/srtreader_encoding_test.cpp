// How the reader decodes files whose bytes are not quite what their encoding promises.
#include <gtest/gtest.h>

#include <string>

#include "core/encoding.h"
#include "core/srtreader.h"
#include "core/srtwriter.h"

using namespace vorka;

namespace {

// UTF-16 bytes of code units, so that tests can hold units no converter would write.
std::string utf16(const std::u16string &units, bool little)
{
    std::string out;
    for (char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        out += little ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

int notesOfKind(const ReadResult &result, ReadNote::Kind kind)
{
    int count = 0;
    for (const ReadNote &note : result.notes)
        count += note.kind == kind;
    return count;
}

const std::u16string kSecondBlock = u"\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nNext\r\n\r\n";

} // namespace

// A bad code unit used to shift the decoder by one byte, so everything after it became one
// garbled text.
TEST(SrtReaderEncoding, badUtf16UnitIsReplacedAloneAndTheRestReads)
{
    const struct {
        std::u16string text;
        const char *expected;
    } cases[] = {
        {u"A\xD800" u"B", "A\xEF\xBF\xBD" "B"},                       // high surrogate without its pair
        {u"A\xDC00" u"B", "A\xEF\xBF\xBD" "B"},                       // low surrogate alone
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},      // a lone high, then a whole pair
        {u"\xD83D", "\xEF\xBF\xBD"},                                  // high surrogate before the line end
    };
    for (bool little : {true, false}) {
        for (const auto &c : cases) {
            const std::string bytes = utf16(u"\xFEFF" u"1\r\n00:00:01,000 --> 00:00:02,000\r\n" + c.text + kSecondBlock, little);
            const ReadResult result = parseSrtBytes(bytes);
            ASSERT_EQ(result.document.subtitleCount(), 2) << c.expected << (little ? " LE" : " BE");
            EXPECT_EQ(result.document.cell(1, Column::Text), c.expected);
            EXPECT_EQ(result.document.cell(2, Column::Text), "Next");
            EXPECT_EQ(result.document.cell(2, Column::End), "00:00:04,000");
            EXPECT_EQ(notesOfKind(result, ReadNote::Kind::InvalidText), 1);
        }
    }
}

TEST(SrtReaderEncoding, utf16WithoutMarkIsRecognisedAndSavedWithoutOne)
{
    const std::u16string text = u"1\r\n00:00:01,000 --> 00:00:02,000\r\n\x017Elu\x0165ou\x010Dk\x00FD k\x016F\x0148\r\n\r\n"
                                u"2\r\n00:00:03,000 --> 00:00:04,000\r\n\x65E5\x672C\x8A9E\r\n\r\n\r\n";
    for (bool little : {true, false}) {
        const std::string bytes = utf16(text, little);
        const ReadResult result = parseSrtBytes(bytes);
        ASSERT_EQ(result.document.subtitleCount(), 2) << (little ? "LE" : "BE");
        EXPECT_EQ(result.document.cell(1, Column::Text), "\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88");
        EXPECT_EQ(result.document.cell(2, Column::Text), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
        EXPECT_EQ(result.document.encoding(), (TextEncoding{little ? "UTF-16LE" : "UTF-16BE", false}));

        std::string saved;
        std::string error;
        ASSERT_TRUE(encodeSrt(result.document, [&](std::string_view piece) { return saved.append(piece), true; }, error)) << error;
        EXPECT_EQ(saved, bytes);
    }
}

TEST(SrtReaderEncoding, fewNulBytesDoNotMakeUtf16)
{
    const std::string text = std::string("1\n00:00:01,000 --> 00:00:02,000\nA\0B\n\n", 38);
    const ReadResult result = parseSrtBytes(text);
    ASSERT_EQ(result.document.subtitleCount(), 1);
    EXPECT_EQ(result.document.encoding().name, "UTF-8");
    EXPECT_EQ(result.document.cell(1, Column::Text), std::string("A\0B", 3));
}

// One byte from an old editor must not turn a UTF-8 file into a code page: "café" used to come out
// as "cafĂ©".
TEST(SrtReaderEncoding, strayByteInUtf8IsReadAsWindows1252AndSavedAsUtf8)
{
    const std::string file = "1\r\n00:00:01,000 --> 00:00:02,000\r\nUn caf\xC3\xA9, s'il vous pla\xC3\xAEt\r\n\r\n"
                             "2\r\n00:00:03,000 --> 00:00:04,000\r\nC\x92" "est tr\xC3\xA8s bon\r\n\r\n";
    for (const std::string &bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
        const ReadResult result = parseSrtBytes(bom + file);
        ASSERT_EQ(result.document.subtitleCount(), 2);
        EXPECT_EQ(result.document.encoding(), (TextEncoding{"UTF-8", !bom.empty()}));
        EXPECT_EQ(result.document.cell(1, Column::Text), "Un caf\xC3\xA9, s'il vous pla\xC3\xAEt");
        EXPECT_EQ(result.document.cell(2, Column::Text), "C\xE2\x80\x99" "est tr\xC3\xA8s bon");
        ASSERT_EQ(result.notes.size(), 1u);
        EXPECT_EQ(result.notes[0].kind, ReadNote::Kind::InvalidText);
        EXPECT_EQ(result.notes[0].line, 7);

        std::string saved;
        std::string error;
        ASSERT_TRUE(encodeSrt(result.document, [&](std::string_view piece) { return saved.append(piece), true; }, error)) << error;
        EXPECT_NE(saved.find("C\xE2\x80\x99" "est"), std::string::npos);
        Utf8Validator validator;
        EXPECT_TRUE(validator.feed(saved) && validator.finish());
    }
}

// Stray bytes are only forgiven while they are rare; a file full of them is in a code page.
TEST(SrtReaderEncoding, manyStrayBytesStillMeanACodePage)
{
    std::string file;
    for (int k = 1; k <= 30; ++k)
        file += std::to_string(k) + "\r\n00:00:01,000 --> 00:00:02,000\r\nDobr\xFD den, p\xF8\xEDtel\r\n\r\n";
    const ReadResult result = parseSrtBytes(file);
    ASSERT_EQ(result.document.subtitleCount(), 30);
    EXPECT_NE(result.document.encoding().name, "UTF-8");
    EXPECT_EQ(notesOfKind(result, ReadNote::Kind::InvalidText), 0);
}
