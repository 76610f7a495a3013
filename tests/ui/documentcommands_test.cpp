// The undo steps over the document: what they keep, and that undo and redo give back the exact
// tables, also where the numbers were not 1..N.
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

#include "core/timecode.h"
#include "ui/documentcommands.h"
#include "ui/subtitlemodel.h"

using vorka::CellsCommand;
using vorka::CellStore;
using vorka::Column;
using vorka::RowSpanCommand;
using vorka::Subtitle;
using vorka::SubtitleDocument;

namespace {

// Every subtitle made here ends at 00:00:09,000; only the number, start and text differ.
Subtitle subtitle(const std::string &number, const std::string &start, const std::string &text)
{
    return {number, start, "00:00:09,000", text};
}

SubtitleDocument document(std::initializer_list<Subtitle> rows)
{
    SubtitleDocument result;
    for (const Subtitle &row : rows)
        result.append(row);
    return result;
}

// Reads the number of every subtitle in order, so renumbering can be compared as a whole.
std::vector<std::string> numbers(const vorka::SubtitleModel &model)
{
    std::vector<std::string> result;
    for (const Subtitle &row : model.document().subtitles())
        result.push_back(row.number);
    return result;
}

} // namespace

class DocumentCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void aCellStoreKeepsOnlyChangedRowsAndSwaps()
    {
        SubtitleDocument doc = document({subtitle("1", "00:00:01,000", "a"), subtitle("2", "00:00:02,000", "b"),
                                         subtitle("3", "00:00:03,000", "c")});
        // The mask joins the time columns and the text column, and the rows taken are 1 to 3.
        const CellStore before = CellStore::capture(doc, 1, 3, vorka::kTimeColumns | vorka::kTextColumn);
        QCOMPARE(before.rowCount(), 3);
        doc.setCell(2, Column::Start, "00:00:02,500");
        doc.setCell(3, Column::Text, "");
        // changedIn keeps only the rows that now differ: row 2's start and row 3's text, which
        // makes 2 rows.
        CellStore kept = before.changedIn(doc);
        QCOMPARE(kept.rowCount(), 2);

        const SubtitleDocument changed = doc;
        // swapWith exchanges the stored cells with the document's and returns the first and last
        // rows it touched. A second swap restores the changed state, so one store serves both undo
        // and redo.
        QCOMPARE(kept.swapWith(doc), std::make_pair(2, 3));
        QCOMPARE(doc.cell(2, Column::Start), std::string("00:00:02,000"));
        QCOMPARE(doc.cell(3, Column::Text), std::string("c"));
        QCOMPARE(kept.swapWith(doc), std::make_pair(2, 3));
        QVERIFY(doc.subtitles() == changed.subtitles());

        // Rows that moved are compared at their new place and kept under it.
        SubtitleDocument moved = document({subtitle("1", "00:00:02,000", "b"), subtitle("2", "00:00:07,000", "c")});
        CellStore shifted = before.changedIn(moved, -1);
        // Row 1 would go to row 0, which does not exist; row 2 is as it was at row 1; row 3 changed.
        QCOMPARE(shifted.rowCount(), 1);
        // The only row kept is the old row 3 (start 3 s), stored under row 2, so the swap puts
        // 00:00:03,000 into row 2 of the moved document.
        QCOMPARE(shifted.swapWith(moved), std::make_pair(2, 2));
        QCOMPARE(moved.cell(2, Column::Start), std::string("00:00:03,000"));
        // A first row past the last row captures nothing.
        QCOMPARE(CellStore::capture(doc, 3, 2, vorka::kTimeColumns).rowCount(), 0);
    }

    void timeCodesAreKeptInFourBytesAndOtherTextsExactly()
    {
        SubtitleDocument doc;
        // The list mixes well-formed codes with short, malformed, empty and out-of-range ones, all
        // of which must come back unchanged.
        const std::vector<std::string> odd = {"00:00:01,5",    "00:75:00,000",   "100:00:00,000", "",
                                              "00:00:0x,000",  "99:59:59,999",   "00:00:00,000",  "0100:00:00,000",
                                              "596:31:23,647", "596:31:23,648", "1000:00:00,000", "555:33:21,000"};
        for (int k = 1; k <= 1000; ++k) {
            // Row k starts at k seconds plus k % 1000 ms, so row 5 gets 00:00:05,005, always in
            // the formatted form.
            const std::string start = vorka::formatTimeCode(vorka::Milliseconds{1000LL * k + k % 1000});
            // Rows 1 to 12 take an odd end from the list; every other row ends at its start.
            const std::string end = k <= static_cast<int>(odd.size()) ? odd[static_cast<std::size_t>(k - 1)] : start;
            doc.append({std::to_string(k), start, end, "text"});
        }
        CellStore store = CellStore::capture(doc, 1, 1000, vorka::kTimeColumns);
        // Two time cells in each of 1000 rows must fit in under 16000 bytes in total.
        QVERIFY2(store.memoryBytes() < 1000 * 16, qPrintable(QString::number(store.memoryBytes())));

        // Every cell comes back exactly as it was.
        SubtitleDocument blank = doc;
        // Every time cell is overwritten, so all 1000 rows differ and the swap has to restore
        // every one, the odd texts included.
        for (int row = 1; row <= 1000; ++row) {
            blank.setCell(row, Column::Start, "x");
            blank.setCell(row, Column::End, "y");
        }
        CellStore kept = store.changedIn(blank);
        QCOMPARE(kept.rowCount(), 1000);
        kept.swapWith(blank);
        QVERIFY(blank.subtitles() == doc.subtitles());
    }

    void aCellEditIsOneStepAndAnUnchangedCellNone()
    {
        vorka::SubtitleModel model;
        model.setDocument(document({subtitle("1", "00:00:01,000", "a")}));
        QUndoStack stack;
        int after = 0;
        // No step is made for an unchanged text or for row 2 of a one-row document, so there is
        // nothing to push.
        QVERIFY(!CellsCommand::editCell(model, 1, Column::Text, "a", QStringLiteral("Edit text")));
        QVERIFY(!CellsCommand::editCell(model, 2, Column::Text, "x", QStringLiteral("Edit text")));
        // The spy starts after those calls, so a count of 1 comes from the push alone.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        stack.push(CellsCommand::editCell(model, 1, Column::Text, "two\r\nlines", QStringLiteral("Edit text"),
                                          [&] { ++after; }));
        QCOMPARE(model.document().cell(1, Column::Text), std::string("two\r\nlines"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(after, 1);
        stack.undo();
        QCOMPARE(model.document().cell(1, Column::Text), std::string("a"));
        stack.redo();
        QCOMPARE(model.document().cell(1, Column::Text), std::string("two\r\nlines"));
        // The callback runs on the push, the undo and the redo, which makes 3 runs.
        QCOMPARE(after, 3);
    }

    void insertAndDeleteRenumberAndUndoExactly_data()
    {
        QTest::addColumn<bool>("numberedByRow");
        QTest::newRow("numbers 1..N") << true;
        QTest::newRow("numbers out of order") << false;
    }

    void insertAndDeleteRenumberAndUndoExactly()
    {
        QFETCH(bool, numberedByRow);
        vorka::SubtitleModel model;
        model.setDocument(numberedByRow ? document({subtitle("1", "00:00:01,000", "a"), subtitle("2", "00:00:02,000", "b"),
                                                    subtitle("3", "00:00:03,000", "c")})
                                        : document({subtitle("1", "00:00:01,000", "a"), subtitle("7", "00:00:02,000", "b"),
                                                    subtitle("5", "00:00:03,000", "c")}));
        const std::vector<Subtitle> original = model.document().subtitles();
        QUndoStack stack;
        // Inserting and deleting rows reset the model instead of signalling changed cells.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        // Row 2 with 0 rows removed inserts the new subtitle before row 2, and every number is
        // renumbered 1..4, even the out-of-order 1, 7, 5.
        stack.push(new RowSpanCommand(model, QStringLiteral("Add before"), 2, 0, {subtitle("", "00:00:01,500", "new")}));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.document().cell(2, Column::Text), std::string("new"));
        QCOMPARE(numbers(model), (std::vector<std::string>{"1", "2", "3", "4"}));
        const std::vector<Subtitle> inserted = model.document().subtitles();

        stack.push(new RowSpanCommand(model, QStringLiteral("Delete title"), 1, 1, {}));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.document().cell(1, Column::Text), std::string("new"));
        QCOMPARE(numbers(model), (std::vector<std::string>{"1", "2", "3"}));

        stack.undo();
        QVERIFY(model.document().subtitles() == inserted);
        stack.undo();
        // Undo restores the original numbers exactly, including 7 and 5.
        QVERIFY(model.document().subtitles() == original);
        QCOMPARE(model.rowCount(), 3);
        stack.redo();
        QVERIFY(model.document().subtitles() == inserted);
    }

    void deletingTheOnlyRowAndUndoingIt()
    {
        vorka::SubtitleModel model;
        model.setDocument(document({subtitle("1", "00:00:01,000", "a")}));
        const std::vector<Subtitle> original = model.document().subtitles();
        QUndoStack stack;
        // Deleting the only subtitle leaves the document's rows() at 1 while the model shows 0
        // rows.
        stack.push(new RowSpanCommand(model, QStringLiteral("Delete title"), 1, 1, {}));
        QCOMPARE(model.document().rows(), 1);
        QCOMPARE(model.rowCount(), 0);
        stack.undo();
        QVERIFY(model.document().subtitles() == original);
        QCOMPARE(model.rowCount(), 1);
    }

    void aReplacementOfSeveralRowsByFewerAndBack()
    {
        vorka::SubtitleModel model;
        SubtitleDocument doc;
        for (int k = 1; k <= 10; ++k)
            doc.append(subtitle(std::to_string(k), "00:00:01,000", "t" + std::to_string(k)));
        model.setDocument(doc);
        const std::vector<Subtitle> original = model.document().subtitles();
        QUndoStack stack;
        // Rows 3 to 6 are replaced by one subtitle, so 10 − 4 + 1 = 7 remain, row 4 now holds t7
        // and the last row is renumbered from 10 to 7.
        stack.push(new RowSpanCommand(model, QStringLiteral("span"), 3, 4, {subtitle("", "00:00:05,000", "x")}));
        QCOMPARE(model.document().subtitleCount(), 7);
        QCOMPARE(model.document().cell(3, Column::Text), std::string("x"));
        QCOMPARE(model.document().cell(4, Column::Text), std::string("t7"));
        QCOMPARE(model.document().cell(7, Column::Number), std::string("7"));
        stack.undo();
        QVERIFY(model.document().subtitles() == original);
    }
};

QTEST_MAIN(DocumentCommandsTest)
#include "documentcommands_test.moc"
