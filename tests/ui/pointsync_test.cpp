// Point sync in the Sync menu: marking points at the video position, the points in the status bar
// and in the dialog, and applying them to the range as one undo step.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "modaldialog.h"
#include "ui/pointsdialog.h"
#include "ui/pointsynccommands.h"
#include "ui/rangecontroller.h"
#include "ui/statusline.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::Milliseconds;
using vorka::PointsDialog;

namespace {

// Points as marked: a subtitle and the video position.
using Marks = QList<QPair<int, long long>>;

// What the dialog showed before it was acted on.
struct DialogSeen {
    // True only when withModal saw a PointsDialog appear; a refused opening leaves it false and
    // leaves rows and offsets empty.
    bool opened = false;
    // Each row is the dialog list's first three columns joined by spaces, as listRows builds them.
    QStringList rows; // "subtitle old new"
    QString offsets;
    // Read right after Apply or Close is clicked, so true means the click left the dialog open.
    bool openAfterApply = false;
};

// Walks only the top-level items of the dialog's point list, in list order; for example, subtitle
// 2 marked at 6 s reads "2 00:00:06,000 00:00:06,000".
QStringList listRows(const PointsDialog &dialog)
{
    QStringList rows;
    const QTreeWidget *list = dialog.pointList();
    for (int k = 0; k < list->topLevelItemCount(); ++k) {
        const QTreeWidgetItem *item = list->topLevelItem(k);
        rows << QStringList{item->text(0), item->text(1), item->text(2)}.join(QLatin1Char(' '));
    }
    return rows;
}

} // namespace

// Each test builds its own WindowFixture, marks points through the same Ctrl+M key the user
// presses, and reads the results from the status label, the dialog and the undo stack.
class PointSyncTest : public QObject {
    Q_OBJECT

    // Subtitle n runs from 3n s to 3n + 2 s.
    static void open(WindowFixture &f, int count = 6, bool withVideo = true)
    {
        f.openActive(count, withVideo);
        // The slider takes the focus so that mark's key click has a focused widget inside the
        // window to go to.
        f.window->slider()->setFocus();
    }

    static vorka::PointSyncCommands &commands(WindowFixture &f)
    {
        // Found by object name and dereferenced without a check, so the window must own a
        // PointSyncCommands object of that name.
        return *f.child<vorka::PointSyncCommands>("PointSyncCommands");
    }

    // Ctrl+M with subtitle row highlighted and the video at positionMs.
    static void mark(WindowFixture &f, int row, long long positionMs)
    {
        // The row is highlighted and the player moved before the key, because the point takes both
        // values at the moment Ctrl+M arrives.
        f.window->range().highlightRow(row);
        f.player.setPosition(Milliseconds::clamped(positionMs));
        // Falls back to the window itself when no widget has the focus, so the shortcut still
        // reaches the window.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : f.window.get();
        QTest::keyClick(target, Qt::Key_M, Qt::ControlModifier);
    }

    static QString pointsLabel(WindowFixture &f) { return f.child<QLabel>("statusPoints")->text(); }

    static void selectRange(WindowFixture &f, int first, int last)
    {
        // The slider value picks a subtitle; Command4 then takes it as the range start and
        // Command5 takes the later value as the end.
        f.window->slider()->setValue(first);
        f.click("Command4");
        f.window->slider()->setValue(last);
        f.click("Command5");
    }

    // Opens the dialog from the menu, records what it shows, and presses Apply when asked to.
    static DialogSeen applyFromDialog(WindowFixture &f, bool pressApply = true)
    {
        DialogSeen seen;
        // withModal runs the first lambda to trigger the menu item and the second while the modal
        // PointsDialog is up; its result records whether the dialog appeared.
        seen.opened = withModal<PointsDialog>(
            [&f] { f.child<QAction>("actionApplyPointSync")->trigger(); },
            [&seen, pressApply](PointsDialog &dialog) {
                seen.rows = listRows(dialog);
                // The offsets text is read before Apply, so it shows the preview rather than
                // anything after the change.
                seen.offsets = dialog.offsetsLabel()->text();
                if (pressApply) {
                    QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
                    seen.openAfterApply = dialog.isVisible();
                }
            });
        return seen;
    }

private slots:
    void markingListsThePointsAndReMarkingReplaces()
    {
        WindowFixture f;
        open(f);
        QVERIFY(!f.child<QLabel>("statusPoints")->isVisible());
        mark(f, 4, 13'250);
        mark(f, 2, 6'500);
        // Points are listed by subtitle number, not marking order: subtitle 4 was marked first yet
        // comes second.
        QCOMPARE(pointsLabel(f), QStringLiteral("Points: 2 → 00:00:06,500, 4 → 00:00:13,250"));
        QVERIFY(f.child<QLabel>("statusPoints")->isVisible());
        // Marking subtitle 2 again replaces its 6.5 s point with 5 s instead of adding a third
        // point.
        mark(f, 2, 5'000);
        QCOMPARE(pointsLabel(f), QStringLiteral("Points: 2 → 00:00:05,000, 4 → 00:00:13,250"));
        // Marking changes no subtitle.
        QCOMPARE(f.window->undoStack().count(), 0);
        // Subtitle 2 still starts at 6 s (2 × 3 s), so a mark only records a position and moves
        // nothing.
        QCOMPARE(f.cell(2, Column::Start), QStringLiteral("00:00:06,000"));

        f.child<QAction>("actionClearPoints")->trigger();
        QVERIFY(commands(f).points().empty());
        QVERIFY(!f.child<QLabel>("statusPoints")->isVisible());
    }

    void manyPointsAreCountedInTheStatusBar()
    {
        WindowFixture f;
        open(f);
        // Row n is marked at 3n s + 100 ms, so subtitle 1 is at 3.1 s and subtitle 6 at 18.1 s.
        for (int row = 1; row <= 6; ++row)
            mark(f, row, row * 3'000 + 100);
        // The label names the first four points and then the total; the tooltip's five line breaks
        // give six lines, one per point.
        QCOMPARE(pointsLabel(f), QStringLiteral("Points: 1 → 00:00:03,100, 2 → 00:00:06,100, 3 → 00:00:09,100, "
                                                "4 → 00:00:12,100, … (6 points)"));
        QCOMPARE(f.child<QLabel>("statusPoints")->toolTip().count(QLatin1Char('\n')), 5);
    }

    void withoutAVideoNothingIsMarked()
    {
        WindowFixture f;
        open(f, 6, false);
        // Without a loaded video Ctrl+M stores no point and says why in the status line.
        mark(f, 2, 0);
        QVERIFY(commands(f).points().empty());
        QVERIFY(f.window->statusLine().lastMessage().contains(QStringLiteral("no video")));
    }

    // The menu greys the item while no video is loaded; the key must work again once one is.
    void theKeyWorksAfterTheMenuWasOpenWithoutAVideo()
    {
        WindowFixture f;
        open(f, 6, false);
        QMenu *menu = f.window->syncMenu();
        // The popup runs the menu's enabling, which greys Mark point while no video is loaded; the
        // test then checks that this grey state is not left behind.
        menu->popup(f.window->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!f.child<QAction>("actionMarkPoint")->isEnabled());
        menu->close();
        QTRY_VERIFY(!menu->isVisible());
        // Reopening with a video in the same fixture; the active-window wait lets the key click
        // reach this window before mark is called.
        open(f, 6, true);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(f.window.get()));
        mark(f, 2, 5'000);
        QCOMPARE(commands(f).points().size(), std::size_t{1});
    }

    void aNewFileOrChangedRowsClearThePoints()
    {
        WindowFixture f;
        open(f);
        mark(f, 2, 5'000);
        // Opening a new file empties the marks, even though the new file also has a subtitle 2.
        open(f, 4);
        QVERIFY(commands(f).points().empty());
        QCOMPARE(pointsLabel(f), QString());

        // A cut would leave the later points naming the wrong subtitles; a changed time keeps them.
        mark(f, 3, 8'000);
        // Changing a subtitle's end time keeps the point on subtitle 3, because no subtitle
        // changes its number.
        QVERIFY(f.setCell(1, Column::End, QStringLiteral("00:00:04,500")));
        QCOMPARE(commands(f).points().size(), std::size_t{1});
        // Range 2 to 2 is selected and the confirmation answered Yes, so Command12 cuts subtitle
        // 2; that renumbers the later subtitles and clears the point on 3.
        selectRange(f, 2, 2);
        f.messages.answerQuestion(true);
        f.click("Command12");
        QCOMPARE(f.rows(), 4);
        QVERIFY(commands(f).points().empty());
    }

    // Subtitle 2 stays at 6 s and subtitle 5 goes from 15 s to 16.8 s: t -> 6 s + (t - 6 s) * 1.2,
    // over the range only; before the first point the line goes on.
    void applyMovesTheRangeAlongThePointsAsOneStep_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("offsets");
        QTest::addColumn<QStringList>("expected");
        // Whole range: subtitle 1 start 3 s → 6 + (3 − 6) × 1.2 = 2.4 s (−0.6 s); subtitle 6 start
        // 18 s → 6 + 12 × 1.2 = 20.4 s (+2.4 s); each end scales by the same line.
        QTest::newRow("whole list") << 1 << 6
                                    << QStringLiteral("Subtitle 1 moves by -00:00:00,600, subtitle 6 by +00:00:02,400.")
                                    << QStringList{QStringLiteral("00:00:02,400-00:00:04,800"), QStringLiteral("00:00:06,000-00:00:08,400"),
                                                   QStringLiteral("00:00:09,600-00:00:12,000"), QStringLiteral("00:00:13,200-00:00:15,600"),
                                                   QStringLiteral("00:00:16,800-00:00:19,200"), QStringLiteral("00:00:20,400-00:00:22,800")};
        // Range 3 to 4 only: 9 s → 9.6 s and 12 s → 13.2 s; subtitles 5 and 6 keep 15 s and 18 s
        // even though subtitle 5 holds a point.
        QTest::newRow("range 3 to 4") << 3 << 4
                                      << QStringLiteral("Subtitle 3 moves by +00:00:00,600, subtitle 4 by +00:00:01,200.")
                                      << QStringList{QStringLiteral("00:00:03,000-00:00:05,000"), QStringLiteral("00:00:06,000-00:00:08,000"),
                                                     QStringLiteral("00:00:09,600-00:00:12,000"), QStringLiteral("00:00:13,200-00:00:15,600"),
                                                     QStringLiteral("00:00:15,000-00:00:17,000"), QStringLiteral("00:00:18,000-00:00:20,000")};
    }

    void applyMovesTheRangeAlongThePointsAsOneStep()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, offsets);
        QFETCH(QStringList, expected);
        WindowFixture f;
        open(f);
        // Subtitle 5 is marked before subtitle 2, so the dialog's order below comes from sorting,
        // not from marking order.
        mark(f, 5, 16'800);
        mark(f, 2, 6'000);
        selectRange(f, first, last);
        const QStringList before = f.times();

        const DialogSeen seen = applyFromDialog(f);
        QVERIFY(seen.opened);
        // Subtitle 2 starts at 6 s and is marked at 6 s, so its old and new starts are equal;
        // subtitle 5 goes from 15 s to 16.8 s.
        QCOMPARE(seen.rows, (QStringList{QStringLiteral("2 00:00:06,000 00:00:06,000"),
                                         QStringLiteral("5 00:00:15,000 00:00:16,800")}));
        QCOMPARE(seen.offsets, offsets);
        QVERIFY(!seen.openAfterApply);
        // After Apply the commands object no longer holds a dialog.
        QVERIFY(!commands(f).pointsDialog());

        QCOMPARE(f.times(), expected);
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.window->undoStack().count(), 1);
        // The whole range move is one undo step, named after the subtitles that hold points.
        QCOMPARE(f.window->undoStack().undoText(), QStringLiteral("Point sync (2, 5)"));
        // left(12) takes the start time from a "start-end" entry; the range label follows the
        // moved start and, after undo, the old one.
        QCOMPARE(f.text("LabelStart"), expected.at(first - 1).left(12));
        f.window->undoStack().undo();
        QCOMPARE(f.times(), before);
        QCOMPARE(f.text("LabelStart"), before.at(first - 1).left(12));
        f.window->undoStack().redo();
        QCOMPARE(f.times(), expected);
    }

    void removeTakesAPointOffTheDialogAndTheMarks()
    {
        WindowFixture f;
        open(f);
        // Subtitle 1 starts at 3 s and is marked at 4 s (+1 s); subtitles 3 and 6 are marked at
        // their own starts (9 s, 18 s).
        mark(f, 1, 4'000);
        mark(f, 3, 9'000);
        mark(f, 6, 18'000);
        DialogSeen seen;
        seen.opened = withModal<PointsDialog>(
            [&f] { f.child<QAction>("actionApplyPointSync")->trigger(); },
            [&seen](PointsDialog &dialog) {
                // The offsets are read before the removal, while all three points are still in the
                // dialog.
                seen.offsets = dialog.offsetsLabel()->text();
                dialog.pointList()->setCurrentItem(dialog.pointList()->topLevelItem(0));
                QTest::mouseClick(dialog.removeButton(), Qt::LeftButton);
                seen.rows = listRows(dialog);
                // Close shuts the dialog without applying, which is why the undo stack stays empty
                // below.
                QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("closePoints")), Qt::LeftButton);
                seen.openAfterApply = dialog.isVisible();
            });
        QVERIFY(seen.opened);
        QCOMPARE(seen.offsets, QStringLiteral("Subtitle 1 moves by +00:00:01,000, subtitle 6 by +00:00:00,000."));
        QCOMPARE(seen.rows, (QStringList{QStringLiteral("3 00:00:09,000 00:00:09,000"),
                                         QStringLiteral("6 00:00:18,000 00:00:18,000")}));
        QVERIFY(!seen.openAfterApply);
        // Removing a point in the dialog also removes it from the marks, so the status label shows
        // only 3 and 6.
        QCOMPARE(pointsLabel(f), QStringLiteral("Points: 3 → 00:00:09,000, 6 → 00:00:18,000"));
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    // Refused points leave the list as it was and the dialog open, the reason said.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<Marks>("points");
        QTest::addColumn<QString>("offsets");
        QTest::addColumn<QString>("message");
        // Subtitle 2 (start 6 s) marked at 10 s and subtitle 5 (start 15 s) at 9 s would reverse
        // their order, so the preview shows the same refusal text as the message.
        QTest::newRow("folded") << Marks{{2, 10'000}, {5, 9'000}}
                                << QStringLiteral("Subtitle 2 starts before subtitle 5, so its new start must come before "
                                                  "the new start of subtitle 5 too.")
                                << QStringLiteral("Subtitle 2 starts before subtitle 5, so its new start must come before "
                                                  "the new start of subtitle 5 too.");
        // A single point moves every subtitle by the same amount: 6 s → 1 s is −5 s, so subtitle 1
        // at 3 s would land at −2 s, before zero.
        QTest::newRow("before zero") << Marks{{2, 1'000}}
                                     << QStringLiteral("Subtitle 1 moves to before 00:00:00,000, subtitle 6 by -00:00:05,000.")
                                     << QStringLiteral("The new start of subtitle 1 would fall before 00:00:00,000; nothing was changed.");
    }

    void refusalsChangeNothing()
    {
        QFETCH(Marks, points);
        QFETCH(QString, offsets);
        QFETCH(QString, message);
        WindowFixture f;
        open(f);
        for (const auto &[row, position] : points)
            mark(f, row, position);
        const QStringList before = f.times();
        const DialogSeen seen = applyFromDialog(f);
        QCOMPARE(seen.offsets, offsets);
        // A refused Apply leaves the dialog open so the points can be changed there.
        QVERIFY(seen.openAfterApply);
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().text, message);
        QCOMPARE(f.times(), before);
        QCOMPARE(f.window->undoStack().count(), 0);
        // The refusal keeps every point, one per mark made.
        QCOMPARE(commands(f).points().size(), static_cast<std::size_t>(points.size()));
    }

    void withoutPointsOrRangeApplyExplains()
    {
        WindowFixture f;
        open(f);
        // With no points the dialog never opens; the message points to the marking key instead.
        DialogSeen seen = applyFromDialog(f);
        QVERIFY(!seen.opened);
        QCOMPARE(f.messages.shown().size(), 1);
        QVERIFY(f.messages.shown().first().text.contains(QStringLiteral("Ctrl+M")));
        // It names the key in force.
        auto *markAction = f.child<QAction>("actionMarkPoint");
        // The message reads the action's current shortcut, so after a change to F8 it names F8
        // together with the action's text.
        markAction->setShortcut(QKeySequence(Qt::Key_F8));
        QVERIFY(!applyFromDialog(f).opened);
        QVERIFY(f.messages.shown().last().text.contains(QStringLiteral("\"Mark point at video position\" (F8).")));
        // The original shortcut is restored, because mark below sends Ctrl+M.
        markAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));

        f.messages.clear();
        mark(f, 2, 7'000);
        // Command4 alone sets a start and no end, so the range is incomplete although a point
        // exists.
        f.click("Command4"); // a start without an end is no range
        seen = applyFromDialog(f);
        // Here the dialog does open, since a point exists, but its preview reports the missing
        // range and Apply then refuses.
        QCOMPARE(seen.offsets, QStringLiteral("No range is selected."));
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().text, QStringLiteral("You must select title range."));
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    void pointsAtTheirStartsChangeNothing()
    {
        WindowFixture f;
        open(f);
        // Both points sit at their subtitles' own starts (2 × 3 s and 4 × 3 s), so no time would
        // move.
        mark(f, 2, 6'000);
        mark(f, 4, 12'000);
        const DialogSeen seen = applyFromDialog(f);
        // Apply still closes the dialog, adds no undo step and shows no message; it only reports
        // in the status line.
        QVERIFY(!seen.openAfterApply);
        QVERIFY(f.messages.shown().isEmpty());
        QCOMPARE(f.window->undoStack().count(), 0);
        QCOMPARE(f.window->statusLine().lastMessage(), QStringLiteral("No time of the range changes: nothing was changed"));
    }
};

VORKA_TEST_CLASS(PointSyncTest, "pointsync_test")
#include "pointsync_test.moc"
