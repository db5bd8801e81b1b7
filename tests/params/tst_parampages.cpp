// The Motor setting, Motion space and Calibration pages of the settings dialog, inside the main
// window, against the simulated arm of each family: what the pages show, and the lines the
// device receives from their buttons, fields and keys.
#include "mainwindow/devicerunstate.h"
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "params/paramdialog.h"
#include "tests/params/settingswindow.h"
#include "tests/support/launcherrecorder.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

namespace {

using Lines = QList<QByteArray>;

// The simulated arm's dump values, by page axis 1 .. 7.
const Lines DumpPulse = { "$104=38.482", "$105=113.100", "$106=40.000", "$100=32.000",
    "$101=22.712", "$102=11.356", "$103=211.111" };
const Lines DumpSpeed = { "$114=2000.000", "$115=2500.000", "$116=2000.000", "$110=3000.000",
    "$111=1500.000", "$112=2000.000", "$113=2000.000" };

SimDevice::Model modelOf(int family)
{
    return family == 3 ? SimDevice::Brix3 : family == 4 ? SimDevice::Q6 : SimDevice::Kelvary;
}

// Without the status queries: the window's busy poll asks after each line of the page that
// moves the arm, as soon as its tick comes, so they fall among the page's lines by the clock.
Lines withoutQueries(Lines lines)
{
    lines.removeAll("?");
    return lines;
}

QByteArray move(const char* axis, const char* value)
{
    return QByteArray("M21 G90 G00 ") + axis + value + " F2000.00";
}

// One turn of the mouse wheel over the widget as the window system delivers it: spontaneous,
// to the widget under the pointer, the focus left where it is.
void wheelOver(QWidget* widget, int delta)
{
    const QPointF local = QRect(QPoint(), widget->size()).center();
    QWheelEvent wheel(local, widget->mapToGlobal(local.toPoint()), QPoint(), QPoint(0, delta),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(widget, &wheel);
}

} // namespace

class TestParamPages : public QObject, private SettingsWindowFixture {
    Q_OBJECT
private slots:
    void initTestCase() { g_QSerial.init(); }
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    void motorAndMotionSavesPerFamily_data();
    void motorAndMotionSavesPerFamily();
    void pastedTextsOnTheWire_data();
    void pastedTextsOnTheWire();
    void pastedLineBreakSendsNothing_data();
    void pastedLineBreakSendsNothing();
    void calibrationStartAndSave_data();
    void calibrationStartAndSave();
    void calibrationHelpLinkOnlyInChinese_data();
    void calibrationHelpLinkOnlyInChinese();
    void boxFocusedByItsPageTakesNoWheel_data();
    void boxFocusedByItsPageTakesNoWheel();
    void jogButtonsAndTypedAngles();
    void lookingAtAFieldMovesNothing_data();
    void lookingAtAFieldMovesNothing();
    void typedAngleMovesOnce_data();
    void typedAngleMovesOnce();
    void keyTable_data();
    void keyTable();
    void keysNeverCloseOrPressDefaults();
    void jogAfterCalibrationKeepsThePagesJoints_data();
    void jogAfterCalibrationKeepsThePagesJoints();
    void cartesianFieldsKeepTheirAxesAfterCalibration();
    void calibrationModeSurvivesClosingDialogAndPort();

private:
    // The arm of the family, in developer mode.
    bool connect(int family, const QList<QPair<QString, QString>>& changes = {})
    {
        QList<QPair<QString, QString>> all = { { "<debug>0</debug>", "<debug>1</debug>" },
            { "<kelvraarc>6</kelvraarc>",
                QStringLiteral("<kelvraarc>%1</kelvraarc>").arg(family) } };
        if (!connectArm(modelOf(family), all + changes))
            return false;
        // The dump's last key gets a value that the connection's dump did not carry, so that
        // waitForDump() sees the end of the dialog's own dump: a dump line still under way
        // would overwrite a field that a test edits.
        m_device->setSetting(146, "-20.5");
        return true;
    }
    void waitForDump();
    // Start answered yes, the sixth axis included, the dialog the active window.
    void startCalibration(ModalAnswerer& answerer);
    // The focus leaves the field as the user makes it: a click on another field, Tab, another
    // page of the dialog (the page comes back afterwards), or closing the dialog.
    void leaveField(QLineEdit* edit, const QString& way);
    // What the device received up to a line of the test's own, without that line.
    Lines receivedUpToMarker();
    Lines sentBy(const std::function<void()>& fn, const QByteArray& last);
};

void TestParamPages::waitForDump()
{
    QVERIFY(received(*m_device, "$$"));
    // The last key of the dump has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(field<QLineEdit>("lineeditLimit3_2")->text(),
        QString::fromLatin1(m_device->setting(146)), WaitBoundMs);
}

void TestParamPages::startCalibration(ModalAnswerer& answerer)
{
    field<QToolButton>("btnLeftCalibration")->click();
    field<QComboBox>("comboBox6AixCalibration")->setCurrentIndex(1);
    answerer.clickButton(QStringLiteral("btnYes"));
    field<QPushButton>("btnCalibrationStart")->click();
    QVERIFY(received(*m_device, "M42"));
    QApplication::setActiveWindow(m_window->settingsDialog());
    QVERIFY(QTest::qWaitForWindowActive(m_window->settingsDialog()));
}

void TestParamPages::leaveField(QLineEdit* edit, const QString& way)
{
    QVERIFY(edit->hasFocus());
    if (way == QLatin1String("click")) {
        field<QLineEdit>("lineeditMoveStep")->setFocus(Qt::MouseFocusReason);
    } else if (way == QLatin1String("Tab")) {
        QTest::keyClick(edit, Qt::Key_Tab);
    } else if (way == QLatin1String("page")) {
        field<QToolButton>("btnLeftBase")->click();
        QVERIFY(!edit->isVisible());
        QVERIFY(!edit->hasFocus());
        field<QToolButton>("btnLeftCalibration")->click();
        return;
    } else {
        m_window->settingsDialog()->close();
    }
    QVERIFY(!edit->hasFocus());
}

Lines TestParamPages::receivedUpToMarker()
{
    // No status query: its report would rewrite the jog panel, which checks its limits.
    const QByteArray mark = "(end of the fields)";
    m_device->setReply(mark, SimReply::lines({ "ok" }));
    g_QSerial.send(QString::fromLatin1(mark));
    if (!received(*m_device, mark))
        qWarning("the device never received the test's marker");
    Lines lines = withoutQueries(m_device->receivedLines());
    lines.removeAll(mark);
    return lines;
}

// The lines the device receives from fn, up to and including the line last, without the
// status queries.
Lines TestParamPages::sentBy(const std::function<void()>& fn, const QByteArray& last)
{
    if (!clearDevice())
        qWarning("a line sent before never reached the device");
    fn();
    if (!received(*m_device, last))
        qWarning("the device never received %s", last.constData());
    return withoutQueries(m_device->receivedLines());
}

void TestParamPages::motorAndMotionSavesPerFamily_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("boxShift");
    QTest::addColumn<Lines>("motion");
    // The dump sets the soft limit to 1 ("Open") and the hard limit to 7 (no item: -1).
    const Lines first = { "$134=170.000", "$20=1", "$21=-1", "$135=90.000", "$136=90.000",
        "$146=-20.5", "$144=170.000", "$145=90.000" };
    const Lines axes57 = { "$143=0.000", "$132=360.000", "$131=120.000", "$142=360.000",
        "$133=0.000", "$141=120.000" };
    const Lines axis4 = { "$140=180.000", "$130=180.000" };
    QTest::newRow("six axes") << 6 << 0 << first + axes57 + axis4;
    QTest::newRow("four axes") << 4 << 45 << first + axis4;
    QTest::newRow("three axes") << 3 << 80 << first;
}

void TestParamPages::motorAndMotionSavesPerFamily()
{
    QFETCH(int, family);
    QFETCH(int, boxShift);
    QFETCH(Lines, motion);
    QVERIFY(connect(family));
    m_device->setSetting(20, "1");
    m_device->setSetting(21, "7");
    m_device->setSetting(146, "-20.5");
    const Lines accelerationDefaults = { "$124=150.000", "$125=150.000", "$126=50.000",
        "$120=80.000", "$121=80.000", "$122=50.000", "$123=500.000" };

    ModalAnswerer answerer;
    Lines pulse, speed, acceleration, limits;
    runSettings(answerer, [&](ParamDialog*) {
        waitForDump();
        field<QToolButton>("btnLeftMachinery")->click();
        for (int a = 1; a <= 7; ++a) {
            for (const char* group : { "pulse", "motorspeed", "acceleration" }) {
                const QString name = QStringLiteral("lineEdit_%1_%2").arg(group).arg(a);
                QVERIFY2(field<QLineEdit>(name)->isVisible() == (a <= family || family == 6),
                    qPrintable(name));
            }
        }
        QCOMPARE(field<QWidget>("widgetMotorPulse")->pos(), QPoint(570, 130 - boxShift));
        QCOMPARE(field<QWidget>("widgetMotorSpeed")->pos(), QPoint(570, 290 - boxShift));
        QCOMPARE(field<QWidget>("widgetMotorAcceleration")->pos(), QPoint(570, 450 - boxShift));
        QVERIFY(field<QWidget>("btnMotorAcceleration")->isVisible());

        // Hidden axes are saved too, with what the dump of the six-axis values put there.
        pulse = sentBy([&] { field<QPushButton>("btnSaveMotorPulse")->click(); }, "$103=211.111");
        field<QLineEdit>("lineEdit_acceleration_2")->setText(QStringLiteral("999"));
        field<QLineEdit>("lineEdit_motorspeed_1")->setText(QStringLiteral("1234"));
        speed = sentBy([&] { field<QPushButton>("btnSaveMotorSpeed")->click(); }, "$113=2000.000");
        acceleration
            = sentBy([&] { field<QPushButton>("btnMotorAcceleration")->click(); }, "$123=500.000");
        QCOMPARE(field<QLineEdit>("lineEdit_acceleration_2")->text(), QStringLiteral("150.000"));
        // Restoring one group leaves the other groups' typing alone.
        QCOMPARE(field<QLineEdit>("lineEdit_motorspeed_1")->text(), QStringLiteral("1234"));

        field<QToolButton>("btnLeftMotion")->click();
        QCOMPARE(field<QComboBox>("comboxlimit1")->currentText(), QStringLiteral("Open"));
        QCOMPARE(field<QComboBox>("comboxlimit2")->currentIndex(), -1);
        QCOMPARE(field<QLineEdit>("lineeditLimit3_2")->text(), QStringLiteral("-20.5"));
        QCOMPARE(field<QWidget>("widgetMaxmain")->isVisible(), family == 6);
        QCOMPARE(field<QWidget>("lineeditLimit4")->isVisible(), family >= 4);
        limits = sentBy([&] { field<QPushButton>("btnLimitSave")->click(); }, motion.last());
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(describe(pulse), describe(DumpPulse));
    Lines typedSpeed = DumpSpeed;
    typedSpeed[0] = "$114=1234";
    QCOMPARE(describe(speed), describe(typedSpeed));
    QCOMPARE(describe(acceleration), describe(accelerationDefaults));
    QCOMPARE(describe(limits), describe(motion));
    // The arm keeps what was written.
    QCOMPARE(m_device->setting(125), QByteArray("150.000"));
    QCOMPARE(m_device->setting(146), QByteArray("-20.5"));
}

void TestParamPages::pastedTextsOnTheWire_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("trigger"); // a button, or "Return" in the field
    QTest::addColumn<QByteArray>("line"); // the line of the field, %1 its value
    QTest::addColumn<QString>("name"); // the field's name in the warning
    QTest::addColumn<QString>("range");
    QTest::newRow("Basics tool offset X") << "btnLeftBase" << "lineditbaseToolx" << "btnBaseSave"
                                          << QByteArray("$46=%1") << "Custom tool offset X"
                                          << "-1000 to 1000";
    QTest::newRow("Manipulator workpiece offset X")
        << "btnLeftRovana" << "lineEditRovanaX" << "btnRovanaSave" << QByteArray("$41=%1")
        << "Workpiece offset X" << "-1000 to 1000";
    QTest::newRow("Motor pulse axis 1") << "btnLeftMachinery" << "lineEdit_pulse_1"
                                        << "btnSaveMotorPulse" << QByteArray("$104=%1")
                                        << "1-axis motor pulse equivalent" << "0.001 to 100000";
    QTest::newRow("Motion space backward axis 3")
        << "btnLeftMotion" << "lineeditLimit3_2" << "btnLimitSave" << QByteArray("$146=%1")
        << "3-axis aximum backward stroke" << "-100000 to 100000";
    QTest::newRow("Calibration angle axis 2")
        << "btnLeftCalibration" << "lineeditMoveNumber_2" << "Return"
        << QByteArray("M21 G90 G00 Y%1 F2000.00") << "2-axis calibration position"
        << "-360 to 360";
}

// Field x pasted text -> what reaches the simulated arm, and the warning. A text that is no
// number of the field's range sends nothing of its save, never a 0 or a clipped value; the
// number that passes is the trimmed text, and that is what goes out.
void TestParamPages::pastedTextsOnTheWire()
{
    QFETCH(QString, page);
    QFETCH(QString, fieldName);
    QFETCH(QString, trigger);
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    QFETCH(QString, range);
    const QString nothing = QStringLiteral("Nothing was sent; please ");
    const struct {
        const char* label;
        QString pasted;
        QByteArray value; // empty: nothing goes out
        QString warning; // its start
    } cases[] = {
        { "a number", QStringLiteral("12.5"), "12.5", QString() },
        { "spaces around", QStringLiteral("  7 "), "7", QString() },
        { "a line end after", QStringLiteral("12.5\n"), "12.5", QString() },
        { "two lines", QStringLiteral("12.5\n7"), QByteArray(),
            QStringLiteral("The field \"%1\" holds a line break or another control character")
                .arg(name) },
        { "blanks inside", QStringLiteral("12 5"), QByteArray(),
            QStringLiteral("The field \"%1\" holds no number. ").arg(name) + nothing },
        { "a word", QStringLiteral("abc"), QByteArray(),
            QStringLiteral("The field \"%1\" holds no number. ").arg(name) + nothing },
        { "empty", QString(), QByteArray(),
            QStringLiteral("The field \"%1\" is empty. ").arg(name) + nothing },
        { "out of range", QStringLiteral("1000000"), QByteArray(),
            QStringLiteral("The field \"%1\" holds a number outside its range of %2. ")
                .arg(name, range)
                + nothing },
        { "very long", QString(40000, QLatin1Char('9')), QByteArray(),
            QStringLiteral("The field \"%1\" holds a number of more than 20 characters")
                .arg(name) },
    };
    QVERIFY(connect(6));
    // The test's own line that marks the end of a save: no status query, whose report would
    // rewrite the jog panel meanwhile.
    const QByteArray mark = "(end of save)";
    m_device->setReply(mark, SimReply::lines({ "ok" }));
    ModalAnswerer answerer;
    QStringList table;
    runSettings(answerer, [&](ParamDialog* dialog) {
        waitForDump();
        field<QToolButton>(page)->click();
        if (trigger == QLatin1String("Return")) {
            answerer.clickButton(QStringLiteral("btnYes"));
            field<QPushButton>("btnCalibrationStart")->click();
            QVERIFY(received(*m_device, "M40"));
            QApplication::setActiveWindow(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
        }
        auto* edit = field<QLineEdit>(fieldName);
        QVERIFY(edit && edit->isVisible());
        for (const auto& c : cases) {
            QVERIFY(clearDevice());
            edit->setFocus();
            if (c.pasted.isEmpty()) {
                edit->clear();
            } else {
                QApplication::clipboard()->setText(c.pasted);
                edit->selectAll();
                edit->paste();
            }
            // The field keeps what was pasted (a line edit holds at most 32767 characters).
            QCOMPARE(edit->text(), c.pasted.left(32767));
            const int seenBefore = answerer.seen().size();
            const int unexpectedBefore = answerer.unexpected().size();
            if (!c.warning.isEmpty())
                answerer.clickButton(QStringLiteral("btnClose"));
            if (trigger == QLatin1String("Return"))
                QTest::keyClick(edit, Qt::Key_Return);
            else
                field<QPushButton>(trigger)->click();
            // The Basics save asks for the status itself half a second later.
            if (!c.value.isEmpty() && page == QLatin1String("btnLeftBase"))
                QVERIFY(received(*m_device, "?"));
            g_QSerial.send(QString::fromLatin1(mark));
            QVERIFY(received(*m_device, mark));
            Lines sent = m_device->receivedLines();
            sent.removeAll(mark);
            sent.removeAll("?");
            const QByteArray expected
                = QString::fromLatin1(line).arg(QString::fromLatin1(c.value)).toLatin1();
            // The field's warning among what the dialogs showed meanwhile (a status report may
            // have had the jog panel warn about its own limits first).
            QString shown;
            const QList<ModalAnswerer::Seen> meanwhile = answerer.seen().mid(seenBefore)
                + answerer.unexpected().mid(unexpectedBefore);
            for (const ModalAnswerer::Seen& seen : meanwhile) {
                if (seen.text.startsWith(QLatin1String("The field")))
                    shown = seen.text;
            }
            table << QStringLiteral("%1 | %2 -> %3 | %4")
                         .arg(name, QLatin1String(c.label),
                             sent.contains(expected) ? QString::fromLatin1(expected)
                                                     : QStringLiteral("nothing"),
                             shown.isEmpty() ? QStringLiteral("no message") : shown);
            if (c.value.isEmpty()) {
                QVERIFY2(sent.isEmpty(), qPrintable(c.label + (": " + describe(sent))));
                QVERIFY2(shown.startsWith(c.warning), qPrintable(c.label + (": " + shown)));
                // The field is selected for the correction, its text kept.
                QCOMPARE(edit->selectedText(), edit->text());
            } else {
                QVERIFY2(shown.isEmpty(), qPrintable(c.label + (": " + shown)));
                QVERIFY2(sent.contains(expected), qPrintable(c.label + (": " + describe(sent))));
                // A Return sends the move and nothing else (Return and the focus may each
                // finish the editing: the same move).
                if (trigger == QLatin1String("Return"))
                    QCOMPARE(sent.count(expected), sent.size());
            }
        }
        // Nothing is left to go out when the dialog closes.
        edit->setText(QStringLiteral("0"));
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    qInfo().noquote() << "\n" + table.join('\n');
}

void TestParamPages::pastedLineBreakSendsNothing_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("trigger"); // a button, or "Return" in the field
    QTest::addColumn<QString>("pasted");
    const QString injection = QStringLiteral("5\n$N0=G28 X0");
    QTest::newRow("Manipulator save")
        << "btnLeftRovana" << "lineEditRovanaX" << "btnRovanaSave" << injection;
    QTest::newRow("motion space save")
        << "btnLeftMotion" << "lineeditLimit3_2" << "btnLimitSave" << injection;
    QTest::newRow("motor group save")
        << "btnLeftMachinery" << "lineEdit_pulse_3" << "btnSaveMotorPulse" << injection;
    QTest::newRow("calibration angle")
        << "btnLeftCalibration" << "lineeditMoveNumber_2" << "Return" << injection;
    QTest::newRow("carriage return, tab, separator")
        << "btnLeftRovana" << "lineEditRovanaX" << "btnRovanaSave" << QStringLiteral("5\r\t\u20281");
}

// A line break pasted into a field would start a second device line: the save or move sends
// none of its lines and says why.
void TestParamPages::pastedLineBreakSendsNothing()
{
    QFETCH(QString, page);
    QFETCH(QString, fieldName);
    QFETCH(QString, trigger);
    QFETCH(QString, pasted);
    QVERIFY(connect(6));
    ModalAnswerer answerer;
    Lines lines;
    QString shown;
    runSettings(answerer, [&](ParamDialog* dialog) {
        waitForDump();
        field<QToolButton>(page)->click();
        if (page == QLatin1String("btnLeftCalibration")) {
            answerer.clickButton(QStringLiteral("btnYes"));
            field<QPushButton>("btnCalibrationStart")->click();
            QVERIFY(received(*m_device, "M40"));
        }
        auto* edit = field<QLineEdit>(fieldName);
        QVERIFY(edit && edit->isVisible());
        QApplication::clipboard()->setText(pasted);
        edit->selectAll();
        edit->paste();
        QCOMPARE(edit->text(), pasted);
        answerer.clickButton(QStringLiteral("btnClose"));
        QVERIFY(clearDevice());
        if (trigger == QLatin1String("Return")) {
            QApplication::setActiveWindow(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            field<QPushButton>(trigger)->click();
        }
        shown = answerer.last().text;
        lines = receivedUpToMarker();
        edit->setText(QStringLiteral("0"));
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QVERIFY2(shown.contains(QLatin1String("control character")), qPrintable(shown));
    QCOMPARE(describe(lines), describe({}));
}

void TestParamPages::calibrationStartAndSave_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("sixthAxis");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Lines>("start");
    QTest::addColumn<Lines>("save");
    QTest::newRow("six axes, yes") << 6 << false << "btnYes" << Lines { "M40" } << Lines { "M41" };
    QTest::newRow("six axes with the sixth, yes")
        << 6 << true << "btnYes" << Lines { "M40", "M42" } << Lines { "M41", "M43" };
    QTest::newRow("six axes with the sixth, no")
        << 6 << true << "btnClose" << Lines {} << Lines { "M41", "M43" };
    QTest::newRow("four axes, yes") << 4 << false << "btnYes" << Lines { "M40" } << Lines { "M41" };
    QTest::newRow("three axes, no") << 3 << false << "btnClose" << Lines {} << Lines { "M41" };
}

void TestParamPages::calibrationStartAndSave()
{
    QFETCH(int, family);
    QFETCH(bool, sixthAxis);
    QFETCH(QString, answer);
    QFETCH(Lines, start);
    QFETCH(Lines, save);
    QVERIFY(connect(family));
    const bool yes = answer == QLatin1String("btnYes");

    ModalAnswerer answerer;
    Lines started, saved;
    bool calibratingAfterStart = false, sixthRowEnabled = false;
    runSettings(answerer, [&](ParamDialog*) {
        waitForDump();
        QVERIFY(clearDevice());
        field<QToolButton>("btnLeftCalibration")->click();
        QCOMPARE(field<QWidget>("comboBox6AixCalibration")->isVisible(), family == 6);
        QCOMPARE(field<QWidget>("btnMoveJ5")->isVisible(), family == 6);
        QCOMPARE(field<QWidget>("btnMoveJ6")->isVisible(), family == 6);
        QCOMPARE(field<QWidget>("btnMoveJ4")->isVisible(), family >= 4);
        QVERIFY(!field<QWidget>("widgetCalibration")->isEnabled());
        if (sixthAxis)
            field<QComboBox>("comboBox6AixCalibration")->setCurrentIndex(1);
        answerer.clickButton(answer);
        field<QPushButton>("btnCalibrationStart")->click();
        calibratingAfterStart = field<QWidget>("widgetCalibration")->isEnabled();
        sixthRowEnabled = field<QWidget>("widget6AxisCalibration")->isEnabled();
        QCOMPARE(field<QWidget>("comboBox6AixCalibration")->isEnabled(), !yes);
        QTest::qWait(100); // nothing further arrives
        QVERIFY(m_echoes->allRead());
        started = withoutQueries(m_device->receivedLines());
        saved = sentBy([&] { field<QPushButton>("btnCalibrationFinished")->click(); }, save.last());
        QVERIFY(!field<QWidget>("widgetCalibration")->isEnabled());
        QVERIFY(!field<QWidget>("widget6AxisCalibration")->isEnabled());
        QVERIFY(field<QWidget>("comboBox6AixCalibration")->isEnabled());
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(answerer.seen().value(1).title, QStringLiteral("Question"));
    QCOMPARE(calibratingAfterStart, yes);
    QCOMPARE(sixthRowEnabled, yes && sixthAxis);
    QCOMPARE(describe(started), describe(start));
    QCOMPARE(describe(saved), describe(save));
}

void TestParamPages::calibrationHelpLinkOnlyInChinese_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("opened"); // empty: no link shown
    QTest::newRow("Chinese, configured") << "2"
                                         << "https://docs.test/cn/calibrate"
                                         << "https://docs.test/cn/calibrate";
    QTest::newRow("Chinese, a local program refused")
        << "2"
        << "file:///bin/sh"
        << "https://rovana.example/cn/manual/calibration/";
    QTest::newRow("English") << "1"
                             << "https://docs.test/cn/calibrate"
                             << "";
}

void TestParamPages::calibrationHelpLinkOnlyInChinese()
{
    QFETCH(QString, language);
    QFETCH(QString, configured);
    QFETCH(QString, opened);
    QVERIFY(connect(6,
        { { "<language>1</language>", QStringLiteral("<language>%1</language>").arg(language) },
            { "</config>",
                QStringLiteral("<web><calibration_cn>%1</calibration_cn></web></config>")
                    .arg(configured) } }));
    LauncherRecorder launcher;
    ModalAnswerer answerer;
    bool linkShown = false;
    runSettings(answerer, [&](ParamDialog*) {
        answerer.call([&](QWidget* box) {
            auto* link = box->findChild<QPushButton*>(QStringLiteral("btnUrl"));
            linkShown = link && link->isVisible();
            if (linkShown)
                ModalAnswerer::press(box, QStringLiteral("btnUrl"));
            // The box stays open after the link: Yes still answers it.
            QVERIFY(box->isVisible());
            ModalAnswerer::press(box, QStringLiteral("btnYes"));
        });
        field<QToolButton>("btnLeftCalibration")->click();
        field<QPushButton>("btnCalibrationStart")->click();
        QVERIFY(received(*m_device, "M40"));
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(linkShown, !opened.isEmpty());
    if (opened.isEmpty()) {
        QVERIFY(launcher.urls.isEmpty());
    } else {
        QCOMPARE(launcher.urls.size(), 1);
        QCOMPARE(launcher.urls.first(), QUrl(opened));
    }
}

void TestParamPages::boxFocusedByItsPageTakesNoWheel_data()
{
    QTest::addColumn<QString>("page"); // its left button; empty: the page the dialog opens on
    QTest::addColumn<QString>("box");
    QTest::newRow("Onboarding Guide") << "" << "comboxbaseGuide";
    QTest::newRow("6th axis calibration") << "btnLeftCalibration" << "comboBox6AixCalibration";
}

// A box that its page focused as it opened is no box the user chose: a wheel turned over it
// changes nothing (not the stored guide setting, nor whether Start calibrates the sixth axis).
// Once the user clicked into it, the wheel changes it.
void TestParamPages::boxFocusedByItsPageTakesNoWheel()
{
    QFETCH(QString, page);
    QFETCH(QString, box);
    QVERIFY(connect(6));
    const bool calibration = !page.isEmpty();
    const bool showHelp = g_SysConfig.getShowHelp();
    ModalAnswerer answerer;
    int before = -1, unclicked = -1, clicked = -1;
    bool helpAfterLook = !showHelp;
    Lines started;
    runSettings(answerer, [&](ParamDialog* d) {
        waitForDump();
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        if (calibration)
            field<QToolButton>(page)->click();
        auto* combo = field<QComboBox>(box);
        QVERIFY2(combo->hasFocus(), "the page gave the box no focus");
        before = combo->currentIndex();
        // Towards the other item, whichever is shown.
        const int delta = before == 0 ? -120 : 120;
        wheelOver(combo, delta);
        unclicked = combo->currentIndex();
        helpAfterLook = g_SysConfig.getShowHelp();
        if (calibration) {
            QVERIFY(clearDevice());
            answerer.clickButton(QStringLiteral("btnYes"));
            field<QPushButton>("btnCalibrationStart")->click();
            QVERIFY(received(*m_device, "M40"));
            started = receivedUpToMarker();
            field<QPushButton>("btnCalibrationFinished")->click();
            QVERIFY(received(*m_device, "M41"));
            // The question took the activation.
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
        }
        // Clicked into: a click takes the focus afresh.
        combo->clearFocus();
        combo->setFocus(Qt::MouseFocusReason);
        wheelOver(combo, delta);
        clicked = combo->currentIndex();
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(unclicked, before);
    QCOMPARE(helpAfterLook, showHelp);
    QCOMPARE(clicked, 1 - before);
    if (calibration) {
        QCOMPARE(describe(started), describe({ "M40" }));
    } else {
        QCOMPARE(g_SysConfig.getShowHelp(), !showHelp);
    }
}

void TestParamPages::jogButtonsAndTypedAngles()
{
    QVERIFY(connect(6));
    ModalAnswerer answerer;
    Lines lines;
    QStringList fields;
    QStringList warnings;
    runSettings(answerer, [&](ParamDialog*) {
        waitForDump();
        field<QToolButton>("btnLeftCalibration")->click();
        answerer.clickButton(QStringLiteral("btnYes"));
        field<QPushButton>("btnCalibrationStart")->click();
        QVERIFY(received(*m_device, "M40"));
        QVERIFY(clearDevice());
        auto* x = field<QLineEdit>("lineeditMoveNumber_1");
        auto* y = field<QLineEdit>("lineeditMoveNumber_2");
        auto* z = field<QLineEdit>("lineeditMoveNumber_3");
        field<QPushButton>("btnMoveJ1")->click(); // 0 + 2
        fields << x->text();
        field<QPushButton>("btnMoveJ1_1")->click(); // 2 - 2
        fields << x->text();
        field<QPushButton>("btnMoveJ2")->click(); // 0 + 2
        field<QPushButton>("btnStep_1")->click();
        fields << field<QLineEdit>("lineeditMoveStep")->text();
        field<QPushButton>("btnMoveJ2_1")->click(); // 2 - 0.5
        fields << y->text();
        z->setText(QStringLiteral("0.1"));
        field<QLineEdit>("lineeditMoveStep")->setText(QStringLiteral(" 0.2 "));
        field<QPushButton>("btnMoveJ3")->click(); // 0.1 + 0.2
        fields << z->text();
        // A step that is no number moves nothing (it was a jog by 0), and says so; so does a
        // jog past the angle's range.
        z->setText(QStringLiteral("1.50"));
        field<QLineEdit>("lineeditMoveStep")->setText(QStringLiteral("abc"));
        answerer.clickButton(QStringLiteral("btnClose"));
        field<QPushButton>("btnMoveJ3")->click();
        fields << z->text();
        warnings << answerer.last().text;
        field<QPushButton>("btnStep_10")->click();
        z->setText(QStringLiteral("355"));
        answerer.clickButton(QStringLiteral("btnClose"));
        field<QPushButton>("btnMoveJ3")->click();
        fields << z->text();
        warnings << answerer.last().text;
        field<QPushButton>("btnMoveJ6")->click(); // sixth row off: disabled, nothing
        // Typed angles go out trimmed on Return and on focus loss; an empty one not at all.
        QApplication::setActiveWindow(m_window->settingsDialog());
        QVERIFY(QTest::qWaitForWindowActive(m_window->settingsDialog()));
        y->setFocus();
        y->setText(QStringLiteral(" 15\n"));
        QTest::keyClick(y, Qt::Key_Return);
        y->selectAll();
        QTest::keyClick(y, Qt::Key_Backspace);
        answerer.clickButton(QStringLiteral("btnClose"));
        x->setFocus();
        warnings << answerer.last().text;
        y->setText(QStringLiteral("0"));
        lines = receivedUpToMarker();
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(fields, QStringList({ "2", "0", "0.5", "1.5", "0.3", "1.50", "355" }));
    QCOMPARE(warnings,
        QStringList({ "The field \"Step size\" holds no number. Nothing was sent; please enter a "
                      "number such as 12.5 in the selected field.",
            "The field \"3-axis calibration position\" holds a number outside its range of -360 "
            "to 360. Nothing was sent; please correct the selected field.",
            "The field \"2-axis calibration position\" is empty. Nothing was sent; please enter a "
            "number in the selected field." }));
    // A warning selects its field, so the field that had the focus before loses it: that sends
    // nothing, as the user typed nothing there (Z when the Y field takes the focus, X when the
    // emptied Y field is selected).
    QCOMPARE(describe(lines),
        describe({ move("X", "2"), move("X", "0"), move("Y", "2"), move("Y", "1.5"),
            move("Z", "0.3"), move("Y", "15") }));
}

void TestParamPages::lookingAtAFieldMovesNothing_data()
{
    QTest::addColumn<QString>("way");
    for (const char* way : { "click", "Tab", "page", "close" })
        QTest::newRow(way) << QString::fromLatin1(way);
}

// The fields are never read from the arm: a field the user only clicks into and leaves turns no
// joint, whichever field and however the focus leaves it, also one that shows a stepped angle.
void TestParamPages::lookingAtAFieldMovesNothing()
{
    QFETCH(QString, way);
    QVERIFY(connect(6));
    const bool closes = way == QLatin1String("close");
    Lines stepped, looked;
    for (int row = 1; row <= 6; ++row) {
        ModalAnswerer answerer;
        runSettings(answerer, [&](ParamDialog*) {
            if (row == 1) {
                startCalibration(answerer);
                QVERIFY(clearDevice());
                stepped = sentBy([&] { field<QPushButton>("btnMoveJ1")->click(); },
                    move("X", "2"));
                QVERIFY(clearDevice());
            } else {
                field<QToolButton>("btnLeftCalibration")->click();
                QApplication::setActiveWindow(m_window->settingsDialog());
                QVERIFY(QTest::qWaitForWindowActive(m_window->settingsDialog()));
            }
            for (int r = closes ? row : 1; r <= (closes ? row : 6); ++r) {
                auto* edit = field<QLineEdit>(QStringLiteral("lineeditMoveNumber_%1").arg(r));
                QVERIFY(edit->isEnabled() && edit->isVisible());
                edit->setFocus(Qt::MouseFocusReason);
                leaveField(edit, way);
            }
        });
        QVERIFY(answerer.allAnswered());
        if (!closes)
            break;
    }
    // Each show of the dialog asks for the settings ("$$"); no joint moves.
    for (const QByteArray& line : receivedUpToMarker()) {
        if (line != "$$")
            looked << line;
    }
    QCOMPARE(describe(stepped), describe({ move("X", "2") }));
    QVERIFY2(looked.isEmpty(), qPrintable("the arm received " + describe(looked)));
}

void TestParamPages::typedAngleMovesOnce_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed"); // empty: the field's text stays
    // R: Return, E: keypad Enter, L: leave the field, S: step, F: click into the field again,
    // B: Backspace, a digit: typed
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("way");
    QTest::addColumn<Lines>("lines");
    QTest::newRow("edit, click elsewhere") << 1 << "12" << "L" << "click" << Lines { move("X", "12") };
    QTest::newRow("edit, Tab") << 2 << "-7.5" << "L" << "Tab" << Lines { move("Y", "-7.5") };
    QTest::newRow("edit, another page") << 4 << "30" << "L" << "page" << Lines { move("A", "30") };
    QTest::newRow("edit, close") << 6 << "45" << "L" << "close" << Lines { move("C", "45") };
    QTest::newRow("Return twice") << 3 << "" << "RRL" << "click"
                                  << Lines { move("Z", "0"), move("Z", "0") };
    QTest::newRow("edit, Return, leave") << 5 << "8" << "RL" << "Tab" << Lines { move("B", "8") };
    QTest::newRow("edit, Enter, close") << 1 << "9" << "EL" << "close" << Lines { move("X", "9") };
    QTest::newRow("stepped, then leave") << 2 << "" << "SL" << "Tab" << Lines { move("Y", "2") };
    QTest::newRow("edit, stepped, leave") << 2 << "5" << "SL" << "click"
                                          << Lines { move("Y", "5"), move("Y", "7") };
    // An edit that leaves the angle the page last sent or showed moves nothing.
    QTest::newRow("typed, erased, leave") << 2 << "" << "1BL" << "Tab" << Lines {};
    QTest::newRow("0 typed over 0") << 3 << "0" << "L" << "click" << Lines {};
    QTest::newRow("12 sent, then 123, then 12")
        << 1 << "12" << "LF3BL" << "Tab" << Lines { move("X", "12") };
}

// Return and Enter send the field's angle every time; leaving it sends only an angle typed
// since the page last sent or showed that field's angle.
void TestParamPages::typedAngleMovesOnce()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, keys);
    QFETCH(QString, way);
    QFETCH(Lines, lines);
    QVERIFY(connect(6));
    ModalAnswerer answerer;
    runSettings(answerer, [&](ParamDialog*) {
        startCalibration(answerer);
        QVERIFY(clearDevice());
        auto* edit = field<QLineEdit>(QStringLiteral("lineeditMoveNumber_%1").arg(row));
        edit->setFocus(Qt::MouseFocusReason);
        if (!typed.isEmpty()) {
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        for (const QChar k : keys) {
            if (k == QLatin1Char('R'))
                QTest::keyClick(edit, Qt::Key_Return);
            else if (k == QLatin1Char('E'))
                QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
            else if (k == QLatin1Char('L'))
                leaveField(edit, way);
            else if (k == QLatin1Char('F'))
                edit->setFocus(Qt::MouseFocusReason);
            else if (k == QLatin1Char('B'))
                QTest::keyClick(edit, Qt::Key_Backspace);
            else if (k.isDigit())
                QTest::keyClick(edit, k.toLatin1());
            else {
                // A click on the row's plus button takes the focus from the field first;
                // the field has it back before it is left.
                auto* plus = field<QPushButton>(QStringLiteral("btnMoveJ%1").arg(row));
                plus->setFocus(Qt::MouseFocusReason);
                plus->click();
                edit->setFocus(Qt::MouseFocusReason);
            }
        }
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(describe(receivedUpToMarker()), describe(lines));
}

void TestParamPages::keyTable_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("sixthAxis");
    QTest::addColumn<QString>("keys"); // a: Alt, k: keypad, ^ Up, v Down, else a digit
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("step");
    // Step 2 at first; Up and Down change it by whole numbers.
    QTest::newRow("six axes with the sixth")
        << 6 << true << "1 a1 4 5 6 ak3 a^ av ^ 2 v v v"
        << Lines { move("X", "2"), move("X", "0"), move("A", "2"), move("B", "2"), move("C", "2"),
               move("Z", "-2"), move("Y", "3") }
        << "1";
    QTest::newRow("six axes: row 6 disabled")
        << 6 << false << "6 a6 1" << Lines { move("X", "2") } << "2";
    QTest::newRow("four axes: 5 and 6 do nothing")
        << 4 << false << "4 5 6 a5 a4" << Lines { move("A", "2"), move("A", "0") } << "2";
    QTest::newRow("three axes: 4 to 6 do nothing")
        << 3 << false << "4 5 6 a4 3 k3" << Lines { move("Z", "2"), move("Z", "4") } << "2";
}

void TestParamPages::keyTable()
{
    QFETCH(int, family);
    QFETCH(bool, sixthAxis);
    QFETCH(QString, keys);
    QFETCH(Lines, lines);
    QFETCH(QString, step);
    QVERIFY(connect(family));
    const Lines start = sixthAxis ? Lines { "M40", "M42" } : Lines { "M40" };

    auto press = [](QWidget* target, const QString& key) {
        Qt::KeyboardModifiers modifiers;
        if (key.contains(QLatin1Char('a')))
            modifiers |= Qt::AltModifier;
        if (key.contains(QLatin1Char('k')))
            modifiers |= Qt::KeypadModifier;
        const QChar last = key.at(key.size() - 1);
        const Qt::Key k = last == QLatin1Char('^') ? Qt::Key_Up
            : last == QLatin1Char('v')             ? Qt::Key_Down
                                                   : Qt::Key(Qt::Key_0 + last.digitValue());
        QTest::keyClick(target, k, modifiers);
    };
    ModalAnswerer answerer;
    Lines whileIdle, whileCalibrating;
    QString stepAfter;
    runSettings(answerer, [&](ParamDialog* d) {
        waitForDump();
        field<QToolButton>("btnLeftCalibration")->click();
        QVERIFY(clearDevice());
        // Idle: no key acts.
        for (const char* key : { "1", "^", "a1" })
            press(d, key);
        QCOMPARE(field<QLineEdit>("lineeditMoveStep")->text(), QStringLiteral("2"));
        if (sixthAxis)
            field<QComboBox>("comboBox6AixCalibration")->setCurrentIndex(1);
        answerer.clickButton(QStringLiteral("btnYes"));
        field<QPushButton>("btnCalibrationStart")->click();
        QVERIFY(received(*m_device, "M40"));
        QTest::qWait(50);
        QVERIFY(m_echoes->allRead());
        whileIdle = withoutQueries(m_device->receivedLines());
        QVERIFY(clearDevice());
        for (const QString& key : keys.split(QLatin1Char(' ')))
            press(d, key);
        if (!lines.isEmpty())
            QVERIFY(received(*m_device, lines.last(), lines.count(lines.last())));
        QTest::qWait(100); // nothing further arrives
        QVERIFY(m_echoes->allRead());
        whileCalibrating = withoutQueries(m_device->receivedLines());
        stepAfter = field<QLineEdit>("lineeditMoveStep")->text();
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(describe(whileIdle), describe(start));
    QCOMPARE(describe(whileCalibrating), describe(lines));
    QCOMPARE(stepAfter, step);
}

void TestParamPages::keysNeverCloseOrPressDefaults()
{
    QVERIFY(connect(6));
    ModalAnswerer answerer;
    bool openAfterKeys = false;
    QString pageAfterKeys;
    runSettings(answerer, [&](ParamDialog* d) {
        waitForDump();
        QVERIFY(clearDevice());
        // Basics, calibration idle: Escape and Return in a field reach the dialog.
        auto* tool = field<QLineEdit>("lineditbaseToolx");
        tool->setFocus();
        QTest::keyClick(tool, Qt::Key_Return);
        QTest::keyClick(tool, Qt::Key_Escape);
        QTest::keyClick(d, Qt::Key_Enter);
        // Motor page: Return in a field presses no Save.
        field<QToolButton>("btnLeftMachinery")->click();
        auto* pulse = field<QLineEdit>("lineEdit_pulse_1");
        pulse->setFocus();
        QTest::keyClick(pulse, Qt::Key_Return);
        QTest::keyClick(pulse, Qt::Key_Escape);
        QTest::qWait(100);
        QVERIFY(m_echoes->allRead());
        openAfterKeys = d->isVisible();
        pageAfterKeys = field<QWidget>("stackedWidget")->findChild<QWidget*>("page_4")->isVisible()
            ? QStringLiteral("page_4")
            : QString();
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QVERIFY(openAfterKeys);
    QCOMPARE(pageAfterKeys, QStringLiteral("page_4"));
    QCOMPARE(describe(m_device->receivedLines()), describe({}));
}

// The jog panel's fields hold the arm's pose after the calibration page moved a joint: a jog of
// another joint from the main window carries the joint moved on the page, not the angle the
// panel showed before (which turned it back).
void TestParamPages::jogAfterCalibrationKeepsThePagesJoints_data()
{
    QTest::addColumn<bool>("reported");
    // The jog that follows the dialog at once, before the poll's first report, and the one
    // that follows the report.
    QTest::newRow("jog at once") << false;
    QTest::newRow("jog after the status report") << true;
}

void TestParamPages::jogAfterCalibrationKeepsThePagesJoints()
{
    QFETCH(bool, reported);
    const BusyPollTiming timing = busyPollTiming();
    // No report in the way of the jog at once, however slow the machine.
    if (!reported)
        busyPollTiming().tickMs = 3600 * 1000;
    const auto restore = qScopeGuard([timing] { busyPollTiming() = timing; });
    QVERIFY(connect(6));
    // J3's lower limit as the arm has it (the dump's number without its sign), so that the
    // panel takes 20.
    m_device->setSetting(146, "90.5");
    QVERIFY2(m_device->setMotion(true), qPrintable(m_device->errorString()));
    XmlPanel* panel = m_window->jogPanel();
    auto pose = [panel](const char* key) {
        auto* edit = qobject_cast<QLineEdit*>(panel->findEdit(QLatin1String(key)));
        return edit ? edit->text() : QStringLiteral("(no field %1)").arg(key);
    };
    // J1 to 30 from the main window, typed as the user types it: the panel may first wait for
    // the arm's pose, which the port's opening left unknown.
    auto* px = qobject_cast<QLineEdit*>(panel->findEdit(QStringLiteral("px")));
    px->selectAll();
    QTest::keyClicks(px, QStringLiteral("30"));
    panel->jogMove();
    QVERIFY(received(*m_device, "M21 G90 G00 X30.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00"));

    ModalAnswerer answerer;
    runSettings(answerer, [&](ParamDialog*) {
        waitForDump();
        startCalibration(answerer);
        auto* z = field<QLineEdit>("lineeditMoveNumber_3");
        z->setFocus(Qt::MouseFocusReason);
        z->selectAll();
        QTest::keyClicks(z, QStringLiteral("20"));
        QTest::keyClick(z, Qt::Key_Tab);
        QVERIFY(received(*m_device, move("Z", "20")));
    });
    QVERIFY(answerer.allAnswered());
    if (reported) {
        // The arm's report of its stand reaches the fields.
        auto* arm = qobject_cast<QArm6*>(g_MachineRegistry.currentMachine());
        QVERIFY(arm);
        QTRY_COMPARE_WITH_TIMEOUT(arm->joint(6), 20.0f, WaitBoundMs);
    }
    // J3 where the page left it, J1 where the jog did (the field as typed until a report).
    QTRY_COMPARE_WITH_TIMEOUT(pose("pz"), QStringLiteral("20.0"), WaitBoundMs);
    QCOMPARE(pose("px"), QString::fromLatin1(reported ? "30.0" : "30"));
    QCOMPARE(pose("py").toDouble(), 0.0);

    QVERIFY(clearDevice());
    panel->stepAndJog(qobject_cast<QLineEdit*>(panel->findEdit(QStringLiteral("py"))), 5);
    const QByteArray jog = "M21 G90 G00 X30.00 Y5.00 Z20.00 A0.00 B0.00 C0.00 F2000.00";
    QVERIFY2(received(*m_device, jog), qPrintable(describe(m_device->receivedLines())));
}

// In Cartesian mode the jog panel's X, Y and Z are millimetres: a joint angle that the
// calibration page sends never lands in them (a later Y jog would carry it as a height).
void TestParamPages::cartesianFieldsKeepTheirAxesAfterCalibration()
{
    const BusyPollTiming timing = busyPollTiming();
    busyPollTiming().tickMs = 3600 * 1000;
    const auto restore = qScopeGuard([timing] { busyPollTiming() = timing; });
    QVERIFY(connect(6));
    m_device->setSetting(146, "90.5");
    QVERIFY2(m_device->setMotion(true), qPrintable(m_device->errorString()));
    XmlPanel* panel = m_window->jogPanel();
    m_window->form()->btn_mode_coord->click();
    QTRY_COMPARE_WITH_TIMEOUT(panel->getMode(), 1, WaitBoundMs);
    auto pose = [panel](const char* key) {
        auto* edit = qobject_cast<QLineEdit*>(panel->findEdit(QLatin1String(key)));
        return edit ? edit->text() : QStringLiteral("(no field %1)").arg(key);
    };
    // The fields as the arm's report of Cartesian mode left them.
    QTRY_VERIFY_WITH_TIMEOUT(g_QSerial.poseWatch().isKnown(), WaitBoundMs);
    const QStringList before = { pose("px"), pose("py"), pose("pz") };

    ModalAnswerer answerer;
    QStringList after;
    runSettings(answerer, [&](ParamDialog*) {
        waitForDump();
        startCalibration(answerer);
        auto* z = field<QLineEdit>("lineeditMoveNumber_3");
        z->setFocus(Qt::MouseFocusReason);
        z->selectAll();
        QTest::keyClicks(z, QStringLiteral("20"));
        QTest::keyClick(z, Qt::Key_Tab);
        QVERIFY(received(*m_device, move("Z", "20")));
        after = QStringList { pose("px"), pose("py"), pose("pz") };
    });
    QVERIFY(answerer.allAnswered());
    QCOMPARE(after, before);
}

void TestParamPages::calibrationModeSurvivesClosingDialogAndPort()
{
    QVERIFY(connect(6));
    {
        ModalAnswerer answerer;
        runSettings(answerer, [&](ParamDialog*) {
            field<QToolButton>("btnLeftCalibration")->click();
            answerer.clickButton(QStringLiteral("btnYes"));
            field<QPushButton>("btnCalibrationStart")->click();
            QVERIFY(received(*m_device, "M40"));
        });
        QVERIFY(answerer.allAnswered());
    }
    // Closing the port leaves the page in calibration mode.
    g_QSerial.close();
    QVERIFY(field<QWidget>("widgetCalibration")->isEnabled());
    QVERIFY(!field<QWidget>("comboBox6AixCalibration")->isEnabled());

    ModalAnswerer again;
    bool enabledOnReopen = false;
    runSettings(again, [&](ParamDialog* d) {
        field<QToolButton>("btnLeftCalibration")->click();
        enabledOnReopen = field<QWidget>("widgetCalibration")->isEnabled();
        // Still calibrating: a key jogs.
        QTest::keyClick(d, Qt::Key_2);
    });
    QVERIFY(again.allAnswered());
    QVERIFY(enabledOnReopen);
    QCOMPARE(field<QLineEdit>("lineeditMoveNumber_2")->text(), QStringLiteral("2"));
}

QTEST_MAIN(TestParamPages)
#include "tst_parampages.moc"
