// The one time field: typed over HH:MM:SS,mmm, pasted whole, stepped with Up and Down, Enter.
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/testclasses.h"
#include "ui/timefield.h"

namespace {

// Keys as the cases write them: '^' Up, 'v' Down, '<' Backspace, '>' Delete, '|' Enter; any
// other character is typed.
void press(QWidget *field, const QString &keys)
{
    for (const QChar c : keys) {
        switch (c.unicode()) {
        case '^':
            QTest::keyClick(field, Qt::Key_Up);
            break;
        case 'v':
            QTest::keyClick(field, Qt::Key_Down);
            break;
        case '<':
            QTest::keyClick(field, Qt::Key_Backspace);
            break;
        case '>':
            QTest::keyClick(field, Qt::Key_Delete);
            break;
        case '|':
            QTest::keyClick(field, Qt::Key_Return);
            break;
        default:
            QTest::keyClicks(field, QString(c));
            break;
        }
    }
}

} // namespace

class TimeFieldTest : public QObject {
    Q_OBJECT

private slots:
    void keysEditTheTime_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("caret"); // -1: the whole time selected, as an editor opens
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // Typed digits, left to right over the mask; a selected time starts again from zero.
        QTest::newRow("nine digits") << "01:02:03,456" << -1 << "000013500" << "00:00:13,500";
        QTest::newRow("four digits") << "01:02:03,456" << -1 << "0123" << "01:23:00,000";
        QTest::newRow("letters refused") << "01:02:03,456" << -1 << "a1b-" << "10:00:00,000";
        QTest::newRow("over the digits at the caret") << "00:01:02,345" << 6 << "47" << "00:01:47,345";
        QTest::newRow("past the last digit") << "00:01:02,345" << 11 << "6789" << "00:01:02,346";
        // Typed with its colons and a comma or a dot.
        QTest::newRow("colons and comma") << "01:02:03,456" << -1 << "00:00:13,500" << "00:00:13,500";
        QTest::newRow("short parts, dot") << "01:02:03,456" << -1 << "0:0:13.5" << "00:00:13,500";
        QTest::newRow("one digit each") << "01:02:03,456" << -1 << "1:2:3,4" << "01:02:03,400";
        QTest::newRow("a dot from the minutes") << "01:02:03,456" << 3 << "7.25" << "01:07:03,250";
        QTest::newRow("a comma over milliseconds") << "01:02:03,456" << 9 << ",5" << "01:02:03,500";
        // Up and Down step the part under the caret, with carry, within the time's range.
        QTest::newRow("second up carries") << "00:00:59,000" << 7 << "^" << "00:01:00,000";
        QTest::newRow("millisecond up carries") << "00:00:00,999" << 10 << "^" << "00:00:01,000";
        QTest::newRow("minute up carries") << "00:59:30,000" << 4 << "^" << "01:00:30,000";
        QTest::newRow("minute down borrows") << "01:00:00,000" << 4 << "v" << "00:59:00,000";
        QTest::newRow("hours grow a digit, caret stays") << "99:00:00,000" << 1 << "^^" << "101:00:00,000";
        QTest::newRow("the caret stays in its part") << "00:00:58,000" << 7 << "^^^" << "00:01:01,000";
        QTest::newRow("selected: the hours") << "01:00:00,000" << -1 << "v" << "00:00:00,000";
        QTest::newRow("never below zero") << "00:00:00,500" << 7 << "v" << "00:00:00,000";
        QTest::newRow("never above the largest") << "596:00:00,000" << 0 << "^" << "596:31:23,647";
        QTest::newRow("the largest stays") << "596:31:23,647" << 12 << "^" << "596:31:23,647";
        // Backspace and Delete zero a digit, never a separator.
        QTest::newRow("backspace") << "00:01:02,345" << 8 << "<<<" << "00:00:00,345";
        QTest::newRow("delete") << "00:01:02,345" << 8 << ">>" << "00:01:02,005";
        // Enter writes a part typed past its range out as what it adds up to.
        QTest::newRow("enter carries") << "01:02:03,456" << -1 << "000075000|" << "00:01:15,000";
        QTest::newRow("enter, hours past 99") << "01:02:03,456" << -1 << "99:99:99,999|" << "100:40:39,999";
    }

    void keysEditTheTime()
    {
        QFETCH(QString, start);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        vorka::TimeField field;
        field.show();
        QVERIFY(field.setTimeCode(start));
        QCOMPARE(field.text(), start);
        if (caret < 0)
            field.selectTime();
        else
            field.setCursorPosition(caret);
        press(&field, keys);
        QCOMPARE(field.text(), shown);
    }

    void aPastedTimeIsReadWholeOrNotAtAll_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("comma") << "00:00:13,500" << "00:00:13,500";
        QTest::newRow("dot and short parts") << " 0:0:13.5 " << "00:00:13,500";
        QTest::newRow("three hour digits") << "123:04:05,006" << "123:04:05,006";
        QTest::newRow("past the largest") << "700:00:00,000" << "596:31:23,647";
        QTest::newRow("no milliseconds") << "00:00:13" << "01:02:03,456";
        QTest::newRow("not a time") << "soon" << "01:02:03,456";
    }

    void aPastedTimeIsReadWholeOrNotAtAll()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QApplication::clipboard()->setText(pasted);
        vorka::TimeField field;
        field.show();
        field.setTimeCode(QStringLiteral("01:02:03,456"));
        field.setCursorPosition(4);
        QTest::keySequence(&field, QKeySequence::Paste);
        QCOMPARE(field.text(), shown);
        // The context menu's Paste, over the whole time, goes past the keys: the same.
        field.setTimeCode(QStringLiteral("01:02:03,456"));
        field.selectAll();
        field.paste();
        QCOMPARE(field.text(), shown);
    }

    void enterReportsTheTime()
    {
        vorka::TimeField field;
        field.show();
        QSignalSpy committed(&field, &vorka::TimeField::committed);
        field.selectTime();
        press(&field, QStringLiteral("0:1:2,3|"));
        QCOMPARE(committed.size(), 1);
        QCOMPARE(committed.at(0).at(0).value<vorka::Milliseconds>(), vorka::Milliseconds{62300});
        QCOMPARE(field.time(), vorka::Milliseconds{62300});
    }
};

VORKA_TEST_CLASS(TimeFieldTest, "timefield_test")
#include "timefield_test.moc"
