/*
 * Each edit holds only what it changes and swaps that with the document. apply() and revert() are
 * therefore the same exchange(), and each exchange leaves the edit holding what the document held
 * before. The EditEffect values of several exchanges merge into one range for a view to refresh.
 * EditGroup chains edits, in order for applying and in reverse for reverting.
 */
#include "core/edit.h"

#include <algorithm>
#include <utility>

namespace vorka {

// The result covers both ranges: merging 3..5 with 8..9 gives 3..9. countChanged stays set once
// either side had it, and an empty side (first 0) leaves the other unchanged.
void EditEffect::merge(const EditEffect &other)
{
    if (other.isEmpty())
        return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    first = std::min(first, other.first);
    last = std::max(last, other.last);
    countChanged = countChanged || other.countChanged;
}

TimesEdit::TimesEdit(int first, std::vector<TimeSpan> times) : m_first(first), m_times(std::move(times)) {}

TimesEdit::TimesEdit(std::vector<int> numbers, std::vector<TimeSpan> times)
    : m_first(numbers.empty() ? 0 : numbers.front()), m_numbers(std::move(numbers)), m_times(std::move(times))
{
}

// The swap makes the edit its own inverse: afterwards it holds the times the document had, so the
// next call restores them.
EditEffect TimesEdit::exchange(SubtitleDocument &document)
{
    if (m_times.empty())
        return {};
    for (std::size_t k = 0; k < m_times.size(); ++k) {
        Subtitle &subtitle = document.subtitle(numberAt(k));
        std::swap(subtitle.start, m_times[k].start);
        std::swap(subtitle.end, m_times[k].end);
    }
    // The numbers are ascending, so the first and last entries bound the touched range.
    return {numberAt(0), numberAt(m_times.size() - 1), false};
}

std::size_t TimesEdit::dropUnchanged(const SubtitleDocument &document)
{
    std::size_t kept = 0;
    std::vector<int> numbers;
    bool contiguous = true;
    // Compacts m_times in place; kept never passes k. Example: numbers 5, 6 and 7 with 6 unchanged
    // keep 5 and 7, which are not consecutive, so m_numbers becomes {5, 7}.
    for (std::size_t k = 0; k < m_times.size(); ++k) {
        const int number = numberAt(k);
        const Subtitle &subtitle = document.subtitle(number);
        if (subtitle.start == m_times[k].start && subtitle.end == m_times[k].end)
            continue;
        if (kept > 0 && number != numbers.back() + 1)
            contiguous = false;
        numbers.push_back(number);
        m_times[kept++] = m_times[k];
    }
    m_times.resize(kept);
    m_times.shrink_to_fit();
    // Consecutive numbers go back to the m_first form and free m_numbers. When nothing was kept,
    // contiguous stays true and m_first becomes 0, which makes the edit empty.
    if (contiguous) {
        m_first = numbers.empty() ? 0 : numbers.front();
        m_numbers.clear();
        m_numbers.shrink_to_fit();
    } else {
        m_numbers = std::move(numbers);
        m_first = m_numbers.front();
    }
    return kept;
}

std::size_t TimesEdit::memoryBytes() const
{
    return sizeof(*this) + m_numbers.capacity() * sizeof(int) + m_times.capacity() * sizeof(TimeSpan);
}

TextsEdit::TextsEdit(std::vector<int> numbers, std::vector<std::string> texts)
    : m_numbers(std::move(numbers)), m_texts(std::move(texts))
{
}

EditEffect TextsEdit::exchange(SubtitleDocument &document)
{
    if (m_texts.empty())
        return {};
    for (std::size_t k = 0; k < m_texts.size(); ++k)
        document.subtitle(m_numbers[k]).text.swap(m_texts[k]);
    return {m_numbers.front(), m_numbers.back(), false};
}

std::size_t TextsEdit::memoryBytes() const
{
    std::size_t bytes = sizeof(*this) + m_numbers.capacity() * sizeof(int) + m_texts.capacity() * sizeof(std::string);
    for (const std::string &text : m_texts)
        bytes += text.capacity() > 15 ? text.capacity() + 1 : 0; // beyond the short-string buffer
    return bytes;
}

SpanEdit::SpanEdit(int first, int removed, std::vector<Subtitle> inserted, SubtitleExtras insertedExtras)
    : m_first(first), m_countInDocument(removed), m_held(std::move(inserted)), m_heldExtras(std::move(insertedExtras))
{
}

// After replaceSpan(), m_held holds what was in the document and m_countInDocument how many
// subtitles went in, so the next call undoes this one. Example: inserting 2 at 10 with 0 removed
// leaves m_held empty and the count at 2, and the next exchange replaces those 2 with nothing.
EditEffect SpanEdit::exchange(SubtitleDocument &document)
{
    const int incoming = static_cast<int>(m_held.size());
    const int outgoing = m_countInDocument;
    document.replaceSpan(m_first, outgoing, m_held, &m_heldExtras);
    m_countInDocument = incoming;
    if (incoming == outgoing)
        return incoming == 0 ? EditEffect{} : EditEffect{m_first, m_first + incoming - 1, false};
    // When the count changed, everything from m_first on is renumbered. max keeps last at or above
    // first when the span stood at the document's end and is now gone.
    return {m_first, std::max(document.subtitleCount(), m_first), true};
}

std::size_t SpanEdit::memoryBytes() const
{
    std::size_t bytes = sizeof(*this) + m_held.capacity() * sizeof(Subtitle) +
                        m_heldExtras.entries().capacity() * sizeof(SubtitleExtras::Entry);
    for (const Subtitle &subtitle : m_held)
        bytes += subtitle.text.capacity() > 15 ? subtitle.text.capacity() + 1 : 0;
    return bytes;
}

void EditGroup::add(std::unique_ptr<Edit> edit)
{
    if (edit)
        m_edits.push_back(std::move(edit));
}

bool EditGroup::isEmpty() const
{
    // all_of holds over no edits, so a group with no edits counts as empty.
    return std::all_of(m_edits.begin(), m_edits.end(), [](const auto &edit) { return edit->isEmpty(); });
}

EditEffect EditGroup::apply(SubtitleDocument &document)
{
    EditEffect effect;
    for (const auto &edit : m_edits)
        effect.merge(edit->apply(document));
    return effect;
}

EditEffect EditGroup::revert(SubtitleDocument &document)
{
    EditEffect effect;
    // Reverse order: each edit's revert expects the state that the reverts of the later edits have
    // restored.
    for (auto edit = m_edits.rbegin(); edit != m_edits.rend(); ++edit)
        effect.merge((*edit)->revert(document));
    return effect;
}

std::size_t EditGroup::memoryBytes() const
{
    std::size_t bytes = sizeof(*this);
    for (const auto &edit : m_edits)
        bytes += edit->memoryBytes();
    return bytes;
}

} // namespace vorka
