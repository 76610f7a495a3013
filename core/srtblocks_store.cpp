// SrtBlocks: a block's lines gathered, and the subtitle it makes stored in the document.
#include "core/srtblocks.h"

#include <algorithm>

#include "core/srtformat.h"

namespace vorka {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

} // namespace

void SrtBlocks::openBlock(const TimeLine &timeLine, std::string_view line)
{
    if (!timeLine.standard) {
        addNote(m_result, ReadNote::Kind::TimeLineRepaired, m_line,
                "time line read as " + formatTimeCode(timeLine.start) + " --> " + formatTimeCode(timeLine.end));
    }
    if (timeLine.end < timeLine.start) {
        addNote(m_result, ReadNote::Kind::EndBeforeStart, m_line,
                "the subtitle ends (" + formatTimeCode(timeLine.end) + ") before it starts (" + formatTimeCode(timeLine.start) + ")");
    }
    m_start = timeLine.start;
    m_end = timeLine.end;
    m_text.clear();
    // What follows the end time (a position) is kept for the writer; blanks around it are not.
    m_position.clear();
    if (timeLine.length < line.size()) {
        std::string_view rest = line.substr(timeLine.length);
        while (!rest.empty() && isSpace(rest.front()))
            rest.remove_prefix(1);
        while (!rest.empty() && isSpace(rest.back()))
            rest.remove_suffix(1);
        m_position.assign(rest);
    }
    m_state = State::InText;
}

void SrtBlocks::closeBlock()
{
    switch (m_state) {
    case State::InText:
    case State::AfterBlank:
    case State::NumberAfterText:
    case State::LineAfterBlank:
        store(m_start, m_end);
        break;
    default:
        break;
    }
    m_state = State::BetweenBlocks;
}

void SrtBlocks::skipBlock(std::string_view why)
{
    addNote(m_result, ReadNote::Kind::SkippedBlock, m_line, "subtitle left out: " + std::string(why));
    m_state = State::Skipping;
}

void SrtBlocks::hold(std::string_view text, State state, bool number)
{
    m_held.assign(text);
    m_heldIsNumber = number;
    m_heldLine = m_line;
    m_state = state;
}

void SrtBlocks::appendText(std::string_view text)
{
    if (m_text.empty()) {
        m_text.assign(text);
        return;
    }
    m_text += "\r\n";
    m_text.append(text);
}

void SrtBlocks::store(Milliseconds start, Milliseconds end)
{
    // Only spaces are trimmed: a tab at either end is part of the text.
    std::string_view trimmed = m_text;
    while (!trimmed.empty() && trimmed.front() == ' ')
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.remove_suffix(1);
    // The text buffer keeps its room from one subtitle to the next, and the document gets a
    // copy of the text's exact size: one allocation a subtitle, however many lines it has. A
    // long text is handed over instead of copied.
    std::string text;
    if (trimmed.size() == m_text.size() && m_text.size() > kLongText)
        text = std::move(m_text);
    else
        text.assign(trimmed);
    m_text.clear();
    SubtitleDocument &document = m_result.document;
    document.append({start, end, std::move(text)});
    if (!m_position.empty()) {
        FormatFields fields;
        fields.set(SrtFormat::kPositionField, std::move(m_position));
        document.setExtras(document.subtitleCount(), std::move(fields));
        m_position.clear();
    }
}

} // namespace vorka
