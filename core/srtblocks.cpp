#include "core/srtblocks.h"

#include <algorithm>

#include "core/srtformat.h"
#include "core/timeline.h"

namespace vorka {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

bool isBlankLine(std::string_view line)
{
    for (char c : line) {
        if (!isSpace(c))
            return false;
    }
    return true;
}

// Number and time lines begin with a digit: text lines are told from them by this alone,
// which matters since every text line is asked.
bool startsWithDigit(std::string_view line)
{
    std::size_t at = 0;
    while (at < line.size() && isSpace(line[at]))
        ++at;
    return at < line.size() && line[at] >= '0' && line[at] <= '9';
}

bool isNumberLine(std::string_view line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && isSpace(line[begin]))
        ++begin;
    while (end > begin && isSpace(line[end - 1]))
        --end;
    if (begin == end)
        return false;
    for (std::size_t i = begin; i < end; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
    }
    return true;
}

} // namespace

std::optional<TimeLine> SrtBlocks::timeLineOf(std::string_view text)
{
    return readTimeLine(text, &m_pastLimit);
}

std::string SrtBlocks::whyNoTimeLine(bool blank) const
{
    if (blank)
        return "no time line";
    if (m_pastLimit)
        return "a time is past the largest a subtitle can have, " + formatTimeCode(Milliseconds::max());
    return "the time line cannot be read";
}

void SrtBlocks::line(std::string_view text)
{
    ++m_line;
    const bool blank = isBlankLine(text);
    std::optional<TimeLine> timeLine;
    switch (m_state) {
    case State::BetweenBlocks:
        if (blank)
            return;
        if ((timeLine = timeLineOf(text))) {
            addNote(m_result, ReadNote::Kind::MissingNumber, m_line, "subtitle without its number line");
            openBlock(*timeLine, text);
            return;
        }
        // The number line: what it says does not matter, subtitles are numbered by row. It is
        // held in case it is text after all.
        hold(text, State::AfterNumber, isNumberLine(text));
        return;

    case State::AfterNumber:
        if (!blank && (timeLine = timeLineOf(text))) {
            openBlock(*timeLine, text);
            if (!m_heldIsNumber) {
                // No subtitle stands right before it to take it.
                addNote(m_result, ReadNote::Kind::TextInNumberPlace, m_heldLine,
                        "text where a number line belongs kept as the first line of the subtitle after it");
                appendText(m_held);
            }
            return;
        }
        waitForTimeLine(blank);
        return;

    case State::InText:
        inText(text, blank);
        return;

    case State::AfterBlank:
        afterBlank(text, blank);
        return;

    case State::NumberAfterText:
        if (!blank && (timeLine = timeLineOf(text))) {
            addNote(m_result, ReadNote::Kind::MissingBlankLine, m_heldLine, "new subtitle began without a blank line before it");
            closeBlock();
            openBlock(*timeLine, text);
            return;
        }
        appendText(m_held);
        m_state = State::InText;
        inText(text, blank);
        return;

    case State::LineAfterBlank:
        if (!blank && (timeLine = timeLineOf(text))) {
            if (!m_heldIsNumber) {
                addNote(m_result, ReadNote::Kind::TextInNumberPlace, m_heldLine,
                        "text where a number line belongs kept in the subtitle before it");
                appendText(m_held);
            }
            closeBlock();
            openBlock(*timeLine, text);
            return;
        }
        if (m_heldIsNumber) {
            // A number line after a blank line, then no readable time: a broken block.
            closeBlock();
            waitForTimeLine(blank);
            return;
        }
        addNote(m_result, ReadNote::Kind::TextAfterBlankLine, m_heldLine, "line after a blank line kept in the subtitle before it");
        appendText(m_held);
        m_state = State::InText;
        inText(text, blank);
        return;

    case State::Skipping:
        skipping(text, blank);
        return;

    case State::NumberWhileSkipping:
        if (!blank && (timeLine = timeLineOf(text))) {
            closeBlock();
            openBlock(*timeLine, text);
            return;
        }
        m_state = State::Skipping;
        skipping(text, blank);
        return;
    }
}

void SrtBlocks::inText(std::string_view text, bool blank)
{
    if (blank) {
        m_state = State::AfterBlank;
        return;
    }
    if (startsWithDigit(text)) {
        if (isNumberLine(text)) {
            hold(text, State::NumberAfterText, true);
            return;
        }
        if (auto timeLine = timeLineOf(text)) {
            beginInside(*timeLine, text, "time line inside a subtitle's text began a new subtitle");
            return;
        }
    }
    appendText(text);
}

// A time line where no block may begin: other readers take it as the start of a subtitle, and
// so do we, rather than keep its times as text that no retiming would move.
void SrtBlocks::beginInside(const TimeLine &timeLine, std::string_view text, const char *message)
{
    addNote(m_result, ReadNote::Kind::TimeLineInText, m_line, message);
    closeBlock();
    openBlock(timeLine, text);
}

void SrtBlocks::afterBlank(std::string_view text, bool blank)
{
    if (blank)
        return;
    if (isNumberLine(text)) {
        hold(text, State::LineAfterBlank, true); // most likely the next block's number line
        return;
    }
    if (auto timeLine = timeLineOf(text)) {
        closeBlock();
        addNote(m_result, ReadNote::Kind::MissingNumber, m_line, "subtitle without its number line");
        openBlock(*timeLine, text);
        return;
    }
    if (text.find("-->") != std::string_view::npos) {
        closeBlock();
        skipBlock(whyNoTimeLine(false));
        return;
    }
    hold(text, State::LineAfterBlank, false);
}

void SrtBlocks::skipping(std::string_view text, bool blank)
{
    if (blank)
        closeBlock();
    else if (isNumberLine(text))
        hold(text, State::NumberWhileSkipping, true);
    else if (auto timeLine = timeLineOf(text))
        beginInside(*timeLine, text, "time line inside a left-out subtitle began a new subtitle");
}

// The line after a number line was not a time line: the block is left out, up to the next blank line.
void SrtBlocks::waitForTimeLine(bool blank)
{
    skipBlock(whyNoTimeLine(blank));
    if (blank)
        closeBlock();
}

void SrtBlocks::finish()
{
    m_result.document.header().format = kSubRipFormat;
    switch (m_state) {
    case State::LineAfterBlank:
        closeBlock();
        addNote(m_result, ReadNote::Kind::SkippedBlock, m_heldLine, "subtitle left out: no time line");
        break;
    case State::NumberAfterText:
        appendText(m_held);
        break;
    case State::AfterNumber:
        addNote(m_result, ReadNote::Kind::SkippedBlock, m_line, "subtitle left out: no time line");
        break;
    default:
        break;
    }
    closeBlock();
}

} // namespace vorka
