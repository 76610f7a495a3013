// The range strip, the slider with the table and the video following it, and wheel scrolling.
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "tests/support/testclasses.h"
#include "ui/rangecontroller.h"
#include "windowfixture.h"

using vorka::Column;

// The tests open generated files and drive the slider, the range buttons and the table, then read
// the labels, the table rows and the player.
class RangeTest : public QObject {
    Q_OBJECT

private:
    static void open(WindowFixture &f, int subtitles, bool withVideo = false)
    {
        const QString srt = f.write("film.srt", generatedSrt(subtitles));
        // The video is only written beside the file; it is then found because it shares the file's
        // name.
        if (withVideo)
            f.write("film.mp4", "x");
        f.window->files().OpenFromCommandLine(srt);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    }

    static void wheel(QWidget *viewport, int delta)
    {
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // No pixel delta and a vertical angle delta; 120 is one wheel notch. sendEvent delivers it
        // at once to the given widget, with no click or focus first.
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

private slots:
    void resetRangeSelectsTheWholeList()
    {
        WindowFixture f;
        open(f, 20);
        vorka::RangeSlider *slider = f.window->slider();
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 20);
        QCOMPARE(slider->selStart(), 1);
        // selLength counts from selStart to the end: 20 − 1 = 19.
        QCOMPARE(slider->selLength(), 19);
        QCOMPARE(f.text("Label4"), QStringLiteral("Position : 1"));
        // Subtitle n of generatedSrt starts at 3n s, so subtitle 1 starts at 3 s and subtitle 20
        // at 60 s.
        QCOMPARE(f.text("LabelStart"), QStringLiteral("00:00:03,000"));
        QCOMPARE(f.text("Label5"), QStringLiteral("Position : 20"));
        // The start of the last subtitle, not its end.
        QCOMPARE(f.text("LabelEnd"), QStringLiteral("00:01:00,000"));
    }

    void aFileOfOneSubtitleIsARangeOfOne()
    {
        WindowFixture f;
        open(f, 1);
        QCOMPARE(f.window->slider()->minimum(), 1);
        QCOMPARE(f.window->slider()->maximum(), 1);
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), 1);
        // One subtitle makes minimum and maximum both 1, so the band's length is 0.
        QCOMPARE(f.window->slider()->selLength(), 0);
        QCOMPARE(f.text("Label4"), QStringLiteral("Position : 1"));
        QCOMPARE(f.text("Label5"), QStringLiteral("Position : 1"));
    }

    void anEmptyTableBeepsAndTheStripDoesNothing()
    {
        WindowFixture f;
        // A file of blank lines leaves one row and one beep, and no range.
        f.window->files().OpenFromCommandLine(f.write("empty.srt", "\r\n\r\n"));
        QCOMPARE(f.rows(), 1);
        QCOMPARE(f.messages.beeps(), 1);
        QCOMPARE(f.window->range().startTitle(), 0);
        // With no subtitles the range buttons leave startTitle and endTitle at 0.
        f.click("Command4");
        f.click("Command5");
        QCOMPARE(f.window->range().startTitle(), 0);
        QCOMPARE(f.window->range().endTitle(), 0);
        QCOMPARE(f.text("LabelStart"), QStringLiteral("00:00:00,000"));
    }

    void anEndBeforeTheStartRunsTheRangeFromTheFirstSubtitle()
    {
        WindowFixture f;
        open(f, 20);
        f.window->slider()->setValue(7);
        f.click("Command4");
        // Start 7 with no end yet: LabelStart shows 21 s (7 × 3 s), and the end labels stay blank.
        QCOMPARE(f.window->range().startTitle(), 7);
        QCOMPARE(f.window->range().endTitle(), 0);
        QCOMPARE(f.text("LabelEnd"), QStringLiteral("00:00:00,000"));
        QCOMPARE(f.text("Label5"), QStringLiteral("Position : "));
        QCOMPARE(f.text("LabelStart"), QStringLiteral("00:00:21,000"));

        f.window->slider()->setValue(4);
        // An end of 4, before the start of 7, does not swap them: the range becomes 1 to 4, with
        // selLength 3 and end time 12 s.
        f.click("Command5");
        QCOMPARE(f.window->range().startTitle(), 1);
        QCOMPARE(f.window->range().endTitle(), 4);
        QCOMPARE(f.window->slider()->selStart(), 1);
        QCOMPARE(f.window->slider()->selLength(), 3);
        QCOMPARE(f.window->slider()->value(), 4);
        QCOMPARE(f.text("Label4"), QStringLiteral("Position : 1"));
        QCOMPARE(f.text("LabelStart"), QStringLiteral("00:00:03,000"));
        QCOMPARE(f.text("Label5"), QStringLiteral("Position : 4"));
        QCOMPARE(f.text("LabelEnd"), QStringLiteral("00:00:12,000"));
        // Setting the end also highlights subtitle 4 in the table.
        QCOMPARE(f.window->table()->currentRow(), 4);

        // An end on the start row is a range of one.
        f.window->slider()->setValue(9);
        f.click("Command4");
        // Start and end on the same row give startTitle = endTitle = 9 and a band of length 0.
        f.click("Command5");
        QCOMPARE(f.window->range().startTitle(), 9);
        QCOMPARE(f.window->range().endTitle(), 9);
        QCOMPARE(f.window->slider()->selLength(), 0);
    }

    void theLabelsShowExactTimesAndRoomForAMillionRows()
    {
        WindowFixture f;
        f.window->files().OpenFromCommandLine(f.write("f.srt", "1\r\n00:00:07,797 --> 00:00:08,000\r\nA\r\n\r\n"
                                                       "2\r\n00:00:09,999 --> 00:00:10,000\r\nB\r\n\r\n"));
        QCOMPARE(f.text("LabelStart"), QStringLiteral("00:00:07,797"));
        // LabelEnd shows subtitle 2's start, 9.999, to the millisecond, and not its end of 10.000.
        QCOMPARE(f.text("LabelEnd"), QStringLiteral("00:00:09,999"));

        const QString widest = QStringLiteral("Position : 1000000");
        // Each position label takes the seven-digit text; it must fit its width and must not reach
        // into its time label.
        for (auto [position, time] : {std::pair{"Label4", "LabelStart"}, std::pair{"Label5", "LabelEnd"}}) {
            auto *label = f.child<QLabel>(position);
            label->setText(widest);
            QVERIFY2(label->fontMetrics().horizontalAdvance(widest) <= label->contentsRect().width(), position);
            QVERIFY2(!label->geometry().intersects(f.child(time)->geometry()), position);
        }
    }

    void openingAnEmptyOrUnreadableFileClearsTheStrip_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("empty") << true;
        QTest::newRow("unreadable") << false;
    }

    void openingAnEmptyOrUnreadableFileClearsTheStrip()
    {
        QFETCH(bool, readable);
        WindowFixture f;
        open(f, 20);
        QCOMPARE(f.text("Label5"), QStringLiteral("Position : 20"));
        // An empty file and a missing path must both leave the same empty strip.
        f.dialog.answer(readable ? f.write("empty.srt", "\r\n\r\n") : f.path("missing.srt"));
        f.click("Command14");
        QCOMPARE(f.rows(), 1);
        for (const char *label : {"LabelStart", "LabelEnd"})
            QCOMPARE(f.text(label), QStringLiteral("00:00:00,000"));
        for (const char *label : {"Label4", "Label5"})
            QCOMPARE(f.text(label), QStringLiteral("Position"));
        QCOMPARE(f.window->range().startTitle(), 0);
        QCOMPARE(f.window->range().endTitle(), 0);
        QCOMPARE(f.window->slider()->selLength(), 0);

        // Nothing to step through: no thumb is drawn, and the slider takes no key.
        vorka::RangeSlider *slider = f.window->slider();
        // Moving the value to the maximum changes nothing drawn, so no thumb is painted; the Right
        // key leaves the value as it was.
        const QImage empty = slider->grab().toImage();
        const int value = slider->value();
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(slider->value(), value);
        slider->setValue(slider->maximum());
        QCOMPARE(slider->grab().toImage(), empty);

        // Subtitles bring the thumb back.
        open(f, 20);
        // Once subtitles are back the slider's picture differs again, and Right steps from 1 to 2.
        QVERIFY(slider->grab().toImage() != empty);
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(slider->value(), 2);
    }

    void theSliderColoursOnlyTheBandNotTheWayToTheThumb()
    {
        WindowFixture f;
        open(f, 20);
        vorka::RangeSlider *slider = f.window->slider();
        slider->setSelStart(1);
        // The band covers only subtitle 1, so the middle of the groove lies outside it whatever
        // the thumb's position.
        slider->setSelLength(0);
        // The groove's middle, clear of the thumb at either end and of the band at the start.
        const auto middleOfGroove = [slider](int value) {
            slider->setValue(value);
            const QImage image = slider->grab().toImage();
            return image.copy(slider->width() / 4, 0, slider->width() / 2, image.height());
        };
        // Equal middles with the thumb at 20 and at 1 show that the way to the thumb is not
        // coloured.
        QCOMPARE(middleOfGroove(20), middleOfGroove(1));
    }

    void positionLabelsShowTheSubtitlesNumberWhateverTheFileSaid()
    {
        WindowFixture f;
        // The file numbers its subtitles 1 and 7, yet the second one's position reads 2.
        f.window->files().OpenFromCommandLine(f.write("f.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n"
                                                       "7\r\n00:00:03,000 --> 00:00:04,000\r\nB\r\n\r\n"));
        // Numbers follow the position; the number column cannot be written.
        QVERIFY(!f.setCell(2, Column::Number, QStringLiteral("9")));
        f.window->range().ResetRange();
        QCOMPARE(f.text("Label5"), QStringLiteral("Position : 2"));
    }

    void theTableAndTheVideoFollowTheUsersSliderMoves()
    {
        WindowFixture f;
        open(f, 200, true);
        vorka::SubtitleTableView *table = f.window->table();
        vorka::RangeSlider *slider = f.window->slider();
        QCOMPARE(table->topRow(), 1);
        f.player.clearCalls();

        // The user steps the slider with the keyboard: the row is highlighted, the video moves.
        slider->setFocus();
        // A user key step seeks the video to the row's start: subtitle 2 at 2 × 3 s = 6000 ms, and
        // the preview records the same time.
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(slider->value(), 2);
        QCOMPARE(table->currentRow(), 2);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(f.player.position(), vorka::Milliseconds{6000});
        QCOMPARE(f.window->preview().seekTime(), vorka::Milliseconds{6000});
        QCOMPARE(table->topRow(), 1); // a visible row does not scroll the table

        // A row below the view becomes the top row.
        QTest::keyClick(slider, Qt::Key_End);
        // End goes to subtitle 200, scrolls it into view and seeks to 200 × 3 s = 600000 ms.
        QCOMPARE(table->currentRow(), 200);
        QVERIFY(table->rowIsVisible(200));
        QCOMPARE(f.player.position(), vorka::Milliseconds{600000});

        // Releasing the mouse over the slider moves the video to the row under the thumb.
        f.player.setPosition(vorka::Milliseconds{1000});
        QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->rect().center());
        QCOMPARE(f.player.position(), vorka::Milliseconds{600000});
    }

    void theProgramsSliderMovesLeaveTheVideoAlone()
    {
        WindowFixture f;
        open(f, 200, true);
        const int seeks = f.player.positionsSet().size();
        // A setValue from code scrolls subtitle 120 to the top but sets no player position, as the
        // unchanged count shows.
        f.window->slider()->setValue(120);
        QCOMPARE(f.window->table()->currentRow(), 120);
        QCOMPARE(f.window->table()->topRow(), 120);
        QCOMPARE(f.player.positionsSet().size(), seeks);
    }

    void rowHeightsFollowTheLineBreaks()
    {
        WindowFixture f;
        open(f, 6);
        // rowHeight takes a 0-based row, so row 0 is subtitle 1: 260 twips for one line, 440 for
        // subtitle 3's two lines.
        QCOMPARE(f.window->table()->rowHeight(0), vorka::twips(260));
        QCOMPARE(f.window->table()->rowHeight(2), vorka::twips(440));
        QCOMPARE(f.window->table()->columnWidth(1), vorka::twips(1200));
        QCOMPARE(f.window->table()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Title text"));
        QCOMPARE(f.window->table()->model()->data(f.window->model().indexOf(3, Column::Text)).toString(),
                 QStringLiteral("First line 3\nSecond line 3"));

        // An edited text takes the height of its new line count.
        f.setCell(1, Column::Text, QStringLiteral("now\r\ntwo lines"));
        f.setCell(3, Column::Text, QStringLiteral("one line"));
        QCOMPARE(f.window->table()->rowHeight(0), vorka::twips(440));
        QCOMPARE(f.window->table()->rowHeight(2), vorka::twips(260));
    }

    void theTableHasTheFocusTabLeavesItAndTheWheelNeedsNoClick()
    {
        WindowFixture f;
        open(f, 100);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        vorka::SubtitleTableView *table = f.window->table();
        QWidget *viewport = table->viewport();
        QCOMPARE(table->topRow(), 1);
        QVERIFY(table->hasFocus());
        // Tab moves the focus out of the table, so the wheel tests below run without focus.
        QTest::keyClick(table, Qt::Key_Tab);
        QVERIFY(!table->hasFocus());

        // Not the table's focus: the wheel over it scrolls it all the same, one row a notch.
        for (int i = 0; i < 3; ++i)
            wheel(viewport, -360);
        QCOMPARE(table->topRow(), 4);
        for (int i = 0; i < 4; ++i)
            wheel(viewport, 120);
        QCOMPARE(table->topRow(), 1);

        // Over the scroll bar the same: one row.
        wheel(table->verticalScrollBar(), -120);
        QCOMPARE(table->topRow(), 2);

        // Never past the point where the last row is in view.
        for (int i = 0; i < 200; ++i)
            wheel(viewport, -120);
        QVERIFY(table->rowIsVisible(100));
        QVERIFY(!table->rowIsVisible(table->topRow() - 1));
    }

    void theWheelStaysOffWhenTheListFits_data()
    {
        QTest::addColumn<int>("subtitles");
        QTest::newRow("one subtitle") << 1;
        QTest::newRow("all in view") << 5;
    }

    void theWheelStaysOffWhenTheListFits()
    {
        QFETCH(int, subtitles);
        WindowFixture f;
        open(f, subtitles);
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        vorka::SubtitleTableView *table = f.window->table();
        // With every row in view, wheel scrolling is off and the top row stays at 1.
        QVERIFY(!table->wheelScrollingOn());
        wheel(table->viewport(), -120);
        QCOMPARE(table->topRow(), 1);
    }
};

VORKA_TEST_CLASS(RangeTest, "range_test")
#include "range_test.moc"
