#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/document.h"

namespace vorka {

// Which subtitles an edit touched, so that a view refreshes just those: first..last by number,
// or, when subtitles came or went, everything from first on.
struct EditEffect {
    int first = 0; // 0: nothing was touched
    int last = -1;
    bool countChanged = false;

    bool isEmpty() const { return first == 0; }
    void merge(const EditEffect &other);
};

// A change of the document that applies and reverts itself. An edit is made for one state of the
// document: apply() expects the state it was made for, revert() the state apply() left. Every
// edit keeps only what it changes, never a copy of the document, so that an undo history of
// edits over a million subtitles stays small.
class Edit {
public:
    virtual ~Edit() = default;

    virtual EditEffect apply(SubtitleDocument &document) = 0;
    virtual EditEffect revert(SubtitleDocument &document) = 0;
    // Bytes held, for the benchmarks.
    virtual std::size_t memoryBytes() const = 0;
    // An edit that changes nothing (a retiming that left every time as it was).
    virtual bool isEmpty() const = 0;
};

struct TimeSpan {
    Milliseconds start;
    Milliseconds end;

    bool operator==(const TimeSpan &) const = default;
};

// New start and end times of some subtitles. It holds the times the document does not hold at
// the moment; applying and reverting exchange them.
class TimesEdit final : public Edit {
public:
    // Times of subtitles first, first + 1, ...
    TimesEdit(int first, std::vector<TimeSpan> times);
    // Times of the subtitles numbered (ascending) in numbers.
    TimesEdit(std::vector<int> numbers, std::vector<TimeSpan> times);

    EditEffect apply(SubtitleDocument &document) override { return exchange(document); }
    EditEffect revert(SubtitleDocument &document) override { return exchange(document); }
    std::size_t memoryBytes() const override;

    // Keeps only the subtitles whose times differ from the document's: what is left to hold
    // after the edit was made from a full copy of a range. Returns the number kept.
    std::size_t dropUnchanged(const SubtitleDocument &document);
    bool isEmpty() const override { return m_times.empty(); }

private:
    int numberAt(std::size_t k) const { return m_numbers.empty() ? m_first + static_cast<int>(k) : m_numbers[k]; }
    EditEffect exchange(SubtitleDocument &document);

    int m_first = 0;
    std::vector<int> m_numbers; // empty: m_first, m_first + 1, ...
    std::vector<TimeSpan> m_times;
};

// New texts of some subtitles, exchanged like TimesEdit's times.
class TextsEdit final : public Edit {
public:
    TextsEdit(std::vector<int> numbers, std::vector<std::string> texts);

    EditEffect apply(SubtitleDocument &document) override { return exchange(document); }
    EditEffect revert(SubtitleDocument &document) override { return exchange(document); }
    std::size_t memoryBytes() const override;
    bool isEmpty() const override { return m_texts.empty(); }

private:
    EditEffect exchange(SubtitleDocument &document);

    std::vector<int> m_numbers;
    std::vector<std::string> m_texts;
};

// Subtitles [first, first + removed) replaced by new ones: inserts (removed 0), deletes (no new
// subtitles), cuts. The subtitles after the span are renumbered by position, as always.
class SpanEdit final : public Edit {
public:
    // insertedExtras: the format fields of the inserted subtitles, by position among them.
    SpanEdit(int first, int removed, std::vector<Subtitle> inserted, SubtitleExtras insertedExtras = {});

    EditEffect apply(SubtitleDocument &document) override { return exchange(document); }
    EditEffect revert(SubtitleDocument &document) override { return exchange(document); }
    std::size_t memoryBytes() const override;
    bool isEmpty() const override { return m_countInDocument == 0 && m_held.empty(); }

private:
    EditEffect exchange(SubtitleDocument &document);

    int m_first;
    int m_countInDocument; // how many subtitles at m_first the next exchange replaces
    std::vector<Subtitle> m_held;
    SubtitleExtras m_heldExtras; // the format fields of m_held, which a deletion takes along
};

// Several edits as one: applied in order, reverted in reverse.
class EditGroup final : public Edit {
public:
    void add(std::unique_ptr<Edit> edit);
    bool isEmpty() const override;

    EditEffect apply(SubtitleDocument &document) override;
    EditEffect revert(SubtitleDocument &document) override;
    std::size_t memoryBytes() const override;

private:
    std::vector<std::unique_ptr<Edit>> m_edits;
};

} // namespace vorka
