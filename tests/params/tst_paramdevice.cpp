// The settings dialog inside the main window, against the simulated arm on a pseudo-terminal:
// the settings button, the dump filling every page, the Save buttons as the device receives
// them, the questions and the restart roads, and a device that sends bad dump lines.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/startup.h"
#include "core/xsysconfig.h"
#include "params/paramdialog.h"
#include "tests/params/settingswindow.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/testwaits.h"
#include "tests/support/tempappdir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {


// The value a dump line sets in its field, as the field shows it.
QString fieldValue(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return QString::number(combo->currentIndex());
    return QString();
}

} // namespace

class TestParamDevice : public QObject, private SettingsWindowFixture {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        g_QSerial.init();
        // The dialog writes a debug line for every value it fills; no check here reads them,
        // and hundreds of them would bury a failure in the log.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    }
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    void settingsButtonFillsEveryPageFromTheDump_data();
    void settingsButtonFillsEveryPageFromTheDump();
    void savesArriveAtTheDevice();
    void packingPostureOnlyAfterYes();
    void guideAndDeveloperModeAreStored();
    void familyChoiceRestartsTheProgram_data();
    void familyChoiceRestartsTheProgram();
    void badDumpLinesLeaveTheDialogUsable();

private:
    bool connect(const QList<QPair<QString, QString>>& changes = {})
    {
        return connectArm(SimDevice::Kelvary, changes);
    }
};

void TestParamDevice::settingsButtonFillsEveryPageFromTheDump_data()
{
    QTest::addColumn<bool>("lineFeedOnly");
    QTest::newRow("CR LF") << false;
    QTest::newRow("LF") << true;
}

void TestParamDevice::settingsButtonFillsEveryPageFromTheDump()
{
    QFETCH(bool, lineFeedOnly);
    QVERIFY(connect());
    m_device->setDumpLineFeedOnly(lineFeedOnly);
    // New values since the connection's own dump, so only this opening can show them.
    m_device->setSetting(104, "41.5");
    m_device->setSetting(46, "-3.25");
    m_device->setSetting(21, "0");
    m_device->setSetting(41, "-10.5");
    m_device->setSetting(23, "16");
    m_device->setSetting(146, "91.250"); // the dump's last key

    ModalAnswerer answerer;
    QMap<QString, QString> shown;
    QString title;
    runSettings(answerer, [&](ParamDialog* d) {
        title = d->windowTitle();
        QTRY_COMPARE_WITH_TIMEOUT(
            field<QLineEdit>("lineEdit_pulse_1")->text(), QStringLiteral("41.5"), WaitBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_device->receivedLines().contains("$$"), WaitBoundMs);
        // The dump ends with its "ok"; wait until the last key has arrived too.
        QTRY_COMPARE_WITH_TIMEOUT(
            field<QLineEdit>("lineeditLimit3_2")->text(), QStringLiteral("91.250"), WaitBoundMs);
        for (auto it = d->keyMap().constBegin(); it != d->keyMap().constEnd(); ++it)
            shown.insert(it.key(), fieldValue(it.value()));
        QCOMPARE(field<QComboBox>("comboxRovana1")->currentIndex(), 1);
        QCOMPARE(field<QComboBox>("comboxRovana4")->currentIndex(), 0);
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    QCOMPARE(title, QStringLiteral("Set"));
    QCOMPARE(m_device->receivedLines().value(0), QByteArray("$$"));
    // Every arm key of every page (the mask excepted) shows the device's value.
    const int keys[] = { 20, 21, 27, 40, 41, 42, 43, 46, 47, 48, 49, 100, 101, 102, 103, 104, 105,
        106, 110, 111, 112, 113, 114, 115, 116, 120, 121, 122, 123, 124, 125, 126, 130, 131, 132,
        133, 134, 135, 136, 140, 141, 142, 143, 144, 145, 146 };
    for (int key : keys) {
        const QString k = QStringLiteral("$%1=").arg(key);
        QVERIFY2(shown.contains(k), qPrintable(k));
        QCOMPARE(shown.value(k), QString::fromLatin1(m_device->setting(key)));
    }
}

void TestParamDevice::savesArriveAtTheDevice()
{
    QVERIFY(connect({ { "<debug>0</debug>", "<debug>1</debug>" } }));
    // A value of the dump's last key that only this opening's dump carries: once the dialog
    // shows it, no late dump line can overwrite a field edited below.
    m_device->setSetting(146, "91.250");
    ModalAnswerer answerer;
    qint64 sinceToolSave = -1;
    runSettings(answerer, [&](ParamDialog* d) {
        QVERIFY(received(*m_device, "$$"));
        QTRY_COMPARE_WITH_TIMEOUT(
            field<QLineEdit>("lineeditLimit3_2")->text(), QStringLiteral("91.250"), WaitBoundMs);
        QVERIFY(clearDevice());
        field<QToolButton>("btnLeftRovana")->click();
        field<QLineEdit>("lineEditResetNumber")->setText(QStringLiteral("90"));
        field<QLineEdit>("comboxRovanaDoor")->setText(QStringLiteral("25"));
        field<QLineEdit>("lineEditRovanaX")->setText(QStringLiteral("-10.5"));
        field<QComboBox>("comboxAnswer")->setCurrentIndex(1);
        field<QComboBox>("comboxRovana1")->setCurrentIndex(0); // the dump's mask set it
        field<QComboBox>("comboxRovana2")->setCurrentIndex(1);
        field<QComboBox>("comboxRovana7")->setCurrentIndex(1);
        field<QPushButton>("btnRovanaSave")->click();
        QVERIFY(received(*m_device, "$23=40"));

        field<QToolButton>("btnLeftBase")->click();
        field<QLineEdit>("lineditbaseToolx")->setText(QStringLiteral("12.5"));
        field<QLineEdit>("lineditbaseTooly")->setText(QStringLiteral(" 0"));
        field<QLineEdit>("lineditbaseToolz")->setText(QStringLiteral("-3"));
        QElapsedTimer clock;
        clock.start();
        field<QPushButton>("btnBaseSave")->click();
        QVERIFY(received(*m_device, "?"));
        sinceToolSave = clock.elapsed();
        Q_UNUSED(d)
    });
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
    const QList<QByteArray> expected = { "$27=90", "$49=25", "$41=-10.5", "$42=0.000", "$43=0.000",
        "$40=1", "$23=40", "$46=12.5", "$47=0", "$48=-3", "?" };
    QCOMPARE(describe(m_device->receivedLines()), describe(expected));
    QVERIFY2(sinceToolSave >= 500, qPrintable(QString::number(sinceToolSave)));
    QVERIFY(g_SysConfig.is3Axis() == false);
    // The device keeps what was written: the next dump carries it back.
    QCOMPARE(m_device->setting(41), QByteArray("-10.5"));
    QCOMPARE(m_device->setting(23), QByteArray("40"));
}

void TestParamDevice::packingPostureOnlyAfterYes()
{
    QVERIFY(connect());
    ModalAnswerer answerer;
    runSettings(answerer,
        [&](ParamDialog*) {
            QVERIFY(received(*m_device, "$$"));
            field<QPushButton>("btnbasePacksize")->click();
            field<QPushButton>("btnbasePacksize")->click();
            QVERIFY(received(*m_device, "M21 G90 G00 X0 Y-35 Z40 A0 B-90 C0 F2000"));
        },
        { "btnClose", "btnYes" });
    QVERIFY(answerer.allAnswered());
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(describe(m_device->receivedLines()),
        describe({ "$$", "M21 G90 G00 X0 Y-35 Z40 A0 B-90 C0 F2000" }));
}

void TestParamDevice::guideAndDeveloperModeAreStored()
{
    QVERIFY(connect());
    ModalAnswerer answerer;
    runSettings(answerer,
        [&](ParamDialog*) {
            QVERIFY(received(*m_device, "$$"));
            field<QComboBox>("comboxbaseGuide")->setCurrentIndex(1); // "Open": the guide is shown
            field<QComboBox>("comboxbaseDebug")->setCurrentIndex(1);
            QVERIFY(received(*m_device, "$$", 2));
            QVERIFY(!field<QToolButton>("btnLeftMotion")->isHidden());
            QVERIFY(field<QWidget>("widgetDebug")->isHidden());
        },
        { "btnYes" });
    QVERIFY(answerer.allAnswered());
    QVERIFY(answerer.unexpected().isEmpty());
    QVERIFY(g_SysConfig.save());
    const QByteArray saved = m_dir->readFile(QStringLiteral("res/config.xml"));
    QVERIFY2(saved.contains("<showHelp>0</showHelp>"), saved.constData());
    QVERIFY2(saved.contains("<debug>1</debug>"), saved.constData());
}

void TestParamDevice::familyChoiceRestartsTheProgram_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("stored");
    QTest::newRow("Basics family") << "comboxbaseRovana"
                                   << "Brix3" << 3;
    QTest::newRow("Manipulator family") << "comboxRovana"
                                        << "ZK7/Q6" << 4;
    QTest::newRow("language") << "comboxbaseLanguage"
                              << "" << 0;
}

void TestParamDevice::familyChoiceRestartsTheProgram()
{
    QFETCH(QString, combo);
    QFETCH(QString, entry);
    QFETCH(int, stored);
    QVERIFY(connect({ { "<debug>0</debug>", "<debug>1</debug>" } }));
    QSignalSpy restart(m_window->settingsDialog(), &ParamDialog::sigResetApp);
    ModalAnswerer answerer;
    runSettings(answerer,
        [&](ParamDialog* d) {
            auto* box = d->findChild<QComboBox*>(combo);
            if (entry.isEmpty())
                box->setCurrentIndex(3); // Japanese
            else
                box->setCurrentText(entry);
        },
        { "btnYes" });
    // The window ends the event loop with the restart code; main starts the program again.
    QCOMPARE(runLoop(WaitBoundMs), RestartExitCode);
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.seen().last().title, QStringLiteral("Restart"));
    QCOMPARE(restart.count(), 1);
    if (stored)
        QCOMPARE(g_SysConfig.getMachineFamily(), stored);
    else
        QCOMPARE(g_SysConfig.getLanguage(), QStringLiteral("4"));
}

void TestParamDevice::badDumpLinesLeaveTheDialogUsable()
{
    QVERIFY(connect());
    // Huge, negative, non-numeric, empty and unknown values, a 100 KB line, the banner in the
    // middle and a last line without line end.
    const QByteArray dump = "$100=99999999999999999999999\r\n$101=" + QByteArray(100 * 1024, 'x')
        + "\r\n$102=-5\r\n$20=abc\r\n$103=\r\n$999=1\r\nROVANA Robot\r\n$104=7.25\r\nok\r\n$105=8";
    // The dump goes out once the dialog is up: sent as the answer to "$$", a fast banner could
    // close the dialog before the test sees it open.
    m_device->setReply("$$", SimReply::silence());

    bool closedByBanner = false;
    {
        ModalAnswerer answerer;
        runSettings(answerer, [&](ParamDialog* d) {
            QVERIFY(received(*m_device, "$$"));
            m_device->write(dump);
            QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), WaitBoundMs);
            closedByBanner = true;
        });
    }
    QVERIFY(closedByBanner);
    // Lines after the banner still reach the hidden dialog.
    QTRY_COMPARE_WITH_TIMEOUT(
        field<QLineEdit>("lineEdit_pulse_1")->text(), QStringLiteral("7.25"), WaitBoundMs);
    QCOMPARE(
        field<QLineEdit>("lineEdit_pulse_4")->text(), QStringLiteral("99999999999999999999999"));
    // The link drops the 100 KB line whole: the field keeps the connection's dump value.
    QCOMPARE(field<QLineEdit>("lineEdit_pulse_5")->text(), QStringLiteral("22.712"));
    QCOMPARE(field<QLineEdit>("lineEdit_pulse_6")->text(), QStringLiteral("-5"));
    QCOMPARE(field<QLineEdit>("lineEdit_pulse_7")->text(), QString());
    QCOMPARE(field<QComboBox>("comboxlimit1")->currentIndex(), 0);

    // The dialog opens again and works: the line without end completes and a save arrives.
    m_device->setReply("$$", SimReply::lines({ "$46=1.5", "ok" }));
    m_device->write("\r\n");
    ModalAnswerer again;
    runSettings(again, [&](ParamDialog*) {
        QTRY_COMPARE_WITH_TIMEOUT(
            field<QLineEdit>("lineditbaseToolx")->text(), QStringLiteral("1.5"), WaitBoundMs);
        QCOMPARE(field<QLineEdit>("lineEdit_pulse_2")->text(), QStringLiteral("8"));
        field<QLineEdit>("lineditbaseTooly")->setText(QStringLiteral("0"));
        field<QLineEdit>("lineditbaseToolz")->setText(QStringLiteral("0"));
        QVERIFY(clearDevice());
        field<QPushButton>("btnBaseSave")->click();
        QVERIFY(received(*m_device, "?"));
    });
    QVERIFY(again.allAnswered());
    QVERIFY2(again.errors().isEmpty(), qPrintable(again.errors().join('\n')));
    QCOMPARE(describe(m_device->receivedLines()), describe({ "$46=1.5", "$47=0", "$48=0", "?" }));
}

QTEST_MAIN(TestParamDevice)
#include "tst_paramdevice.moc"
