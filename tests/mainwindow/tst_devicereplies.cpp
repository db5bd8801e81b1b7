// The window's handling of device lines without a port: status line and error table, error log
// and badge, homing dialog life, homing targets, scan marker, and the dialogs' own buttons.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/launcher.h"
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "mainwindow/devicerunstate.h"
#include "mainwindow/errorlogdialog.h"
#include "mainwindow/homingwaiting.h"
#include "mainwindow/operatetip.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {
// isHidden() looks at the label's own hidden flag, so an overlay is found even while the host
// window was never shown, where isVisible() would be false. The style sheet is compared as exact
// text, so the caller must pass it with the same spacing as the widget that set it.
QList<QLabel*> overlaysOf(QWidget* host, const QString& style)
{
    QList<QLabel*> found;
    for (QLabel* l : host->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (l->styleSheet() == style && !l->isHidden())
            found << l;
    }
    return found;
}

// Grade 0 makes an "Error" and any other grade a "Warning". The texts are built from the code, so
// entry(0, "E103") carries "solution E103", which a test can look for in its row.
ErrorEntry entry(int grade, const QString& code)
{
    ErrorEntry e;
    e.grade = grade;
    e.code = code;
    e.type = grade ? QStringLiteral("Warning") : QStringLiteral("Error");
    e.explain = QStringLiteral("explain ") + code;
    e.solution = QStringLiteral("solution ") + code;
    return e;
}

// Column 0 holds a cell widget, not a table item. The result is null for a row that does not
// exist, and callers use it unchecked, so they must pass a row already in the table.
QRadioButton* tick(QTableWidget* table, int row)
{
    return qobject_cast<QRadioButton*>(table->cellWidget(row, 0));
}
}

// Each test builds its own window on request instead of in init(), because some tests need only a
// dialog and one loads the machine registry first. The tests feed lines straight into the window's
// slots and then read its widgets.
class TestDeviceReplies : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void errorTableHoldsTheCodesInKeyOrder();
    void statusLineShowsAndExplains_data();
    void statusLineShowsAndExplains();
    void okClearsTheStatusLineOnlyAfterTwoSeconds();
    void badgeCountsRowsAndCapsAtNine();
    void errorLogTicksAndClears();
    void errorLogRowsShowGradeIcon();
    void homingDialogLifeFollowsTheLines();
    void homingDialogShownTwiceHasOneOverlay();
    void lockedLineOpensNoHomingDialog();
    void lockedFlagClearsWhenTheWindowGoesFirst();
    void searchPageShowsUntilTheNextPortMessage();
    void portListRefreshScansOnlyOnArrival_data();
    void portListRefreshScansOnlyOnArrival();
    void noticeDuringARefreshIsDropped();
    void toolTypeChangesTheHomingTargets();
    void homingAndDrawingStartSetTheArmState();
    void helpButtonsOpenPagesAndKeepDialogs();
    void helpButtonWithoutBrowserShowsTheAddress_data();
    void helpButtonWithoutBrowserShowsTheAddress();
    void machineComboAsksBeforeRestart();

private:
    // The returned pointer is borrowed: m_window owns the window, and the pointer dies with the
    // next makeWindow() or with cleanup().
    MainWindow* makeWindow();
    // Declared before m_window so that, should the members be destroyed without cleanup(), the
    // window still goes before the directory.
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
};

void TestDeviceReplies::init()
{
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    QVERIFY(m_dir->isValid());
    QVERIFY(g_SysConfig.load());
    // The registry and the run state are process-wide and outlive a window, so a name or flag left
    // by one test would otherwise reach the next.
    g_MachineRegistry.setCurrentName(QString());
    MainWindow::resetDeviceRunState();
}

void TestDeviceReplies::cleanup()
{
    // The window goes first, while the directory still exists. The URL opener is reset here as
    // well because a test's lambda captures local variables by reference, and a failed check
    // leaves the test before any reset of its own.
    m_window.reset();
    setUrlOpener({});
    m_dir.reset();
}

MainWindow* TestDeviceReplies::makeWindow()
{
    // The new window is constructed before reset() deletes the old one, so a second call within a
    // test has two windows alive for a moment. The window is sized but not shown.
    m_window.reset(new MainWindow());
    m_window->resize(1200, 800);
    return m_window.get();
}

void TestDeviceReplies::errorTableHoldsTheCodesInKeyOrder()
{
    MainWindow* w = makeWindow();
    const QStringList codes = w->errorTable().keys();
    // Six A codes (A100 to A106 without A104) and nineteen E codes (E100 to E118) make 25, which
    // puts A106 at index 5 and E100 at index 6.
    QCOMPARE(codes.size(), 25);
    QCOMPARE(codes.first(), QStringLiteral("A100"));
    QVERIFY(!codes.contains(QStringLiteral("A104")));
    QCOMPARE(codes.at(5), QStringLiteral("A106"));
    QCOMPARE(codes.at(6), QStringLiteral("E100"));
    QCOMPARE(codes.last(), QStringLiteral("E118"));
    QCOMPARE(w->errorTable().value(QStringLiteral("A101")).grade, 1);
    QCOMPARE(w->errorTable().value(QStringLiteral("E116")).type, QStringLiteral("Error"));
}

void TestDeviceReplies::statusLineShowsAndExplains_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown"); // empty: the status line stays empty
    QTest::addColumn<QString>("logged"); // the code of the one log row, or empty
    const QString e108
        = QStringLiteral("The mechanical arm is in alarm locking state and cannot move");
    QTest::newRow("error with code") << "Error:E108"
                                     << "Error:E108 || " + e108 << "E108";
    // Both codes are in the table, yet only the A code is explained and logged: one line gives at
    // most one log row.
    QTest::newRow("A before E") << "Error A102 E118"
                                << "Error A102 E118 || Software limit alarm"
                                << "A102";
    QTest::newRow("A101 with E101") << "Info A101 E101"
                                    << "Info A101 E101 || Hardware limit alarm"
                                    << "A101";
    // A code missing from the table still leaves the line on display, but with no explanation
    // appended and no log row.
    QTest::newRow("unknown A104") << "Error:A104"
                                  << "Error:A104"
                                  << "";
    // A known code is not enough; the line must also contain "Error" or "Info" to reach the status
    // line.
    QTest::newRow("code without Error or Info") << "E100 happened"
                                                << ""
                                                << "";
    // "M21" suppresses the line even though it has both "Error" and a known code.
    QTest::newRow("M21 line") << "Error M21 E100"
                              << ""
                              << "";
    // The word is matched with its case, so "error" does not count.
    QTest::newRow("lower-case error") << "error:E100"
                                      << ""
                                      << "";
}

void TestDeviceReplies::statusLineShowsAndExplains()
{
    QFETCH(QString, line);
    QFETCH(QString, shown);
    QFETCH(QString, logged);
    MainWindow* w = makeWindow();
    w->OnSerialMessage(SerialReceived, line);
    QCOMPARE(w->form()->labelSysState->text(), shown);
    QCOMPARE(w->errorLog()->rowCount(), logged.isEmpty() ? 0 : 1);
    if (!logged.isEmpty()) {
        auto* table
            = w->errorLog()->findChild<QTableWidget*>(QStringLiteral("tableWidgetErrorLog"));
        QCOMPARE(table->item(0, 2)->text(), logged);
        // With a known code the tooltip is the table's explanation; otherwise, as checked below,
        // it is the line itself.
        QCOMPARE(w->form()->labelSysState->toolTip(), w->errorTable().value(logged).explain);
    } else if (!shown.isEmpty()) {
        QCOMPARE(w->form()->labelSysState->toolTip(), line);
    }
}

void TestDeviceReplies::okClearsTheStatusLineOnlyAfterTwoSeconds()
{
    MainWindow* w = makeWindow();
    QLabel* state = w->form()->labelSysState;
    // Before any line: an "ok" clears the empty label without harm.
    w->OnSerialMessage(SerialReceived, QStringLiteral("ok"));
    QVERIFY(state->text().isEmpty());

    w->OnSerialMessage(SerialReceived, QStringLiteral("Info: ready"));
    QCOMPARE(state->text(), QStringLiteral("Info: ready"));
    // This "ok" comes right after the text was shown, so the text has to survive it.
    w->OnSerialMessage(SerialReceived, QStringLiteral("ok"));
    QCOMPARE(state->text(), QStringLiteral("Info: ready"));
    // Shown "three seconds ago".
    state->setProperty("time", state->property("time").toUInt() - 3);
    // The label's "time" property counts seconds, so moving it back by 3 passes the limit without
    // a real wait. "M20 ok" also shows that "ok" may be just part of the line.
    w->OnSerialMessage(SerialReceived, QStringLiteral("M20 ok"));
    QVERIFY(state->text().isEmpty());
}

void TestDeviceReplies::badgeCountsRowsAndCapsAtNine()
{
    MainWindow* w = makeWindow();
    // The badge does not exist until the first row is logged, so callers must expect null here.
    QVERIFY(!w->errorBadge());
    for (int i = 0; i < 3; ++i)
        w->onShowOutputMessage(QStringLiteral("Error:E107"));
    // The same code three times gives three rows; repeated errors are not merged.
    QCOMPARE(w->errorLog()->rowCount(), 3);
    QCOMPARE(w->errorBadge()->text(), QStringLiteral("3"));
    QVERIFY(!w->errorBadge()->isHidden());
    QCOMPARE(w->errorBadge()->parentWidget(), w->form()->widgetErrorLog);
    for (int i = 0; i < 9; ++i)
        w->onShowOutputMessage(QStringLiteral("Error:E107"));
    // 3 + 9 = 12 rows are kept in the log while the badge stops at 9, so only the display is
    // capped.
    QCOMPARE(w->errorLog()->rowCount(), 12);
    QCOMPARE(w->errorBadge()->text(), QStringLiteral("9"));

    // The title bar's log button shows the log, non-modally, over a dimmed window.
    w->form()->btnErrorLog->click();
    QVERIFY(w->errorLog()->isVisible());
    QVERIFY(!w->errorLog()->isModal());
    QCOMPARE(overlaysOf(w, QStringLiteral("background-color: rgba(0, 0, 0, 50%);")).size(), 1);

    // Clearing everything hides the badge.
    w->errorLog()->onBtnAllClicked();
    // Clearing removes ticked rows only, which is why everything is ticked first.
    w->errorLog()->onBtnClearClicked();
    QCOMPARE(w->errorLog()->rowCount(), 0);
    QVERIFY(w->errorBadge()->isHidden());
}

void TestDeviceReplies::errorLogTicksAndClears()
{
    QWidget host;
    host.resize(800, 600);
    ErrorLogDialog log(&host);
    auto* table = log.findChild<QTableWidget*>(QStringLiteral("tableWidgetErrorLog"));
    QVERIFY(table);
    QCOMPARE(log.windowTitle(), QStringLiteral("Error"));
    QVERIFY(log.findChild<QPushButton*>(QStringLiteral("btnHelp"))->isHidden());
    for (const QString& code : QStringList { "E100", "A101", "E102" })
        log.addErrorRow(entry(code.startsWith('A') ? 1 : 0, code));
    // The spy is attached after the rows were added, so it records only what clearing reports.
    // Each takeFirst() consumes one signal, leaving the next check its own.
    QSignalSpy counts(&log, &ErrorLogDialog::sigUpdateErrorNumber);

    // Nothing ticked: nothing removed, the count is still reported.
    log.onBtnClearClicked();
    QCOMPARE(log.rowCount(), 3);
    QCOMPARE(counts.takeFirst().value(0).toInt(), 3);

    // Invert twice gives the ticks back; then clear the ticked middle row only.
    tick(table, 1)->setChecked(true);
    // With only the middle row ticked, the ticks go from 0,1,0 to 1,0,1 and then back to 0,1,0.
    log.onBtnInvertClicked();
    QVERIFY(tick(table, 0)->isChecked() && !tick(table, 1)->isChecked());
    log.onBtnInvertClicked();
    QVERIFY(!tick(table, 0)->isChecked() && tick(table, 1)->isChecked()
        && !tick(table, 2)->isChecked());
    log.onBtnClearClicked();
    QCOMPARE(log.rowCount(), 2);
    // The rows below a removed one move up: E102 was row 2 and is now row 1.
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("E100"));
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("E102"));
    QCOMPARE(counts.takeFirst().value(0).toInt(), 2);
    // Column 1 fits its contents while there are rows and stretches once the table is empty, as
    // checked further down.
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(1), QHeaderView::ResizeToContents);

    log.onBtnAllClicked();
    log.onBtnClearClicked();
    QCOMPARE(log.rowCount(), 0);
    QCOMPARE(counts.takeFirst().value(0).toInt(), 0);
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);

    // The log dims its parent while shown.
    const QString dim = QStringLiteral("background-color: rgba(0, 0, 0, 50%);");
    log.show();
    QCOMPARE(overlaysOf(&host, dim).size(), 1);
    // The overlay must cover the whole host, not just the area behind the dialog.
    QCOMPARE(overlaysOf(&host, dim).first()->size(), host.size());
    log.hide();
    QCOMPARE(overlaysOf(&host, dim).size(), 0);
}

void TestDeviceReplies::errorLogRowsShowGradeIcon()
{
    ErrorLogDialog log(nullptr);
    auto* table = log.findChild<QTableWidget*>(QStringLiteral("tableWidgetErrorLog"));
    log.addErrorRow(entry(1, QStringLiteral("A103")));
    log.addErrorRow(entry(0, QStringLiteral("E103")));
    const QImage warning = QIcon(QStringLiteral(":/res/images/8x/error1.png")).pixmap(16).toImage();
    const QImage error = QIcon(QStringLiteral(":/res/images/8x/error0.png")).pixmap(16).toImage();
    // Guards the two checks below: if both icons failed to load, their images would be equal and
    // the comparisons could not tell the grades apart.
    QVERIFY(warning != error);
    QCOMPARE(tick(table, 0)->icon().pixmap(16).toImage(), warning);
    QCOMPARE(tick(table, 1)->icon().pixmap(16).toImage(), error);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("1"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("0"));
    QCOMPARE(table->item(1, 5)->toolTip(), QStringLiteral("solution E103"));
    // Radio buttons with the same parent are exclusive by default, so ticking one row would untick
    // another and several rows could never be cleared together.
    QVERIFY(tick(table, 0)->autoExclusive() == false);
}

void TestDeviceReplies::homingDialogLifeFollowsTheLines()
{
    MainWindow* w = makeWindow();
    // "Homing fail" without a dialog does nothing more than the status line.
    w->OnSerialMessage(SerialReceived, QStringLiteral("Homing fail"));
    QVERIFY(!w->homingDialog());

    // One line that starts and ends the homing: created and at once scheduled for deletion.
    w->OnSerialMessage(SerialReceived, QStringLiteral("homing moving ok"));
    QVERIFY(!w->homingDialog());

    w->OnSerialMessage(SerialReceived, QStringLiteral("homing moving"));
    // The QPointer tells two events apart: the window forgets the dialog as soon as the line is
    // handled, while the object itself is deleted later.
    QPointer<HomingWaiting> dialog = w->homingDialog();
    QVERIFY(dialog && dialog->isVisible());
    w->OnSerialMessage(SerialReceived, QStringLiteral("Homing fail"));
    QVERIFY(!w->homingDialog());
    // Deferred deletion needs the event loop, which QTRY_VERIFY keeps running while it waits.
    QTRY_VERIFY(dialog.isNull());
}

void TestDeviceReplies::homingDialogShownTwiceHasOneOverlay()
{
    MainWindow* w = makeWindow();
    const QString dim = QStringLiteral("background-color:rgba(0, 0, 0, 80%);");
    w->OnSerialMessage(SerialReceived, QStringLiteral("homing moving"));
    HomingWaiting* dialog = w->homingDialog();
    dialog->hide();
    dialog->show();
    QCOMPARE(overlaysOf(w, dim).size(), 1);
    // This counts hidden labels too. overlaysOf() skips those, so an old overlay that was merely
    // hidden and piled up with each show would be noticed only by this number.
    const int all = w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size();
    dialog->hide();
    QCOMPARE(overlaysOf(w, dim).size(), 0);
    dialog->show();
    QCOMPARE(w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), all);
}

void TestDeviceReplies::lockedLineOpensNoHomingDialog()
{
    MainWindow* w = makeWindow();
    ModalAnswerer answerer;
    // The answer is queued before the line is sent, so it is ready whenever the dialog opens.
    answerer.clickButton(QStringLiteral("btnClose"));
    // The line also contains the homing text and a model name, which shows that "Locked" takes
    // precedence over both.
    w->OnSerialMessage(SerialReceived, QStringLiteral("Locked homing moving Kelvary,V9"));
    // The dialog opens after OnSerialMessage() has returned, so the test has to wait for it here.
    QVERIFY(answerer.waitUntilAnswered(3000));
    QCOMPARE(answerer.last().className, QStringLiteral("OperateTip"));
    QVERIFY(!w->homingDialog());
    // No identification for a locked line.
    QCOMPARE(w->form()->labelRovana->text(), QStringLiteral("ROVANA: Not connected"));
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestDeviceReplies::lockedFlagClearsWhenTheWindowGoesFirst()
{
    // The dialog opens only after the line is handled; a window taken down before that must
    // not leave the flag set, or no later window would ever show the dialog again.
    MainWindow* w = makeWindow();
    w->OnSerialMessage(SerialReceived, QStringLiteral("Locked"));
    // The flag is set while the line is handled, before any dialog exists, and so can already hold
    // back a second one.
    QVERIFY(deviceRunState().lockedDialogOpen);
    m_window.reset();
    QTRY_VERIFY(!deviceRunState().lockedDialogOpen);
}

void TestDeviceReplies::searchPageShowsUntilTheNextPortMessage()
{
    MainWindow* w = makeWindow();
    // A reset message (a port about to open, a scan) shows the loading page until the next
    // open or close message; without a port the button stays unconnected.
    w->OnSerialMessage(SerialReset, QString());
    QCOMPARE(w->form()->stackedWidgetConnect->currentIndex(), 1);
    // Only the message is sent and no port is opened: the page switches back, but the button goes
    // by the real connection.
    w->OnSerialMessage(SerialOpened, QStringLiteral("rovana"));
    QCOMPARE(w->form()->stackedWidgetConnect->currentIndex(), 0);
    QCOMPARE(w->form()->btn_connect->text(), QStringLiteral("UNCONNECTED"));
}

void TestDeviceReplies::portListRefreshScansOnlyOnArrival_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("scans");
    QTest::newRow("arrival") << 1 << true;
    QTest::newRow("removal") << -1 << false;
}

void TestDeviceReplies::portListRefreshScansOnlyOnArrival()
{
    QFETCH(int, number);
    QFETCH(bool, scans);
    MainWindow* w = makeWindow();
    const QString gone = QStringLiteral("/nonexistent/ttyGone");
    {
        // Signals are blocked so that adding and selecting the entry does not run the combo box's
        // handlers. The inner scope ends the block before the refresh under test.
        const QSignalBlocker blocker(w->form()->comPort);
        w->form()->comPort->addItem(gone);
        w->form()->comPort->setCurrentText(gone);
    }
    ModalAnswerer answerer;
    if (scans)
        answerer.clickButton(QStringLiteral("btnClose"));
    // Created after the setup, so the first recorded message comes from the refresh itself.
    QSignalSpy messages(&g_QSerial, &QSerial::sigMessage);

    w->OnSerialDeviceChanged(number, gone);

    // The refreshed list no longer holds the selected port, so the link is closed once more.
    QCOMPARE(w->form()->comPort->findText(gone), -1);
    QVERIFY(!messages.isEmpty());
    QCOMPARE(messages.first().value(0).toInt(), int(SerialClosed));
    QVERIFY(answerer.allAnswered());
    if (scans) {
        QCOMPARE(answerer.seen().size(), 1);
        // This text relies on the scan finding no device on the machine that runs the test.
        QCOMPARE(answerer.last().text, QStringLiteral("No devices available"));
    } else {
        QVERIFY(answerer.seen().isEmpty());
    }
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestDeviceReplies::noticeDuringARefreshIsDropped()
{
    MainWindow* w = makeWindow();
    QComboBox* ports = w->form()->comPort;
    const QString mark = QStringLiteral("/nonexistent/ttyMark");
    bool markKept = false;
    ModalAnswerer answerer;
    // The arrival's scan warns; a second arrival while that warning is up must not rebuild
    // the port list (nor scan once more).
    answerer.call([&](QWidget* warning) {
        {
            const QSignalBlocker blocker(ports);
            ports->addItem(mark);
        }
        // Called while the outer OnSerialDeviceChanged() is still waiting for the warning. A
        // rebuild here would drop the mark, so the mark's survival proves that the notice was
        // ignored.
        w->OnSerialDeviceChanged(1, mark);
        markKept = ports->findText(mark) >= 0;
        ModalAnswerer::press(warning, QStringLiteral("btnClose"));
    });
    w->OnSerialDeviceChanged(1, QString());
    QVERIFY(answerer.allAnswered());
    QVERIFY(markKept);
    // A single warning means that the nested call did not start a scan of its own.
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY(answerer.unexpected().isEmpty());

    // Once the refresh is over, the next notice is handled again.
    w->OnSerialDeviceChanged(-1, QString());
    // A removal does not scan, so no answer is needed. The missing mark shows that the list was
    // rebuilt this time.
    QCOMPARE(ports->findText(mark), -1);
}

void TestDeviceReplies::toolTypeChangesTheHomingTargets()
{
    MainWindow* w = makeWindow();
    QComboBox* targets = w->form()->comboBoxResetArc;
    QCOMPARE(targets->count(), 4);
    w->onUpdateToolName(0);
    // Setting the same type again must not append the entries a second time.
    QCOMPARE(targets->count(), 4);
    w->onUpdateToolName(1);
    QCOMPARE(targets->count(), 2);
    w->onUpdateToolName(2);
    QCOMPARE(targets->count(), 2);
    w->onUpdateToolName(0);
    // Going back to type 0 restores the two slider targets at their old positions, after types 1
    // and 2 had cut the list to two.
    QCOMPARE(targets->count(), 4);
    QCOMPARE(targets->itemText(2), QStringLiteral("Slider"));
    QCOMPARE(targets->itemText(3), QStringLiteral("Kelvary+Slider"));
}

void TestDeviceReplies::homingAndDrawingStartSetTheArmState()
{
    // Loaded before the window is built, so that a current machine exists for the cast below.
    g_MachineRegistry.load();
    MainWindow* w = makeWindow();
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    QVERIFY(arm);
    arm->SwitchState(ArmIdle);
    QVERIFY(!g_QSerial.isOpen());

    // Without a port the homing line is dropped, yet the arm waits for its "ok".
    w->form()->btn_reset->click();
    QCOMPARE(arm->getState(), int(ArmCommandSent));

    // A drawing run starts from idle, and the model cannot change while it runs.
    w->OnSigDrawingState(true);
    QCOMPARE(arm->getState(), int(ArmIdle));
    QVERIFY(!w->form()->comboBox->isEnabled());
    // Put into a non-idle state on purpose: ending a run must leave the state alone, whereas
    // starting one forces it to idle.
    arm->SwitchState(ArmCommandSent);
    w->OnSigDrawingState(false);
    QCOMPARE(arm->getState(), int(ArmCommandSent));
    QVERIFY(w->form()->comboBox->isEnabled());
    // The arm belongs to the global registry and outlives this test, so it is left idle.
    arm->SwitchState(ArmIdle);
}

void TestDeviceReplies::helpButtonsOpenPagesAndKeepDialogs()
{
    QStringList opened;
    // Returning true reports that a page was opened, so neither dialog falls back to showing the
    // address.
    setUrlOpener([&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    QWidget host;
    HomingWaiting homing(&host);
    homing.show();
    homing.findChild<QPushButton*>(QStringLiteral("btnUseHelp"))->click();
    QVERIFY(homing.isVisible());
    OperateTip tip(&host);
    tip.show();
    tip.findChild<QPushButton*>(QStringLiteral("btnUseHelp"))->click();
    QVERIFY(tip.isVisible());
    QCOMPARE(opened.size(), 2);
    // Each dialog must lead to its own help page.
    QVERIFY(opened.at(0) != opened.at(1));
    QVERIFY(homing.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(
        tip.findChild<QLabel*>(QStringLiteral("labelTitle"))->text(), QStringLiteral("Careful"));
}

void TestDeviceReplies::machineComboAsksBeforeRestart()
{
    MainWindow* w = makeWindow();
    ModalAnswerer answerer;
    answerer.clickButton(QStringLiteral("btnClose"));
    // The change handler runs inside setCurrentText() and its question is modal, so it has been
    // answered by the time this call returns.
    w->form()->comboBox->setCurrentText(QStringLiteral("Brix3"));
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.last().text,
        QStringLiteral("Switching the software version will automatically restart. Do you want to "
                       "continue?"));
    // Declining must undo the selection and leave the stored family unchanged, since the combo box
    // had already moved to the new entry when the question appeared.
    QCOMPARE(w->form()->comboBox->currentText(), QStringLiteral("Kelvary"));
    QCOMPARE(g_SysConfig.getMachineFamily(), 6);
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestDeviceReplies::helpButtonWithoutBrowserShowsTheAddress_data()
{
    QTest::addColumn<bool>("tip"); // the operation tip, else the homing dialog
    QTest::newRow("homing help") << false;
    QTest::newRow("operation tip help") << true;
}

void TestDeviceReplies::helpButtonWithoutBrowserShowsTheAddress()
{
    QFETCH(bool, tip);
    QList<QUrl> asked;
    setUrlOpener([&asked](const QUrl& url) {
        asked << url;
        return false; // no browser on this desktop
    });
    QWidget host;
    // Declared after host, so it is destroyed first and removes itself from its parent; host then
    // does not delete it a second time.
    std::unique_ptr<QWidget> dialog;
    if (tip)
        dialog.reset(new OperateTip(&host));
    else
        dialog.reset(new HomingWaiting(&host));
    dialog->show();
    QString shown;
    bool readOnly = false;
    QString selected;
    ModalAnswerer answerer;
    // The field is read while the box is open and copied into locals, because the box may be gone
    // after the press. Without the field, shown stays empty and the comparison with the requested
    // address fails.
    answerer.call([&](QWidget* box) {
        auto* address = box->findChild<QLineEdit*>(QStringLiteral("lineAddress"));
        if (address) {
            shown = address->text();
            readOnly = address->isReadOnly();
            selected = address->selectedText();
        }
        ModalAnswerer::press(box, "btnClose");
    });
    dialog->findChild<QPushButton*>(QStringLiteral("btnUseHelp"))->click();
    // The opener refers to the local list, so it is removed before a failing check can leave the
    // function.
    setUrlOpener({});
    QVERIFY(answerer.allAnswered());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(answerer.last().text,
        QStringLiteral("No web browser could be started. Open this address by hand:"));
    // The address the browser was asked for, ready to be copied.
    QCOMPARE(shown, asked.first().toString());
    QVERIFY(readOnly);
    // The whole address is preselected, so a copy command takes all of it.
    QCOMPARE(selected, shown);
    QVERIFY(dialog->isVisible());
}

// Supplies main() with an application object, which widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDeviceReplies)
#include "tst_devicereplies.moc"
