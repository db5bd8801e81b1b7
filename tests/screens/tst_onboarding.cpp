/*
 * Clicks through the onboarding overlay on a plain white window and checks each step by panel
 * geometry, page signals and the brightness of single pixels. Every test builds its own Host,
 * shows the overlay and reaches a step by a space-separated list of button names, so a row of test
 * data is a path through the guide. The number in a button's name is its page index plus one:
 * btnNext3 sits on page 2. The state shared between tests is g_SysConfig, which the ending test
 * seeds before it reads it back.
 */
#include "core/xsysconfig.h"
#include "mainwindow/startdialog.h"
#include "mainwindow/xtopwidget.h"
#include "tests/support/tempappdir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace {

using Rects = QList<QRect>;

// Stands in for the main window: a plain white window of the overlay's size.
struct Host {
    QWidget window;
    // A child of window, which deletes it; Host must not.
    XTopWidget* overlay;

    // White makes an uncovered pixel read exactly 255. The overlay is closed before the window is
    // shown because Qt shows a parent's children with it unless they were explicitly hidden; each
    // test can then make the first show() itself.
    Host()
    {
        window.resize(1362, 775);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        overlay = new XTopWidget(&window);
        overlay->close();
        window.show();
    }

    // QAbstractButton::click() fires on a hidden button too, so the visibility check is what
    // proves that a path uses buttons of the current step. A failed QVERIFY2 here returns from
    // click() alone: the failure is recorded, but the calling test runs on.
    void click(const QString& name)
    {
        auto* button = overlay->findChild<QAbstractButton*>(name);
        QVERIFY2(button, qPrintable("no button " + name));
        QVERIFY2(button->isVisible(), qPrintable(name + " is not on the current step"));
        button->click();
    }

    // Brightness of the window as the user sees it at a point (255 undimmed, ~95 under a panel).
    int brightnessAt(const QPoint& point) { return qGray(window.grab().toImage().pixel(point)); }
};

// Skipping empty parts turns "" into an empty list, so a row without clicks stays on the first
// step.
QStringList buttons(const QString& list) { return list.split(' ', Qt::SkipEmptyParts); }

// How far the darkest grey within a check box's indicator, as drawn, lies below the lightest:
// a box drawn with its frame shows one; one that draws nothing is a flat patch.
int indicatorContrast(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator
        = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QImage image = box->grab().toImage();
    int darkest = 255;
    int lightest = 0;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
        for (int x = indicator.left(); x <= indicator.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            darkest = qMin(darkest, grey);
            lightest = qMax(lightest, grey);
        }
    }
    return lightest - darkest;
}

} // namespace

class TestOnboarding : public QObject {
    Q_OBJECT

private slots:
    void showingStartsOnTheFirstStepWithTheTabColumnUndimmed();
    void stepsPlaceTheGuideAndDimAllButTheExplainedArea_data();
    void stepsPlaceTheGuideAndDimAllButTheExplainedArea();
    void endingStoresTheReminderBoxAndClosesEverything_data();
    void endingStoresTheReminderBoxAndClosesEverything();
    void showingAgainStartsOverOnTheFirstStep_data();
    void showingAgainStartsOverOnTheFirstStep();
    void reminderBoxShowsItsEmptyBoxAsTheStartDialogs();
};

void TestOnboarding::showingStartsOnTheFirstStepWithTheTabColumnUndimmed()
{
    Host host;
    // Connected before show(), so a page signal sent by the showing itself would be counted; none
    // is expected.
    QSignalSpy pages(host.overlay, &XTopWidget::currentWidgetIndex);
    host.overlay->show();

    QCOMPARE(host.overlay->geometry(), QRect(0, 0, 1362, 775));
    QCOMPARE(host.overlay->guide()->currentIndex(), 0);
    QVERIFY(host.overlay->topPanel()->isVisible());
    QCOMPARE(host.overlay->topPanel()->geometry(), QRect(0, 0, 1362, 32));
    QCOMPARE(host.overlay->guide()->geometry(), QRect(90, 32, 1276, 743));
    QVERIFY(host.overlay->leftPanel()->isHidden());
    QVERIFY(host.overlay->rightPanel()->isHidden());
    QVERIFY(!host.overlay->guide()->isChecked());
    QCOMPARE(pages.count(), 0);

    // x 45 lies left of the guide, which starts at 90, and y 400 below the top panel's 32 rows, so
    // no panel covers this point.
    QCOMPARE(host.brightnessAt(QPoint(45, 400)), 255); // the tab column
    QVERIFY(host.brightnessAt(QPoint(45, 10)) < 128); // title bar
    QVERIFY(host.brightnessAt(QPoint(700, 400)) < 128); // the rest of the window
}

void TestOnboarding::stepsPlaceTheGuideAndDimAllButTheExplainedArea_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("page");
    QTest::addColumn<QRect>("guide");
    QTest::addColumn<QRect>("left"); // null: closed
    QTest::addColumn<QRect>("right"); // null: closed
    QTest::addColumn<QPoint>("clear");
    QTest::addColumn<QPoint>("dimmed");

    // Page 1 is passed over, so one click leads from page 0 to page 2. The clear point lies in the
    // strip between the top panel's end at y 32 and the guide's start at y 122.
    QTest::newRow("Next on step 1 skips the empty page")
        << "btnNext1" << 2 << QRect(90, 122, 1272, 743) << QRect(0, 32, 90, 725) << QRect()
        << QPoint(700, 80) << QPoint(45, 400);
    QTest::newRow("Next on step 2")
        << "btnNext1 btnNext3" << 3 << QRect(0, 32, 1092, 745) << QRect()
        << QRect(1092, 32, 270, 90) << QPoint(1200, 400) << QPoint(1200, 60);
    QTest::newRow("Next on step 3") << "btnNext1 btnNext3 btnNext4" << 4 << QRect(0, 32, 1362, 683)
                                    << QRect() << QRect() << QPoint(700, 740) << QPoint(1200, 300);
    // The dimmed point (500, 740) lies below the step 4 guide, which ends at y 715, so it is dark
    // again only if going back enlarges the guide.
    QTest::newRow("Previous on step 4")
        << "btnNext1 btnNext3 btnNext4 btnPrevious5" << 3 << QRect(0, 32, 1092, 745) << QRect()
        << QRect(1092, 32, 270, 90) << QPoint(1200, 400) << QPoint(500, 740);
    QTest::newRow("Previous on step 3")
        << "btnNext1 btnNext3 btnPrevious4" << 2 << QRect(90, 122, 1272, 743)
        << QRect(0, 32, 90, 725) << QRect() << QPoint(1000, 100) << QPoint(1200, 600);
    QTest::newRow("Previous on step 2 returns to step 1")
        << "btnNext1 btnPrevious3" << 0 << QRect(90, 32, 1272, 743) << QRect() << QRect()
        << QPoint(45, 400) << QPoint(700, 400);
}

void TestOnboarding::stepsPlaceTheGuideAndDimAllButTheExplainedArea()
{
    QFETCH(QString, clicks);
    QFETCH(int, page);
    QFETCH(QRect, guide);
    QFETCH(QRect, left);
    QFETCH(QRect, right);
    QFETCH(QPoint, clear);
    QFETCH(QPoint, dimmed);

    Host host;
    host.overlay->show();
    // Connected after show(), so the count covers the clicks alone: one signal for each, even
    // where a page is skipped.
    QSignalSpy pages(host.overlay, &XTopWidget::currentWidgetIndex);
    for (const QString& name : buttons(clicks))
        host.click(name);

    QCOMPARE(pages.count(), buttons(clicks).size());
    QCOMPARE(pages.last().at(0).toInt(), page);
    QCOMPARE(host.overlay->guide()->currentIndex(), page);
    QCOMPARE(host.overlay->guide()->geometry(), guide);
    QCOMPARE(host.overlay->leftPanel()->isVisible(), !left.isNull());
    if (!left.isNull())
        QCOMPARE(host.overlay->leftPanel()->geometry(), left);
    QCOMPARE(host.overlay->rightPanel()->isVisible(), !right.isNull());
    if (!right.isNull())
        QCOMPARE(host.overlay->rightPanel()->geometry(), right);
    QCOMPARE(host.overlay->topPanel()->geometry(), QRect(0, 0, 1362, 32));

    // Exactly 255, since even a faint panel over the point would lower it.
    QCOMPARE(host.brightnessAt(clear), 255);
    QVERIFY2(host.brightnessAt(dimmed) < 128, "the area outside the explained part must be dimmed");
}

void TestOnboarding::endingStoresTheReminderBoxAndClosesEverything_data()
{
    QTest::addColumn<bool>("shownChecked"); // the main window's button passes the setting
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("end");
    // The stored value follows the box: true when it ends up ticked. In each row it is
    // shownChecked flipped once if tick is set, so true and true give false.
    QTest::addColumn<bool>("showHelp");

    QTest::newRow("first start, skipped at once") << false << "" << false << "btnSkip1" << false;
    QTest::newRow("ticked on the last step, End navigation")
        << false << "btnNext1 btnNext3 btnNext4" << true << "btnSkip5" << true;
    QTest::newRow("reopened with the box set, skipped on step 1")
        << true << "" << false << "btnSkip1" << true;
    QTest::newRow("skipped on step 2") << false << "btnNext1" << false << "btnSkip3" << false;
    QTest::newRow("untick on the last step")
        << true << "btnNext1 btnNext3 btnNext4" << true << "btnSkip5" << false;
}

void TestOnboarding::endingStoresTheReminderBoxAndClosesEverything()
{
    QFETCH(bool, shownChecked);
    QFETCH(QString, clicks);
    QFETCH(bool, tick);
    QFETCH(QString, end);
    QFETCH(bool, showHelp);

    // Starts from the opposite value, so the comparison below passes only if ending really stores
    // the setting.
    g_SysConfig.setShowHelp(!showHelp);
    Host host;
    host.overlay->show();
    host.overlay->setDoNotRemind(shownChecked);
    for (const QString& name : buttons(clicks))
        host.click(name);
    // click() toggles rather than sets, which is how the last row unticks a box that was shown
    // ticked.
    if (tick)
        host.overlay->findChild<QCheckBox*>("checkBox")->click();
    QSignalSpy ended(host.overlay, &XTopWidget::endTopWidget);
    host.click(end);

    QCOMPARE(ended.count(), 1);
    QCOMPARE(g_SysConfig.getShowHelp(), showHelp);
    QVERIFY(host.overlay->isHidden());
    QVERIFY(host.overlay->topPanel()->isHidden());
    QVERIFY(host.overlay->leftPanel()->isHidden());
    QVERIFY(host.overlay->rightPanel()->isHidden());
    QVERIFY(host.overlay->guide()->isHidden());
    // The guide covers (700, 400) on every step, so white here shows that it is gone from the
    // screen too.
    QCOMPARE(host.brightnessAt(QPoint(700, 400)), 255);
}

void TestOnboarding::showingAgainStartsOverOnTheFirstStep_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("end");
    QTest::newRow("ended on step 3") << "btnNext1 btnNext3"
                                     << "btnSkip4";
    QTest::newRow("ended on step 4") << "btnNext1 btnNext3 btnNext4"
                                     << "btnSkip5";
    // The right panel of step 3 must not survive an end while the window was not active.
    QTest::newRow("ended on step 3, other window active") << "btnNext1 btnNext3 other"
                                                          << "btnSkip4";
}

void TestOnboarding::showingAgainStartsOverOnTheFirstStep()
{
    QFETCH(QString, clicks);
    QFETCH(QString, end);

    Host host;
    host.overlay->show();
    QWidget other;
    for (const QString& name : buttons(clicks)) {
        // "other" is no button but a marker in the list: it activates a second window, and the
        // check makes sure the activation took effect before the guide is ended.
        if (name == "other") {
            other.show();
            QApplication::setActiveWindow(&other);
            QCOMPARE(QApplication::activeWindow(), &other);
        } else {
            host.click(name);
        }
    }
    host.click(end);

    // A new spy after the end, so only the second showing is watched; like the first, it must send
    // no page signal.
    QSignalSpy pages(host.overlay, &XTopWidget::currentWidgetIndex);
    host.overlay->show();
    QCOMPARE(pages.count(), 0);
    QCOMPARE(host.overlay->guide()->currentIndex(), 0);
    QVERIFY(host.overlay->topPanel()->isVisible());
    QVERIFY(host.overlay->guide()->isVisible());
    QCOMPARE(host.overlay->guide()->geometry(), QRect(90, 32, 1276, 743));
    QVERIFY(host.overlay->leftPanel()->isHidden());
    QVERIFY(host.overlay->rightPanel()->isHidden());
    QCOMPARE(host.brightnessAt(QPoint(45, 400)), 255);
    // On step 3 this point is clear, so a guide left in that step's place would fail here.
    QVERIFY(host.brightnessAt(QPoint(1200, 400)) < 128);
}

// The last step's "Do not remind again" shows its empty box before it is ticked, as the start
// dialog's "No reminder" does, not its text alone.
void TestOnboarding::reminderBoxShowsItsEmptyBoxAsTheStartDialogs()
{
    Host host;
    host.overlay->show();
    for (const QString& name : buttons("btnNext1 btnNext3 btnNext4"))
        host.click(name);
    auto* reminder = host.overlay->findChild<QCheckBox*>("checkBox");
    QVERIFY(reminder->isVisible());
    QVERIFY(!reminder->isChecked());
    // Declared before the dialog and therefore destroyed after it.
    TempAppDir app;
    StartDialog start;
    start.show();
    QCheckBox* noReminder = start.form().checkBox;
    QVERIFY(!noReminder->isChecked());

    const int drawn = indicatorContrast(noReminder);
    // The floor comes first because two boxes that draw nothing would both give 0 and agree
    // perfectly. With a start dialog contrast of 100, the guide's may then lie between 80 and 120.
    QVERIFY2(drawn >= 60, qPrintable(QString::number(drawn)));
    const int guide = indicatorContrast(reminder);
    const QString seen = QStringLiteral("the guide's box %1, the start dialog's %2");
    QVERIFY2(qAbs(guide - drawn) <= 20, qPrintable(seen.arg(guide).arg(drawn)));
}

// Widgets need a QApplication before the first one is constructed; this main creates it.
QTEST_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
