// The undo steps over the table's model: one command applies an edit when pushed, undo and redo
// give back the exact document, and the views hear of each change once.
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "core/timecode.h"
#include "ui/editcommand.h"
#include "ui/subtitlemodel.h"

using vorka::Column;
using vorka::EditCommand;
using vorka::Milliseconds;
using vorka::SpanEdit;
using vorka::Subtitle;
using vorka::SubtitleDocument;
using vorka::TimesEdit;
using vorka::TimeSpan;

namespace {

// Builds a subtitle from a parsed start, a fixed end at 9 s and the text; the parse result is
// dereferenced unchecked, so the start must be a valid time code. For example,
// subtitle("00:00:02,000", "b") runs from 2 s to 9 s, so neighbouring rows overlap.
Subtitle subtitle(const std::string &start, const std::string &text)
{
    return {*vorka::parseTimeCode(start), *vorka::parseTimeCode("00:00:09,000"), text};
}

// Appends the rows in the order given; the model then numbers them from 1, and indexOf takes that
// number, so indexOf(1, ...) is the first row.
SubtitleDocument document(std::initializer_list<Subtitle> rows)
{
    SubtitleDocument result;
    for (const Subtitle &row : rows)
        result.append(row);
    return result;
}

QString cell(const vorka::SubtitleModel &model, int row, Column column)
{
    return model.data(model.indexOf(row, column), Qt::EditRole).toString();
}

} // namespace

// Each test pushes commands onto its own QUndoStack or, through setUndoStack, lets the model push
// them; it then compares the document with the vector copied before the first step.
class EditCommandTest : public QObject {
    Q_OBJECT

private slots:
    // A TimesEdit starting at subtitle 2 replaces the spans of subtitles 2 and 3 in one command;
    // the views get a single dataChanged signal for the whole range.
    void aTimesEditIsOneStepAndOneSignal()
    {
        vorka::SubtitleModel model;
        model.setDocument(document({subtitle("00:00:01,000", "a"), subtitle("00:00:02,000", "b"), subtitle("00:00:03,000", "c")}));
        const std::vector<Subtitle> original = model.document().subtitles();
        QUndoStack stack;
        int after = 0;
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The new spans for subtitles 2 and 3, in order: 2.5 s to 9 s and 3.5 s to 9 s.
        std::vector<TimeSpan> moved{{Milliseconds(2500), Milliseconds(9000)}, {Milliseconds(3500), Milliseconds(9000)}};
        // The callback counts each time the edit is applied or taken back: push applies it (1),
        // undo (2) and redo (3) each run it again.
        stack.push(new EditCommand(model, QStringLiteral("Shift"), std::make_unique<TimesEdit>(2, moved), [&] { ++after; }));
        QCOMPARE(cell(model, 2, Column::Start), QStringLiteral("00:00:02,500"));
        QCOMPARE(cell(model, 3, Column::Start), QStringLiteral("00:00:03,500"));
        QCOMPARE(changed.size(), 1);
        // From the subtitle before the first moved one, whose overlap with it may have changed.
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 0);
        // dataChanged carries 0-based Qt rows, so rows 0 to 2 are subtitles 1 to 3: from the one
        // before the first moved subtitle to the last moved one.
        QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 2);
        QCOMPARE(after, 1);
        stack.undo();
        // Undo must give back the exact vector, so both starts return to 2 s and 3 s.
        QVERIFY(model.document().subtitles() == original);
        stack.redo();
        QCOMPARE(cell(model, 3, Column::Start), QStringLiteral("00:00:03,500"));
        QCOMPARE(after, 3);
    }

    // setData makes an undo step only when the value is new and readable, and only when the model
    // has a stack to push it onto.
    void setDataMakesOneStepForATimeOrATextAndNoneForTheSameOrAnUnreadableValue()
    {
        vorka::SubtitleModel model;
        model.setDocument(document({subtitle("00:00:01,000", "a")}));
        // Without a stack to put the step on, the model changes nothing.
        QVERIFY(!model.setData(model.indexOf(1, Column::Text), QStringLiteral("b")));
        QCOMPARE(cell(model, 1, Column::Text), QStringLiteral("a"));
        QUndoStack stack;
        model.setUndoStack(&stack);
        // An unchanged text or time, an unreadable time and the Number column all return false,
        // and no step is pushed.
        QVERIFY(!model.setData(model.indexOf(1, Column::Text), QStringLiteral("a")));
        QVERIFY(!model.setData(model.indexOf(1, Column::Start), QStringLiteral("00:00:01,000")));
        QVERIFY(!model.setData(model.indexOf(1, Column::Start), QStringLiteral("soon")));
        QVERIFY(!model.setData(model.indexOf(1, Column::Number), QStringLiteral("5")));
        QCOMPARE(stack.count(), 0);

        // The "\r\n" break is stored as typed, and each accepted edit is its own step, so the
        // count becomes 2.
        QVERIFY(model.setData(model.indexOf(1, Column::Text), QStringLiteral("two\r\nlines")));
        QVERIFY(model.setData(model.indexOf(1, Column::End), QStringLiteral("00:00:04,250")));
        QCOMPARE(stack.count(), 2);
        // The undo text names the column and the 1-based subtitle number.
        QCOMPARE(stack.undoText(), QStringLiteral("Edit end of subtitle 1"));
        QCOMPARE(cell(model, 1, Column::Text), QStringLiteral("two\r\nlines"));
        QCOMPARE(model.data(model.indexOf(1, Column::Text)).toString(), QStringLiteral("two\nlines"));
        QCOMPARE(cell(model, 1, Column::End), QStringLiteral("00:00:04,250"));
        // Two undos take back the end and then the text, in reverse order of the edits.
        stack.undo();
        stack.undo();
        QCOMPARE(cell(model, 1, Column::Text), QStringLiteral("a"));
        QCOMPARE(cell(model, 1, Column::End), QStringLiteral("00:00:09,000"));
    }

    // Edits passed to changeCell with the same gesture token merge into one step, but only while
    // no other step comes between them.
    void aGesturesStepsUndoAsOneAndOtherStepsStayApart()
    {
        vorka::SubtitleModel model;
        model.setDocument(document({subtitle("00:00:01,000", "a"), subtitle("00:00:02,000", "b"), subtitle("00:00:03,000", "c")}));
        const std::vector<Subtitle> original = model.document().subtitles();
        QUndoStack stack;
        model.setUndoStack(&stack);
        // Wraps changeCell so each call names the row, the column, the new value and the gesture
        // it belongs to.
        const auto set = [&](int row, Column column, const char *value, EditCommand::Gesture gesture) {
            return model.changeCell(model.indexOf(row, column), QString::fromLatin1(value), gesture);
        };

        // An end dragged over three moves, then a text typed key by key: a step each.
        const EditCommand::Gesture drag = EditCommand::newGesture();
        // Three drag moves on one end make a single step that holds the last value, 7.5 s.
        for (const char *end : {"00:00:05,000", "00:00:06,000", "00:00:07,500"})
            QVERIFY(set(1, Column::End, end, drag));
        QCOMPARE(stack.count(), 1);
        QCOMPARE(cell(model, 1, Column::End), QStringLiteral("00:00:07,500"));
        // A fresh token starts a new step: the two typed edits become step 2.
        const EditCommand::Gesture typing = EditCommand::newGesture();
        QVERIFY(set(2, Column::Text, "b!", typing));
        QVERIFY(set(2, Column::Text, "b!?", typing));
        QCOMPARE(stack.count(), 2);
        // A step of no gesture stands alone, and a gesture does not go on past it.
        QVERIFY(set(3, Column::Text, "c2", EditCommand::kNoGesture));
        // The drag token is reused, but the kNoGesture step came in between, so this becomes step
        // 4 rather than joining step 1.
        QVERIFY(set(1, Column::End, "00:00:08,000", drag));
        QCOMPARE(stack.count(), 4);

        // The first undo takes back only the 8 s step, leaving the drag's 7.5 s.
        stack.undo();
        QCOMPARE(cell(model, 1, Column::End), QStringLiteral("00:00:07,500"));
        // The next two undos remove "c2" and then both typed edits together, so the text is back
        // to "b".
        stack.undo();
        stack.undo();
        QCOMPARE(cell(model, 2, Column::Text), QStringLiteral("b"));
        stack.undo();
        QVERIFY(model.document().subtitles() == original);
        // Redo reapplies the whole drag step at once (7.5 s) and nothing after it, so the text
        // stays "b".
        stack.redo();
        QCOMPARE(cell(model, 1, Column::End), QStringLiteral("00:00:07,500"));
        QCOMPARE(cell(model, 2, Column::Text), QStringLiteral("b"));
    }

    // SpanEdit takes a 1-based first subtitle, a count to remove and the replacement rows;
    // inserting and deleting reset the model and renumber every row after the change.
    void insertAndDeleteRenumberAndUndoExactly()
    {
        vorka::SubtitleModel model;
        model.setDocument(document({subtitle("00:00:01,000", "a"), subtitle("00:00:02,000", "b"), subtitle("00:00:03,000", "c")}));
        const std::vector<Subtitle> original = model.document().subtitles();
        QUndoStack stack;
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // Removes none at subtitle 2 and inserts "new" there, so old subtitles 2 and 3 become 3
        // and 4, and only one modelReset is sent.
        stack.push(new EditCommand(model, QStringLiteral("Add before"),
                                   std::make_unique<SpanEdit>(2, 0, std::vector<Subtitle>{subtitle("00:00:01,500", "new")})));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(cell(model, 2, Column::Text), QStringLiteral("new"));
        QCOMPARE(cell(model, 4, Column::Number), QStringLiteral("4"));
        const std::vector<Subtitle> inserted = model.document().subtitles();

        // Removing subtitle 1 with nothing in its place moves "new" to number 1 and leaves 3 rows.
        stack.push(new EditCommand(model, QStringLiteral("Delete title"), std::make_unique<SpanEdit>(1, 1, std::vector<Subtitle>{})));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(cell(model, 1, Column::Text), QStringLiteral("new"));
        QCOMPARE(cell(model, 3, Column::Number), QStringLiteral("3"));

        // Each undo gives back the exact vector from before its step: first the inserted state,
        // then the original.
        stack.undo();
        QVERIFY(model.document().subtitles() == inserted);
        stack.undo();
        QVERIFY(model.document().subtitles() == original);
        QCOMPARE(model.rowCount(), 3);
        stack.redo();
        QVERIFY(model.document().subtitles() == inserted);
    }

    // Deleting the only subtitle leaves an empty document with no rows, and undo restores it.
    void deletingTheOnlyRowAndUndoingIt()
    {
        vorka::SubtitleModel model;
        model.setDocument(document({subtitle("00:00:01,000", "a")}));
        const std::vector<Subtitle> original = model.document().subtitles();
        QUndoStack stack;
        stack.push(new EditCommand(model, QStringLiteral("Delete title"), std::make_unique<SpanEdit>(1, 1, std::vector<Subtitle>{})));
        QVERIFY(model.document().isEmpty());
        QCOMPARE(model.rowCount(), 0);
        stack.undo();
        QVERIFY(model.document().subtitles() == original);
        QCOMPARE(model.rowCount(), 1);
    }

    // A replacement may remove more rows than it adds: subtitles 3 to 6 (four rows) become one
    // "x", so 10 rows become 7.
    void aReplacementOfSeveralRowsByFewerAndBack()
    {
        vorka::SubtitleModel model;
        SubtitleDocument doc;
        // All ten subtitles share the same times and differ only in their text t1 to t10.
        for (int k = 1; k <= 10; ++k)
            doc.append(subtitle("00:00:01,000", "t" + std::to_string(k)));
        model.setDocument(doc);
        const std::vector<Subtitle> original = model.document().subtitles();
        QUndoStack stack;
        stack.push(new EditCommand(model, QStringLiteral("span"),
                                   std::make_unique<SpanEdit>(3, 4, std::vector<Subtitle>{subtitle("00:00:05,000", "x")})));
        QCOMPARE(model.document().subtitleCount(), 7);
        QCOMPARE(cell(model, 3, Column::Text), QStringLiteral("x"));
        // "t7" was subtitle 7, which moves up to 4 after three net rows are gone.
        QCOMPARE(cell(model, 4, Column::Text), QStringLiteral("t7"));
        QCOMPARE(cell(model, 7, Column::Number), QStringLiteral("7"));
        stack.undo();
        QVERIFY(model.document().subtitles() == original);
    }
};

VORKA_TEST_CLASS(EditCommandTest, "editcommand_test")
#include "editcommand_test.moc"
