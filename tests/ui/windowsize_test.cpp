// The window's size: specified at first, the smallest it gets, growing with the table and the
// picture, and as the user left it on later starts.
#include <QMenuBar>

#include "tests/support/testclasses.h"
#include "ui/editbox.h"
#include "ui/menus.h"
#include "ui/statusline.h"
#include "windowfixture.h"

using vorka::MainWindow;

class WindowSizeTest : public QObject {
    Q_OBJECT

private:
    // The controls that follow the picture or the table, and the form that holds them all; all
    // others keep their places.
    static bool follows(QWidget *widget)
    {
        if (widget->objectName() == QLatin1String("FormPanel"))
            return true;
        static const QStringList moving{"Frame2", "Frame4", "Command16", "Command18"};
        for (QWidget *w = widget; w; w = w->parentWidget())
            if (moving.contains(w->objectName()))
                return true;
        return widening().contains(widget->objectName());
    }

    // The controls of the bars across the top that follow the window's width, and how: wider,
    // moved right by the extra width, or by half of it.
    static QMap<QString, QRect (*)(QRect, int)> widening()
    {
        const auto wider = [](QRect r, int extra) { return r.adjusted(0, 0, extra, 0); };
        const auto moved = [](QRect r, int extra) { return r.translated(extra, 0); };
        const auto halfway = [](QRect r, int extra) { return r.translated(extra / 2, 0); };
        return {{"Frame1", wider}, {"Text1", wider}, {"Label1", wider}, {"Slider1", wider}, {"Line1", wider},
                {"Line2", wider}, {"Command5", moved}, {"Label5", moved}, {"LabelEnd", moved}, {"Label15", halfway}};
    }

    static bool onABar(WindowFixture &f, QWidget *widget)
    {
        QWidget *menuBar = f.window->menus().menuBar();
        QWidget *status = &f.window->statusLine();
        return widget == menuBar || widget == status || menuBar->isAncestorOf(widget) || status->isAncestorOf(widget);
    }

    // Every named control's place in the window, the bars' own apart, and the edit box's while
    // it is hidden (it is laid out only where it shows).
    static QMap<QString, QRect> places(WindowFixture &f)
    {
        QMap<QString, QRect> found;
        QWidget *box = f.child("EditBox");
        const bool boxHidden = !box->isVisible();
        for (QWidget *widget : f.window->findChildren<QWidget *>()) {
            if (boxHidden && (widget == box || box->isAncestorOf(widget)))
                continue;
            if (!widget->objectName().isEmpty() && !widget->isWindow() && !onABar(f, widget))
                found.insert(widget->objectName(), QRect(widget->mapTo(f.window.get(), QPoint()), widget->size()));
        }
        return found;
    }

    static QRect placeOf(WindowFixture &f, const char *name)
    {
        QWidget *widget = f.child(name);
        return {widget->mapTo(f.window.get(), QPoint()), widget->size()};
    }

    static void open(WindowFixture &f)
    {
        f.window->files().OpenFromCommandLine(f.write("film.srt", generatedSrt(30)));
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    }

    static QSize bars(WindowFixture &f)
    {
        return {0, f.window->menus().menuBar()->height() + f.window->statusLine().height()};
    }

private slots:
    void itOpensAtItsSpecifiedSizeWhichIsItsSmallest()
    {
        WindowFixture f;
        QCOMPARE(f.window->size(), vorka::FormPanel::compactSize() + bars(f));
        QCOMPARE(f.window->minimumSize(), f.window->size());
        // Compact: wider, not taller.
        QCOMPARE(f.window->maximumHeight(), f.window->height());
        QVERIFY(f.window->maximumWidth() > f.window->width());

        open(f);
        QCOMPARE(f.window->size(), vorka::FormPanel::fullSize() + bars(f));
        QCOMPARE(f.window->minimumSize(), f.window->size());
        QVERIFY(f.window->maximumHeight() > f.window->height());
        QVERIFY(f.window->windowFlags() & Qt::WindowMaximizeButtonHint);
    }

    void growingMovesOnlyThePictureAndTheTable_data()
    {
        QTest::addColumn<QSize>("film");
        QTest::addColumn<QSize>("extra");
        QTest::newRow("no film size, taller and wider") << QSize() << QSize(400, 200);
        QTest::newRow("wide film, wider only") << QSize(1920, 1080) << QSize(300, 0);
        QTest::newRow("taller, too little for the edit box") << QSize() << QSize(0, 60);
        QTest::newRow("4:3 film, too narrow for its height") << QSize(1440, 1080) << QSize(100, 400);
    }

    void growingMovesOnlyThePictureAndTheTable()
    {
        QFETCH(QSize, film);
        QFETCH(QSize, extra);
        WindowFixture f;
        open(f);
        if (film.isValid())
            f.player.setVideoSize(film);
        const QMap<QString, QRect> before = places(f);
        const QSize smallest = f.window->size();

        f.window->resize(smallest + extra);
        const QMap<QString, QRect> after = places(f);
        for (auto it = before.begin(); it != before.end(); ++it) {
            QWidget *widget = f.window->findChild<QWidget *>(it.key());
            if (!follows(widget))
                QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
        }
        // The file bar and the range strip take the extra width, the buttons in them stay.
        const auto widened = widening();
        for (auto it = widened.begin(); it != widened.end(); ++it)
            QCOMPARE(after.value(it.key()), it.value()(before.value(it.key()), extra.width()));

        // The bars run across the window; the status bar stays at the bottom.
        QCOMPARE(f.window->menus().menuBar()->width(), f.window->width());
        QCOMPARE(f.window->statusLine().geometry().bottom(), f.window->height() - 1);

        // The picture keeps the specified shape without a film size, the film's otherwise, and
        // is never smaller than specified.
        const QRect picture = placeOf(f, "MediaPlayer1");
        const QRect specifiedPicture = before.value("MediaPlayer1");
        const double aspect = film.isValid() ? double(film.width()) / film.height()
                                             : double(specifiedPicture.width()) / specifiedPicture.height();
        QVERIFY2(std::abs(picture.width() - picture.height() * aspect) <= 1.0,
                 qPrintable(QStringLiteral("%1x%2 from %3x%4").arg(picture.width()).arg(picture.height())
                                .arg(specifiedPicture.width()).arg(specifiedPicture.height())));
        QVERIFY(picture.width() >= specifiedPicture.width() && picture.height() >= specifiedPicture.height());
        // As tall as there is room, or as wide.
        QVERIFY(picture.height() == specifiedPicture.height() + extra.height()
                || picture.width() == specifiedPicture.width() + extra.width());
        QCOMPARE(picture.topLeft(), specifiedPicture.topLeft());

        // The panel, the position on the picture's lower edge, the strip under it and the jump
        // buttons follow the picture.
        const QSize grown = picture.size() - specifiedPicture.size();
        QCOMPARE(placeOf(f, "Label10"), before.value("Label10").adjusted(0, grown.height(), grown.width(), grown.height()));
        QCOMPARE(placeOf(f, "Label9").bottom() - picture.bottom(), before.value("Label9").bottom() - specifiedPicture.bottom());
        QCOMPARE(placeOf(f, "Command18"), before.value("Command18").translated(grown.width(), grown.height()));
        QCOMPARE(placeOf(f, "Frame4"), before.value("Frame4").adjusted(0, 0, grown.width(), extra.height()));

        // The table takes the rest: right and down to the same margins as before, with the edit
        // box under it when the extra height holds it.
        const QRect table = placeOf(f, "MSHFlexGrid1");
        const bool boxed = extra.height() >= vorka::EditBox::heightNeeded();
        QCOMPARE(f.child("EditBox")->isVisible(), boxed);
        QCOMPARE(table.left() - picture.right(), before.value("MSHFlexGrid1").left() - specifiedPicture.right());
        QCOMPARE(table.right(), before.value("MSHFlexGrid1").right() + extra.width());
        QCOMPARE(table.bottom(),
                 before.value("MSHFlexGrid1").bottom() + extra.height() - (boxed ? vorka::EditBox::heightNeeded() : 0));
        QVERIFY(table.width() >= before.value("MSHFlexGrid1").width());
        if (boxed) {
            const QRect box = placeOf(f, "EditBox");
            QCOMPARE(box.bottom(), before.value("MSHFlexGrid1").bottom() + extra.height());
            QCOMPARE(box.left(), table.left());
            QCOMPARE(box.width(), table.width());
            QVERIFY(box.top() > table.bottom());
        }

        // Opening another file keeps the window and its picture as the user made them.
        const QSize grownSize = f.window->size();
        open(f);
        QCOMPARE(f.window->size(), grownSize);
        QCOMPARE(placeOf(f, "MediaPlayer1"), picture);

        // Back at the smallest size every control is where it was built.
        f.window->resize(smallest);
        QCOMPARE(places(f), before);
    }

    void aLaterStartComesBackAtTheLastSizeAndPlace()
    {
        WindowFixture first;
        open(first);
        first.window->setGeometry(QRect(QPoint(40, 50), first.window->size() + QSize(120, 90)));
        const QRect left = first.window->geometry();
        QVERIFY(first.window->close());

        WindowFixture later(first.settings.path());
        // Compact until a file is open, at the last place and width.
        QCOMPARE(later.window->geometry().topLeft(), left.topLeft());
        QCOMPARE(later.window->width(), left.width());
        QCOMPARE(later.window->size().height(), (vorka::FormPanel::compactSize() + bars(later)).height());
        open(later);
        QCOMPARE(later.window->geometry(), left);
        // Its smallest size is still the specified one.
        QCOMPARE(later.window->minimumSize(), vorka::FormPanel::fullSize() + bars(later));
    }

    // How far a maximised window grows is the window system's business (the test platform does
    // not grow it); the growing itself is the test above.
    void aWindowClosedMaximisedComesBackMaximisedOverItsOwnSize()
    {
        WindowFixture first;
        open(first);
        first.window->resize(first.window->size() + QSize(50, 40));
        const QRect normal = first.window->geometry();
        first.window->showMaximized();
        QTRY_VERIFY(first.window->isMaximized());
        QVERIFY(first.window->close());

        WindowFixture later(first.settings.path());
        QVERIFY(!later.window->isMaximized());
        open(later);
        QTRY_VERIFY(later.window->isMaximized());
        later.window->showNormal();
        QTRY_COMPARE(later.window->size(), normal.size());
    }
};

VORKA_TEST_CLASS(WindowSizeTest, "windowsize_test")
#include "windowsize_test.moc"
