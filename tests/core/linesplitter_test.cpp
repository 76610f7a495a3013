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
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        Collector collector;
        LineSplitter splitter(collector);
        splitter.feed(text.substr(0, cut));
        splitter.feed(text.substr(cut));
        splitter.finish();
        EXPECT_EQ(collector.lines, expected) << "cut at " << cut;
    }
}

TEST(LineSplitter, endingAtTheEndAddsNoEmptyLine)
{
    for (const char *text : {"a\r\n", "a\n", "a\r"}) {
        Collector collector;
        LineSplitter splitter(collector);
        splitter.feed(text);
        splitter.feed("");
        splitter.finish();
        EXPECT_EQ(collector.lines, std::vector<std::string>{"a"});
    }
}
