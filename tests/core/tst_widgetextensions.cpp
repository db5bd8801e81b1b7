/*
 * Checks four small extensions of Qt classes at the points where they depart from plain Qt: a
 * combo box that names itself in its signal, a table with a context menu, a number validator that
 * clamps, and a style with its own small icon size. The validator and the style are called
 * directly. The combo boxes report to a recording receiver, and the table is shown and sent a real
 * context menu event while a ModalAnswerer deals with the menu.
 */
#include "core/customiconstyle.h"
#include "core/qcomboboxex.h"
#include "core/qdoublevalidatorex.h"
#include "core/qtablewidgetex.h"
#include "tests/support/modalanswerer.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QtTest>

// One slot serving many boxes, as the teaching table's rows do.
class ComboReceiver : public QObject {
    Q_OBJECT
public:
    // Keeps the reports of all connected boxes in one list in order of arrival, so the order
    // between boxes is checked too.
    QList<QPair<QComboBoxEx*, QString>> changes;
public slots:
    void onChanged(QComboBoxEx* box, const QString& text) { changes.append({ box, text }); }
};

class TestWidgetExtensions : public QObject {
    Q_OBJECT
private slots:
    void comboBoxNamesItselfInEveryChange();
    void tableMenuOnlyOverAnItem_data();
    void tableMenuOnlyOverAnItem();
    void validatorClampsAndRefuses_data();
    void validatorClampsAndRefuses();
    void validatorFixupWritesNearerBound_data();
    void validatorFixupWritesNearerBound();
    void iconStyleChangesOnlySmallIcons_data();
    void iconStyleChangesOnlySmallIcons();
};

void TestWidgetExtensions::comboBoxNamesItselfInEveryChange()
{
    QComboBoxEx trigger;
    QComboBoxEx accessory;
    ComboReceiver receiver;
    // String-based connections are matched only at run time. A wrong signature compiles and makes
    // connect() return false, which QVERIFY catches.
    QVERIFY(connect(&trigger, SIGNAL(sigIndexChanged(QComboBoxEx*, const QString&)), &receiver,
        SLOT(onChanged(QComboBoxEx*, const QString&))));
    QVERIFY(connect(&accessory, SIGNAL(sigIndexChanged(QComboBoxEx*, const QString&)), &receiver,
        SLOT(onChanged(QComboBoxEx*, const QString&))));

    // Filled after connecting, so the change from no current item to the first one is recorded.
    trigger.addItems({ "None", "Input 1", "Input 2" }); // the first item becomes current
    accessory.addItems({ "Off", "Slide" });
    trigger.setCurrentIndex(2);
    accessory.setCurrentText("Slide");
    trigger.setCurrentIndex(2); // no change, no report
    // From index 2 the Up key goes to index 1, "Input 1".
    QTest::keyClick(&trigger, Qt::Key_Up); // the user's change counts too
    // Clearing leaves no current item, which is reported as an empty text.
    trigger.clear();

    using Change = QPair<QComboBoxEx*, QString>;
    // Six reports for seven steps: the repeated setCurrentIndex(2) has none between "Slide" and
    // "Input 1".
    const QList<Change> expected
        = { { &trigger, "None" }, { &accessory, "Off" }, { &trigger, "Input 2" },
              { &accessory, "Slide" }, { &trigger, "Input 1" }, { &trigger, "" } };
    QCOMPARE(receiver.changes, expected);
}

void TestWidgetExtensions::tableMenuOnlyOverAnItem_data()
{
    QTest::addColumn<bool>("withMenu");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("menuShown");
    // Rows 0 and 1 hold items; row 2 is a cell without item.
    QTest::newRow("no menu set, over an item") << false << 0 << false;
    QTest::newRow("menu set, over an item") << true << 1 << true;
    QTest::newRow("menu set, over a cell without item") << true << 2 << false;
    // Row -1 stands for a point in the empty space under the table's rows.
    QTest::newRow("menu set, below the last row") << true << -1 << false;
}

void TestWidgetExtensions::tableMenuOnlyOverAnItem()
{
    QFETCH(bool, withMenu);
    QFETCH(int, row);
    QFETCH(bool, menuShown);

    QTableWidgetEx table;
    QCOMPARE(table.popupMenu, static_cast<QMenu*>(nullptr));
    table.setRowCount(3);
    table.setColumnCount(2);
    // Leaves row 2 without items. The table takes ownership of those it is given.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c)
            table.setItem(r, c, new QTableWidgetItem(QString::number(r * 10 + c)));
    }
    // Tall enough for three rows to leave free space beneath them, which the row -1 case needs.
    table.resize(400, 400);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    QMenu menu;
    QAction* remove = menu.addAction("Delete point");
    QSignalSpy triggered(remove, &QAction::triggered);
    if (withMenu)
        table.popupMenu = &menu;

    // In viewport coordinates, which visualRect() and itemAt() both use: the middle of the cell in
    // column 1, or a point 5 pixels above the lower edge.
    const QPoint pos = row >= 0 ? table.visualRect(table.model()->index(row, 1)).center()
                                : QPoint(10, table.viewport()->height() - 5);
    // Checks the test's own premise: no item lies under the point just for the empty cell and the
    // free space.
    QVERIFY(!table.itemAt(pos) == (row < 0 || row == 2));

    ModalAnswerer answerer;
    // Prepared before the event, since an open menu blocks until it is answered. Without this
    // order, a menu that opens counts as unexpected.
    if (menuShown)
        answerer.chooseMenuItem("Delete point");
    // Sent to the viewport, where a real right click lands. sendEvent returns only after the event
    // is handled, so the results can be read straight away.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, table.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(table.viewport(), &event);

    QCOMPARE(answerer.seen().size(), menuShown ? 1 : 0);
    QCOMPARE(triggered.count(), menuShown ? 1 : 0);
    QVERIFY2(answerer.unexpected().isEmpty(), "no menu may open here");
    QVERIFY(answerer.errors().isEmpty());
}

void TestWidgetExtensions::validatorClampsAndRefuses_data()
{
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("output");

    const int ok = QValidator::Acceptable;
    const int bad = QValidator::Invalid;
    // The teaching page's value field: 0 to 20000, one decimal.
    QTest::newRow("emptied field reads 0") << 0.0 << 20000.0 << 1 << "" << ok << "0";
    // The sixth digit takes the value past 20000, and the text is replaced by the bound while the
    // user types.
    QTest::newRow("keystroke past top") << 0.0 << 20000.0 << 1 << "200001" << ok << "20000";
    QTest::newRow("decimal past top") << 0.0 << 20000.0 << 1 << "20000.5" << ok << "20000";
    QTest::newRow("pasted negative") << 0.0 << 20000.0 << 1 << "-5" << ok << "0";
    // Standard notation does not allow an exponent, so this is accepted only because the text has
    // already become "20000" when the base class judges it.
    QTest::newRow("exponent past top") << 0.0 << 20000.0 << 1 << "1e5" << ok << "20000";
    QTest::newRow("infinity") << 0.0 << 20000.0 << 1 << "inf" << ok << "20000";
    QTest::newRow("lone minus") << 0.0 << 20000.0 << 1 << "-" << bad << "-";
    // Text that is not a number is refused and left as it was typed.
    QTest::newRow("letters") << 0.0 << 20000.0 << 1 << "12a" << bad << "12a";
    QTest::newRow("comma separator") << 0.0 << 20000.0 << 1 << "12,5" << bad << "12,5";
    QTest::newRow("in range") << 0.0 << 20000.0 << 1 << "12.3" << ok << "12.3";
    QTest::newRow("top itself") << 0.0 << 20000.0 << 1 << "20000" << ok << "20000";
    // 12.34 lies within the range, so clamping leaves it alone and the limit of one decimal
    // decides.
    QTest::newRow("too many decimals, base refuses")
        << 0.0 << 20000.0 << 1 << "12.34" << bad << "12.34";
    // A range that excludes 0: clearing gives the bottom, not 0.
    QTest::newRow("emptied field reads bottom") << 5.0 << 100.0 << 1 << "" << ok << "5";
    // A value under the bottom is raised at once and not held as an intermediate state: "2" in 5
    // to 100 becomes "5".
    QTest::newRow("below bottom") << 5.0 << 100.0 << 1 << "2" << ok << "5";
    // Bounds are written with six significant digits.
    QTest::newRow("long bound in g format")
        << 0.0 << 1234567.0 << 0 << "2000000" << ok << "1.23457e+06";
}

void TestWidgetExtensions::validatorClampsAndRefuses()
{
    QFETCH(double, bottom);
    QFETCH(double, top);
    QFETCH(int, decimals);
    QFETCH(QString, input);
    QFETCH(int, state);
    QFETCH(QString, output);

    QDoubleValidatorEx validator(bottom, top, decimals, nullptr);
    validator.setLocale(QLocale::c()); // the base class's rules follow the locale; pin it
    QCOMPARE(validator.notation(), QDoubleValidator::StandardNotation);
    int pos = input.size();
    // Has to run before the text is compared, because validate() rewrites its argument in place.
    QCOMPARE(int(validator.validate(input, pos)), state);
    QCOMPARE(input, output);
}

void TestWidgetExtensions::validatorFixupWritesNearerBound_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("below") << "1"
                           << "5";
    QTest::newRow("above") << "250.5"
                           << "100";
    QTest::newRow("inside unchanged") << "42.5"
                                      << "42.5";
    // Unreadable text counts as 0, which lies under the bottom of 5 and so becomes "5".
    QTest::newRow("unreadable reads as 0") << "abc"
                                           << "5";
}

void TestWidgetExtensions::validatorFixupWritesNearerBound()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QDoubleValidatorEx validator(5, 100, 1, nullptr);
    // fixup() returns nothing; its result is the changed argument.
    validator.fixup(input);
    QCOMPARE(input, output);
}

void TestWidgetExtensions::iconStyleChangesOnlySmallIcons_data()
{
    QTest::addColumn<int>("metric");
    QTest::addColumn<bool>("own");
    QTest::newRow("small icon") << int(QStyle::PM_SmallIconSize) << true;
    QTest::newRow("large icon") << int(QStyle::PM_LargeIconSize) << false;
    QTest::newRow("tool bar icon") << int(QStyle::PM_ToolBarIconSize) << false;
    QTest::newRow("button icon") << int(QStyle::PM_ButtonIconSize) << false;
}

void TestWidgetExtensions::iconStyleChangesOnlySmallIcons()
{
    QFETCH(int, metric);
    QFETCH(bool, own);
    const auto pm = QStyle::PixelMetric(metric);
    CustomIconStyle style;
    // A plain style supplies the expected values for the other metrics, so no platform-dependent
    // sizes are written here.
    QCommonStyle plain;
    // 32 is the small icon size until setIconSize() is called.
    QCOMPARE(style.pixelMetric(pm), own ? 32 : plain.pixelMetric(pm));
    style.setIconSize(24);
    QCOMPARE(style.pixelMetric(pm), own ? 24 : plain.pixelMetric(pm));
}

QTEST_MAIN(TestWidgetExtensions)
#include "tst_widgetextensions.moc"
