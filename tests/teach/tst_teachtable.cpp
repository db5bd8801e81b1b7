// The teaching page's table: columns per family, the repeat edit, the example menu, the trigger
// selectors, the cell normaliser, row write and read, the row buttons and the jog panel transfer.
#include "core/appfonts.h"
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qcomboboxex.h"
#include "panels/xmlpanel.h"
#include "teach/pointfile.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/modalanswerer.h"
#include "tests/teach/teachbench.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Two triggers besides the shipped ones, named so that file order and name order differ:
// "Zapper" takes a plain value, "Air" offers keys.
const QString ExtraTriggers
    = QStringLiteral("<trigger>\n"
                     "        <t name=\"Zapper\" keytype=\"value\"/>\n"
                     "        <t name=\"Air\" keytype=\"list\">\n"
                     "            <key name=\"Gentle\" value=\"0\" gcode=\"M3S300\"/>\n"
                     "            <key name=\"Strong\" value=\"1\" gcode=\"M3S900\"/>\n"
                     "        </t>");

// A null box gives an empty list, so a failed qobject_cast at a caller shows up as a failed
// comparison of lists and not as a crash.
QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; box && i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Splits at every comma, so no field of a test line may hold one; the parts of the accessory value
// are joined with '|' for that reason.
TeachPoint pointFromLine(const QString& line) { return PointFile::parsePoint(line.split(',')); }

// Pixels that differ between two pictures of one size.
int differing(const QImage& a, const QImage& b)
{
    // Each comparison adds 0 or 1. The loops run over the size of a, so b must be at least as
    // large.
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    }
    return n;
}

// The ink of a text as a widget of the given width draws it: the widget drawn with the text less
// the same widget drawn without it. A probe of the same class, beside the widget, takes the same
// style sheet and font.
template <class Widget>
int inkAt(const Widget* widget, const QString& text, int width)
{
    // The probe is never shown: grab() renders a hidden widget too. It lives on the stack, so it
    // leaves its parent again when the function returns and the cell under test stays as it was.
    Widget probe(widget->parentWidget());
    probe.setFont(widget->font());
    probe.resize(width, widget->height());
    QImage with;
    QImage without;
    // The branch is chosen at compile time because a line edit has no addItems; with a plain if,
    // the template would not compile for both classes.
    if constexpr (std::is_same_v<Widget, QComboBox>) {
        // The first entry added to an empty combo box becomes the current one, so the first
        // picture shows the text. The empty second entry then gives the same frame and arrow with
        // no text in it.
        probe.addItems({ text, QString() });
        with = probe.grab().toImage();
        probe.setCurrentIndex(1);
        without = probe.grab().toImage();
    } else {
        // A placeholder is drawn only while the edit is empty, which a new probe is, so setting
        // and clearing it is enough to get both pictures.
        probe.setPlaceholderText(text);
        with = probe.grab().toImage();
        probe.setPlaceholderText(QString());
        without = probe.grab().toImage();
    }
    return differing(with, without);
}

// Whether the widget shows the text whole: it draws as much of it as a far wider one does.
template <class Widget>
bool drawsWhole(const Widget* widget, const QString& text)
{
    // Counts are compared, not pictures, since the two probes differ in width. A text that is
    // elided or clipped at the real width leaves other ink than the same text with 200 pixels more
    // room. An empty text gives 0 on both sides and counts as whole.
    return inkAt(widget, text, widget->width()) == inkAt(widget, text, widget->width() + 200);
}

// What of a cell's widget does not show whole: an entry of a combo box, an empty edit's
// placeholder, a control that its cell cuts off.
QStringList cutInCell(QWidget* cell)
{
    QStringList cut;
    // findChildren returns the descendants at every depth but not the cell itself, and a cell may
    // be a bare combo box, so the cell is put in front.
    QList<QWidget*> widgets = cell->findChildren<QWidget*>();
    widgets.prepend(cell);
    for (QWidget* w : qAsConst(widgets)) {
        // Asks whether the control would show once the window does, so controls hidden on purpose
        // are passed over, however deep they are nested.
        if (!w->isVisibleTo(cell->window()))
            continue;
        const QString name = w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className())
                                                        : w->objectName();
        // The control's rectangle is moved into the cell's coordinates first, since a nested
        // control's own position is relative to its direct parent. In a cell 100 pixels wide, a
        // control at x 80 with width 30 ends at 109, beyond the last column 99, and is reported.
        if (w != cell && !cell->rect().contains(QRect(w->mapTo(cell, QPoint(0, 0)), w->size())))
            cut << name + QStringLiteral(" cut by its cell");
        // Each entry is measured, not just the current one, because the user can select any of
        // them and the column must have room for the longest.
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) {
                if (!drawsWhole(combo, combo->itemText(i)))
                    cut << name + QStringLiteral(": ") + combo->itemText(i);
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // An edit that holds text does not draw its placeholder, so there is nothing to
            // measure.
            if (edit->text().isEmpty() && !drawsWhole(edit, edit->placeholderText()))
                cut << name + QStringLiteral(": ") + edit->placeholderText();
        }
    }
    return cut;
}

}

// Qt Test runs init and cleanup around every test function and around every data row of it, so
// each row starts with a new bench, an empty history and a fresh copy of the changed machine file.
// No test may rely on rows that another one left.
class TestTeachTable : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void columnsHiddenByFamily_data();
    void columnsHiddenByFamily();
    void addRefusesAPoseFieldThatHoldsNoNumber_data();
    void addRefusesAPoseFieldThatHoldsNoNumber();
    void repeatEditTakesOneToHundred_data();
    void repeatEditTakesOneToHundred();
    void exampleMenuListsNewestFirstByBaseName();
    void triggerSelectorsListNoneThenNamesInOrder();
    void normaliserRewritesTypedCells_data();
    void normaliserRewritesTypedCells();
    void rowWriteAndReadRoundTrip_data();
    void rowWriteAndReadRoundTrip();
    void codeModeRowsShowTheirMode();
    void rowButtonsLeaveAtMostOneUndoStepEach();
    void rowButtonsRefuseWhileRunning_data();
    void rowButtonsRefuseWhileRunning();
    void pasteInsertsBelowTheCurrentRow();
    void triggerChangeKeepsAKeyOfTheSameName();
    void plainTriggerValueSurvivesMoves();
    void accessoryChoiceRebuildsTheValueCell();
    void widgetColumnsShowTheirTextsWhole_data();
    void widgetColumnsShowTheirTextsWhole();
    void editAndUpdateMovePosesWithTheJogPanel();
    void rowMenuOpensOverRowsOnly();
    void runningStateDisablesAllButStop();
    void showingThePageTakesTheJogPanel();

private:
    // Owns everything that page() and table() hand out. Both look the object up anew on each call,
    // and pointers taken from them must not be used after cleanup.
    std::unique_ptr<TeachBench> m_bench;
    WndTeach* page() const { return m_bench->page(); }
    QTableWidget* table() const { return m_bench->page()->form()->tableWidget; }
    void addRowAt(double px);
};

// The order matters: the machine reads its triggers when it is built, so the file has to be
// changed before setFamily. The replacement text begins with the opening tag it replaces, which
// puts the two extra triggers ahead of the shipped ones in the file.
void TestTeachTable::init()
{
    m_bench.reset(new TeachBench());
    QVERIFY(m_bench->app().replaceInFile(QStringLiteral("res/Kelvary/Base.xml"),
        { { QStringLiteral("<trigger>"), ExtraTriggers } }));
    QVERIFY(m_bench->setFamily(6));
}

// Without this, the reset in init would construct the next bench while the last one still existed,
// as the new object is built before the old is deleted, and both would share the global machine
// registry.
void TestTeachTable::cleanup() { m_bench.reset(); }

// Goes the way a user does, through the jog panel and the add button, so each call also records
// one undo step. Only px is set; the other fields keep what the panel holds. 1.0 is entered as "1"
// and shown in the cell as "1.0".
void TestTeachTable::addRowAt(double px)
{
    m_bench->panel()->setValue(QStringLiteral("px"), QString::number(px));
    page()->OnBtnAdd();
}

// The six axis values stand in columns 2 to 7, so a machine with n axes hides the last 6 - n of
// them: four axes hide 6 and 7, three axes hide 5, 6 and 7.
void TestTeachTable::columnsHiddenByFamily_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QList<int>>("hidden");
    QTest::newRow("six axes") << 6 << QList<int>();
    QTest::newRow("four axes") << 4 << QList<int>({ 6, 7 });
    QTest::newRow("three axes") << 3 << QList<int>({ 5, 6, 7 });
}

void TestTeachTable::columnsHiddenByFamily()
{
    QFETCH(int, family);
    QFETCH(QList<int>, hidden);
    QVERIFY(m_bench->setFamily(family));
    // Columns are hidden, not removed. The count stays 14 and each column keeps its index for
    // every family, which is what lets the other tests use fixed column numbers.
    QCOMPARE(table()->columnCount(), 14);
    QCOMPARE(table()->horizontalHeaderItem(5)->text(), QStringLiteral("J4/RX"));
    QCOMPARE(table()->horizontalHeaderItem(13)->text(), QStringLiteral("AccessoryValue"));
    QList<int> actual;
    for (int c = 0; c < 14; ++c) {
        if (table()->isColumnHidden(c))
            actual << c;
    }
    QCOMPARE(actual, hidden);
}

// Invalid means that the edit refuses the keystroke, while Intermediate lets it stand. Empty must
// therefore be Intermediate, or the user could not clear the field before typing a new number. The
// state travels as an int, which needs no registration as a metatype.
void TestTeachTable::repeatEditTakesOneToHundred_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::newRow("1") << "1" << int(QValidator::Acceptable);
    QTest::newRow("42") << "42" << int(QValidator::Acceptable);
    QTest::newRow("100") << "100" << int(QValidator::Acceptable);
    QTest::newRow("empty") << "" << int(QValidator::Intermediate);
    QTest::newRow("0") << "0" << int(QValidator::Invalid);
    QTest::newRow("101") << "101" << int(QValidator::Invalid);
    QTest::newRow("leading zero") << "007" << int(QValidator::Invalid);
    QTest::newRow("minus") << "-5" << int(QValidator::Invalid);
}

void TestTeachTable::repeatEditTakesOneToHundred()
{
    QFETCH(QString, text);
    QFETCH(int, state);
    const QValidator* v = page()->form()->lineEditRepeatValue->validator();
    QVERIFY(v);
    // The validator is called directly, so the test needs neither focus nor key events. validate()
    // takes both arguments by reference, hence the variables.
    int pos = 0;
    QCOMPARE(int(v->validate(text, pos)), state);
}

void TestTeachTable::exampleMenuListsNewestFirstByBaseName()
{
    const QString folder = QStringLiteral("res/example/teaching/");
    // The shipped examples go first, so that the menu can hold only what this test writes.
    QDir(m_bench->app().resPath(QStringLiteral("example/teaching"))).removeRecursively();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The second number is the age in seconds. The list is in neither age nor name order, so the
    // expected order can come only from sorting by time. "notes.txt" is the newest file and still
    // must not appear, as it is no .pmt file.
    const QList<QPair<QString, int>> files = { { "older.pmt", -300 }, { "pick.old.pmt", -10 },
        { "middle.pmt", -100 }, { "notes.txt", 0 } };
    for (const auto& f : files) {
        QVERIFY(m_bench->app().writeFile(folder + f.first, "machine:Kelvary,version:2.0\n"));
        QFile file(m_bench->app().path() + QLatin1Char('/') + folder + f.first);
        // setFileTime needs an open file, and ReadWrite opens it without emptying it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(now.addSecs(f.second), QFileDevice::FileModificationTime));
    }
    // Selecting the family again makes the page read the folder as it is now.
    QVERIFY(m_bench->setFamily(6));
    QStringList texts;
    for (QAction* a : page()->examples()->actions())
        texts << a->text();
    // "pick.old.pmt" is listed as "pick": the name is cut at its first dot, not at its last.
    QCOMPARE(texts, QStringList({ "pick", "middle", "older" }));
    // The shown text no longer tells the file name, so the action must carry the full path for
    // opening it.
    QVERIFY(page()
                ->examples()
                ->actions()
                .first()
                ->property("FilePath")
                .toString()
                .endsWith(QStringLiteral("/pick.old.pmt")));
    QCOMPARE(page()->form()->BtnNew->popupMode(), QToolButton::MenuButtonPopup);

    // A family without an example folder gets an empty menu, and New still works.
    QDir(m_bench->app().resPath(QStringLiteral("example/teaching/Q6"))).removeRecursively();
    QVERIFY(m_bench->setFamily(4));
    QVERIFY(page()->examples()->actions().isEmpty());
    page()->OnBtnNew();
    QCOMPARE(page()->snapshotPosition(), 1);
}

void TestTeachTable::triggerSelectorsListNoneThenNamesInOrder()
{
    // The file lists Zapper, Air and then the shipped triggers, so this result shows that the
    // names are sorted, with "None" kept in front. The accessory list further down is in a fixed
    // order of its own and is not sorted.
    const QStringList expected = { "None", "Air", "Gripper", "SuctionCup", "Zapper" };
    QCOMPARE(itemsOf(page()->form()->ctlTrigger), expected);
    addRowAt(1);
    QCOMPARE(itemsOf(qobject_cast<QComboBox*>(table()->cellWidget(0, 10))), expected);
    QCOMPARE(itemsOf(qobject_cast<QComboBox*>(table()->cellWidget(0, 12))),
        QStringList({ "None", "Slider", "Conveyor" }));
    // The hidden new-point group builds its value editor for the selected trigger.
    page()->form()->ctlTrigger->setCurrentText(QStringLiteral("Air"));
    // A list trigger starts with the name of its first key, not with that key's value or gcode. A
    // plain trigger starts with "0", and "None" has no value at all.
    QCOMPARE(page()->newPointTriggerValue(), QStringLiteral("Gentle"));
    page()->form()->ctlTrigger->setCurrentText(QStringLiteral("Zapper"));
    QCOMPARE(page()->newPointTriggerValue(), QStringLiteral("0"));
    page()->form()->ctlTrigger->setCurrentText(QStringLiteral("None"));
    QCOMPARE(page()->newPointTriggerValue(), QString());
}

void TestTeachTable::normaliserRewritesTypedCells_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("steps"); // 0 when the cell ends as it was (speed 2000, x 1)
    // Axis values are held to -1800 up to 1800 and shown with one decimal: 12.345 becomes 12.3 and
    // 2500 becomes 1800.0. Text that is no number becomes 0.0, which is a change in column 2,
    // where the row holds 1.
    QTest::newRow("axis decimals") << 3 << "12.345"
                                   << "12.3" << 1;
    QTest::newRow("axis above range") << 3 << "2500"
                                      << "1800.0" << 1;
    QTest::newRow("axis below range") << 7 << "-2000"
                                      << "-1800.0" << 1;
    QTest::newRow("axis not a number") << 2 << "abc"
                                       << "0.0" << 1;
    // 1e400 is beyond the range of a double and "nan" is no usable position; both end as 0.0. The
    // cells in columns 4 and 5 held 0.0 before, so no undo step may be recorded.
    QTest::newRow("axis overflow") << 4 << "1e400"
                                   << "0.0" << 0;
    QTest::newRow("axis nan") << 5 << "nan"
                              << "0.0" << 0;
    QTest::newRow("axis same value") << 2 << "1.04"
                                     << "1.0" << 0;
    // An empty or zero speed takes the default of 2000, not the lower limit. Other values are held
    // between 100 and 10000, so 50 becomes 100.0 and 20000 becomes 10000.0.
    QTest::newRow("speed empty") << 8 << ""
                                 << "2000.0" << 0;
    QTest::newRow("speed zero") << 8 << "0"
                                << "2000.0" << 0;
    QTest::newRow("speed low") << 8 << "50"
                               << "100.0" << 1;
    QTest::newRow("speed high") << 8 << "20000"
                                << "10000.0" << 1;
    QTest::newRow("speed kept") << 8 << "150"
                                << "150.0" << 1;
    // The pause is a whole number: 2.6 rounds to 3, and 1e9 is cut to the upper limit of 20000. A
    // negative value is left as typed, unlike a speed below its limit.
    QTest::newRow("pause rounds") << 9 << "2.6"
                                  << "3" << 1;
    QTest::newRow("pause negative stays") << 9 << "-1"
                                          << "-1" << 1;
    QTest::newRow("pause beyond range") << 9 << "1e9"
                                        << "20000" << 1;
    // The saved line separates its fields with commas, so a comma kept in free text would shift
    // every field after it. It is dropped without a replacement, which turns "1,5" into "15".
    QTest::newRow("name comma dropped") << 1 << "pick, left"
                                        << "pick left" << 1;
    QTest::newRow("plain trigger value comma dropped") << 11 << "1,5"
                                                       << "15" << 1;
}

void TestTeachTable::normaliserRewritesTypedCells()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, steps);
    addRowAt(1);
    // Column 11 takes typed text only with a plain trigger: with "None" its item is read-only, and
    // with a list trigger a combo box covers it. This change records a step of its own, so it must
    // come before the position is noted.
    if (col == 11)
        qobject_cast<QComboBox*>(table()->cellWidget(0, 10))->setCurrentText("Zapper");
    const int before = page()->snapshotPosition();
    m_bench->type(0, col, typed);
    QCOMPARE(m_bench->cell(0, col), shown);
    // One edit is one undo step, however often the normaliser re-entered.
    QCOMPARE(page()->snapshotPosition(), before + steps);
    // The saved line still has fifteen fields, and opens again whole, every value as saved.
    const QList<QByteArray> lines = m_bench->saved().split('\n');
    QCOMPARE(lines.value(1).count(','), 14);
    WndTeach::Opening opening;
    // Set to a value that no successful reading gives, so a readPointFile that never fills the
    // field in cannot pass for one that skipped nothing.
    opening.skipped = -1;
    QVERIFY(page()->readPointFile(
        m_bench->app().dataPath(QStringLiteral("saved-by-bench.pmt")), &opening));
    QCOMPARE(opening.skipped, 0);
    QVERIFY2(opening.changedLines == 0, qPrintable(opening.firstChange));
    QCOMPARE(m_bench->rows(), 1);
}

// A line holds the kind of move, the name, six axis values, speed, pause, trigger, trigger value,
// accessory, its three values joined with '|', and the mode, which is 0 for joint and 1 for
// coordinate. "read" is what the row gives back after the widgets and the normaliser had their
// say.
void TestTeachTable::rowWriteAndReadRoundTrip_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    // The cell keeps one decimal and the file writes two, so 10.26 comes back as 10.30.
    QTest::newRow("joint, no trigger")
        << "0, a,10.26,-20.00,30.00,40.00,50.00,60.00,1500.00,2.00,None,,None,||,0"
        << "0, a,10.30,-20.00,30.00,40.00,50.00,60.00,1500.00,2.00,None,,None,||,0";
    QTest::newRow("coordinate, list trigger, jump")
        << "2, b,200.00,0.00,150.00,0.00,0.00,0.00,2000.00,1.00,SuctionCup,Blow,None,||,1"
        << "2, b,200.00,0.00,150.00,0.00,0.00,0.00,2000.00,1.00,SuctionCup,Blow,None,||,1";
    QTest::newRow("unknown key takes the first")
        << "0, c,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,Gripper,Half,None,||,0"
        << "0, c,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,Gripper,On,None,||,0";
    QTest::newRow("plain trigger")
        << "1, d,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,Zapper,12.5,None,||,1"
        << "1, d,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,Zapper,12.5,None,||,1";
    // A trigger that the machine does not know becomes "None", and its value 7 goes with it, since
    // a value without a trigger has no meaning.
    QTest::newRow("unknown trigger shows none")
        << "0, e,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,Laser,7,None,||,0"
        << "0, e,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,0";
    QTest::newRow("slider")
        << "0, f,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Slider,|150|800,0"
        << "0, f,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Slider,|150|800,0";
    QTest::newRow("conveyor absolute")
        << "0, g,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Conveyor,Absolute|-300|600,0"
        << "0, g,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Conveyor,Absolute|-300|600,0";
    // The kind falls back to the first choice, "Relative", while the two numbers beside it are
    // kept.
    QTest::newRow("conveyor unknown kind")
        << "0, h,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Conveyor,Sideways|5|6,0"
        << "0, h,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Conveyor,Relative|5|6,0";
    QTest::newRow("unknown accessory takes the first")
        << "0, i,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,Crane,||,0"
        << "0, i,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,0";
    // Values read from a file pass the same limits as typed ones: 1900 becomes 1800, a speed of 0
    // becomes the default 2000, and a pause of 2.6 becomes 3.
    QTest::newRow("limits applied")
        << "0, j,1900.00,0.00,0.00,0.00,0.00,0.00,0.00,2.60,None,,None,||,0"
        << "0, j,1800.00,0.00,0.00,0.00,0.00,0.00,2000.00,3.00,None,,None,||,0";
}

// Writing goes through appendRow and reading through the cells and their widgets, so a column that
// only one side handles shows up as a difference. Comparing whole lines covers all fields at once.
void TestTeachTable::rowWriteAndReadRoundTrip()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    page()->appendRow(pointFromLine(written));
    QCOMPARE(PointFile::pointLine(m_bench->point(0)), read);
}

void TestTeachTable::codeModeRowsShowTheirMode()
{
    page()->appendRow(
        pointFromLine("0, a,1.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,0"));
    page()->appendRow(
        pointFromLine("1, b,1.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,1"));
    const struct {
        int row;
        const char* label;
        // Serves for two checks below: coordinate rows have their move selector enabled and are
        // set in italics, joint rows have it disabled and are upright.
        bool enabled;
    } rows[] = { { 0, "JOINT MODE", false }, { 1, "COORD MODE", true } };
    for (const auto& r : rows) {
        QWidget* cell = table()->cellWidget(r.row, 0);
        QVERIFY(cell);
        QCOMPARE(cell->findChild<QLabel*>()->text(), QString::fromLatin1(r.label));
        QCOMPARE(cell->findChild<QComboBox*>("QComboBoxModel")->isEnabled(), r.enabled);
        QCOMPARE(table()->item(r.row, 2)->font().italic(), r.enabled);
        QCOMPARE(table()->item(r.row, 2)->font().pointSize(), 12);
    }
}

void TestTeachTable::rowButtonsLeaveAtMostOneUndoStepEach()
{
    // The three x values serve as names for the rows, so that the order in column 2 tells which
    // row went where.
    for (double px : { 10.0, 20.0, 30.0 })
        addRowAt(px);
    QCOMPARE(m_bench->rows(), 3);
    QCOMPARE(page()->snapshotPosition(), 3);
    // The pose of the jog panel, one decimal.
    m_bench->panel()->setValue(QStringLiteral("px"), QStringLiteral("123.46"));
    page()->OnBtnAdd();
    // 123.46 becomes 123.4: the add button cuts the panel's value to one decimal, whereas a row
    // appended from a line rounds, as 10.26 to 10.3.
    QCOMPARE(m_bench->cell(3, 2), QStringLiteral("123.4"));
    QCOMPARE(m_bench->point(3).values[0], 123.4f);
    QCOMPARE(m_bench->point(3).values[6], 2000.0f);
    QCOMPARE(m_bench->point(3).trigger, QStringLiteral("None"));
    QCOMPARE(page()->snapshotPosition(), 4);

    auto column2 = [this] {
        QStringList xs;
        for (int r = 0; r < m_bench->rows(); ++r)
            xs << m_bench->cell(r, 2);
        return xs;
    };
    table()->selectRow(1);
    page()->OnBtnUp();
    QCOMPARE(column2(), QStringList({ "20.0", "10.0", "30.0", "123.4" }));
    // The current row follows the point that moved. A second press therefore goes on moving the
    // same point, and here it meets the upper edge.
    QCOMPARE(table()->currentRow(), 0);
    QCOMPARE(page()->snapshotPosition(), 5);
    page()->OnBtnUp(); // first row: nothing moves, nothing recorded
    QCOMPARE(column2(), QStringList({ "20.0", "10.0", "30.0", "123.4" }));
    QCOMPARE(table()->currentRow(), 0);
    QCOMPARE(page()->snapshotPosition(), 5);

    table()->selectRow(3);
    page()->OnBtnDown(); // last row
    QCOMPARE(page()->snapshotPosition(), 5);
    table()->selectRow(2);
    page()->OnBtnDown();
    QCOMPARE(column2(), QStringList({ "20.0", "10.0", "123.4", "30.0" }));
    QCOMPARE(table()->currentRow(), 3);
    QCOMPARE(page()->snapshotPosition(), 6);

    // Acts on the row that the last move left current, row 3 with 30.0, so no new selection is
    // made here.
    page()->OnBtnDel();
    QCOMPARE(column2(), QStringList({ "20.0", "10.0", "123.4" }));
    QCOMPARE(page()->snapshotPosition(), 7);
    // Clears the current row. Delete, up and down must then change nothing and record nothing; the
    // rows and the position are checked once for all three.
    table()->setCurrentCell(-1, -1);
    page()->OnBtnDel();
    page()->OnBtnUp();
    page()->OnBtnDown();
    QCOMPARE(m_bench->rows(), 3);
    QCOMPARE(page()->snapshotPosition(), 7);

    table()->selectRow(0);
    page()->OnBtnCopy(); // the table does not change: no step
    QCOMPARE(page()->snapshotPosition(), 7);
    QCOMPARE(page()->copiedPoint().values[0], 20.0f);
}

// The slots are given by name and called through the meta-object, so one test body serves them
// all. A renamed slot still compiles but fails at the invokeMethod check.
void TestTeachTable::rowButtonsRefuseWhileRunning_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("text");
    QTest::newRow("add") << "OnBtnAdd"
                         << "running,can not add";
    QTest::newRow("delete") << "OnBtnDel"
                            << "running,can not del";
    QTest::newRow("up") << "OnBtnUp"
                        << "running,can not operate";
    QTest::newRow("down") << "OnBtnDown"
                          << "running,can not operate";
    QTest::newRow("new") << "OnBtnNew"
                         << "running,stop first";
    QTest::newRow("open") << "OnBtnOpen"
                          << "running,stop first";
}

void TestTeachTable::rowButtonsRefuseWhileRunning()
{
    QFETCH(QString, slot);
    QFETCH(QString, text);
    addRowAt(10);
    addRowAt(20);
    table()->selectRow(1);
    // The saved bytes are compared as a whole, which catches a change in any cell, and the undo
    // position catches a change that was made and taken back.
    const QByteArray before = m_bench->saved();
    const int steps = page()->snapshotPosition();
    page()->setRunning(1);
    // Has to exist before the slot is called: the message box is modal, so the slot does not
    // return until something has closed it.
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnClose"));
    QVERIFY(QMetaObject::invokeMethod(page(), slot.toLatin1().constData()));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.last().text, text);
    QCOMPARE(m_bench->saved(), before);
    QCOMPARE(page()->snapshotPosition(), steps);
    page()->setRunning(0);
}

// The warning names the field by its label on the panel, not by its key: px is J1, py is J2 and pz
// is J3. For the speed only the beginning is compared, so its label and the reason stay open.
void TestTeachTable::addRefusesAPoseFieldThatHoldsNoNumber_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning"); // the start of the warning
    QTest::newRow("a word") << "py" << "abc" << "The field \"J2\" holds no number.";
    QTest::newRow("empty") << "px" << "" << "The field \"J1\" is empty.";
    QTest::newRow("a half-typed sign") << "pz" << "-" << "The field \"J3\" holds no number.";
    QTest::newRow("speed") << "speed" << "fast" << "The field";
}

void TestTeachTable::addRefusesAPoseFieldThatHoldsNoNumber()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, warning);
    addRowAt(10);
    const QByteArray before = m_bench->saved();
    // As another page's setValue or a paste past the validator would leave it.
    m_bench->panel()->setValue(key, text);
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnClose"));
    page()->OnBtnAdd();
    QVERIFY(answerer.allAnswered());
    // On failure the full text of the warning is printed, as startsWith alone would report only
    // that it was false.
    QVERIFY2(answerer.last().text.startsWith(warning), qPrintable(answerer.last().text));
    // No point at 0 is taught.
    QCOMPARE(m_bench->rows(), 1);
    QCOMPARE(m_bench->saved(), before);
}

void TestTeachTable::pasteInsertsBelowTheCurrentRow()
{
    // Before any copy: a reset point.
    page()->OnBtnPaste();
    QCOMPARE(m_bench->rows(), 1);
    QCOMPARE(PointFile::pointLine(m_bench->point(0)),
        QStringLiteral("0, ,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,0"));
    // With the trigger "None" the value cell must stay read-only, for a pasted row as for an added
    // one.
    QVERIFY(!(table()->item(0, 11)->flags() & Qt::ItemIsEditable));
    QCOMPARE(page()->snapshotPosition(), 1);

    // The pasted point is row 0 with x 0, so these four are rows 1 to 4 and a row's index equals
    // its x. Row 2 is copied and pasted below row 3; index 4, which held 4.0, must then show 2.0.
    for (double px : { 1.0, 2.0, 3.0, 4.0 })
        addRowAt(px);
    table()->selectRow(2);
    page()->OnBtnCopy();
    table()->selectRow(3);
    page()->OnBtnPaste();
    QCOMPARE(m_bench->rows(), 6);
    QCOMPARE(table()->currentRow(), 4);
    QCOMPARE(m_bench->cell(4, 2), QStringLiteral("2.0"));
    const int steps = page()->snapshotPosition();
    table()->setCurrentCell(-1, -1);
    page()->OnBtnPaste(); // no current row: at the top, and the clipboard stays
    QCOMPARE(m_bench->cell(0, 2), QStringLiteral("2.0"));
    QCOMPARE(table()->currentRow(), 0);
    QCOMPARE(page()->snapshotPosition(), steps + 1);
}

void TestTeachTable::triggerChangeKeepsAKeyOfTheSameName()
{
    page()->appendRow(
        pointFromLine("0, a,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,SuctionCup,Off,None,||,0"));
    auto* trigger = qobject_cast<QComboBoxEx*>(table()->cellWidget(0, 10));
    QVERIFY(trigger);
    const int steps = page()->snapshotPosition();
    trigger->setCurrentText(QStringLiteral("Gripper"));
    // "Off" exists under both triggers, so the choice survives the change. Trigger and value
    // change together and yet count as one undo step.
    QCOMPARE(m_bench->point(0).triggerValue, QStringLiteral("Off"));
    QCOMPARE(itemsOf(qobject_cast<QComboBox*>(table()->cellWidget(0, 11))),
        QStringList({ "On", "Off" }));
    QCOMPARE(page()->snapshotPosition(), steps + 1);

    // "Air" has no "On": a former "On" falls back to its first key.
    qobject_cast<QComboBox*>(table()->cellWidget(0, 11))->setCurrentText("On");
    trigger->setCurrentText(QStringLiteral("Air"));
    QCOMPARE(m_bench->point(0).triggerValue, QStringLiteral("Gentle"));

    trigger->setCurrentText(QStringLiteral("None"));
    // Waits instead of checking at once, since the old combo box may leave the cell only when the
    // event loop runs. A read-only item without text then takes its place.
    QTRY_VERIFY(!table()->cellWidget(0, 11));
    QVERIFY(table()->item(0, 11));
    QVERIFY(!(table()->item(0, 11)->flags() & Qt::ItemIsEditable));
    QCOMPARE(m_bench->point(0).triggerValue, QString());
}

// The value of a plain trigger is the text of an item, not the state of a combo box, so a move has
// to carry it over separately. Down and up again brings the point back to row 0 and would show a
// loss in either direction.
void TestTeachTable::plainTriggerValueSurvivesMoves()
{
    addRowAt(1);
    addRowAt(2);
    qobject_cast<QComboBox*>(table()->cellWidget(0, 10))->setCurrentText("Zapper");
    m_bench->type(0, 11, QStringLiteral("42.5"));
    table()->selectRow(0);
    page()->OnBtnDown();
    QCOMPARE(m_bench->point(1).trigger, QStringLiteral("Zapper"));
    QCOMPARE(m_bench->point(1).triggerValue, QStringLiteral("42.5"));
    page()->OnBtnUp();
    QCOMPARE(m_bench->point(0).triggerValue, QStringLiteral("42.5"));
}

void TestTeachTable::accessoryChoiceRebuildsTheValueCell()
{
    addRowAt(1);
    auto* accessory = qobject_cast<QComboBoxEx*>(table()->cellWidget(0, 12));
    QVERIFY(accessory);
    accessory->setCurrentText(QStringLiteral("Conveyor"));
    QWidget* values = table()->cellWidget(0, 13);
    QVERIFY(values);
    // The value widget goes by this object name for a conveyor as well; what sets a conveyor apart
    // is the "comboBoxType" inside it.
    QCOMPARE(values->objectName(), QStringLiteral("SliderValue"));
    QCOMPARE(
        values->findChild<QComboBox*>("comboBoxType")->currentText(), QStringLiteral("Relative"));
    // The list has three entries whatever the accessory: the kind first, then the two numbers.
    // Edits left empty give empty strings and not zeros, so the file can tell "not set" from 0.
    QCOMPARE(m_bench->point(0).accessoryValues, QStringList({ "Relative", "", "" }));

    // The edits take whole numbers in their ranges only: no separator can reach the file.
    auto* value = values->findChild<QLineEdit*>("lineEditValue");
    // The keys arrive one at a time, and each is accepted or refused by itself. '|' and ',' are
    // refused and the rest goes through, which leaves "-1234".
    value->setFocus();
    QTest::keyClicks(value, QStringLiteral("-12|3,4"));
    QCOMPARE(value->text(), QStringLiteral("-1234"));

    accessory->setCurrentText(QStringLiteral("Slider"));
    // A slider has no kind to choose, so the selector must be gone from the rebuilt cell and the
    // first of the three values stays empty. The cast gives both sides of the comparison the same
    // pointer type.
    QTRY_COMPARE(table()->cellWidget(0, 13)->findChild<QComboBox*>("comboBoxType"),
        static_cast<QComboBox*>(nullptr));
    QCOMPARE(m_bench->point(0).accessoryValues, QStringList({ "", "", "" }));
    accessory->setCurrentText(QStringLiteral("None"));
    QTRY_VERIFY(!table()->cellWidget(0, 13));
    QCOMPARE(m_bench->point(0).accessory, QStringLiteral("None"));
}

// An empty catalogue means the source texts, with no translator installed. The language number
// picks the typeface, as text widths depend on the face as much as on the words.
void TestTeachTable::widgetColumnsShowTheirTextsWhole_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("family");
    QTest::addColumn<QList<int>>("columns");
    const QList<int> accessory = { 12, 13 };
    QTest::newRow("English") << QString() << 1 << 6 << accessory;
    QTest::newRow("Chinese") << "zh_cn" << 2 << 6 << accessory;
    QTest::newRow("Korean") << "ko" << 3 << 6 << accessory;
    QTest::newRow("Japanese") << "ja" << 4 << 6 << accessory;
    // The trigger selector and the key selector beside it, each family with a list of its own:
    // the six-axis machine carries the two further triggers, the others one more each.
    const QList<int> trigger = { 10, 11 };
    QTest::newRow("English, trigger") << QString() << 1 << 6 << trigger;
    QTest::newRow("Chinese, trigger") << "zh_cn" << 2 << 6 << trigger;
    QTest::newRow("Korean, trigger") << "ko" << 3 << 6 << trigger;
    QTest::newRow("Japanese, trigger") << "ja" << 4 << 6 << trigger;
    QTest::newRow("English, trigger, four axes") << QString() << 1 << 4 << trigger;
    QTest::newRow("Japanese, trigger, four axes") << "ja" << 4 << 4 << trigger;
    QTest::newRow("English, trigger, three axes") << QString() << 1 << 3 << trigger;
    QTest::newRow("Korean, trigger, three axes") << "ko" << 3 << 3 << trigger;
}

void TestTeachTable::widgetColumnsShowTheirTextsWhole()
{
    // The page as the window has it: the catalogue, the window's 9 points in the language's
    // face and the program's style sheet, all in place before the machine and the page are
    // built (the machine translates its trigger and key names as it reads them).
    QFETCH(QString, catalogue);
    QFETCH(int, language);
    QFETCH(int, family);
    QFETCH(QList<int>, columns);
    if (family != 6) {
        // A name longer than any of the six-axis machine's: the page lists this family's own.
        const QString own = QStringLiteral(
            "<trigger>\n"
            "        <t name=\"VacuumGenerator\" keytype=\"list\">\n"
            "            <key name=\"Hold gently\" value=\"0\" gcode=\"M3S200\"/>\n"
            "        </t>");
        // init changes only the six-axis machine's file, so the other families get their
        // additional trigger here, before setFamily reads it.
        QVERIFY(m_bench->app().replaceInFile(
            QStringLiteral("res/%1/Base.xml").arg(TeachBench::machineFor(family)),
            { { QStringLiteral("<trigger>"), own } }));
    }
    QTranslator translator;
    if (!catalogue.isEmpty()) {
        QVERIFY(translator.load(QStringLiteral(":/res/translator/tool_%1.qm").arg(catalogue)));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const QFont font = QApplication::font();
    QFont windowFont = font;
    windowFont.setFamily(language == 1 ? QStringLiteral("Liberation Sans") : cjkSansFamily(language));
    windowFont.setPointSize(9);
    QApplication::setFont(windowFont);
    QFile sheet(QStringLiteral(":/res/qss/mainstyle.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    // The translator, the style sheet and the font belong to the application and would leak into
    // later tests. The destructor also runs when a failing check returns early. It is declared
    // after the translator and so is destroyed before it, while the pointer it holds is still
    // valid.
    struct Restore {
        QTranslator* translator;
        QFont font;
        ~Restore()
        {
            QCoreApplication::removeTranslator(translator);
            qApp->setStyleSheet(QString());
            QApplication::setFont(font);
        }
    } restore { &translator, font };
    // Builds the machine and the page a second time, now under the language, font and style sheet
    // set above.
    QVERIFY(m_bench->setFamily(family));
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));

    const QString none = QCoreApplication::translate("WndTeach", "None");
    const QString slider = QCoreApplication::translate("WndTeach", "Slider");
    const QString conveyor = QCoreApplication::translate("WndTeach", "Conveyor");
    // Guards the test itself: if the catalogue loaded but held no such entry, the rows would be
    // measured in English and pass without saying anything about the translation.
    QVERIFY(catalogue.isEmpty() || conveyor != QLatin1String("Conveyor"));
    // Gives rows 0 to 2 in this order, so row 2 is the conveyor; the wait for column 13 further
    // down relies on that.
    for (const QString& accessory : { none, slider, conveyor }) {
        TeachPoint point = pointFromLine(
            "0, a,1.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,0");
        point.accessory = accessory;
        point.accessoryValues = QStringList { accessory == conveyor
                ? QCoreApplication::translate("WndTeach", "Absolute")
                : QString(),
            QString(), QString() };
        page()->appendRow(point);
    }
    // A row for each trigger, so that every list trigger's keys are shown.
    const auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    QVERIFY(arm);
    const QStringList triggers = arm->triggers().keys();
    // Shows that the machine read its trigger names with the translator in place. With a catalogue
    // the untranslated name must no longer be among them.
    QVERIFY(catalogue.isEmpty() || !triggers.contains(QLatin1String("SuctionCup")));
    for (const QString& trigger : triggers) {
        TeachPoint point
            = pointFromLine("0, t,1.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,0");
        point.trigger = trigger;
        page()->appendRow(point);
    }
    const int rows = m_bench->rows();
    // The widgets get their final sizes only once they are shown and laid out. Measuring earlier
    // would compare widths that the user never sees.
    QTRY_VERIFY(
        table()->cellWidget(rows - 1, 10) && table()->cellWidget(rows - 1, 10)->isVisible());
    QTRY_VERIFY(table()->cellWidget(2, 13) && table()->cellWidget(2, 13)->isVisible());
    QCoreApplication::processEvents();

    QStringList cut;
    for (int row = 0; row < rows; ++row) {
        for (int col : qAsConst(columns)) {
            // Some cells have no widget, such as the value cell of a row whose trigger or
            // accessory is "None"; they are passed over.
            if (QWidget* cell = table()->cellWidget(row, col)) {
                for (const QString& what : cutInCell(cell))
                    cut << QStringLiteral("row %1, column %2: %3").arg(row).arg(col).arg(what);
            }
        }
    }
    // All findings are gathered first, so one failure names every text that is cut, with its row
    // and column.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("; "))));
}

void TestTeachTable::editAndUpdateMovePosesWithTheJogPanel()
{
    page()->appendRow(
        pointFromLine("0, a,10.00,20.00,30.00,40.00,50.00,60.00,1500.00,0.00,None,,None,||,0"));
    XmlPanel* panel = m_bench->panel();
    // Takes the current row, which is the one just appended, over to the jog panel; funR2L below
    // goes the other way.
    page()->funL2R();
    const QStringList keys = { "px", "py", "pz", "pa", "pb", "pc", "speed" };
    const QStringList expected = { "10.0", "20.0", "30.0", "40.0", "50.0", "60.0", "1500.0" };
    // The panel receives the text with one decimal, as the cells show it, and not the two decimals
    // of the file.
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(panel->getValue(keys.at(i)), expected.at(i));
    // The point being edited is not where the arm stands: a report does not replace it.
    panel->showReportedValue(QStringLiteral("px"), QStringLiteral("99.00"));
    QCOMPARE(panel->getValue(QStringLiteral("px")), QStringLiteral("10.0"));

    const QStringList pose = { "-5.5", "6", "7", "8", "9", "100.5", "900" };
    for (int i = 0; i < keys.size(); ++i)
        panel->setValue(keys.at(i), pose.at(i));
    panel->setMode(1);
    const int steps = page()->snapshotPosition();
    page()->funR2L();
    const TeachPoint p = m_bench->point(0);
    // The mode of the panel reaches the last field, which turns from 0 to 1, while the first
    // field, the name, the pause and the trigger stay as they were.
    QCOMPARE(PointFile::pointLine(p),
        QStringLiteral("0, a,-5.50,6.00,7.00,8.00,9.00,100.50,900.00,0.00,None,,None,||,1"));
    // Only an increase is asked for: writing a whole pose back may take more than one undo step.
    QVERIFY(page()->snapshotPosition() > steps);
    QCOMPARE(table()->cellWidget(0, 0)->findChild<QLabel*>()->text(), QStringLiteral("COORD MODE"));
    QVERIFY(table()->item(0, 1)->font().italic());

    // Without a current row neither direction does anything.
    table()->setCurrentCell(-1, -1);
    // The panel now holds 1 and the cell -5.5, so a transfer in either direction would change one
    // of the two.
    panel->setValue(QStringLiteral("px"), QStringLiteral("1"));
    page()->funR2L();
    page()->funL2R();
    QCOMPARE(m_bench->cell(0, 2), QStringLiteral("-5.5"));
    QCOMPARE(panel->getValue(QStringLiteral("px")), QStringLiteral("1"));
}

void TestTeachTable::rowMenuOpensOverRowsOnly()
{
    page()->appendRow(
        pointFromLine("0, a,10.00,20.00,30.00,40.00,50.00,60.00,1500.00,0.00,None,,None,||,0"));
    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    QWidget* viewport = table()->viewport();
    // The event goes to the viewport, since that is the part of a table that receives mouse
    // events; the position is in its coordinates.
    auto rightClick = [viewport](const QPoint& at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
    };
    // Must be in place before the click, because the menu blocks until an entry is chosen.
    // Choosing "Edit" has to bring the row's pose to the panel, which the value of py confirms.
    ModalAnswerer answerer;
    answerer.chooseMenuItem(QStringLiteral("Edit"));
    rightClick(table()->visualItemRect(table()->item(0, 3)).center());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.last().buttons, QStringList({ "Edit", "Update" }));
    QCOMPARE(m_bench->panel()->getValue(QStringLiteral("py")), QStringLiteral("20.0"));

    // Below the last row: no menu.
    rightClick(QPoint(10, viewport->height() - 5));
    // The count is still 1 from the first click, so the second one opened nothing.
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestTeachTable::runningStateDisablesAllButStop()
{
    QToolButton* undo = page()->form()->BtnUndo;
    QVERIFY(!undo->isEnabled());
    page()->setRunning(1);
    const QList<QToolButton*> buttons
        = page()->form()->TeachControlWidget->findChildren<QToolButton*>();
    // Makes sure that the loops below see the whole bar, as an empty list would pass them. A
    // button added to the bar has to be counted here.
    QCOMPARE(buttons.size(), 18);
    for (QToolButton* b : buttons)
        QCOMPARE(b->isEnabled(), b == page()->form()->BtnStop);
    // Run and stop take each other's place. isHidden() is asked because the page is never shown in
    // this test, and isVisible() would be false for both buttons.
    QVERIFY(page()->form()->BtnRun->isHidden());
    QVERIFY(!page()->form()->BtnStop->isHidden());
    page()->setRunning(0);
    for (QToolButton* b : buttons)
        QCOMPARE(b->isEnabled(), b != page()->form()->BtnStop);
    QVERIFY(page()->form()->BtnStop->isHidden());
    QVERIFY(undo->isEnabled()); // whatever the history holds
}

void TestTeachTable::showingThePageTakesTheJogPanel()
{
    XmlPanel* panel = m_bench->panel();
    // Stands for another page that took the shared panel. Adding it to the layout also makes it a
    // child of this widget, which would delete it at the end of the function if the page did not
    // take it back.
    QWidget other;
    auto* otherLayout = new QVBoxLayout(&other);
    otherLayout->addWidget(panel);
    QCOMPARE(panel->parentWidget(), &other);

    page()->show();
    QVERIFY(QTest::qWaitForWindowExposed(page()));
    QCOMPARE(panel->parentWidget(), page()->form()->XmlControl);
    QCOMPARE(page()->form()->verticalLayout->indexOf(panel), 0);
    page()->hide();
    // Hiding takes the panel out of the layout but leaves its parent alone, so the page goes on
    // owning it until another one claims it.
    QCOMPARE(page()->form()->verticalLayout->indexOf(panel), -1);
    QCOMPARE(panel->parentWidget(), page()->form()->XmlControl);
}

QTEST_MAIN(TestTeachTable)
#include "tst_teachtable.moc"
