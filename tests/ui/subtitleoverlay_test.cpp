// View → Show subtitles on the picture: the subtitle on show drawn over the video, following the
// position, the times and the texts.
#include <QAction>
#include <QImage>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/subtitlemarkup.h"
#include "ui/subtitleoverlay.h"
#include "windowfixture.h"

using vorka::Column;
using vorka::Milliseconds;
using vorka::SubtitleOverlay;

// Checks the two text forms made from a subtitle's raw text, then the overlay in a live window:
// hidden until its action is checked, following the player position, edits and undo, and its
// checked state carried over to the next window through the settings file.
class SubtitleOverlayTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the raw text, the markup the overlay draws, and the plain text; only i, b and
    // u tags survive, in lower case, ampersands and stray brackets are escaped, CRLF becomes a br
    // tag, and other tags and brace overrides are dropped from both forms.
    void theTextKeepsItsStyleTagsAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("plain"); // as the timeline's blocks show it
        QTest::newRow("plain") << "Plain words" << "Plain words" << "Plain words";
        QTest::newRow("styles, any case") << "<i>Oh</i> & <B>no</B> <u>x</U>" << "<i>Oh</i> &amp; <b>no</b> <u>x</u>"
                                          << "Oh & no x";
        QTest::newRow("two lines") << "one\r\ntwo" << "one<br>two" << "one\r\ntwo";
        QTest::newRow("other tags left out") << "<font color=\"red\">red</font>" << "red" << "red";
        QTest::newRow("an override left out") << "{\\an8}on top" << "on top" << "on top";
        QTest::newRow("brackets as text") << "a < b > c" << "a &lt; b &gt; c" << "a < b > c";
        QTest::newRow("an unclosed tag is text") << "<i" << "&lt;i" << "<i";
        QTest::newRow("rich text of its own is text") << "<p>&nbsp;" << "&amp;nbsp;" << "&nbsp;";
    }

    // Both conversions are checked on the same raw text, so one row pins down the overlay and the
    // timeline at once.
    void theTextKeepsItsStyleTagsAlone()
    {
        QFETCH(QString, text);
        QFETCH(QString, markup);
        QFETCH(QString, plain);
        QCOMPARE(vorka::subtitleMarkup(text), markup);
        QCOMPARE(vorka::plainSubtitleText(text), plain);
    }

    void theSubtitleOnShowIsDrawnAndFollowsTimesAndTexts()
    {
        WindowFixture f;
        f.openActive(3, true); // 3-5 s, 6-8 s, 9-11 s
        auto *overlay = f.window->findChild<SubtitleOverlay *>(QStringLiteral("subtitleOverlay"));
        QVERIFY(overlay);
        // The position is set while the overlay is still off, so turning it on must find the
        // subtitle under 6500 ms by itself; that is subtitle 2, shown from 6 s to 8 s.
        f.player.setPosition(Milliseconds(6500));
        QVERIFY(!overlay->isVisible()); // off until asked for
        f.child<QAction>("actionSubtitlesOnPicture")->trigger();
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->shownRow(), 2);

        // Only the text changes and the position stays put, so the new markup has to come from the
        // edit itself.
        QVERIFY(f.setCell(2, Column::Text, QStringLiteral("<i>Look</i>\r\nout")));
        QCOMPARE(overlay->shownMarkup(), QStringLiteral("<i>Look</i><br>out"));
        // White letters outlined in black over the picture's lower part (drawn over grey here, so
        // that the picture's own black does not count).
        QImage image(overlay->size(), QImage::Format_ARGB32);
        // The background is mid grey, so neither a white nor a black pixel can come from it.
        image.fill(QColor(128, 128, 128));
        overlay->render(&image, {}, {}, QWidget::RenderFlags());
        int white = 0;
        int black = 0;
        // Only the lower half is scanned; more than 20 pixels above lightness 240 and more than 20
        // below 15 are needed, meaning both letters and outline were drawn.
        for (int y = image.height() / 2; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                white += colour.lightness() > 240;
                black += colour.lightness() < 15;
            }
        }
        QVERIFY2(white > 20 && black > 20, qPrintable(QStringLiteral("%1 white, %2 black").arg(white).arg(black)));

        // Moving the start to 7 s puts 6.5 s before subtitle 2 begins, so it is hidden; undo puts
        // the start back at 6 s and subtitle 2 shows again with no seek.
        QVERIFY(f.setCell(2, Column::Start, QStringLiteral("00:00:07,000")));
        QVERIFY(!overlay->isVisible());
        f.window->undoStack().undo();
        QCOMPARE(overlay->shownRow(), 2);
        // 9500 ms falls in subtitle 3 (9 to 11 s); 12000 ms is past the last end at 11 s, so
        // nothing is shown.
        f.player.setPosition(Milliseconds(9500));
        QCOMPARE(overlay->shownRow(), 3);
        f.player.setPosition(Milliseconds(12000));
        QVERIFY(!overlay->isVisible());

        // A new window on the same settings path must come up with the action already checked.
        WindowFixture later(f.settings.path());
        QVERIFY(later.child<QAction>("actionSubtitlesOnPicture")->isChecked());
    }
};

VORKA_TEST_CLASS(SubtitleOverlayTest, "subtitleoverlay_test")
#include "subtitleoverlay_test.moc"
