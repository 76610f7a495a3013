// Short files in a code page are read with the right letters, and a copy reads back as its original.
#include <gtest/gtest.h>

#include "core/encoding.h"
#include "core/srtreader.h"
#include "core/srtwriter.h"

using namespace vorka;

namespace {

std::string srtOf(const std::string &utf8Text)
{
    return "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + utf8Text + "\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\n- Ano.\r\n\r\n";
}

} // namespace

// One or two lines of a subtitle: the old guess read about half of the Central European ones with
// the wrong letters (windows-1250 as ISO-8859-2, IBM852 as windows-1250 ...).
TEST(CodePageGuess, shortTextsAreReadWithTheirOwnLetters)
{
    const struct {
        const char *encoding;
        const char *text;
    } cases[] = {
        {"WINDOWS-1250", "Příliš žluťoučký kůň úpěl ďábelské ódy."},
        {"WINDOWS-1250", "Děkuji, pane."}, // one byte above 0x7F was taken for a stray byte in UTF-8
        {"ISO-8859-2", "Przepraszam, proszę pana."},
        {"ISO-8859-2", "Příliš žluťoučký kůň úpěl ďábelské ódy."},
        {"IBM852", "Příliš žluťoučký kůň úpěl ďábelské ódy."},
        {"WINDOWS-1250", "Zażółć gęślą jaźń, powiedział."},
        {"ISO-8859-2", "Zażółć gęślą jaźń, powiedział."},
        {"IBM852", "Zażółć gęślą jaźń, powiedział."},
        {"ISO-8859-2", "Šťastná cesta, Šimone!"},
        {"WINDOWS-1250", "Árvíztűrő tükörfúrógép, mondta ő."},
        {"IBM852", "Árvíztűrő tükörfúrógép, mondta ő."},
        {"WINDOWS-1251", "Съешь же ещё этих мягких французских булок."},
        {"KOI8-R", "Съешь же ещё этих мягких французских булок."},
        {"WINDOWS-1252", "Voilà, c'est déjà l'été à Noël."},
        {"WINDOWS-1252", "Falsches Üben von Xylophonmusik quält jeden größeren Zwerg."},
    };
    for (const auto &c : cases) {
        const auto bytes = encodeFromUtf8(srtOf(c.text), c.encoding);
        ASSERT_TRUE(bytes.hasValue()) << c.encoding << " " << c.text;
        const ReadResult read = parseSrtBytes(*bytes);
        ASSERT_EQ(read.document.subtitleCount(), 2) << c.encoding << " " << c.text;
        EXPECT_EQ(read.document.subtitle(1).text, c.text) << c.encoding << " read as " << read.document.encoding().name;
    }
}

// A Czech IBM852 file read right, but the copy the program wrote of it read as windows-1250: the
// guess weighed the numbers, time lines, line ends and blank lines too, which a copy writes its own way.
TEST(CodePageGuess, copyReadsBackInTheEncodingItWasReadIn)
{
    const std::string file = "7\n0:0:1.5 --> 0:0:3\n   Kde je ten k\u016F\u0148?\n\n\n\n8\n00:00:04,000 --> 00:00:05,000\n"
                             "\u0160el do m\u011Bsta. \n9\n00:00:06,000 --> 00:00:07,000\nZ\u00EDtra.\n";
    for (const char *encoding : {"IBM852", "WINDOWS-1250", "ISO-8859-2"}) {
        const auto bytes = encodeFromUtf8(file, encoding);
        ASSERT_TRUE(bytes.hasValue());
        const ReadResult first = parseSrtBytes(*bytes);
        std::string copy;
        std::string error;
        ASSERT_TRUE(encodeSrt(first.document, [&](std::string_view piece) { return copy.append(piece), true; }, error)) << error;
        ASSERT_NE(copy, *bytes);
        const ReadResult again = parseSrtBytes(copy);
        EXPECT_EQ(again.document.encoding(), first.document.encoding()) << encoding;
        EXPECT_EQ(again.document.subtitles(), first.document.subtitles()) << encoding;
    }
}

TEST(CodePageGuess, givenEncodingIsTaken)
{
    const std::string text = srtOf("\xA7lu\x9Cou\x9F\x82k");
    EXPECT_EQ(parseSrtBytes(text, std::string("IBM852")).document.subtitle(1).text, "žluťoučék");
    EXPECT_EQ(parseSrtBytes(text, std::string("IBM852")).document.encoding().name, "IBM852");
    // A mark that fits the encoding given is passed over and kept for the save.
    const ReadResult marked = parseSrtBytes("\xEF\xBB\xBF" + srtOf("caf\xC3\xA9"), std::string("UTF-8"));
    EXPECT_EQ(marked.document.subtitle(1).text, "café");
    EXPECT_EQ(marked.document.encoding(), (TextEncoding{"UTF-8", true}));
}
