// Edit → Find: the search over the texts and the bar that drives it from the keyboard.
#include <QCheckBox>
#include <QLineEdit>

#include "core/srtreader.h"
#include "tests/support/testclasses.h"
#include "ui/findbar.h"
#include "windowfixture.h"

using vorka::FindQuery;

namespace {

// There are four subtitles. "there" appears in 1 and twice in 4, "The" stands as a word only in 2,
// and subtitle 3 keeps its italic tags in the text.
const char kFilm[] = "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello there\r\n\r\n"
                     "2\r\n00:00:03,000 --> 00:00:04,000\r\nThe other one\r\n\r\n"
                     "3\r\n00:00:05,000 --> 00:00:06,000\r\n<i>Nothing</i> here\r\n\r\n"
                     "4\r\n00:00:07,000 --> 00:00:08,000\r\nthere, THERE\r\n\r\n";

} // namespace

class FindTest : public QObject {
    Q_OBJECT

private slots:
    void findsByTextCaseWordsAndExpressionGoingRound()
    {
        const vorka::SubtitleDocument document = vorka::parseSrt(kFilm).document;
        struct Case {
            const char *name;
            // The braces give the text first, then the match case, whole words and expression
            // flags in that order, as the case names show.
            FindQuery query;
            // The search starts after the subtitle in from; 0 starts before the first, and the
            // search goes round past either end.
            int from;
            bool backwards;
            int expected; // 0: none
        };
        // For example, "there" from 1 skips subtitles 2 and 3, which lack it, and finds 4; from 4
        // it wraps round to 1.
        const Case cases[] = {
            {"plain, any case, from before the first", {QStringLiteral("there")}, 0, false, 1},
            {"from the first, the next one", {QStringLiteral("there")}, 1, false, 4},
            {"round the end", {QStringLiteral("there")}, 4, false, 1},
            {"backwards round the start", {QStringLiteral("there")}, 1, true, 4},
            {"match case", {QStringLiteral("THERE"), true}, 0, false, 4},
            {"whole words leave \"other\" out", {QStringLiteral("the"), false, true}, 0, false, 2},
            {"an expression", {QStringLiteral("^<i>\\w+"), false, false, true}, 0, false, 3},
            {"a plain text is not an expression", {QStringLiteral("^<i>\\w+")}, 0, false, 0},
            {"none", {QStringLiteral("absent")}, 2, false, 0},
            {"a bad expression finds nothing", {QStringLiteral("("), false, false, true}, 0, false, 0},
        };
        for (const Case &c : cases) {
            // findSubtitle returns an empty optional when nothing matches, including when the
            // expression does not compile; value_or(0) maps that to the cases' 0.
            const auto found = vorka::findSubtitle(document, c.query.expression(), c.from, c.backwards);
            QVERIFY2(found.value_or(0) == c.expected, c.name);
        }
    }

    void theBarFindsFromTheCurrentSubtitleByKeys()
    {
        WindowFixture f;
        f.window->files().OpenFromCommandLine(f.write(QStringLiteral("film.srt"), kFilm));
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // Starting at subtitle 2, "there" going forward finds 4, F3 wraps round to 1, and
        // Shift+Return goes back round the start to 4.
        f.window->range().highlightRow(2);

        f.press(Qt::CTRL | Qt::Key_F);
        auto *field = f.child<QLineEdit>("findText");
        QVERIFY(field->isVisible());
        // The window grows for the bar: the form is not cut off.
        QTRY_VERIFY(f.window->centralWidget()->height() >= f.window->form().height());
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("there"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.window->range().highlightedRow(), 4);
        f.press(Qt::Key_F3);
        QCOMPARE(f.window->range().highlightedRow(), 1);
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(f.window->range().highlightedRow(), 4);

        f.child<QCheckBox>("findRegularExpression")->setChecked(true);
        field->setText(QStringLiteral("("));
        QTest::keyClick(field, Qt::Key_Return);
        // A broken expression shows a note in the bar and leaves the highlight where it was.
        QVERIFY(f.text("findNote").startsWith(QStringLiteral("Cannot read the expression")));
        QCOMPARE(f.window->range().highlightedRow(), 4);

        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!field->isVisible());
    }
};

VORKA_TEST_CLASS(FindTest, "find_test")
#include "find_test.moc"
