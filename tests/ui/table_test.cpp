// The subtitle table from the keyboard, ranges chosen over the subtitle numbers, and the
// duration and reading-speed columns.
#include <QAction>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/rangecontroller.h"
#include "ui/statusline.h"
#include "windowfixture.h"

using vorka::Column;

namespace {

// The numbers' language for one test, whatever the machine's.
struct NumbersIn {
    QLocale before;
    explicit NumbersIn(const QLocale &locale) { QLocale::setDefault(locale); }
    ~NumbersIn() { QLocale::setDefault(before); }
};

} // namespace

class TableTest : public QObject {
    Q_OBJECT

private:
    static void open(WindowFixture &f, const QByteArray &srt, bool withVideo = false)
    {
        const QString path = f.write("film.srt", srt);
        if (withVideo)
            f.write("film.mp4", "x");
        f.window->files().OpenFromCommandLine(path);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        f.window->table()->setFocus();
    }

    static QModelIndex current(WindowFixture &f) { return f.window->table()->currentIndex(); }

    static void key(WindowFixture &, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    static QPoint numberAt(WindowFixture &f, int row)
    {
        return f.window->table()->visualRect(f.window->model().indexOf(row, Column::Number)).center();
    }

    // Presses at from, moves with the button held to each point of through, and lets go at the last.
    static void drag(WindowFixture &f, QPoint from, const QList<QPoint> &through)
    {
        QWidget *viewport = f.window->table()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (const QPoint &to : through) {
            QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, through.last());
    }

    static void shiftClickNumber(WindowFixture &f, int row)
    {
        QTest::mouseClick(f.window->table()->viewport(), Qt::LeftButton, Qt::ShiftModifier, numberAt(f, row));
    }

    static void checkRange(WindowFixture &f, int first, int last)
    {
        QCOMPARE(f.window->range().startTitle(), first);
        QCOMPARE(f.window->range().endTitle(), last);
        QCOMPARE(f.window->slider()->selStart(), first);
        QCOMPARE(f.window->slider()->selLength(), last - first);
        QCOMPARE(f.text("Label4"), QStringLiteral("Position : %1").arg(first));
        QCOMPARE(f.text("Label5"), QStringLiteral("Position : %1").arg(last));
        QCOMPARE(f.text("LabelStart"), timeCode(first * 3000LL));
        QCOMPARE(f.text("LabelEnd"), timeCode(last * 3000LL));
    }

private slots:
    void theArrowsMoveTheCellAndTheSliderAndVideoFollowTheRow()
    {
        WindowFixture f;
        open(f, generatedSrt(100), true);
        vorka::SubtitleTableView *table = f.window->table();
        f.window->slider()->setValue(5);
        QCOMPARE(current(f), f.window->model().indexOf(5, Column::Number));
        const auto seeks = f.player.positionsSet().size();

        // Sideways the row stays: neither the slider nor the video moves.
        key(f, Qt::Key_Right);
        QCOMPARE(current(f), f.window->model().indexOf(5, Column::Start));
        QCOMPARE(f.player.positionsSet().size(), seeks);

        // Down a row: the slider and the video go with it, as a click on the number takes them,
        // and the cell keeps its column.
        key(f, Qt::Key_Down);
        QCOMPARE(current(f), f.window->model().indexOf(6, Column::Start));
        QCOMPARE(f.window->slider()->value(), 6);
        QCOMPARE(f.window->preview().seekTime(), vorka::Milliseconds{18000});
        QCOMPARE(f.player.positionsSet().mid(seeks), QList<qint64>{18000});
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);

        // Any key that moves the row: the last one, scrolled into view.
        key(f, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(table->currentRow(), 100);
        QCOMPARE(f.window->slider()->value(), 100);
        QVERIFY(table->rowIsVisible(100));
        QCOMPARE(f.player.position(), vorka::Milliseconds{300000});
        const int column = current(f).column();
        key(f, Qt::Key_Up);
        QCOMPARE(f.window->slider()->value(), 99);
        QCOMPARE(current(f).column(), column);

        // The range is not touched by stepping.
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), 100);
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    void f2AndEnterOpenTheCurrentCellsEditorReadyForTyping_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("F2") << int(Qt::Key_F2);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void f2AndEnterOpenTheCurrentCellsEditorReadyForTyping()
    {
        QFETCH(int, key);
        const auto press = [&](WindowFixture &) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        };
        WindowFixture f;
        open(f, generatedSrt(30));
        f.window->slider()->setValue(2);

        // On the number nothing opens.
        press(f);
        QVERIFY(!f.child("Picture1")->isVisible());
        QVERIFY(!f.child("Text12")->isVisible());

        // A time: typed over from its hours on, the whole time selected so that it starts again
        // from zero; Tab writes and moves to the text.
        this->key(f, Qt::Key_Right);
        this->key(f, Qt::Key_Right);
        press(f);
        QVERIFY(f.child("Picture1")->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.child("TxTime"));
        QCOMPARE(f.text("TxTime"), QStringLiteral("00:00:08,000"));
        QTest::keyClicks(QApplication::focusWidget(), "0102");
        QCOMPARE(f.text("TxTime"), QStringLiteral("01:02:00,000"));
        this->key(f, Qt::Key_Tab);
        QVERIFY(!f.child("Picture1")->isVisible());
        QCOMPARE(f.cell(2, Column::End), QStringLiteral("01:02:00,000"));
        QVERIFY(f.window->table()->hasFocus());

        // The text: the whole text with the caret at its end; Shift+Enter there is a new line.
        press(f);
        auto *editor = f.child<QPlainTextEdit>("Text12");
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasFocus());
        this->key(f, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(editor, "more");
        this->key(f, Qt::Key_Tab);
        QCOMPARE(f.cell(2, Column::Text), QStringLiteral("Subtitle 2\r\nmore"));
        QCOMPARE(f.window->undoStack().count(), 2);
        // The keys open editors only: the slider stayed on the row.
        QCOMPARE(f.window->slider()->value(), 2);
    }

    // Held below the rows, the drag scrolls the table on and reaches the rows that come into view.
    void aDragHeldPastTheEdgeScrollsOn()
    {
        WindowFixture f;
        open(f, generatedSrt(100), true);
        vorka::SubtitleTableView *table = f.window->table();
        QWidget *viewport = table->viewport();
        const int lastInView = table->rowAt(viewport->height() - 1) + 1;
        QTest::mousePress(viewport, Qt::LeftButton, {}, numberAt(f, 3));
        const QPoint below(numberAt(f, 3).x(), viewport->height() + 10);
        QMouseEvent move(QEvent::MouseMove, below, viewport->mapToGlobal(below), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QTRY_VERIFY(table->topRow() >= 6);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
        const int top = table->topRow();
        QCOMPARE(f.window->range().startTitle(), 3);
        QVERIFY2(f.window->range().endTitle() > lastInView, qPrintable(QString::number(f.window->range().endTitle())));
        // Let go, it stops.
        QVERIFY(!QTest::qWaitFor([table, top] { return table->topRow() != top; }, 200));

        // Back up past the top, from the row the drag ended on.
        const QPoint above(numberAt(f, top + 1).x(), -10);
        QTest::mousePress(viewport, Qt::LeftButton, {}, numberAt(f, top + 1));
        QMouseEvent up(QEvent::MouseMove, above, viewport->mapToGlobal(above), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &up);
        QTRY_COMPARE(table->topRow(), 1);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, above);
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), top + 1);
    }

    void aDragOverTheNumbersChoosesTheRange()
    {
        WindowFixture f;
        open(f, generatedSrt(100), true);
        vorka::SubtitleTableView *table = f.window->table();
        const auto seeks = f.player.positionsSet().size();

        // The rows passed over are highlighted while the button is held; the pointer may wander
        // off the numbers.
        QWidget *viewport = table->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, numberAt(f, 3));
        for (int row : {5, 8}) {
            const QPoint to(viewport->width() / 2, numberAt(f, row).y());
            QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &move);
        }
        QCOMPARE(table->selectionModel()->selectedRows().size(), 6);
        QCOMPARE(f.window->range().endTitle(), 100); // nothing chosen before the button is let go
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, numberAt(f, 8));
        checkRange(f, 3, 8);
        QCOMPARE(f.window->slider()->value(), 8);
        QCOMPARE(table->currentRow(), 8);
        QCOMPARE(table->topRow(), 1);
        QCOMPARE(f.window->statusLine().rangeText(), QStringLiteral("Range 3-8"));
        QCOMPARE(f.player.positionsSet().size(), seeks);

        // Upwards the same; a drag that starts on a time is no range.
        drag(f, numberAt(f, 12), {numberAt(f, 11), numberAt(f, 10)});
        checkRange(f, 10, 12);
        const QPoint time = table->visualRect(f.window->model().indexOf(2, Column::Start)).center();
        drag(f, time, {time + QPoint(0, table->rowHeight(0) * 3)});
        checkRange(f, 10, 12);
        QCOMPARE(f.window->undoStack().count(), 0);
    }

    // Shift+click runs the range from its anchor, the row the last click or drag on a number
    // began on, as file lists and spreadsheets do; once the current row moves otherwise, from there.
    void shiftClickOnANumberRunsTheRangeFromTheAnchor()
    {
        WindowFixture f;
        open(f, generatedSrt(100), true);
        QTest::mouseClick(f.window->table()->viewport(), Qt::LeftButton, {}, numberAt(f, 4));
        const auto seeks = f.player.positionsSet();
        shiftClickNumber(f, 9);
        checkRange(f, 4, 9);
        // Backwards: the anchor stays where the click was.
        shiftClickNumber(f, 2);
        checkRange(f, 2, 4);
        // The range is chosen, the video is left where it was.
        QCOMPARE(f.player.positionsSet(), seeks);
        QVERIFY(!f.child("Picture1")->isVisible());

        // A drag's first row is the anchor, whichever way it went.
        drag(f, numberAt(f, 8), {numberAt(f, 7), numberAt(f, 6)});
        checkRange(f, 6, 8);
        shiftClickNumber(f, 12);
        checkRange(f, 8, 12);
        drag(f, numberAt(f, 3), {numberAt(f, 5)});
        checkRange(f, 3, 5);
        shiftClickNumber(f, 10);
        checkRange(f, 3, 10);

        // A key moves the current row, and with it the anchor.
        key(f, Qt::Key_Up);
        QCOMPARE(f.window->table()->currentRow(), 9);
        shiftClickNumber(f, 13);
        checkRange(f, 9, 13);
    }

    void durationAndReadingSpeedAreShownAndTheirProblemsMarked()
    {
        const NumbersIn english(QLocale(QLocale::English, QLocale::UnitedStates));
        WindowFixture f;
        open(f, "1\r\n00:00:01,000 --> 00:00:03,500\r\n<i>Hello</i> there\r\n\r\n"
                "2\r\n00:00:03,000 --> 00:00:04,000\r\nFar too many words\r\nfor a single second\r\n\r\n"
                "3\r\n00:00:05,000 --> 00:00:05,000\r\nx\r\n\r\n"
                "4\r\n00:00:06,000 --> 00:00:06,000\r\n\r\n\r\n"
                "5\r\n00:00:08,000 --> 00:00:07,500\r\nBackwards\r\n\r\n"
                "6\r\n00:00:09,000 --> 00:00:09,500\r\nQuick\r\n\r\n"
                "7\r\n00:00:10,000 --> 00:00:12,000\r\nFine\r\n\r\n");
        const vorka::SubtitleModel &model = f.window->model();
        QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Duration"));
        QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("CPS"));
        const struct {
            int row;
            const char *duration;
            const char *cps;
            const char *durationProblem;
            bool tooFast;
        } cases[] = {
            {1, "2.500", "4.4", "Overlaps subtitle 2", false}, // 11 characters, tags not counted
            {2, "1.000", "37.0", "", true},                   // line break not counted
            {3, "0.000", "", "Shown for no time", true},
            {4, "0.000", "", "Shown for no time", false}, // nothing to read
            {7, "2.000", "2.0", "", false},
        };
        for (const auto &c : cases) {
            const QModelIndex duration = model.indexOf(c.row, Column::Duration);
            const QModelIndex cps = model.indexOf(c.row, Column::Cps);
            QCOMPARE(model.data(duration).toString(), QLatin1String(c.duration));
            QCOMPARE(model.data(cps).toString(), QLatin1String(c.cps));
            QCOMPARE(model.data(duration, Qt::BackgroundRole).isValid(), *c.durationProblem != 0);
            QCOMPARE(model.data(duration, Qt::ToolTipRole).toString(), QLatin1String(c.durationProblem));
            QCOMPARE(model.data(cps, Qt::BackgroundRole).isValid(), c.tooFast);
            QCOMPARE(model.data(cps, Qt::ToolTipRole).isValid(), c.tooFast);
            QVERIFY(!(model.flags(duration) & Qt::ItemIsEditable));
            QVERIFY(!(model.flags(cps) & Qt::ItemIsEditable));
        }
        // Backwards and too short to read are marked as an overlap is.
        QCOMPARE(model.data(model.indexOf(5, Column::Duration), Qt::ToolTipRole).toString(),
                 QStringLiteral("Ends before it starts"));
        QCOMPARE(model.data(model.indexOf(6, Column::Duration), Qt::ToolTipRole).toString(),
                 QStringLiteral("Shorter than 0.700 s"));
        QVERIFY(model.data(model.indexOf(6, Column::Duration), Qt::BackgroundRole).isValid());

        // Moving subtitle 2's start ends the overlap of subtitle 1: the view hears of row 1 too.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(f.setCell(2, Column::Start, QStringLiteral("00:00:03,500")));
        QVERIFY(!model.data(model.indexOf(1, Column::Duration), Qt::BackgroundRole).isValid());
        QCOMPARE(model.data(model.indexOf(2, Column::Duration)).toString(), QStringLiteral("0.500"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 0);
        QCOMPARE(changed[0][1].toModelIndex().column(), static_cast<int>(Column::Cps));
    }

    // Durations and reading speeds are numbers of the user's language, as the other figures are.
    void durationsFollowTheLanguagesDecimalPoint()
    {
        WindowFixture f;
        open(f, generatedSrt(3));
        const vorka::SubtitleModel &model = f.window->model();
        {
            const NumbersIn german(QLocale(QLocale::German, QLocale::Germany));
            QCOMPARE(model.data(model.indexOf(1, Column::Duration)).toString(), QStringLiteral("2,000"));
            QCOMPARE(model.data(model.indexOf(1, Column::Cps)).toString(), QStringLiteral("5,0"));
        }
        const NumbersIn english(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(model.data(model.indexOf(1, Column::Duration)).toString(), QStringLiteral("2.000"));
    }

    void theReadingColumnsCanBeHiddenAndStaySoNextTime()
    {
        WindowFixture f;
        open(f, generatedSrt(5));
        vorka::SubtitleTableView *table = f.window->table();
        const QHeaderView *header = table->horizontalHeader();
        const auto checkLayout = [&](bool shown) {
            QCOMPARE(table->isColumnHidden(static_cast<int>(Column::Duration)), !shown);
            QCOMPARE(table->isColumnHidden(static_cast<int>(Column::Cps)), !shown);
            // The first columns keep their widths and the text takes the rest.
            QCOMPARE(table->columnWidth(0), vorka::twips(700));
            QCOMPARE(table->columnWidth(1), vorka::twips(1200));
            QCOMPARE(table->columnWidth(2), vorka::twips(1200));
            const int lastShown = shown ? static_cast<int>(Column::Cps) : static_cast<int>(Column::Text);
            QCOMPARE(header->sectionPosition(lastShown) + header->sectionSize(lastShown), table->viewport()->width());
        };
        auto *action = f.window->findChild<QMenu *>(QStringLiteral("menuView"))->actions().value(0);
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("Show duration and reading speed"));
        QVERIFY(action->isChecked());
        checkLayout(true);
        action->trigger();
        checkLayout(false);

        // The next start remembers it.
        f.window->close();
        WindowFixture later(f.settings.path());
        open(later, generatedSrt(5));
        table = later.window->table();
        header = table->horizontalHeader();
        checkLayout(false);
        action = later.window->findChild<QMenu *>(QStringLiteral("menuView"))->actions().value(0);
        QVERIFY(!action->isChecked());
        action->trigger();
        checkLayout(true);
    }
};

VORKA_TEST_CLASS(TableTest, "table_test")
#include "table_test.moc"
