#pragma once

#include <string>
#include <string_view>

#include "core/linesplitter.h"
#include "core/timeline.h"
#include "core/readresult.h"
#include "core/timecode.h"

namespace vorka {

// Turns lines into subtitles. A subtitle is stored once the next block begins or the input ends,
// so that stray lines after a blank line can still be given to it.
class SrtBlocks : public LineSink {
public:
    explicit SrtBlocks(ReadResult &result) : m_result(result) {}

    void line(std::string_view text) override;
    // Stores the last subtitle; call once after the last line.
    void finish();
    long long linesRead() const { return m_line; }

private:
    enum class State {
        BetweenBlocks,      // no block open
        AfterNumber,        // a number line came; its time line must follow
        InText,             // a subtitle is open and takes text lines
        AfterBlank,         // a blank line came after the text; the block may be over
        NumberAfterText,    // a number line inside the text: text, or the next block's number
        LineAfterBlank,     // the first line after a blank line: the next block's number, or text
        Skipping,           // a block without a readable time line, left out up to a blank line
        NumberWhileSkipping // a number line inside a left-out block
    };

    void inText(std::string_view text, bool blank);
    void afterBlank(std::string_view text, bool blank);
    void skipping(std::string_view text, bool blank);
    void waitForTimeLine(bool blank);
    std::optional<TimeLine> timeLineOf(std::string_view text);
    std::string whyNoTimeLine(bool blank) const;
    // line is the time line itself.
    void openBlock(const TimeLine &timeLine, std::string_view line);
    void beginInside(const TimeLine &timeLine, std::string_view line, const char *message);
    void closeBlock();
    void skipBlock(std::string_view why);
    void hold(std::string_view text, State state, bool number);
    void appendText(std::string_view text);
    // The one place a finished subtitle enters the document, with the text gathered in m_text.
    void store(Milliseconds start, Milliseconds end);

    ReadResult &m_result;
    State m_state = State::BetweenBlocks;
    long long m_line = 0;

    Milliseconds m_start{0};
    Milliseconds m_end{0};
    // Longer texts are handed to the document whole rather than copied out of m_text.
    static constexpr std::size_t kLongText = 4096;
    std::string m_text;
    std::string m_position; // what followed the end time on the time line

    // The line a held state waits to decide about, and where it stood.
    std::string m_held;
    long long m_heldLine = 0;
    bool m_heldIsNumber = false;
    // The last line that was not read as a time line had a time past the largest.
    bool m_pastLimit = false;
};

} // namespace vorka
