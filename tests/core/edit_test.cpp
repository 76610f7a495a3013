/*
 * Tests the undoable edits on a SubtitleDocument: times, texts, spans of subtitles and groups of
 * edits. Each test builds a document with numbered, applies an edit, and checks the texts, times,
 * format fields and EditEffect it reports. It then reverts and compares against a copy taken
 * before the edit. Most tests apply once more, to show an edit holds both its old and new state
 * and can be redone as often as undone.
 */
#include <gtest/gtest.h>

#include "core/edit.h"
#include "support/documents.h"

using namespace vorka;
using namespace vorka::testing;

namespace {

// Subtitle k runs from k s to k s + 500 ms with text "tk", so numbered(3) gives t1 at 1000–1500,
// t2 at 2000–2500 and t3 at 3000–3500; expected values in the tests follow from this.
SubtitleDocument numbered(int count)
{
    SubtitleDocument document;
    for (int k = 1; k <= count; ++k)
        document.append(Subtitle{Milliseconds(k * 1000), Milliseconds(k * 1000 + 500), "t" + std::to_string(k)});
    return document;
}

std::vector<std::string> textsOf(const SubtitleDocument &document)
{
    std::vector<std::string> texts;
    for (const Subtitle &subtitle : document.subtitles())
        texts.push_back(subtitle.text);
    return texts;
}

} // namespace

TEST(Edit, timesEditKeepsOnlyChangedSubtitlesAndSwapsBackExactly)
{
    SubtitleDocument document = numbered(5);
    const SubtitleDocument original = document;
    // New times for 2..4, of which 3 is the same as now.
    TimesEdit edit(2, {{Milliseconds(2100), Milliseconds(2600)}, {Milliseconds(3000), Milliseconds(3500)},
                       {Milliseconds(4100), Milliseconds(4600)}});
    // Subtitle 3 is given 3000–3500, its own times, so only 2 of the 3 entries count as changed,
    // yet the effect still spans subtitles 2 to 4.
    EXPECT_EQ(edit.dropUnchanged(document), 2u);
    const EditEffect applied = edit.apply(document);
    EXPECT_EQ(applied.first, 2);
    EXPECT_EQ(applied.last, 4);
    EXPECT_FALSE(applied.countChanged);
    // timesOf is zero-based, so index 1 here is subtitle 2.
    EXPECT_EQ(timesOf(document)[1], (TimePair{"00:00:02,100", "00:00:02,600"}));
    EXPECT_EQ(timesOf(document)[2], (TimePair{"00:00:03,000", "00:00:03,500"}));
    EXPECT_EQ(timesOf(document)[3], (TimePair{"00:00:04,100", "00:00:04,600"}));
    edit.revert(document);
    EXPECT_EQ(document.subtitles(), original.subtitles());
    edit.apply(document);
    EXPECT_EQ(timesOf(document)[3], (TimePair{"00:00:04,100", "00:00:04,600"}));
}

TEST(Edit, aRunOfTimesKeepsNoSubtitleNumbers)
{
    // A shift of a million subtitles keeps their times and nothing per subtitle beyond them.
    const SubtitleDocument document = numbered(1000);
    std::vector<TimeSpan> shifted;
    for (const Subtitle &subtitle : document.subtitles())
        shifted.push_back({Milliseconds(static_cast<Milliseconds::rep>(subtitle.start.count() + 10)), subtitle.end});
    TimesEdit edit(1, shifted);
    edit.dropUnchanged(document);
    // The bound allows one TimeSpan per subtitle and 256 bytes besides; keeping even a 4-byte
    // number for each of the 1000 subtitles would add about 4000 bytes and fail it.
    EXPECT_LT(edit.memoryBytes(), 1000 * sizeof(TimeSpan) + 256);
}

TEST(Edit, textsEditSwapsTexts)
{
    SubtitleDocument document = numbered(3);
    // Subtitles 1 and 3 get new texts, the second one empty; the effect ends at 3, the highest
    // subtitle touched, although subtitle 2 keeps its text.
    TextsEdit edit({1, 3}, {"one\r\ntwo", ""});
    EXPECT_EQ(edit.apply(document).last, 3);
    EXPECT_EQ(textsOf(document), (std::vector<std::string>{"one\r\ntwo", "t2", ""}));
    edit.revert(document);
    EXPECT_EQ(textsOf(document), (std::vector<std::string>{"t1", "t2", "t3"}));
}

TEST(Edit, spanEditsInsertDeleteAndReplaceAndUndoExactly)
{
    // first is the 1-based place where the span starts; removed subtitles go from there and
    // inserted ones take their place. "three by one" removes t2..t4 and puts new1 after t1; first
    // 5 on four subtitles appends.
    const struct {
        const char *name;
        int first;
        int removed;
        int inserted;
        std::vector<std::string> after;
    } cases[] = {
        {"insert before 2", 2, 0, 1, {"t1", "new1", "t2", "t3", "t4"}},
        {"insert after the last", 5, 0, 2, {"t1", "t2", "t3", "t4", "new1", "new2"}},
        {"delete 1", 1, 1, 0, {"t2", "t3", "t4"}},
        {"delete all", 1, 4, 0, {}},
        {"three by one", 2, 3, 1, {"t1", "new1"}},
        {"one by two", 4, 1, 2, {"t1", "t2", "t3", "new1", "new2"}},
    };
    // Subtitles 1 and 3 carry format fields, which must stay with them wherever they move.
    auto fieldsOf = [](const std::string &text) {
        FormatFields fields;
        fields.set("position", "of " + text);
        return fields;
    };
    // Format fields must follow t1 and t3 to wherever they end up, and every other subtitle,
    // inserted ones included, must have none.
    auto checkFields = [&](const SubtitleDocument &document, const char *name) {
        for (int k = 1; k <= document.subtitleCount(); ++k) {
            const std::string &text = document.subtitle(k).text;
            const FormatFields *fields = document.extras(k);
            if (text == "t1" || text == "t3") {
                ASSERT_NE(fields, nullptr) << name << ": " << text;
                EXPECT_EQ(*fields, fieldsOf(text)) << name;
            } else {
                EXPECT_EQ(fields, nullptr) << name << ": " << text;
            }
        }
    };
    for (const auto &c : cases) {
        SubtitleDocument document = numbered(4);
        document.setExtras(1, fieldsOf("t1"));
        document.setExtras(3, fieldsOf("t3"));
        const SubtitleDocument original = document;
        std::vector<Subtitle> inserted;
        for (int k = 1; k <= c.inserted; ++k)
            inserted.push_back({Milliseconds(0), Milliseconds(0), "new" + std::to_string(k)});
        SpanEdit edit(c.first, c.removed, inserted);
        const EditEffect effect = edit.apply(document);
        EXPECT_EQ(textsOf(document), c.after) << c.name;
        EXPECT_EQ(effect.first, c.first) << c.name;
        // The count changes exactly when removed and inserted differ: "three by one" takes four
        // subtitles to two, "one by two" takes four to five.
        EXPECT_EQ(effect.countChanged, c.removed != c.inserted) << c.name;
        checkFields(document, c.name);
        edit.revert(document);
        EXPECT_EQ(document.subtitles(), original.subtitles()) << c.name;
        // Revert must restore the format fields as well as the subtitles, each on its former
        // subtitle.
        EXPECT_EQ(document.allExtras(), original.allExtras()) << c.name;
        edit.apply(document);
        EXPECT_EQ(textsOf(document), c.after) << c.name << " again";
        checkFields(document, c.name);
    }
}

// The times edit gives t4 and t5 the times 2000 and 3000 while they stand at 4 and 5; removing
// subtitles 2 and 3 then moves them to places 2 and 3 with those times.
TEST(Edit, aGroupAppliesInOrderAndRevertsInReverse)
{
    // As a cut does: the times after the span move while they stand there, then the span goes.
    SubtitleDocument document = numbered(5);
    const SubtitleDocument original = document;
    EditGroup group;
    group.add(std::make_unique<TimesEdit>(4, std::vector<TimeSpan>{{Milliseconds(2000), Milliseconds(2500)},
                                                                  {Milliseconds(3000), Milliseconds(3500)}}));
    group.add(std::make_unique<SpanEdit>(2, 2, std::vector<Subtitle>{}));
    const EditEffect effect = group.apply(document);
    // The group reports first 2, from the span edit, although its times edit started at subtitle
    // 4.
    EXPECT_EQ(effect.first, 2);
    EXPECT_TRUE(effect.countChanged);
    EXPECT_EQ(textsOf(document), (std::vector<std::string>{"t1", "t4", "t5"}));
    EXPECT_EQ(timesOf(document)[1], (TimePair{"00:00:02,000", "00:00:02,500"}));
    group.revert(document);
    EXPECT_EQ(document.subtitles(), original.subtitles());
}
