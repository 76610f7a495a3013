/*
 * Tests LineSplitter, which takes text in pieces through feed, hands each line to a LineSink
 * without its ending, and counts CR LF, LF and lone CR endings. finish passes on a last line that
 * has no ending. Collector keeps the lines for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/linesplitter.h"

using namespace vorka;

namespace {

struct Collector : LineSink {
    void line(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

} // namespace

// A file is read in pieces, so a line and its ending may be cut anywhere, CR LF included.
TEST(LineSplitter, givesTheSameLinesWhereverTheTextIsCut)
{
    const std::string text = "one\r\ntwo\nthree\rfour\r\r\nlong line of text past eight bytes\n\nlast";
    const std::vector<std::string> expected = {"one", "two", "three", "four", "", "long line of text past eight bytes", "", "last"};
    // Cuts run from 0 to the full size, so one piece may be empty and some cuts fall between a CR
    // and its LF. "four\r\r\n" is a CR, then a CR LF ending an empty line. That gives CR LF 2
    // (after "one" and the empty line), LF 3 ("two", the long line, the blank line) and CR 2
    // ("three", "four").
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        Collector collector;
        LineSplitter splitter(collector);
        splitter.feed(text.substr(0, cut));
        splitter.feed(text.substr(cut));
        splitter.finish();
        EXPECT_EQ(collector.lines, expected) << "cut at " << cut;
        const LineEnds &ends = splitter.lineEnds();
        EXPECT_EQ(ends.crLf, 2) << "cut at " << cut;
        EXPECT_EQ(ends.lf, 3) << "cut at " << cut;
        EXPECT_EQ(ends.cr, 2) << "cut at " << cut;
    }
}

TEST(LineSplitter, endingAtTheEndAddsNoEmptyLine)
{
    const struct {
        const char *text;
        const char *ends;
    } cases[] = {{"a\r\n", "CR LF"}, {"a\n", "LF"}, {"a\r", "CR"}, {"a", "none"}};
    for (const auto &c : cases) {
        Collector collector;
        LineSplitter splitter(collector);
        splitter.feed(c.text);
        splitter.feed("");
        splitter.finish();
        EXPECT_EQ(collector.lines, std::vector<std::string>{"a"});
        // name() gives the kind of ending seen, or "none" when the text had none.
        EXPECT_EQ(splitter.lineEnds().name(), c.ends) << c.text;
    }
}
