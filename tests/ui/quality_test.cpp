// View → Quality: the findings panel, how it follows edits, its presets and its fixes.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QUndoStack>

#include "tests/support/testclasses.h"
#include "ui/qualitymodel.h"
#include "ui/qualitypanel.h"
#include "ui/statusline.h"
#include "ui/timelinestrip.h"
#include "ui/timelineview.h"
#include "windowfixture.h"

using vorka::Column;

// Each test opens the same three-subtitle file, shows the Quality panel and checks its findings,
// its fixes as single undo steps, and its presets.
class QualityTest : public QObject {
    Q_OBJECT

    // Subtitle 1 is shown 0.3 s; 2 and 3 are fine under the default rules.
    static void open(WindowFixture &f)
    {
        // Subtitle 1 runs 1.000 to 1.300, so 300 ms; subtitle 2 "Hello there" runs 2 s and
        // subtitle 3 "Goodbye" runs 2 s.
        f.window->files().OpenFromCommandLine(f.write(QStringLiteral("film.srt"),
                                                      "1\r\n00:00:01,000 --> 00:00:01,300\r\nHi\r\n\r\n"
                                                      "2\r\n00:00:03,000 --> 00:00:05,000\r\nHello there\r\n\r\n"
                                                      "3\r\n00:00:06,000 --> 00:00:08,000\r\nGoodbye\r\n\r\n"));
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Clears whatever opening the file showed or counted, so later checks see only the test's
        // own messages.
        f.messages.clear();
    }

    static vorka::QualityPanel *panel(WindowFixture &f) { return f.child<vorka::QualityPanel>("qualityPanel"); }

    // The findings as "subtitle rule" texts.
    static QStringList findings(WindowFixture &f)
    {
        // Column 0 of the panel's model holds the subtitle number and column 1 the rule, joined
        // with a space, e.g. "1 Too short".
        const vorka::QualityModel &model = panel(f)->model();
        QStringList all;
        for (int row = 0; row < model.rowCount(); ++row)
            all << model.data(model.index(row, 0)).toString() + QLatin1Char(' ')
                       + model.data(model.index(row, 1)).toString();
        return all;
    }

private slots:
    void listsFindingsFollowsEditsRowByRowAndGoesToTheSubtitle()
    {
        WindowFixture f;
        open(f);
        QVERIFY(!panel(f)->isVisible());
        f.child<QAction>("actionQuality")->trigger();
        QVERIFY(panel(f)->isVisible());
        // The window grows for the dock: the form is not cut off.
        QTRY_VERIFY(f.window->centralWidget()->width() >= f.window->form().width());
        QCOMPARE(findings(f), QStringList{QStringLiteral("1 Too short")});

        // An edit recomputes the rows it touched; the list is not rebuilt.
        QSignalSpy resets(&panel(f)->model(), &QAbstractItemModel::modelReset);
        // Ending subtitle 2 at 6.5 s runs it past subtitle 3's start at 6 s, which adds an Overlap
        // finding.
        QVERIFY(f.setCell(2, Column::End, QStringLiteral("00:00:06,500")));
        QCOMPARE(findings(f), (QStringList{QStringLiteral("1 Too short"), QStringLiteral("2 Overlap")}));
        QCOMPARE(resets.size(), 0);

        QTableView *view = panel(f)->view();
        // Clicking the second finding ("2 Overlap") moves the table's highlight to subtitle 2.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 2)).center());
        QCOMPARE(f.window->range().highlightedRow(), 2);
    }

    void fixAllIsOneUndoStepAndUndoBringsTheFindingsBack()
    {
        WindowFixture f;
        open(f);
        QVERIFY(f.setCell(2, Column::End, QStringLiteral("00:00:06,500")));
        const QStringList before = f.times();
        const int steps = f.window->undoStack().count();
        f.child<QAction>("actionQuality")->trigger();
        f.click("qualityFixAll");
        QCOMPARE(findings(f), QStringList());
        // Fix All lengthens subtitle 1 to 1.700 and cuts subtitle 2 back to 6.000, where subtitle
        // 3 starts.
        QCOMPARE(f.times(), (QStringList{QStringLiteral("00:00:01,000-00:00:01,700"),
                                         QStringLiteral("00:00:03,000-00:00:06,000"),
                                         QStringLiteral("00:00:06,000-00:00:08,000")}));
        QCOMPARE(f.window->undoStack().count(), steps + 1);
        // Two findings fixed and none left, all in one undo step.
        QCOMPARE(f.window->statusLine().lastMessage(), QStringLiteral("Fixed 2, 0 left"));
        f.window->undoStack().undo();
        QCOMPARE(f.times(), before);
        QCOMPARE(findings(f).size(), 2);
    }

    void fixSelectedLeavesTheSubtitlesBetweenTheSelectedFindingsAlone()
    {
        WindowFixture f;
        open(f);
        QVERIFY(f.setCell(2, Column::End, QStringLiteral("00:00:06,500")));
        // Subtitle 3 ends at 6.2 s, so it runs 200 ms: too short, and "Goodbye" is 7 characters in
        // 0.2 s, 35 a second.
        QVERIFY(f.setCell(3, Column::End, QStringLiteral("00:00:06,200")));
        f.child<QAction>("actionQuality")->trigger();
        QCOMPARE(findings(f), (QStringList{QStringLiteral("1 Too short"), QStringLiteral("2 Overlap"),
                                           QStringLiteral("3 Too short"), QStringLiteral("3 Reading speed")}));
        QTableView *view = panel(f)->view();
        view->clearSelection();
        // Selecting findings 0 and 2 selects both Too short rows and skips "2 Overlap" between
        // them.
        view->selectionModel()->select(view->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->select(view->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        f.click("qualityFix");
        // Subtitle 3 now runs 6.0 to 6.7 s, 7 characters in 0.7 s or 10 a second, so its reading
        // speed finding goes too; subtitle 2 keeps its overlap.
        QCOMPARE(f.times(), (QStringList{QStringLiteral("00:00:01,000-00:00:01,700"),
                                         QStringLiteral("00:00:03,000-00:00:06,500"),
                                         QStringLiteral("00:00:06,000-00:00:06,700")}));
        QCOMPARE(findings(f), QStringList{QStringLiteral("2 Overlap")});
    }

    void anEdgeBesideAShotChangeIsFoundOnceTheTimelineKnowsTheCutsAndFixedOntoIt()
    {
        WindowFixture f;
        open(f);
        f.child<QAction>("actionQuality")->trigger();
        auto *note = f.child<QLabel>("qualityShotNote");
        // The note shows while no shot changes are known, so the shot rule is not yet applied.
        QVERIFY(note->isVisibleTo(panel(f)));
        QCOMPARE(findings(f), QStringList{QStringLiteral("1 Too short")});

        // Subtitle 2 ends two frames before a cut (no video: 25 frames a second, three frames near).
        vorka::TimelineView &timeline = f.window->timeline().view();
        // Cuts at 5080 and 9000 ms; subtitle 2 ends at 5000, 80 ms or two 40 ms frames before the
        // first cut.
        timeline.setShotChanges({5080, 9000});
        QVERIFY(!note->isVisibleTo(panel(f)));
        QCOMPARE(findings(f), (QStringList{QStringLiteral("1 Too short"), QStringLiteral("2 Near a shot change")}));
        // An edit is checked against the cuts too.
        QVERIFY(f.setCell(3, Column::End, QStringLiteral("00:00:08,900")));
        QCOMPARE(findings(f), (QStringList{QStringLiteral("1 Too short"), QStringLiteral("2 Near a shot change"),
                                           QStringLiteral("3 Near a shot change")}));

        const QStringList before = f.times();
        const int steps = f.window->undoStack().count();
        f.click("qualityFixAll");
        // The fix moves both ends onto the cuts at 5.080 and 9.000, along with lengthening
        // subtitle 1.
        QCOMPARE(f.times(), (QStringList{QStringLiteral("00:00:01,000-00:00:01,700"),
                                         QStringLiteral("00:00:03,000-00:00:05,080"),
                                         QStringLiteral("00:00:06,000-00:00:09,000")}));
        QCOMPARE(findings(f), QStringList());
        QCOMPARE(f.window->undoStack().count(), steps + 1);
        QCOMPARE(f.window->statusLine().lastMessage(), QStringLiteral("Fixed 3, 0 left"));
        f.window->undoStack().undo();
        QCOMPARE(f.times(), before);
        QCOMPARE(findings(f).size(), 3);

        // Another film, no cuts yet: the rule waits for them again.
        timeline.setShotChanges({});
        QVERIFY(note->isVisibleTo(panel(f)));
        QCOMPARE(findings(f), QStringList{QStringLiteral("1 Too short")});
    }

    void aPresetSetsTheRulesOfThePanelAndTheTableAndIsKept()
    {
        WindowFixture f;
        open(f);
        auto *preset = f.child<QComboBox>("qualityPreset");
        preset->setCurrentText(QStringLiteral("broadcast"));
        // Broadcast asks for 15 characters a second and a second at least.
        QCOMPARE(f.window->model().timingRules().maximumCharactersPerSecond, 15);
        // "Hello there" is 11 characters in 2 s, 5.5 a second, so under 15 only subtitle 1 is
        // still found.
        QCOMPARE(findings(f), QStringList{QStringLiteral("1 Too short")});
        preset->setCurrentText(QStringLiteral("lenient"));
        QCOMPARE(f.window->model().timingRules().minimumDuration.count(), 500);

        // A second fixture on the same settings file shows that the preset choice and its rules
        // are kept.
        WindowFixture later(f.settings.path());
        QCOMPARE(later.child<QComboBox>("qualityPreset")->currentText(), QStringLiteral("lenient"));
        QCOMPARE(later.window->model().timingRules().minimumDuration.count(), 500);
    }

    void aPresetsGapInFramesFollowsTheLoadedFilmsFrameRate()
    {
        WindowFixture f;
        open(f);
        f.child<QComboBox>("qualityPreset")->setCurrentText(QStringLiteral("streaming"));
        QCOMPARE(f.window->model().timingRules().minimumGap.count(), 83);
        // Two frames at 25 frames a second; subtitle 2 ends 100 ms before 3: too close at 120 ms
        // (three frames, broadcast), fine at 80.
        panel(f)->setFrameRate(25);
        // Two frames at 25 frames a second: 2 × 40 ms = 80 ms.
        QCOMPARE(f.window->model().timingRules().minimumGap.count(), 80);
        // Subtitle 2 now ends 100 ms before subtitle 3 at 6 s: enough for 80 ms, not for 120 ms.
        QVERIFY(f.setCell(2, Column::End, QStringLiteral("00:00:05,900")));
        QVERIFY(!findings(f).contains(QStringLiteral("2 Gap too small")));
        f.child<QComboBox>("qualityPreset")->setCurrentText(QStringLiteral("broadcast"));
        // Broadcast asks for three frames: 3 × 40 ms = 120 ms, so the 100 ms gap is now found.
        QCOMPARE(f.window->model().timingRules().minimumGap.count(), 120);
        QVERIFY(findings(f).contains(QStringLiteral("2 Gap too small")));
        // A frame rate of 0 leaves the last gap in place rather than recomputing it.
        panel(f)->setFrameRate(0);
        QCOMPARE(f.window->model().timingRules().minimumGap.count(), 120);
    }
};

VORKA_TEST_CLASS(QualityTest, "quality_test")
#include "quality_test.moc"
