// The settings dialog on its own: the form, the page walks, the reply handler, the Basics and
// Manipulator pages. Sent lines are read from the link's echo in virtual-robot mode.
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "params/paramdialog.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

using Changes = QList<QPair<QString, QString>>;

// Settings changes that put one stored value in place of the shipped one.
Changes setting(const QString& key, const QString& shipped, const QString& value)
{
    // The two-argument arg fills both places of %1 and the one of %2 in a single step.
    // setting("debug", "0", "1") thus gives one pair, "<debug>0</debug>" to "<debug>1</debug>".
    // The shipped value has to be the one that stands in the file, because the pair looks for the
    // whole element and not for the tag alone.
    return { { QStringLiteral("<%1>%2</%1>").arg(key, shipped),
        QStringLiteral("<%1>%2</%1>").arg(key, value) } };
}

// The pair searches for the stored 6, so this works on an unedited config.xml. With f = 6 the
// element is replaced by itself and the shipped family stays.
Changes family(int f) { return setting("kelvraarc", "6", QString::number(f)); }

// Hidden by the family: the widget or a holder of it on its page is hidden.
bool hiddenOnItsPage(QWidget* w)
{
    // The climb stops at the widget whose parent is the stacked widget, so the page itself is not
    // tested. A stacked widget hides the pages that are not current, and testing the page would
    // report its fields as hidden whatever the family is. A null pointer skips the loop and gives
    // false.
    for (; w && !qobject_cast<QStackedWidget*>(w->parentWidget()); w = w->parentWidget()) {
        // isHidden() is true for a widget that was hidden itself, not for one whose parent is
        // merely not on screen yet. That is why the check works on a dialog that has not been
        // shown.
        if (w->isHidden())
            return true;
    }
    return false;
}

// One echoed line with its time in milliseconds on m_clock, which starts in initTestCase. sentBy
// drops the times; toolOffsetStatusQueryFollowsEachSave needs them to measure the delay of the
// status query.
struct Sent {
    QString line;
    qint64 at;
};

} // namespace

// The link and the configuration are globals that outlive a single test, while the directory and
// the dialog belong to one test run. A test normally calls makeDialog, which edits the stored
// configuration, loads it and builds the dialog from it. It then acts on the form through find,
// feeds lines in with receive, and reads what went out through sentBy.
class TestParamDialog : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase and cleanupTestCase once around the whole run, but init and
    // cleanup around each data row. Rows of one _data function therefore share no directory and no
    // dialog.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void formHasEveryKeyedField();
    void familyHidesAxes_data();
    void familyHidesAxes();
    void developerAndVirtualModeAtConstruction_data();
    void developerAndVirtualModeAtConstruction();
    void queryWalkSendsEveryKeySaveWalkOnlyShownOnes();
    void motionSpaceSaveFollowsCreationOrder_data();
    void motionSpaceSaveFollowsCreationOrder();
    void leftButtonsSwitchPagesAndShowReturnsToBasics();
    void snapshotRestoresThePage();
    void formTextsAreTranslated();

    void numberRule_data();
    void numberRule();
    void receivedLinesFillWidgets_data();
    void receivedLinesFillWidgets();
    void linkEventsAndBannerCloseUnlessUpgrading_data();
    void linkEventsAndBannerCloseUnlessUpgrading();
    void settingsDumpGoesToTheLogFileWithoutSecrets();

    void toolOffsetSave_data();
    void toolOffsetSave();
    void toolOffsetStatusQueryFollowsEachSave();
    void packingPostureOnlyAfterYes();
    void guideSwitchStoresTheFlag();
    void languageChoice();
    void familyChoice();
    void developerModeChoice_data();
    void developerModeChoice();

    void manipulatorSave_data();
    void manipulatorSave();
    void homingMaskReadBack_data();
    void homingMaskReadBack();

private:
    // Gives null if the configuration can't be edited or loaded, so callers check the result
    // before use. m_dialog owns the dialog; the pointer is good until the next makeDialog call or
    // cleanup.
    ParamDialog* makeDialog(const Changes& changes = {});
    // Returns the lines echoed while fn runs, in order. A line sent later by a timer is not in the
    // result; for those a test has to wait and read m_sent itself.
    QStringList sentBy(const std::function<void()>& fn);
    // Gives null before a dialog exists, and also when the name exists but belongs to a widget of
    // another class, since findChild matches the type as well as the name.
    template <class T> T* find(const char* name)
    {
        return m_dialog ? m_dialog->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    // Emits the link's own signal in place of a device. The tests read the widgets straight after
    // this call, so they count on the dialog handling the line before emit returns. The recorder
    // in initTestCase sees the line too, but ignores it because its type is not SerialSent.
    void receive(const QString& line) { emit g_QSerial.sigMessage(SerialReceived, line); }

    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<ParamDialog> m_dialog;
    QList<Sent> m_sent;
    QElapsedTimer m_clock;
    QMetaObject::Connection m_echo;
};

void TestParamDialog::initTestCase()
{
    // Virtual-robot mode: every sent line is echoed as type 3 and answered with "ok".
    g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 1, 1, 1);
    // The clock must run before the recorder is connected, because the recorder stamps each line
    // with the elapsed time.
    m_clock.start();
    // One recorder serves the whole run, since the link outlives the dialogs. It has to be called
    // within the send itself: sentBy reads m_sent as soon as its function returns, without going
    // through the event loop.
    m_echo = connect(&g_QSerial, &QSerial::sigMessage, this, [this](int type, const QString& line) {
        if (type == SerialSent)
            m_sent.append({ line, m_clock.elapsed() });
    });
}

void TestParamDialog::cleanupTestCase()
{
    // The recorder goes first, so nothing the link may emit while it shuts down reaches m_sent.
    disconnect(m_echo);
    g_QSerial.shutdown();
}

void TestParamDialog::init()
{
    // A fresh copy for each row undoes the edits that makeDialog and the settings slots made in
    // the row before. If the check below fails, Qt Test skips the test function, so the tests
    // themselves can rely on m_dir.
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    QVERIFY(m_dir->isValid());
    m_sent.clear();
}

void TestParamDialog::cleanup()
{
    // Reverse order of creation: the dialog is destroyed while the directory it worked in still
    // exists.
    m_dialog.reset();
    m_dir.reset();
}

ParamDialog* TestParamDialog::makeDialog(const Changes& changes)
{
    // The old dialog goes before the configuration is loaded again, so no dialog built from
    // earlier values is alive while they change.
    m_dialog.reset();
    // The order matters: the file is edited, then loaded, and the dialog is built last, because
    // its constructor takes the family, the language and the mode switches from g_SysConfig. On a
    // failure m_dialog stays empty and find gives null.
    if (!m_dir->replaceInFile(QStringLiteral("res/config.xml"), changes) || !g_SysConfig.load())
        return nullptr;
    m_dialog.reset(new ParamDialog());
    return m_dialog.get();
}

QStringList TestParamDialog::sentBy(const std::function<void()>& fn)
{
    // Cleared at the start and not at the end, so lines left from building the dialog or from an
    // earlier call don't count, and the times of the last run can still be read from m_sent.
    m_sent.clear();
    fn();
    QStringList lines;
    for (const Sent& s : qAsConst(m_sent))
        lines << s.line;
    return lines;
}

// ---- the form

void TestParamDialog::formHasEveryKeyedField()
{
    ParamDialog* d = makeDialog();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Set"));
    QCOMPARE(d->size(), QSize(1060, 530));

    // What one entry of the key map must look like: the reply key, the object name, the exact
    // class and the status tip, which holds the page axis for the motor fields.
    struct Field {
        QString key, name, cls, axis;
    };
    // The 22 keys that belong to no axis. Most end in "=", but O106, M42 and M43 do not, and the
    // key map holds them in just this form. That is why a query for O106 goes out as "O106?" and
    // one for O180 as "O180=?".
    QList<Field> expected = {
        { "$46=", "lineditbaseToolx", "QLineEdit", "" },
        { "$47=", "lineditbaseTooly", "QLineEdit", "" },
        { "$48=", "lineditbaseToolz", "QLineEdit", "" },
        { "O106", "comboxBoxStart", "QComboBox", "" },
        { "O180=", "comboxBoxMode", "QComboBox", "" },
        { "O140=", "lineEditAddres", "QLineEdit", "" },
        { "O141=", "comboBoxBaudrate", "QComboBox", "" },
        { "O142=", "comboBoxAgreement", "QComboBox", "" },
        { "O150=", "lineEditBTName", "QLineEdit", "" },
        { "O151=", "lineEditBTCode", "QLineEdit", "" },
        { "O162=", "lineEditWifiName", "QLineEdit", "" },
        { "O163=", "lineEditWifiPassword", "QLineEdit", "" },
        { "$27=", "lineEditResetNumber", "QLineEdit", "" },
        { "$49=", "comboxRovanaDoor", "QLineEdit", "" },
        { "$40=", "comboxAnswer", "QComboBox", "" },
        { "$41=", "lineEditRovanaX", "QLineEdit", "" },
        { "$42=", "lineEditRovanaY", "QLineEdit", "" },
        { "$43=", "lineEditRovanaZ", "QLineEdit", "" },
        { "$20=", "comboxlimit1", "QComboBox", "" },
        { "$21=", "comboxlimit2", "QComboBox", "" },
        { "M42", "btn6AxisCalibrationStart", "QPushButton", "" },
        { "M43", "btn6AxisCalibrationFinished", "QPushButton", "" },
    };
    // Page axes 1 .. 7 are firmware digits 4, 5, 6, 0, 1, 2, 3.
    const int digit[7] = { 4, 5, 6, 0, 1, 2, 3 };
    // Five fields for each axis. Axis 1 has digit 4, so it adds $104= for lineEdit_pulse_1, $114=,
    // $124=, $134= for lineeditLimit1 and $144= for lineeditLimit1_2. Axis 4 has digit 0 and adds
    // $100= to $140=.
    for (int a = 1; a <= 7; ++a) {
        const QString n = QString::number(a), dg = QString::number(digit[a - 1]);
        expected << Field { "$10" + dg + "=", "lineEdit_pulse_" + n, "QLineEdit", n }
                 << Field { "$11" + dg + "=", "lineEdit_motorspeed_" + n, "QLineEdit", n }
                 << Field { "$12" + dg + "=", "lineEdit_acceleration_" + n, "QLineEdit", n };
        // Only the axis-4 row of the motion page carries its axis number.
        const QString strokeAxis = a == 4 ? n : QString();
        expected << Field { "$13" + dg + "=", "lineeditLimit" + n, "QLineEdit", strokeAxis }
                 << Field { "$14" + dg + "=", "lineeditLimit" + n + "_2", "QLineEdit", strokeAxis };
    }
    // 22 fixed keys and 7 x 5 axis keys make 57. The expected keys are all different, so equal
    // sizes together with the lookups below also prove that the map holds no key beyond these.
    QCOMPARE(d->keyMap().size(), 57);
    QCOMPARE(expected.size(), 57);
    for (const Field& f : expected) {
        QWidget* w = d->keyMap().value(f.key);
        QVERIFY2(w, qPrintable("no field for " + f.key));
        QCOMPARE(w->objectName(), f.name);
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), f.cls);
        QCOMPARE(w->statusTip(), f.axis);
    }
    // Motor labels share their field's axis.
    QCOMPARE(find<QLabel>("label_68")->statusTip(), QStringLiteral("7"));
    QCOMPARE(find<QLabel>("label_105")->text(), QStringLiteral("deg/sec^2"));
    QCOMPARE(find<QLabel>("label_47")->text(), QStringLiteral("7-axis aximum backward stroke:"));
    // Nothing of the Virtual page is keyed.
    QCOMPARE(find<QLineEdit>("lineEditIOAport")->toolTip(), QString());

    // The frame's own oddities are kept.
    QWidget* column = find<QWidget>("widgetButton");
    QCOMPARE(column->minimumSize(), QSize(111, 0));
    QCOMPARE(column->maximumSize(), QSize(80, 490));
    QCOMPARE(QString::fromLatin1(find<QLabel>("btnRovanaVsersion")->metaObject()->className()),
        QStringLiteral("QLabel"));
    const char* buttons[] = { "btnLeftBase", "btnLeftControl", "btnLeftRovana", "btnLeftMachinery",
        "btnLeftMotion", "btnLeftCalibration", "btnLeftIOA" };
    // The position in this array is the button's "index" property and also its page in the stacked
    // widget: leftButtonsSwitchPagesAndShowReturnsToBasics sees page 0 for Base, 2 for Rovana and
    // 4 for Motion. A new page has to keep buttons, property and stack in step.
    for (int i = 0; i < 7; ++i) {
        auto* b = find<QToolButton>(buttons[i]);
        QVERIFY(b);
        QCOMPARE(b->property("index").toInt(), i);
        QVERIFY(b->isCheckable());
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(find<QStackedWidget>("stackedWidget")->count(), 7);
    QCOMPARE(find<QStackedWidget>("stackedWidgetControlMode")->currentIndex(), 0);
    for (const char* name : { "labelbaseRovanaVersion", "labelbaseControlVersion",
             "controlboxVersion", "btnRovanaVsersion" })
        QCOMPARE(find<QLabel>(name)->text(), QStringLiteral("Not connected"));
    QCOMPARE(find<QComboBox>("comboxRovana1")->itemText(1), QStringLiteral("Clock"));
    QCOMPARE(find<QComboBox>("comboxIOAEnable")->itemText(2), QStringLiteral("IOA and ROVANA"));
    QCOMPARE(find<QLineEdit>("lineEditWifiPassword")->echoMode(), QLineEdit::Password);
    for (const char* hidden : { "btnBoxCancel", "btnRovanaReset", "btnRovanaCancel",
             "btnLimitReset", "btnIOAreset", "btnLimitCancel", "widgetUpgrade", "widgetUpgrade_2",
             "lineEditIOAStep", "label_IOAStep", "btn6AxisCalibrationStart" })
        QVERIFY2(find<QWidget>(hidden)->isHidden(), hidden);
    QVERIFY(!find<QWidget>("widgetA0")->isEnabled());
    QVERIFY(!find<QWidget>("widgetCalibration")->isEnabled());
}

void TestParamDialog::familyHidesAxes_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("boxShift");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<QStringList>("shown");

    // The list six names widgets that family 6 alone shows, and four names those that families 6
    // and 4 show. Each family row below then combines the two lists: family 4 hides the first,
    // family 3 hides both.
    const QStringList six = { "comboBox6AixCalibration", "widgetCSix", "widget6AxisCalibration",
        "widgetMaxmain", "widgetRovanaSix", "lineEdit_pulse_5", "label_41" };
    const QStringList four = { "lineEdit_pulse_4", "lineEdit_acceleration_4", "label_69",
        "lineeditLimit4", "label_112", "lineeditMoveNumber_4", "btnMoveJ4_1", "widgetRovanaSix_2" };
    QTest::newRow("six axes") << 6 << "Kelvary" << 0 << QStringList() << six + four;
    QTest::newRow("four axes") << 4 << "ZK7/Q6" << 45 << six + QStringList { "lineEdit_pulse_7" }
                               << four + QStringList { "lineEdit_pulse_3", "label_35" };
    QTest::newRow("three axes") << 3 << "Brix3" << 80
                                << six
            + four << QStringList { "lineEdit_pulse_3", "lineeditLimit3_2", "label_56" };
}

void TestParamDialog::familyHidesAxes()
{
    QFETCH(int, family);
    QFETCH(QString, entry);
    QFETCH(int, boxShift);
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, shown);

    ModalAnswerer answerer; // setting the family combos at construction asks nothing
    // The fetched int named family hides the helper function of that name, so the function has to
    // be called with the leading colons.
    ParamDialog* d = makeDialog(::family(family));
    QVERIFY(d);
    QVERIFY(answerer.unexpected().isEmpty());
    for (const QString& name : hidden)
        QVERIFY2(hiddenOnItsPage(d->findChild<QWidget*>(name)), qPrintable(name + " is shown"));
    for (const QString& name : shown)
        QVERIFY2(!hiddenOnItsPage(d->findChild<QWidget*>(name)), qPrintable(name + " is hidden"));
    QCOMPARE(find<QComboBox>("comboxbaseRovana")->currentText(), entry);
    QCOMPARE(find<QComboBox>("comboxRovana")->currentText(), entry);
    // The three motor boxes move up together as rows disappear. With four axes the shift is 45 and
    // they stand at 85, 245 and 405; with three axes it is 80 and they stand at 50, 210 and 370.
    QCOMPARE(find<QWidget>("widgetMotorPulse")->pos(), QPoint(570, 130 - boxShift));
    QCOMPARE(find<QWidget>("widgetMotorSpeed")->pos(), QPoint(570, 290 - boxShift));
    QCOMPARE(find<QWidget>("widgetMotorAcceleration")->pos(), QPoint(570, 450 - boxShift));

    // A dump line for a hidden field still fills it.
    receive(QStringLiteral("$131=120.000\r"));
    // Digit 1 belongs to page axis 5, so $131= lands in lineeditLimit5. That field is hidden in
    // the rows for families 4 and 3, and the reply handler must not skip it for that reason.
    QCOMPARE(find<QLineEdit>("lineeditLimit5")->text(), QStringLiteral("120.000"));
}

void TestParamDialog::developerAndVirtualModeAtConstruction_data()
{
    QTest::addColumn<int>("debug");
    QTest::addColumn<int>("modbusUse");
    QTest::addColumn<bool>("developer"); // the four page buttons shown, the firmware block hidden
    QTest::addColumn<int>("storedDebug");
    QTest::addColumn<QStringList>("sent");

    // In the rows, modbusUse is the stored value of <use>, which also becomes the index of
    // comboxIOAEnable. A value other than 0 disables the developer combo.
    QTest::newRow("off") << 0 << 0 << false << 0 << QStringList();
    QTest::newRow("on") << 1 << 0 << true << 1 << QStringList();
    // The virtual robot switches a stored developer mode off through its slot.
    QTest::newRow("on, virtual robot") << 1 << 1 << false << 0 << QStringList { "$$" };
    QTest::newRow("off, robot beside device") << 0 << 2 << false << 0 << QStringList();
}

void TestParamDialog::developerAndVirtualModeAtConstruction()
{
    QFETCH(int, debug);
    QFETCH(int, modbusUse);
    QFETCH(bool, developer);
    QFETCH(int, storedDebug);
    QFETCH(QStringList, sent);

    Changes changes = setting("debug", "0", QString::number(debug));
    changes += setting("use", "0", QString::number(modbusUse));
    // The dialog is built inside sentBy so that lines sent by its constructor are caught. In the
    // virtual robot row that is the "$$" from the developer mode slot; in the others nothing may
    // be sent.
    const QStringList lines = sentBy([&] { QVERIFY(makeDialog(changes)); });
    QCOMPARE(lines, sent);
    QCOMPARE(g_SysConfig.getDebugMode(), storedDebug);
    for (const char* name :
        { "btnLeftControl", "btnLeftRovana", "btnLeftMachinery", "btnLeftMotion" })
        QCOMPARE(find<QWidget>(name)->isHidden(), !developer);
    for (const char* name : { "btnLeftBase", "btnLeftCalibration", "btnLeftIOA" })
        QVERIFY(!find<QWidget>(name)->isHidden());
    // The firmware block is hidden for either of two reasons: developer mode is on, or a robot
    // mode is in use. The last row has developer mode off and use 2, and the block is hidden all
    // the same.
    QCOMPARE(find<QWidget>("widgetDebug")->isHidden(), developer || modbusUse != 0);
    auto* debugCombo = find<QComboBox>("comboxbaseDebug");
    QCOMPARE(debugCombo->isEnabled(), modbusUse == 0);
    // With a robot mode in use the combo stands on entry 0 even if the file held 1. In that row
    // storedDebug is 0 as well, so the form and the configuration agree.
    QCOMPARE(debugCombo->currentIndex(), modbusUse == 0 ? debug : 0);
    QCOMPARE(find<QComboBox>("comboxIOAEnable")->currentIndex(), modbusUse);
    QCOMPARE(find<QWidget>("widgetIOAEnable")->isEnabled(), modbusUse != 0);
}

void TestParamDialog::queryWalkSendsEveryKeySaveWalkOnlyShownOnes()
{
    ParamDialog* d = makeDialog(); // developer mode off: the controller page cannot be reached
    QVERIFY(d);
    // The save walk leaves out fields that are not on screen. Without this call the Basics page
    // below would send nothing either.
    d->show();
    QWidget* controller = find<QWidget>("page_2");
    // With true as last argument the walk also takes fields that are not on screen, and the "?"
    // goes behind each key in place of a value. This is how a page that can't be reached is still
    // queried.
    QStringList query
        = sentBy([&] { d->onPageParamUpdateOrSave(controller, QStringLiteral("?"), true); });
    // 2 keys of the page itself, then 3 + 2 + 2 from the mode pages inside it.
    QCOMPARE(query.size(), 9);
    QCOMPARE(query.mid(0, 2), QStringList({ "O106?", "O180=?" }));
    // The mode pages follow in the order of their stack; each page's keys stay together.
    const QStringList rest = query.mid(2);
    // True if the group stands in rest as one unbroken run. Only the order inside a group is fixed
    // here; which mode page comes first is left open.
    auto together = [&](const QStringList& group) {
        const int at = rest.indexOf(group.first());
        return at >= 0 && rest.mid(at, group.size()) == group;
    };
    QVERIFY2(together({ "O142=?", "O141=?", "O140=?" }), qPrintable(rest.join(' ')));
    QVERIFY2(together({ "O150=?", "O151=?" }), qPrintable(rest.join(' ')));
    QVERIFY2(together({ "O162=?", "O163=?" }), qPrintable(rest.join(' ')));

    // The same page without the two arguments is a save walk, and it sends nothing because the
    // page is not the one shown. A null page is accepted and sends nothing as well.
    QCOMPARE(sentBy([&] { d->onPageParamUpdateOrSave(controller); }), QStringList());
    QCOMPARE(sentBy([&] { d->onPageParamUpdateOrSave(nullptr, QStringLiteral("?"), true); }),
        QStringList());
    // The Basics page is shown: its save walk sends the three offsets as checked numbers.
    find<QLineEdit>("lineditbaseToolx")->setText(QStringLiteral(" 1.50"));
    find<QLineEdit>("lineditbaseTooly")->setText(QStringLiteral("-2"));
    find<QLineEdit>("lineditbaseToolz")->setText(QStringLiteral("0"));
    QCOMPARE(sentBy([&] { d->onPageParamUpdateOrSave(find<QWidget>("page_1"), QString()); }),
        QStringList({ "$46=1.50", "$47=-2", "$48=0" }));
}

void TestParamDialog::motionSpaceSaveFollowsCreationOrder_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QStringList>("lines");
    // Each value is the page axis the test typed, negative for the second stroke field, so the
    // lines show the mapping: $135=2 is axis 2 on digit 5, and $146=-3 is axis 3 on digit 6. The 8
    // lines here, 6 for axes 5 to 7 and 2 for axis 4 make up the 14 stroke fields and the 2
    // switches. The order is part of the check.
    const QStringList first
        = { "$134=1", "$20=1", "$21=0", "$135=2", "$136=3", "$146=-3", "$144=-1", "$145=-2" };
    const QStringList axes57 = { "$143=-7", "$132=6", "$131=5", "$142=-6", "$133=7", "$141=-5" };
    const QStringList axis4 = { "$140=-4", "$130=4" };
    QTest::newRow("six axes") << 6 << first + axes57 + axis4;
    QTest::newRow("four axes") << 4 << first + axis4;
    QTest::newRow("three axes") << 3 << first;
}

void TestParamDialog::motionSpaceSaveFollowsCreationOrder()
{
    QFETCH(int, family);
    QFETCH(QStringList, lines);
    // Developer mode is stored as on because the button of the motion page is hidden without it.
    // Both change lists go into one makeDialog call, as each call starts from a new load.
    ParamDialog* d = makeDialog(::family(family) + setting("debug", "0", "1"));
    QVERIFY(d);
    d->show();
    find<QToolButton>("btnLeftMotion")->click();
    // Fields hidden by the family are filled too. Their values must then be absent from the sent
    // lines, which tells a skipped field from an empty one.
    for (int a = 1; a <= 7; ++a) {
        d->findChild<QLineEdit*>(QStringLiteral("lineeditLimit%1").arg(a))
            ->setText(QString::number(a));
        d->findChild<QLineEdit*>(QStringLiteral("lineeditLimit%1_2").arg(a))
            ->setText(QString::number(-a));
    }
    // Entry 1 here gives $20=1, while comboxlimit2 is left alone and gives $21=0, so the two
    // switches can't be mixed up unnoticed.
    find<QComboBox>("comboxlimit1")->setCurrentIndex(1);
    QCOMPARE(sentBy([&] { d->onPageParamUpdateOrSave(find<QWidget>("page_5"), QString(), false); }),
        lines);
}

void TestParamDialog::leftButtonsSwitchPagesAndShowReturnsToBasics()
{
    ParamDialog* d = makeDialog(setting("debug", "0", "1"));
    QVERIFY(d);
    auto* stack = find<QStackedWidget>("stackedWidget");
    // The second round is the real test of showing: it starts from what the end of the first round
    // left behind, with the upgrade area shown, a message, both bars moved and another page
    // current.
    for (int round = 0; round < 2; ++round) {
        d->show();
        QCOMPARE(stack->currentIndex(), 0);
        QVERIFY(find<QToolButton>("btnLeftBase")->isChecked());
        QVERIFY(find<QWidget>("widgetUpgrade")->isHidden());
        QVERIFY(find<QLabel>("labelUpgradeMessage_2")->text().isEmpty());
        QCOMPARE(find<QProgressBar>("progressBarUpgrade_2")->value(), 0);
        // The Controller page's bar keeps its last value.
        QCOMPARE(find<QProgressBar>("progressBarUpgrade")->value(), round == 0 ? 0 : 70);
        QCOMPARE(find<QLineEdit>("lineEditIOAport")->text(), QStringLiteral("8502"));
        find<QToolButton>("btnLeftMotion")->click();
        QCOMPARE(stack->currentIndex(), 4);
        find<QToolButton>("btnLeftRovana")->click();
        QCOMPARE(stack->currentIndex(), 2);
        QVERIFY(!find<QToolButton>("btnLeftBase")->isChecked());
        // Something left over from a run: the next showing clears it.
        find<QWidget>("widgetUpgrade")->show();
        find<QLabel>("labelUpgradeMessage_2")->setText(QStringLiteral("Upgrade Complete"));
        find<QProgressBar>("progressBarUpgrade_2")->setValue(60);
        find<QProgressBar>("progressBarUpgrade")->setValue(70);
        // Closing must leave the dialog object alive, since the next round shows the same one
        // again.
        d->close();
        QVERIFY(!d->isVisible());
    }
    // A sender that is not a button changes nothing.
    d->show();
    // Called directly and not through a signal, the slot has no sender at all, so it can't read an
    // index and the page must stay.
    d->onBtnLeftClicked();
    QCOMPARE(stack->currentIndex(), 0);
}

void TestParamDialog::snapshotRestoresThePage()
{
    ParamDialog* d = makeDialog(setting("debug", "0", "1"));
    QVERIFY(d);
    receive(QStringLiteral("$27=5"));
    find<QComboBox>("comboxAnswer")->setCurrentIndex(1);
    // What the page holds at this moment is what onCancelSet brings back: the number 5, entry 1 of
    // comboxAnswer and entry 0 of comboxRovana4. The three edits that follow touch a line edit, a
    // combo and a combo inside a holder, so the restore has to reach nested fields as well.
    d->updateCurrentNumber(find<QWidget>("page_3"));
    find<QLineEdit>("lineEditResetNumber")->setText(QStringLiteral("typed"));
    find<QComboBox>("comboxAnswer")->setCurrentIndex(0);
    find<QComboBox>("comboxRovana4")->setCurrentIndex(1); // inside a holder widget
    d->onCancelSet();
    QCOMPARE(find<QLineEdit>("lineEditResetNumber")->text(), QStringLiteral("5"));
    QCOMPARE(find<QComboBox>("comboxAnswer")->currentIndex(), 1);
    QCOMPARE(find<QComboBox>("comboxRovana4")->currentIndex(), 0);
}

void TestParamDialog::formTextsAreTranslated()
{
    QTranslator japanese;
    QVERIFY(japanese.load(QStringLiteral(":/res/translator/tool_ja.qm")));
    QCoreApplication::installTranslator(&japanese);
    ParamDialog* d = makeDialog(setting("language", "1", "4"));
    // The translator is needed only while the form is built, as the texts stay in the widgets. It
    // is removed before the next check, because a failing check returns at once and later tests
    // compare English texts.
    QCoreApplication::removeTranslator(&japanese);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), QString::fromUtf8("設定"));
    QCOMPARE(find<QToolButton>("btnLeftBase")->text(), QString::fromUtf8("基本"));
    QCOMPARE(find<QLabel>("label_24")->text(), QString::fromUtf8("7軸の原点復帰方向:"));
    QCOMPARE(find<QComboBox>("comboxlimit1")->itemText(1), QString::fromUtf8("オン"));
    QCOMPARE(find<QLabel>("controlboxVersion")->text(), QString::fromUtf8("未接続"));
    // The stored language is one more than the combo index: "4" selects entry 3. languageChoice
    // sees the same step the other way round.
    QCOMPARE(find<QComboBox>("comboxbaseLanguage")->currentIndex(), 3);
    QCOMPARE(find<QLabel>("label_31")->text(), QString::fromUtf8("ステップ/度"));
    QCOMPARE(find<QComboBox>("comboxIOAEnable")->itemText(2), QString::fromUtf8("IOAとROVANA"));
    // The family entries stay as they are.
    QCOMPARE(find<QComboBox>("comboxRovana")->itemText(1), QStringLiteral("ZK7/Q6"));
}

// ---- replies

void TestParamDialog::numberRule_data()
{
    // The rule the rows pin down: the value starts behind the key and loses its blanks; an
    // unsigned number ends at the first letter, but behind a minus sign the rest of the line is
    // kept, with its inner blank and without the line end. A key ending in a comma also fits a
    // line without that comma, so one call covers both reply forms. No value gives an empty
    // string.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("value");
    QTest::newRow("number") << "$110="
                            << "$110=2000.000"
                            << "2000.000";
    QTest::newRow("blanks dropped") << "$46="
                                    << "$46= 1 2"
                                    << "12";
    QTest::newRow("negative: rest without line end") << "$41="
                                                     << "$41=-10.5 mm\r\n"
                                                     << "-10.5 mm";
    QTest::newRow("stops at a letter") << "$20="
                                       << "$20=1abc"
                                       << "1";
    QTest::newRow("comma key absent") << "O140=,"
                                      << "O140=12\r"
                                      << "12";
    QTest::newRow("comma key present") << "O140=,"
                                       << "O140=,12"
                                       << "12";
    QTest::newRow("empty value") << "$27="
                                 << "$27=\r"
                                 << "";
    QTest::newRow("key absent, one character") << "$"
                                               << "abc"
                                               << "";
}

void TestParamDialog::numberRule()
{
    // The parser is a static function, so the rule is tested without a dialog, a configuration or
    // a link.
    QFETCH(QString, key);
    QFETCH(QString, line);
    QFETCH(QString, value);
    QCOMPARE(ParamDialog::parseReplyNumber(key, line), value);
}

void TestParamDialog::receivedLinesFillWidgets_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("expected"); // a line edit's text, or a combo's "index:text|items"

    QTest::newRow("motor speed") << QStringList { "$110=2000.000\r" } << "lineEdit_motorspeed_4"
                                 << "2000.000";
    QTest::newRow("negative stroke") << QStringList { "$146=-20.5\r" } << "lineeditLimit3_2"
                                     << "-20.5";
    QTest::newRow("switch on") << QStringList { "$21=1\r" } << "comboxlimit2"
                               << "1:Open|Close,Open";
    // The first line sets entry 1 so that the effect of the second can be seen. A number beyond
    // the list clears the combo to -1, whereas a text that is no number, or one too large for an
    // int, counts as 0 and selects the first entry.
    QTest::newRow("index out of range") << QStringList { "$21=1", "$21=7" } << "comboxlimit2"
                                        << "-1:|Close,Open";
    QTest::newRow("non-numeric index") << QStringList { "$40=1", "$40=yes" } << "comboxAnswer"
                                       << "0:Close|Close,Open";
    QTest::newRow("two keys, first") << QStringList { "$46=1.5 $47=2.5" } << "lineditbaseToolx"
                                     << "1.5";
    QTest::newRow("two keys, second") << QStringList { "$46=1.5 $47=2.5" } << "lineditbaseTooly"
                                      << "2.5";
    QTest::newRow("huge number kept as text")
        << QStringList { "$104=99999999999999999999" } << "lineEdit_pulse_1"
        << "99999999999999999999";
    QTest::newRow("huge index") << QStringList { "$20=1", "$20=99999999999999999999" }
                                << "comboxlimit1"
                                << "0:Close|Close,Open";
    QTest::newRow("empty value") << QStringList { "$27=5", "$27=\r\n" } << "lineEditResetNumber"
                                 << "";
    // "$1040=" contains "$104" but not "$104=", so the "=" at the end of the key is what keeps
    // this line out of the field for $104.
    QTest::newRow("unknown key") << QStringList { "$99=5", "$1040=3" } << "lineEdit_pulse_1"
                                 << "";
    QTest::newRow("arm version") << QStringList { "Kelvary,V2.0.1.7\r" } << "btnRovanaVsersion"
                                 << "current version:V2.0.1.7";
    QTest::newRow("arm version, Basics")
        << QStringList { "Kelvary,V2.0.1.7\r" } << "labelbaseRovanaVersion"
        << "current version:V2.0.1.7";
    QTest::newRow("tag in the middle: fixed position")
        << QStringList { "xxKelvary,V2.0.1.7" } << "btnRovanaVsersion"
        << "current version:y,V2.0.1";
    QTest::newRow("three-axis version") << QStringList { "Brix3,V1.0.0.1\r" } << "btnRovanaVsersion"
                                        << "current version:V1.0.0.1";
    QTest::newRow("box version") << QStringList { "Norvo,V3.1.0\r" } << "controlboxVersion"
                                 << "current version:V3.1.0";
    QTest::newRow("box version, Basics")
        << QStringList { "Norvo,V3.1.0" } << "labelbaseControlVersion"
        << "current version:V3.1.0";
    QTest::newRow("version never parsed as rich text")
        << QStringList { "Kelvary,<b>x</b>" } << "btnRovanaVsersion"
        << "current version:<b>x</b>";
    // A line with $23 goes to the homing mask alone, so the $46 behind it must leave the tool
    // field empty. In an ordinary line two keys are both read, as the rows with 1.5 and 2.5 show.
    QTest::newRow("$23 line is not a key line")
        << QStringList { "$23=16 $46=3" } << "lineditbaseToolx"
        << "";
    QTest::newRow("power-on reset") << QStringList { "O106,1\r" } << "comboxBoxStart"
                                    << "1:Open|Close,Open";
    // The second line must change the combo back from 1. It is still taken as a power-on reply,
    // but its number is looked up under the upper-case key, is not found, and so counts as 0.
    QTest::newRow("power-on reset, lower case: key not found")
        << QStringList { "O106,1", "o106,1" } << "comboxBoxStart"
        << "0:Close|Close,Open";
    QTest::newRow("mode") << QStringList { "O180=3\r" } << "comboxBoxMode"
                          << "3:WIFI|None,RS485,BT,WIFI,UART,BLE";
    QTest::newRow("mode with comma") << QStringList { "O180=,2" } << "comboxBoxMode"
                                     << "2:BT|None,RS485,BT,WIFI,UART,BLE";
    // The names lose their ".gcode" and what follows the last one. Further lists are added behind
    // the first, blanks inside a name are dropped, and the first entry stays selected.
    QTest::newRow("file list") << QStringList { "O110=a.gcode,b.gcode/\r" } << "comboBoxFileD1"
                               << "0:a|a,b";
    QTest::newRow("file list appends")
        << QStringList { "O110=a.gcode", "O110=c d.gcode" } << "comboBoxFileA0"
        << "0:a|a,cd";
    QTest::newRow("no .gcode: no item") << QStringList { "O110=readme" } << "comboBoxFileA1"
                                        << "-1:|";
    QTest::newRow("port modes") << QStringList { "O132,1,0,1,0\r" } << "comboBoxD0"
                                << "1:Open|Close,Open";
    QTest::newRow("port modes, too few") << QStringList { "O132,1,0,1" } << "comboBoxA0"
                                         << "0:Close|Close,Open";
    QTest::newRow("trigger levels") << QStringList { "O133,0,1,0,1\r" } << "comboBoxTriggerD1"
                                    << "1:High|Low,High";
    // The four names stand for four ports in a fixed order: the fourth, w, arrives at D1, and in
    // the next row the first, b, arrives at A0. A name the list lacks is added and selected; a
    // known one is just selected. A reply with a different number of names changes nothing.
    QTest::newRow("bound files added") << QStringList { "O134=x,y,z,w\r" } << "comboBoxFileD1"
                                       << "0:w|w";
    QTest::newRow("bound file selected")
        << QStringList { "O110=a.gcode,b.gcode", "O134=b,a,a,a" } << "comboBoxFileA0"
        << "1:b|a,b";
    QTest::newRow("bound files, wrong count") << QStringList { "O134=x,y" } << "comboBoxFileA0"
                                              << "-1:|";
    QTest::newRow("box address") << QStringList { "O140=12\r" } << "lineEditAddres"
                                 << "12";
    QTest::newRow("box baud rate") << QStringList { "O141=,4" } << "comboBoxBaudrate"
                                   << "4:115200|4800,9600,38400,57600,115200";
    // Names and passwords are text: a leading digit does not cut them.
    QTest::newRow("bluetooth name") << QStringList { "O150=5GHome\r" } << "lineEditBTName"
                                    << "5GHome";
    QTest::newRow("wifi name with comma form")
        << QStringList { "O162=,My Net\r" } << "lineEditWifiName"
        << "My Net";
    QTest::newRow("wifi password") << QStringList { "O163=12ab cd\r" } << "lineEditWifiPassword"
                                   << "12ab cd";
    QTest::newRow("pairing code") << QStringList { "O151=0042\r" } << "lineEditBTCode"
                                  << "0042";
}

void TestParamDialog::receivedLinesFillWidgets()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, widget);
    QFETCH(QString, expected);
    ParamDialog* d = makeDialog();
    QVERIFY(d);
    d->show();
    for (const QString& line : lines)
        receive(line);
    QWidget* w = d->findChild<QWidget*>(widget);
    QVERIFY(w);
    QString state;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        state = edit->text();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        // Versions come from the device, so the label must treat them as plain text; the row with
        // <b> checks that the tags show as characters.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        state = label->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // The texts go in with one two-argument arg, so a "%" in an item would not be taken for a
        // place marker. With no current item this gives "-1:|Close,Open".
        state = QStringLiteral("%1:%2|%3")
                    .arg(combo->currentIndex())
                    .arg(combo->currentText(), items.join(','));
    }
    QCOMPARE(state, expected);
    // None of these replies may close the dialog; link events and the banner do that, as the next
    // test shows.
    QVERIFY(d->isVisible());
}

void TestParamDialog::linkEventsAndBannerCloseUnlessUpgrading_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("upgradeArea"); // shown before the event; empty: none
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("staysOpen");

    // The types are written as the plain numbers the link emits. Types 0 and 1 are the link
    // opening and closing, and 4 is a received line, where only the banner text closes the dialog.
    QTest::newRow("port closed") << 1 << "close serial success!"
                                 << "" << 0 << false;
    QTest::newRow("port opened") << 0 << "init serial"
                                 << "" << 0 << false;
    QTest::newRow("closed, Basics upgrade area") << 1 << ""
                                                 << "widgetUpgrade_2" << 0 << true;
    QTest::newRow("closed, Controller upgrade area") << 1 << ""
                                                     << "widgetUpgrade" << 1 << true;
    // The area counts only while it is on screen.
    QTest::newRow("closed, area on another page") << 1 << ""
                                                  << "widgetUpgrade" << 0 << false;
    QTest::newRow("banner") << 4 << "ROVANA Robot\r"
                            << "" << 0 << false;
    QTest::newRow("banner during upgrade") << 4 << "ROVANA Robot"
                                           << "widgetUpgrade_2" << 0 << true;
    QTest::newRow("write error ignored") << 2 << "error"
                                         << "" << 0 << true;
    QTest::newRow("scan start ignored") << 5 << ""
                                        << "" << 0 << true;
}

void TestParamDialog::linkEventsAndBannerCloseUnlessUpgrading()
{
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QString, upgradeArea);
    QFETCH(int, page);
    QFETCH(bool, staysOpen);
    ParamDialog* d = makeDialog();
    QVERIFY(d);
    d->show();
    // A version is set first, so that the labels have something to lose: a link event must put
    // "Not connected" back, even in the rows where an upgrade keeps the dialog open, while the
    // banner must leave the version alone.
    receive(QStringLiteral("Kelvary,V2.0.1.7"));
    // Entering the Controller page without a box says so in a message box.
    ModalAnswerer answerer;
    // The page is chosen before the area is shown, since showing a widget on a page that is not
    // current doesn't bring it on screen. That difference is what separates the two Controller
    // rows.
    find<QStackedWidget>("stackedWidget")->setCurrentIndex(page);
    if (!upgradeArea.isEmpty())
        d->findChild<QWidget*>(upgradeArea)->show();
    emit g_QSerial.sigMessage(type, message);
    QCOMPARE(d->isVisible(), staysOpen);
    const bool linkEvent = type == 0 || type == 1;
    QCOMPARE(find<QLabel>("btnRovanaVsersion")->text(),
        linkEvent ? QStringLiteral("Not connected") : QStringLiteral("current version:V2.0.1.7"));
    if (linkEvent)
        QCOMPARE(find<QLabel>("controlboxVersion")->text(), QStringLiteral("Not connected"));
}

void TestParamDialog::settingsDumpGoesToTheLogFileWithoutSecrets()
{
    ParamDialog* d = makeDialog();
    QVERIFY(d);
    // A message handler is a plain function pointer, so the lambda can't capture the local list.
    // It reaches the list through this static pointer, which must be set before the handler is
    // installed and cleared after the old one is back.
    static QStringList* sink = nullptr;
    QStringList messages;
    sink = &messages;
    QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& msg) { sink->append(msg); });
    receive(QStringLiteral("O163=hunter2\r"));
    receive(QStringLiteral("O151=4711\r"));
    receive(QStringLiteral("O162=HomeNet\r"));
    receive(QStringLiteral("$101=12.5\r"));
    // Put back before the first check, so that a failing check doesn't return with a handler that
    // writes into a list that no longer exists.
    qInstallMessageHandler(previous);
    sink = nullptr;
    // Nothing of the dump on the console; the log file has it, less the secrets.
    const QString console = messages.join('\n');
    QVERIFY2(!console.contains("----key") && !console.contains("HomeNet"), qPrintable(console));
    const QString log = QString::fromUtf8(m_dir->readFile(QStringLiteral("data/error.log")));
    QVERIFY2(log.contains("----key: O162=, number: HomeNet")
            && log.contains("----key: $101= number: 12.5"),
        qPrintable(log));
    // The password's key is logged with an empty value and the pairing code must not appear at
    // all. The fields themselves still get the full values, as the last two checks show, so the
    // secrets are left out of the log text alone.
    QVERIFY2(log.contains("----key: O163=, number: \n") && !log.contains("hunter2")
            && !log.contains("4711"),
        qPrintable(log));
    QCOMPARE(find<QLineEdit>("lineEditWifiPassword")->text(), QStringLiteral("hunter2"));
    QCOMPARE(find<QLineEdit>("lineEditBTCode")->text(), QStringLiteral("4711"));
}

// ---- Basics

void TestParamDialog::toolOffsetSave_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("z");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("refusal"); // the start of the warning; empty: none
    QTest::newRow("numbers") << "12.5"
                             << "-0.100"
                             << "100" << QStringList { "$46=12.5", "$47=-0.100", "$48=100" }
                             << "";
    // Blanks and line ends around a number are cut off, while the number itself goes out as typed:
    // "+.5" and "0." are not rewritten. A line end between two numbers is refused, as the row with
    // two pasted lines shows.
    QTest::newRow("blanks and a line end around")
        << " 7 " << "\t3\n" << "+.5" << QStringList { "$46=7", "$47=3", "$48=+.5" } << "";
    // Both ends belong to the range: -1000 and 1000 pass, 1000.5 is refused.
    QTest::newRow("edges of the range")
        << "-1000" << "1000" << "0." << QStringList { "$46=-1000", "$47=1000", "$48=0." } << "";
    QTest::newRow("two lines pasted") << "12.5\n7" << "0" << "0" << QStringList()
                                      << "The field \"Custom tool offset X\" holds a line break";
    QTest::newRow("empty") << "1" << "" << "0" << QStringList()
                           << "The field \"Custom tool offset Y\" is empty.";
    QTest::newRow("a word") << "1" << "2" << "abc" << QStringList()
                            << "The field \"Custom tool offset Z\" holds no number.";
    QTest::newRow("decimal comma") << "1,5" << "0" << "0" << QStringList()
                                   << "The field \"Custom tool offset X\" holds no number.";
    // The message names Y because the fields are checked in the order X, Y, Z and the first that
    // fails is reported.
    QTest::newRow("nan, inf, exponent")
        << "0" << "nan" << "1e3" << QStringList()
        << "The field \"Custom tool offset Y\" holds no number.";
    QTest::newRow("out of range") << "1000.5" << "0" << "0" << QStringList()
                                  << "The field \"Custom tool offset X\" holds a number "
                                     "outside its range of -1000 to 1000.";
    // The text is 42 characters long. Its value, about 0.11, is well inside the range, so the
    // length alone is the reason for the refusal.
    QTest::newRow("very long") << "0" << "0" << "0." + QString(40, QLatin1Char('1'))
                               << QStringList()
                               << "The field \"Custom tool offset Z\" holds a number of more "
                                  "than 20 characters";
}

// A save sends all three offsets, or none of them and says which field and why: a text that is
// no number is never sent as 0.
void TestParamDialog::toolOffsetSave()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, z);
    QFETCH(QStringList, lines);
    QFETCH(QString, refusal);
    ParamDialog* d = makeDialog();
    QVERIFY(d);
    d->show();
    const char* const names[3] = { "lineditbaseToolx", "lineditbaseTooly", "lineditbaseToolz" };
    const QString texts[3] = { x, y, z };
    for (int i = 0; i < 3; ++i)
        find<QLineEdit>(names[i])->setText(texts[i]);
    // The answer must be arranged before the click, because the warning is modal and click()
    // doesn't return until it is closed. With no refusal expected nothing is arranged, and a
    // warning would show up in unexpected().
    ModalAnswerer answerer;
    if (!refusal.isEmpty())
        answerer.clickButton(QStringLiteral("btnClose"));
    // The status query follows half a second after a save, when sentBy has long returned, so a
    // passed save shows just its three lines here.
    QCOMPARE(sentBy([&] { find<QPushButton>("btnBaseSave")->click(); }), lines);
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.unexpected().isEmpty(), "a warning came for a save that passed");
    if (refusal.isEmpty())
        return;
    QVERIFY2(answerer.last().text.startsWith(refusal), qPrintable(answerer.last().text));
    // The field that failed is the one selected, its text kept.
    const int failed = refusal.contains(QLatin1String("offset X\""))
        ? 0
        : (refusal.contains(QLatin1String("offset Y\"")) ? 1 : 2);
    QLineEdit* field = find<QLineEdit>(names[failed]);
    QCOMPARE(field->text(), texts[failed]);
    QCOMPARE(field->selectedText(), texts[failed]);
}

void TestParamDialog::toolOffsetStatusQueryFollowsEachSave()
{
    ParamDialog* d = makeDialog();
    QVERIFY(d);
    d->show();
    for (const char* name : { "lineditbaseToolx", "lineditbaseTooly", "lineditbaseToolz" })
        find<QLineEdit>(name)->setText(QStringLiteral("0"));
    m_sent.clear();
    // Both times are taken before their click, so the time measured can't be shorter than the
    // dialog's own delay, and the lower bound of 500 ms holds on a slow machine too.
    const qint64 first = m_clock.elapsed();
    find<QPushButton>("btnBaseSave")->click();
    // The pause is shorter than the delay of the query, so the second save falls between the first
    // save and its query. The two queries must both arrive: a shared timer started anew by the
    // second save would send one "?" instead of two.
    QTest::qWait(100);
    const qint64 second = m_clock.elapsed();
    find<QPushButton>("btnBaseSave")->click();
    // Closing does not stop the query: the dialog lives on, hidden.
    d->close();
    // Two saves of three offsets and one query each give 8 lines. The first six go out at once, so
    // the queries are at positions 6 and 7.
    QTRY_COMPARE_WITH_TIMEOUT(m_sent.size(), 8, WaitBoundMs);
    QStringList lines;
    for (const Sent& s : qAsConst(m_sent))
        lines << s.line;
    QCOMPARE(
        lines, QStringList({ "$46=0", "$47=0", "$48=0", "$46=0", "$47=0", "$48=0", "?", "?" }));
    QVERIFY2(m_sent.at(6).at - first >= 500, "the first query came too early");
    QVERIFY2(m_sent.at(7).at - second >= 500, "the second query came too early");
}

void TestParamDialog::packingPostureOnlyAfterYes()
{
    ParamDialog* d = makeDialog();
    QVERIFY(d);
    ModalAnswerer answerer;
    // The answers are used in the order given: the first click meets the refusal and must send
    // nothing, the second meets Yes and sends the move.
    answerer.clickButton("btnClose").clickButton("btnYes");
    QCOMPARE(sentBy([&] { find<QPushButton>("btnbasePacksize")->click(); }), QStringList());
    QCOMPARE(answerer.last().text,
        QStringLiteral("Please ensure that there are no obstacles around the robot"));
    QCOMPARE(sentBy([&] { find<QPushButton>("btnbasePacksize")->click(); }),
        QStringList({ "M21 G90 G00 X0 Y-35 Z40 A0 B-90 C0 F2000" }));
    QVERIFY(answerer.allAnswered());
}

void TestParamDialog::guideSwitchStoresTheFlag()
{
    ParamDialog* d = makeDialog(); // shipped: the guide is shown
    QVERIFY(d);
    auto* guide = find<QComboBox>("comboxbaseGuide");
    QCOMPARE(guide->currentIndex(), 1);
    const QStringList lines = sentBy([&] {
        // The combo starts on entry 1, so it must go to 0 first for a change to be signalled. The
        // stored flag is the opposite of the entry: entry 0 stores true, entry 1 stores false.
        guide->setCurrentIndex(0);
        QCOMPARE(g_SysConfig.getShowHelp(), true);
        guide->setCurrentIndex(1);
        QCOMPARE(g_SysConfig.getShowHelp(), false);
    });
    QCOMPARE(lines, QStringList());
}

void TestParamDialog::languageChoice()
{
    ParamDialog* d = makeDialog();
    QVERIFY(d);
    QSignalSpy restart(d, &ParamDialog::sigResetApp);
    ModalAnswerer answerer;
    auto* language = find<QComboBox>("comboxbaseLanguage");
    QCOMPARE(language->currentIndex(), 0);

    // Korean, answered No: stored all the same, no restart.
    answerer.clickButton("btnClose");
    language->setCurrentIndex(2);
    QCOMPARE(g_SysConfig.getLanguage(), QStringLiteral("3"));
    QCOMPARE(restart.count(), 0);
    QCOMPARE(answerer.last().title, QStringLiteral("Restart"));
    // Back to English asks again; Yes restarts.
    answerer.clickButton("btnYes");
    language->setCurrentIndex(0);
    QCOMPARE(g_SysConfig.getLanguage(), QStringLiteral("1"));
    QCOMPARE(restart.count(), 1);
    QVERIFY(answerer.allAnswered());
    QVERIFY(answerer.unexpected().isEmpty());

    // The stored entry asks nothing.
    g_SysConfig.setLanguage(QStringLiteral("4"));
    language->setCurrentIndex(3);
    QCOMPARE(restart.count(), 1);
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestParamDialog::familyChoice()
{
    ParamDialog* d = makeDialog();
    QVERIFY(d);
    QSignalSpy restart(d, &ParamDialog::sigResetApp);
    ModalAnswerer answerer;
    auto* basics = find<QComboBox>("comboxbaseRovana");
    auto* manipulator = find<QComboBox>("comboxRovana");

    // Refusing leaves three things as they were: the stored family, the other combo and the
    // restart count. The combo that was used keeps the refused entry, unlike the developer mode
    // combo, which goes back.
    answerer.clickButton("btnClose");
    basics->setCurrentText(QStringLiteral("Brix3"));
    QCOMPARE(g_SysConfig.getMachineFamily(), 6);
    QCOMPARE(basics->currentText(), QStringLiteral("Brix3")); // the declined choice stays shown
    QCOMPARE(manipulator->currentText(), QStringLiteral("Kelvary"));
    QCOMPARE(restart.count(), 0);

    // Yes restarts even for the family in force.
    answerer.clickButton("btnYes");
    basics->setCurrentText(QStringLiteral("Kelvary"));
    QCOMPARE(g_SysConfig.getMachineFamily(), 6);
    QCOMPARE(restart.count(), 1);

    answerer.clickButton("btnYes");
    manipulator->setCurrentText(QStringLiteral("ZK7/Q6"));
    QCOMPARE(g_SysConfig.getMachineFamily(), 4);
    QCOMPARE(restart.count(), 2);
    QVERIFY(g_SysConfig.is6Axis()); // the family in force is untouched
    QVERIFY(answerer.allAnswered());
}

void TestParamDialog::developerModeChoice_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("answer"); // empty: no question
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("sent");

    // Switching developer mode on asks first, switching it off does not. Each run of the slot
    // sends one "$$", so the number of lines tells how often it ran.
    QTest::newRow("open, yes") << 0 << 1 << "btnYes" << 1 << QStringList { "$$" };
    // The refused choice runs the slot once more with "Close".
    QTest::newRow("open, no") << 0 << 1 << "btnClose" << 0 << QStringList { "$$", "$$" };
    QTest::newRow("close") << 1 << 0 << "" << 0 << QStringList { "$$" };
}

void TestParamDialog::developerModeChoice()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, answer);
    QFETCH(int, stored);
    QFETCH(QStringList, sent);
    ParamDialog* d = makeDialog(setting("debug", "0", QString::number(from)));
    QVERIFY(d);
    ModalAnswerer answerer;
    if (!answer.isEmpty())
        answerer.clickButton(answer);
    auto* debug = find<QComboBox>("comboxbaseDebug");
    QCOMPARE(sentBy([&] { debug->setCurrentIndex(to); }), sent);
    QVERIFY(answerer.allAnswered());
    QVERIFY(answerer.unexpected().isEmpty());
    // After the choice the stored value, the combo, the firmware block and the page button must
    // all tell the same state, whichever way the question was answered.
    QCOMPARE(g_SysConfig.getDebugMode(), stored);
    QCOMPARE(debug->currentIndex(), stored);
    QCOMPARE(find<QWidget>("widgetDebug")->isHidden(), stored != 0);
    QCOMPARE(find<QWidget>("btnLeftMotion")->isHidden(), stored == 0);
}

// ---- Manipulator

void TestParamDialog::manipulatorSave_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QList<int>>("directions"); // indexes of comboxRovana1 .. 7
    QTest::addColumn<int>("familyEntry");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("threeAxis");
    // Each axis set to entry 1 adds 2 to the power of its firmware digit. Axis 1 has digit 4 and
    // gives 16, axis 3 has digit 6 and gives 64, axis 4 has digit 0 and gives 1, axis 7 has digit
    // 3 and gives 8. All seven together are 16 + 32 + 64 + 1 + 2 + 4 + 8 = 127. A combo without a
    // current item adds nothing.
    QTest::newRow("all clock") << 6 << QList<int> { 1, 1, 1, 1, 1, 1, 1 } << 0 << "127" << false;
    QTest::newRow("all reverse") << 6 << QList<int> { 0, 0, 0, 0, 0, 0, 0 } << 0 << "0" << false;
    QTest::newRow("axis 1") << 6 << QList<int> { 1, 0, 0, 0, 0, 0, 0 } << 1 << "16" << true;
    QTest::newRow("axis 4") << 6 << QList<int> { 0, 0, 0, 1, 0, 0, 0 } << 2 << "1" << true;
    QTest::newRow("axis 3") << 6 << QList<int> { 0, 0, 1, 0, 0, 0, 0 } << 0 << "64" << false;
    // Hidden axes still go into the mask.
    QTest::newRow("three axes, hidden 7")
        << 3 << QList<int> { 0, 0, 0, 0, 0, 0, 1 } << 2 << "8" << true;
    QTest::newRow("no current item")
        << 6 << QList<int> { -1, 0, 0, 0, 0, 0, 0 } << 0 << "0" << false;
}

void TestParamDialog::manipulatorSave()
{
    QFETCH(int, family);
    QFETCH(QList<int>, directions);
    QFETCH(int, familyEntry);
    QFETCH(QString, mask);
    QFETCH(bool, threeAxis);
    ParamDialog* d = makeDialog(::family(family));
    QVERIFY(d);
    // The dialog is not shown in this test, so the Manipulator save has to send its fields whether
    // or not they are on screen, unlike the save walk.
    find<QLineEdit>("lineEditResetNumber")->setText(QStringLiteral("90"));
    find<QLineEdit>("comboxRovanaDoor")->setText(QStringLiteral("20"));
    find<QLineEdit>("lineEditRovanaX")->setText(QStringLiteral(" 1.5 "));
    find<QLineEdit>("lineEditRovanaY")->setText(QStringLiteral("0"));
    find<QLineEdit>("lineEditRovanaZ")->setText(QStringLiteral("-2"));
    find<QComboBox>("comboxAnswer")->setCurrentIndex(1);
    for (int a = 0; a < 7; ++a)
        d->findChild<QComboBox*>(QStringLiteral("comboxRovana%1").arg(a + 1))
            ->setCurrentIndex(directions.at(a));
    {
        // Choosing a family normally opens the restart question, and no answer is arranged here.
        // The signals are blocked just for this block, so the save button and the other fields
        // work as usual afterwards.
        QSignalBlocker quiet(find<QComboBox>("comboxRovana"));
        find<QComboBox>("comboxRovana")->setCurrentIndex(familyEntry);
    }
    // Set to the opposite of what is expected, so the check at the end proves that the save wrote
    // the flag. Family entry 0 stores false, entries 1 and 2 store true.
    g_SysConfig.set3Axis(!threeAxis);
    QCOMPARE(sentBy([&] { find<QPushButton>("btnRovanaSave")->click(); }),
        QStringList({ "$27=90", "$49=20", "$41=1.5", "$42=0", "$43=-2", "$40=1", "$23=" + mask }));
    QCOMPARE(g_SysConfig.is3Axis(), threeAxis);
}

void TestParamDialog::homingMaskReadBack_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<int>>("directions"); // comboxRovana1 .. 7
    // The expected values fit a binary text of eight digits read from the left, with the first
    // digit unused. 16 is "00010000" and its fourth digit is axis 1; 1 is "00000001" and its
    // eighth is axis 4. Bit 128 falls on the unused digit, so 255 reads like 127.
    QTest::newRow("16") << "$23=16\r" << QList<int> { 1, 0, 0, 0, 0, 0, 0 };
    QTest::newRow("127") << "$23=127" << QList<int> { 1, 1, 1, 1, 1, 1, 1 };
    QTest::newRow("255 reads like 127") << "$23=255" << QList<int> { 1, 1, 1, 1, 1, 1, 1 };
    QTest::newRow("0") << "$23=0" << QList<int> { 0, 0, 0, 0, 0, 0, 0 };
    QTest::newRow("1") << "$23=1" << QList<int> { 0, 0, 0, 1, 0, 0, 0 };
    // 256 is "100000000": positions counted on the longer text.
    QTest::newRow("256") << "$23=256" << QList<int> { 0, 0, 0, 0, 0, 0, 0 };
    QTest::newRow("257") << "$23=257" << QList<int> { 0, 0, 0, 0, 0, 0, 0 };
    // Nine digits shift the places by one. In "100000100" the seventh digit from the left is set,
    // which is the place of axis 5, while the last digit lies beyond the eight that are read. For
    // the same reason 257 sets nothing.
    QTest::newRow("260: 100000100") << "$23=260" << QList<int> { 0, 0, 0, 0, 1, 0, 0 };
    QTest::newRow("not a number") << "$23=abc" << QList<int> { 0, 0, 0, 0, 0, 0, 0 };
    // A negative value is written in two's complement: every bit set.
    QTest::newRow("negative") << "$23=-3" << QList<int> { 1, 1, 1, 1, 1, 1, 1 };
}

void TestParamDialog::homingMaskReadBack()
{
    QFETCH(QString, line);
    QFETCH(QList<int>, directions);
    ParamDialog* d = makeDialog();
    QVERIFY(d);
    // Each combo starts on the opposite of its expected entry, so one that the line fails to write
    // is found out. This also shows that a mask that is not a number sets all seven back to 0 and
    // does not leave them as they were.
    for (int a = 0; a < 7; ++a)
        d->findChild<QComboBox*>(QStringLiteral("comboxRovana%1").arg(a + 1))
            ->setCurrentIndex(1 - directions.at(a));
    receive(line);
    QList<int> got;
    for (int a = 0; a < 7; ++a)
        got << d->findChild<QComboBox*>(QStringLiteral("comboxRovana%1").arg(a + 1))
                   ->currentIndex();
    QCOMPARE(got, directions);
}

// The test class is declared in this .cpp and not in a header, so the code that moc makes for its
// Q_OBJECT has to be included here, after the class.
QTEST_MAIN(TestParamDialog)
#include "tst_paramdialog.moc"
