// The main window: construction, page navigation, shortcuts, title bar, settings and restart.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/applanguage.h"
#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/startup.h"
#include "core/xsysconfig.h"
#include "drawing/drawingpanel.h"
#include "mainwindow/xtopwidget.h"
#include "panels/engineermode.h"
#include "panels/xmlpanel.h"
#include "params/paramdialog.h"
#include "scripting/blocklywindow.h"
#include "scripting/c2pythoninterface.h"
#include "scripting/gcodewidget.h"
#include "scripting/pythonprogram.h"
#include "teach/wndteach.h"
#include "tests/support/launcherrecorder.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/testwaits.h"
#include "tests/support/tempappdir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QTextBrowser>
#include <QToolButton>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

namespace {
// Replaces texts of the shipped settings file and loads it as the program's settings.
bool loadSettings(TempAppDir& dir, const QList<QPair<QString, QString>>& changes)
{
    // The && matters: the settings are reloaded only after every replacement has been written, so
    // a failed edit fails the test instead of running it on old values. An empty list of changes
    // loads the file as it stands. Call this before makeWindow(), since g_SysConfig is a global
    // that the window is expected to follow from construction on.
    return dir.replaceInFile(QStringLiteral("res/config.xml"), changes) && g_SysConfig.load();
}

// The receivers of a signal, in the order Qt calls them, as "Class" names.
QStringList receiversOf(QObject* sender, const QByteArray& signature)
{
    // A message handler is a plain function pointer, so the lambda below cannot capture the local
    // list; it reaches the list through this static pointer. The pointer goes back to null before
    // the list leaves scope.
    static QStringList* sink = nullptr;
    QStringList lines;
    sink = &lines;
    QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& msg) {
              if (sink)
                  sink->append(msg);
          });
    // dumpObjectInfo() returns nothing and reports only through Qt's message log, one message per
    // line of text, which is why a handler is swapped in. The former handler comes back right
    // after, so other messages are lost to the log only during the dump.
    sender->dumpObjectInfo();
    qInstallMessageHandler(previous);
    sink = nullptr;

    QStringList receivers;
    bool inSignal = false;
    // inSignal is true only below the heading of the wanted signal. With
    // "sigMessage(int,QString)", the line "signal: sigMessage(int,QString)" turns it on, "-->
    // MainWindow::..." then yields "MainWindow", and the next "signal:" line turns it off. The
    // "SIGNALS IN" heading ends the outgoing part, so senders connected to this object are not
    // taken for receivers.
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("signal:")))
            inSignal = t.mid(7).trimmed() == QString::fromLatin1(signature);
        else if (t.startsWith(QLatin1String("SIGNALS IN")))
            inSignal = false;
        else if (inSignal && t.startsWith(QLatin1String("-->")))
            receivers << t.mid(3).trimmed().section(QLatin1String("::"), 0, 0);
        else if (inSignal && t.startsWith(QLatin1Char('<')))
            receivers << t;
    }
    return receivers;
}

// The event goes straight to the target, without focus or the window system, and is handled before
// this returns. Press and release are separate calls, which lets tests tell which of the two has
// the effect and mark either as auto-repeated.
void sendKey(QObject* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
    bool autoRepeat = false)
{
    QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
    QCoreApplication::sendEvent(target, &event);
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButton button)
{
    // Qt's buttons() gives the state after the event, so a release of the only button must report
    // none held. For a move, the caller passes the button being held, or Qt::NoButton for a move
    // with nothing pressed.
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // Callers think in screen positions because a dragged window moves under the pointer. The
    // local position is worked out afresh for each event, from wherever the widget stands at that
    // moment.
    QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

QImage iconImage(const QIcon& icon)
{
    // Two QImages of different formats are unequal whatever they show, so this and resourceImage()
    // convert to the same format. The icon is asked for at 24 by 24 while the resource is not
    // scaled, so a comparison can succeed only if both end up the same size.
    return icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage resourceImage(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}

// Each test gets fresh settings and builds its own window, with the simulated device added only
// where sent lines matter. QtTest calls init() before and cleanup() after every test function and
// every data row, including failed ones. Slots ending in _data are not tests themselves; they fill
// the rows for the slot of the same name.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lineReceiversFollowConstructionOrder();
    void pagesFillTheContentAreaAndOneIsShown();
    void constructionSetsTheBars_data();
    void constructionSetsTheBars();
    void guideShowsUnlessSettingsSayNot_data();
    void guideShowsUnlessSettingsSayNot();
    void tabsSendTheStatusQueryOrNot_data();
    void tabsSendTheStatusQueryOrNot();
    void drawingTabSwitchesAnArmToCartesian();
    void featureSwitchesHideOnlyTabs_data();
    void featureSwitchesHideOnlyTabs();
    void shortcutsActOnKeyRelease_data();
    void shortcutsActOnKeyRelease();
    void heldStopKeyStopsOnEveryRelease();
    void keyForwardingTogglesWithCtrlAltShiftI();
    void forwardedKeyReleaseJogsTheFirstAxis();
    void closingStopsScriptRunsOnly();
    void resetWindowEndsLoopWithRestartCode();
    void settingsDialogAsksForRestart();
    void settingsRunOverDimmedWindow();
    void languageMenu_data();
    void languageMenu();
    void titleBarDragsTheWindow();
    void titleBarDoubleClickMaximisesAndRestores();
    void guidePageTwoShowsCommandPage();
    void closingTheGuideReopensTheSavedPort();
    void tutorialsButtonRestoresAndShowsTheGuide();
    void debugFileSendsEachLineOnce();
    void consoleSaysWhenNoDeviceTakesATypedLine();
    void portListOpensWideEnoughForLongPaths();
    void withoutOpenGLNoWebViewAndOneNoticePerPage();
    void pagesShareOneDecodedPicturePerIcon();
    void portListComesFromTheStartUpScan();

private:
    MainWindow* makeWindow();
    // Lines the device received while fn ran, in order.
    QList<QByteArray> linesSentBy(const std::function<void()>& fn);

    // Members are destroyed in reverse order: window, device, then directory. That is the same
    // order cleanup() uses, so the window never outlives the files or the device in this fixture.
    std::unique_ptr<TempAppDir> m_dir;
    // Null until linesSentBy() or a test creates it. linesSentBy() opens the port only when it
    // creates the device itself, so a test that fills this member beforehand must also see to it
    // that the port is open before calling linesSentBy().
    std::unique_ptr<SimDevice> m_device;
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindow::init()
{
    // The directory comes first because the settings are loaded from it. With no changes given,
    // this loads the shipped settings; a test wanting others calls loadSettings() again before it
    // builds the window.
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    QVERIFY(m_dir->isValid());
    QVERIFY(loadSettings(*m_dir, {}));
    // The current machine and the device run state belong to the process, not to a window, and
    // would otherwise carry over from the previous test.
    g_MachineRegistry.setCurrentName(QString());
    MainWindow::resetDeviceRunState();
}

void TestMainWindow::cleanup()
{
    // The window goes first, while the port and device it may still use exist; the port is closed
    // before the device behind it vanishes. A failed check leaves a test early, so this must cope
    // with a test that stopped at any point, which is why nothing here relies on the test's own
    // clean-up.
    m_window.reset();
    g_QSerial.close();
    m_device.reset();
    // A leftover value would offer the next test's port scan a path whose device is gone.
    qunsetenv("ROVANA_EXTRA_PORTS");
    m_dir.reset();
}

MainWindow* TestMainWindow::makeWindow()
{
    // The new window is constructed before reset() deletes the old one, so on a second call two
    // windows exist for a moment. The fixture keeps ownership: the returned pointer is only
    // borrowed, and a pointer from an earlier call is invalid afterwards.
    m_window.reset(new MainWindow());
    return m_window.get();
}

QList<QByteArray> TestMainWindow::linesSentBy(const std::function<void()>& fn)
{
    // The device is set up on the first call and reused by later calls in the same test. Failures
    // come back as a one-line list in angle brackets, not as an empty list, because several
    // callers expect that nothing was sent and an empty list would let them pass.
    if (!m_device) {
        m_device.reset(new SimDevice(SimDevice::Kelvary));
        m_device->setSilent(true);
        if (!m_device->start())
            return { "<device did not start>" };
        qputenv("ROVANA_EXTRA_PORTS", m_device->portPath().toUtf8());
        // Opened behind the window's back: the window would probe the silent device and ask.
        const QSignalBlocker quiet(&g_QSerial);
        // The signal blocker above lasts until the end of this block, so only the opening is
        // hidden from the window. By the time fn runs, the port's signals are delivered again.
        if (!g_QSerial.open(m_device->portPath(), 115200))
            return { "<port did not open>" };
    }
    // Drops what arrived earlier, such as the lines of a previous call, so the result covers this
    // action alone.
    m_device->clearReceived();
    fn();
    // A marker line after the action: once it arrives, everything the action sent has too.
    g_QSerial.send(QStringLiteral("MARK"));
    QElapsedTimer clock;
    clock.start();
    // QTest::qWait runs the event loop, which lets queued work and port traffic go on while this
    // waits. The loop usually ends as soon as the marker arrives; the time limit only stops a
    // broken link from hanging the test.
    while (!m_device->receivedLines().contains("MARK") && clock.elapsed() < WaitBoundMs)
        QTest::qWait(5);
    QList<QByteArray> lines = m_device->receivedLines();
    // The loop may also have ended on the time limit, so the list is checked again before it is
    // trusted as complete. Without this, a slow or broken link would look like an action that sent
    // fewer lines.
    if (!lines.contains("MARK"))
        return { "<marker never arrived>" };
    lines.removeAll("MARK");
    // The marker is the test's own and moves nothing: the jog panel's pose stays as it was.
    g_QSerial.poseWatch().reset();
    return lines;
}

void TestMainWindow::lineReceiversFollowConstructionOrder()
{
    makeWindow();
    // The signature must be spelled exactly as Qt stores it, without spaces, because receiversOf()
    // compares it as text. A mismatch gives an empty list, which the check for the window's index
    // below then catches.
    QStringList receivers = receiversOf(&g_QSerial, "sigMessage(int,QString)");
    // A tool panel of the jog panel file joins after the window, wherever the file has one.
    const int window = receivers.indexOf(QStringLiteral("MainWindow"));
    QVERIFY(window >= 0);
    for (int i = 0; i < receivers.size(); ++i) {
        if (receivers.at(i) == QLatin1String("ToolContorl"))
            QVERIFY2(i > window, "the tool panel hears device lines before the window");
    }
    // The tool panel's place was only bounded from below, so it is taken out before the fixed
    // order is compared; left in, it would shift every later entry.
    receivers.removeAll(QStringLiteral("ToolContorl"));
    // The drawing canvas counts the answers it is owed, after the command page has handed the
    // line to the arm. The link's pose watch judges every line before a page writes a report
    // into the jog panel's fields.
    const QStringList expected = { "PoseWatch", "XmlPanel", "engineermode", "GraphicsView", "WndTeach",
        "C2PythonInterface", "Pythonprogram", "ScratchWidget", "MainWindow", "ParamDialog" };
    // The sizes are compared first, which keeps at(i) in range for the loop. It also means a
    // receiver added without a class name is noticed, although its name cannot be compared.
    QCOMPARE(receivers.size(), expected.size());
    // A receiver connected through a member-function pointer is listed without its class; it
    // still holds its place in the order.
    for (int i = 0; i < expected.size(); ++i) {
        if (receivers.at(i).startsWith(QLatin1Char('<')))
            continue;
        QCOMPARE(receivers.at(i), expected.at(i));
    }
}

void TestMainWindow::pagesFillTheContentAreaAndOneIsShown()
{
    MainWindow* w = makeWindow();
    Ui_MainWindow* ui = w->form();
    auto* content = ui->ContentWidget->findChild<QHBoxLayout*>(QStringLiteral("ContentLayout"));
    QVERIFY(content);
    QStringList classes;
    // The layout is read by class name, and the position in it matters: the check after
    // ShowDebugPanel() expects the page at index 0 to be the one that shows.
    for (int i = 0; i < content->count(); ++i)
        classes << QString::fromLatin1(content->itemAt(i)->widget()->metaObject()->className());
    QCOMPARE(classes,
        QStringList({ "engineermode", "drawingpanel", "WndTeach", "BlocklyWindow", "Pythonprogram",
            "GcodeWidget", "ScratchWidget", "ControlBoxWidget" }));
    for (int i = 0; i < content->count(); ++i)
        QVERIFY(content->itemAt(i)->widget()->isHidden());
    // The home tab is enabled by the constructor's page switch; no tab shows a page yet.
    QVERIFY(ui->buttonHome->isEnabled());

    w->ShowDebugPanel();
    // The window itself is never shown in this test, so isVisible() would be false for every page.
    // isHidden() reads the page's own state instead. The comparison expects false for i = 0 and
    // true for every other page.
    for (int i = 0; i < content->count(); ++i)
        QCOMPARE(content->itemAt(i)->widget()->isHidden(), i != 0);
    // The tab of the page on show is disabled while the others stay enabled, so the tab bar itself
    // marks the current page.
    QVERIFY(!ui->buttonDebug->isEnabled());
    QVERIFY(ui->buttonTeach->isEnabled());
    QVERIFY(ui->buttonSetting->isEnabled());
    QCOMPARE(ui->stackedWidgetMain->currentIndex(), 0);

    // The home buttons never leave the working page.
    ui->stackedWidgetMain->setCurrentIndex(0);
    ui->btnHome_1->click();
    ui->buttonHome->click();
    QCOMPARE(ui->stackedWidgetMain->currentIndex(), 0);
    QVERIFY(!w->commandPage()->isHidden());
}

void TestMainWindow::constructionSetsTheBars_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("homingTarget");
    QTest::addColumn<QString>("languageButton");
    // For family 6 the first homing entry is expected to read "Robot", while families 4 and 3
    // expect the machine's own name there. Each row also uses another language, so one pass covers
    // both settings.
    QTest::newRow("six-axis, English") << "6"
                                       << "1"
                                       << "Kelvary"
                                       << "Robot"
                                       << "English";
    QTest::newRow("four-axis, Chinese") << "4"
                                        << "2"
                                        << "ZK7/Q6"
                                        << "ZK7/Q6" << QString::fromUtf8("中文");
    QTest::newRow("three-axis, Japanese") << "3"
                                          << "4"
                                          << "Brix3"
                                          << "Brix3" << QString::fromUtf8("日語");
}

void TestMainWindow::constructionSetsTheBars()
{
    QFETCH(QString, family);
    QFETCH(QString, language);
    QFETCH(QString, machine);
    QFETCH(QString, homingTarget);
    QFETCH(QString, languageButton);
    // The replaced texts must match the shipped file exactly, which therefore holds family 6 and
    // language 1. For the second row, 6 becomes 4 and 1 becomes 2; the first row replaces one
    // value by itself and runs on the shipped family.
    QVERIFY(loadSettings(*m_dir,
        { { "<kelvraarc>6</kelvraarc>", "<kelvraarc>" + family + "</kelvraarc>" },
            { "<language>1</language>", "<language>" + language + "</language>" } }));
    // Taken before the window exists, so the expected size cannot be affected by anything its
    // construction does to the application font. Only language 1 expects the fixed size of 8; the
    // other rows expect this default.
    const int defaultPointSize = QApplication::font().pointSize();
    MainWindow* w = makeWindow();
    Ui_MainWindow* ui = w->form();

    QCOMPARE(ui->comboBox->count(), 3);
    QCOMPARE(ui->comboBox->itemText(1), QStringLiteral("ZK7/Q6"));
    QCOMPARE(ui->comboBox->currentText(), machine);
    QCOMPARE(ui->comboBoxResetArc->itemText(0), homingTarget);
    QCOMPARE(ui->btnTitleLanguage->text(), languageButton);
    QCOMPARE(ui->btn_connect->text(), QStringLiteral("UNCONNECTED"));
    QCOMPARE(
        ui->btn_connect->font().pointSize(), language == QLatin1String("1") ? 8 : defaultPointSize);
    QCOMPARE(ui->labelRovana->text(), QStringLiteral("ROVANA: Not connected"));
    QCOMPARE(ui->labelBox->text(), QStringLiteral("Norvo: Not connected"));
    QVERIFY(ui->btnTitleFont->isHidden());
    QVERIFY(ui->btnAppUpdate->isHidden());
    QVERIFY(ui->labelLoadingText->isHidden());
    QCOMPARE(ui->btn_continue->property("gcode").toString(), QStringLiteral("~"));
    // The window type shares the flags value with the hints, so it is masked out first. What
    // remains must be the frameless hint and nothing else.
    QCOMPARE(w->windowFlags() & ~Qt::WindowType_Mask, Qt::WindowFlags(Qt::FramelessWindowHint));
    QCOMPARE(w->jogPanel()->objectName(), QStringLiteral("wdg_debug_control"));
    QVERIFY(!w->jogPanel()->parent());
    QCOMPARE(ui->btnMainBlocklyPro->property("index").toInt(), 3);

    QMenu* menu = w->languageMenu();
    QVERIFY(menu);
    QCOMPARE(menu->parent(), w);
    QCOMPARE(menu->actions().size(), 4);
    // Language ids start at 1 and menu positions at 0, so id 1 is action 0 and id 4 is action 3.
    // The id also travels with each action in its "Language" property, apart from the visible
    // text.
    for (int id = 1; id <= 4; ++id) {
        QCOMPARE(menu->actions().at(id - 1)->text(), g_AppLanguage.languages.value(id));
        QCOMPARE(menu->actions().at(id - 1)->property("Language").toInt(), id);
    }
    QVERIFY(w->settingsDialog()->isHidden());
    QCOMPARE(w->settingsDialog()->parent(), w);
}

void TestMainWindow::guideShowsUnlessSettingsSayNot_data()
{
    QTest::addColumn<QString>("showHelp");
    QTest::addColumn<bool>("shown");
    // The stored value works the other way round from its name: "0" shows the guide at start and
    // "1" keeps it hidden.
    QTest::newRow("remind") << "0" << true;
    QTest::newRow("do not remind") << "1" << false;
}

void TestMainWindow::guideShowsUnlessSettingsSayNot()
{
    QFETCH(QString, showHelp);
    QFETCH(bool, shown);
    QVERIFY(loadSettings(
        *m_dir, { { "<showHelp>0</showHelp>", "<showHelp>" + showHelp + "</showHelp>" } }));
    MainWindow* w = makeWindow();
    QVERIFY(w->topWidget());
    QCOMPARE(w->topWidget()->parent(), w);
    QCOMPARE(w->topWidget()->isHidden(), !shown);
}

void TestMainWindow::tabsSendTheStatusQueryOrNot_data()
{
    // The slot is called by its name, and tab and page are looked up by object name. An object
    // name need not be the class name: the Blockly page is a BlocklyWindow called "BlocklyPage".
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("query");
    QTest::newRow("command") << "ShowDebugPanel"
                             << "buttonDebug"
                             << "engineermode" << true;
    QTest::newRow("teaching") << "ShowTeachPanel"
                              << "buttonTeach"
                              << "WndTeach" << true;
    QTest::newRow("blockly") << "ShowBlocklyPanel"
                             << "buttonBlockly"
                             << "BlocklyPage" << true;
    // Without a current machine the drawing page shows and sends nothing.
    QTest::newRow("drawing, no machine") << "ShowDrawPanel"
                                         << "buttonDraw"
                                         << "drawingpanel" << false;
    QTest::newRow("python") << "OnShowPython"
                            << "buttonPython"
                            << "Pythonprogram" << false;
    QTest::newRow("gcode") << "onBtnGcodeClicked"
                           << "buttonGcode"
                           << "GcodeWidget" << false;
    QTest::newRow("scratch") << "onBtnScratchClicked"
                             << "buttonScratch"
                             << "ScratchWidget" << false;
    QTest::newRow("controller box") << "onBtnControlboxClicked"
                                    << "buttonControlBox"
                                    << "ControlBoxWidget" << false;
}

void TestMainWindow::tabsSendTheStatusQueryOrNot()
{
    QFETCH(QString, slot);
    QFETCH(QString, tab);
    QFETCH(QString, page);
    QFETCH(bool, query);
    MainWindow* w = makeWindow();
    // invokeMethod() returns false for a name that is no slot, so a misspelled row fails here. In
    // the same thread it calls the slot directly, so whatever the slot sends goes out before the
    // marker. A failing QVERIFY leaves only the lambda, but the failure is still recorded.
    const QList<QByteArray> sent
        = linesSentBy([&] { QVERIFY(QMetaObject::invokeMethod(w, slot.toLatin1().constData())); });
    QCOMPARE(sent, query ? QList<QByteArray>({ "?" }) : QList<QByteArray>());
    auto* shown = w->form()->ContentWidget->findChild<QWidget*>(page);
    QVERIFY(shown);
    QVERIFY(!shown->isHidden());
    QVERIFY(!w->findChild<QWidget*>(tab)->isEnabled());
}

void TestMainWindow::drawingTabSwitchesAnArmToCartesian()
{
    // Without a current machine the drawing tab sends nothing, as the row "drawing, no machine"
    // shows. So the registry has to be loaded and an arm chosen before the tab is opened.
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
    QVERIFY(g_MachineRegistry.currentMachine());
    MainWindow* w = makeWindow();
    const QList<QByteArray> sent = linesSentBy([w] { w->ShowDrawPanel(); });
    // Cleared before the comparison, because a failing QCOMPARE returns at once and would skip it.
    g_MachineRegistry.setCurrentName(QString());
    QCOMPARE(sent, QList<QByteArray>({ "M20", "?" }));
    QVERIFY(!w->drawingPage()->isHidden());
}

void TestMainWindow::featureSwitchesHideOnlyTabs_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("tab");
    QTest::newRow("blockly") << "blockly"
                             << "buttonBlockly";
    QTest::newRow("python") << "python"
                            << "buttonPython";
    QTest::newRow("gcode") << "gcodeitem"
                           << "buttonGcode";
    QTest::newRow("scratch") << "scratchitem"
                             << "buttonScratch";
    QTest::newRow("controller box") << "controlbox"
                                    << "buttonControlBox";
}

void TestMainWindow::featureSwitchesHideOnlyTabs()
{
    QFETCH(QString, element);
    QFETCH(QString, tab);
    // The text must match the element in the shipped file to the letter: for "blockly", enable="1"
    // becomes enable="0" in that one element and the rest stays.
    const QString on = QStringLiteral("<%1 enable=\"1\"/>").arg(element);
    const QString off = QStringLiteral("<%1 enable=\"0\"/>").arg(element);

    QVERIFY(loadSettings(*m_dir, {}));
    // The first window proves that the tab is there when the feature is on. Without it, a tab that
    // was hidden for another reason would pass the second half.
    QVERIFY2(
        !makeWindow()->findChild<QWidget*>(tab)->isHidden(), "the switched-on feature has no tab");

    QVERIFY(loadSettings(*m_dir, { { on, off } }));
    MainWindow* w = makeWindow();
    QVERIFY2(w->findChild<QWidget*>(tab)->isHidden(), "the switched-off feature keeps its tab");
    // The page is built all the same; Blockly and Python stay reachable by their shortcuts.
    if (element == QLatin1String("blockly") || element == QLatin1String("python")) {
        const int key = element == QLatin1String("blockly") ? Qt::Key_B : Qt::Key_P;
        // The two pages have different classes, and the conditional operator needs one common
        // type, hence the casts to QWidget.
        QWidget* page = element == QLatin1String("blockly")
            ? static_cast<QWidget*>(w->blocklyPage())
            : static_cast<QWidget*>(w->pythonPage());
        QVERIFY(page);
        sendKey(w, QEvent::KeyPress, key, Qt::AltModifier);
        sendKey(w, QEvent::KeyRelease, key, Qt::AltModifier);
        QVERIFY(!page->isHidden());
    }
}

void TestMainWindow::shortcutsActOnKeyRelease_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<QString>("page");
    const int alt = Qt::AltModifier;
    // An empty page means that no page may appear. The rows show what counts as a match: the
    // keypad flag is ignored and an auto-repeated release still acts, but an added Shift, Ctrl in
    // place of Alt, or no modifier at all does not trigger the shortcut.
    QTest::newRow("Alt+C command") << int(Qt::Key_C) << alt << false << "engineermode";
    QTest::newRow("Alt+T teaching") << int(Qt::Key_T) << alt << false << "WndTeach";
    QTest::newRow("Alt+D drawing") << int(Qt::Key_D) << alt << false << "drawingpanel";
    QTest::newRow("Alt+B blockly") << int(Qt::Key_B) << alt << false << "BlocklyPage";
    QTest::newRow("Alt+P python") << int(Qt::Key_P) << alt << false << "Pythonprogram";
    QTest::newRow("keypad Alt+T") << int(Qt::Key_T) << int(Qt::AltModifier | Qt::KeypadModifier)
                                  << false << "WndTeach";
    QTest::newRow("auto-repeated Alt+C") << int(Qt::Key_C) << alt << true << "engineermode";
    QTest::newRow("Alt+Shift+B") << int(Qt::Key_B) << int(Qt::AltModifier | Qt::ShiftModifier)
                                 << false << "";
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << false << "";
    QTest::newRow("plain T") << int(Qt::Key_T) << 0 << false << "";
    QTest::newRow("Alt+Q unbound") << int(Qt::Key_Q) << alt << false << "";
}

void TestMainWindow::shortcutsActOnKeyRelease()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(QString, page);
    MainWindow* w = makeWindow();
    // Only direct children are pages; a full search would also return the widgets inside them,
    // which are not hidden themselves and would be taken for a visible page.
    const QList<QWidget*> pages
        = w->form()->ContentWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    auto visiblePage = [&pages]() {
        for (QWidget* p : pages) {
            if (!p->isHidden())
                return p->objectName();
        }
        return QString();
    };
    QCOMPARE(visiblePage(), QString());

    // Three readings are needed: nothing shown before, still nothing after the press, and the page
    // only after the release. Checking the end alone would not tell a press that acts from a
    // release that acts.
    sendKey(w, QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), autoRepeat);
    QCOMPARE(visiblePage(), QString());
    sendKey(w, QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), autoRepeat);
    QCOMPARE(visiblePage(), page);
}

void TestMainWindow::heldStopKeyStopsOnEveryRelease()
{
    MainWindow* w = makeWindow();
    // A held key repeats press and release; each release stops again, no press does.
    const QList<QByteArray> sent = linesSentBy([w] {
        sendKey(w, QEvent::KeyPress, Qt::Key_S, Qt::AltModifier);
        sendKey(w, QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier, true);
        sendKey(w, QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, true);
        sendKey(w, QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier, true);
        sendKey(w, QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, true);
        sendKey(w, QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier);
    });
    // Three presses and three releases went in, some of them auto-repeated. Three stop lines mean
    // one for each release; six would mean that presses stop as well, and one that repeats are
    // filtered out.
    QCOMPARE(sent, QList<QByteArray>({ "%", "%", "%" }));
}

void TestMainWindow::keyForwardingTogglesWithCtrlAltShiftI()
{
    MainWindow* w = makeWindow();
    // The switch is static and outlives the window, so the test compares with the value it found
    // and toggles twice to leave it as it was.
    const bool before = MainWindow::keyForwarding();
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    sendKey(w, QEvent::KeyPress, Qt::Key_I, chord);
    QCOMPARE(MainWindow::keyForwarding(), before);
    sendKey(w, QEvent::KeyRelease, Qt::Key_I, chord);
    QCOMPARE(MainWindow::keyForwarding(), !before);
    sendKey(w, QEvent::KeyRelease, Qt::Key_I, chord);
    QCOMPARE(MainWindow::keyForwarding(), before);
    // Alt+Ctrl+I alone is not the chord.
    sendKey(w, QEvent::KeyRelease, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(MainWindow::keyForwarding(), before);
}

void TestMainWindow::forwardedKeyReleaseJogsTheFirstAxis()
{
    MainWindow* w = makeWindow();
    XmlPanel* panel = w->jogPanel();
    // The jog panel needs rows before a key can move anything, so the joint file is loaded by hand
    // and the row check rules out a passing test on an empty panel.
    panel->loadPanelFile(m_dir->resPath(QStringLiteral("Kelvary/Angle.xml")));
    QVERIFY2(!panel->getRows().isEmpty(), "the shipped joint panel file did not load");
    const QString before = panel->getValue(QStringLiteral("px"));

    QCOMPARE(linesSentBy([w] { sendKey(w, QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier); }),
        QList<QByteArray>());
    QCOMPARE(panel->getValue(QStringLiteral("px")), before);

    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    const bool wasOn = MainWindow::keyForwarding();
    if (!wasOn)
        sendKey(w, QEvent::KeyRelease, Qt::Key_I, chord);
    const QList<QByteArray> sent
        = linesSentBy([w] { sendKey(w, QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier); });
    // Switched back before the checks that follow, since a failing one would leave the function
    // and pass the changed switch on to the next test.
    if (!wasOn)
        sendKey(w, QEvent::KeyRelease, Qt::Key_I, chord);
    // The size is checked before first() is used, because first() on an empty list is invalid.
    // Only the start of the line is compared, as the number after X depends on the panel's current
    // value and step; the changed "px" field shows that the panel followed.
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.first().startsWith("M21 G90 G00 X"), sent.first().constData());
    QVERIFY(panel->getValue(QStringLiteral("px")) != before);
}

void TestMainWindow::closingStopsScriptRunsOnly()
{
    MainWindow* w = makeWindow();
    w->show();
    // Set to idle just before closing, so the aborted state checked below can only come from the
    // close.
    g_C2PythonInterface.setIdle();
    // Closing hides the window but must not delete it: the pages are asked for their state
    // afterwards, and m_window still owns the object.
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    QCOMPARE(w->teachPage()->playState(), 2);
    // The block page's stop aborts the block-script bridge.
    QCOMPARE(g_C2PythonInterface.linkState(), int(LinkAborted));
    g_C2PythonInterface.setIdle();
    QVERIFY(w->pythonPage()->stopRequested());
    // A running drawing or G-code transfer is not told to stop.
    QVERIFY(!w->gcodePage()->isStopped());
}

void TestMainWindow::resetWindowEndsLoopWithRestartCode()
{
    MainWindow* w = makeWindow();
    bool queuedRan = false;
    // Queued before ResetWindow() is called, this timer shows whether the slot runs events itself.
    // It must still be pending when the slot returns and must have run by the time the loop ends.
    QTimer::singleShot(0, [&] { queuedRan = true; });
    QElapsedTimer clock;
    clock.start();
    w->ResetWindow();
    // The slot returns without running the loop; the loop ends later, with the restart code,
    // after the events queued before it.
    QVERIFY(!queuedRan);
    QCOMPARE(runLoop(WaitBoundMs), RestartExitCode);
    QVERIFY(queuedRan);
    QVERIFY2(clock.elapsed() >= 95, "the restart did not wait for queued events");
}

void TestMainWindow::settingsDialogAsksForRestart()
{
    MainWindow* w = makeWindow();
    // Emitting the dialog's signal by hand tests the connection to the restart without opening the
    // dialog. In Qt 5 signals are public, which makes this possible from outside the class.
    emit w->settingsDialog()->sigResetApp();
    QCOMPARE(runLoop(5000), RestartExitCode);
}

void TestMainWindow::settingsRunOverDimmedWindow()
{
    MainWindow* w = makeWindow();
    w->show();
    ModalAnswerer answerer;
    QWidget* dim = nullptr;
    QRect dimGeometry;
    // The click below does not return until the dialog has ended, so the overlay has to be
    // observed from this inspector while the dialog is up. The geometry is copied here because the
    // overlay may be gone later; after that, dim is only compared with null.
    answerer.setInspector([&](QWidget* dialog) {
        if (dialog != w->settingsDialog())
            return;
        for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // The overlay is recognised by its style sheet text alone. If the window's text
            // changes by a single character, this no longer finds it, and the closing check at the
            // end would pass without proving anything, so both texts here must follow it.
            if (child->styleSheet() == QLatin1String("background-color: rgba(0, 0, 0, 160);")
                && child->isVisible()) {
                dim = child;
                dimGeometry = child->geometry();
            }
        }
    });
    answerer.reject();
    const QList<QByteArray> sent = linesSentBy([w] { w->form()->buttonSetting->click(); });
    QVERIFY(answerer.allAnswered());
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().className, QStringLiteral("ParamDialog"));
    QVERIFY2(dim, "no dim overlay while the settings dialog ran");
    QCOMPARE(dimGeometry, w->rect());
    // Opening the settings sends this one line, and rejecting the dialog adds no other.
    QCOMPARE(sent, QList<QByteArray>({ "$$" }));
    // The overlay is gone once the dialog has ended.
    for (QWidget* child : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY(child->styleSheet() != QLatin1String("background-color: rgba(0, 0, 0, 160);"));
}

void TestMainWindow::languageMenu_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("storedLanguage");
    QTest::addColumn<int>("exitCode");
    // The language is stored as soon as it is chosen, and the question decides only about the
    // restart: Chinese is declined yet "2" is stored, with no exit code. In these rows -1 stands
    // for a loop that ended without a restart, and an empty choice dismisses the menu.
    QTest::newRow("running language") << "English"
                                      << ""
                                      << "1" << -1;
    QTest::newRow("Chinese, declined") << QString::fromUtf8("中文") << "btnClose"
                                       << "2" << -1;
    QTest::newRow("Korean, accepted") << QString::fromUtf8("한글") << "btnYes"
                                      << "3" << int(RestartExitCode);
    QTest::newRow("dismissed") << ""
                               << ""
                               << "1" << -1;
}

void TestMainWindow::languageMenu()
{
    QFETCH(QString, choice);
    QFETCH(QString, answer);
    QFETCH(QString, storedLanguage);
    QFETCH(int, exitCode);
    MainWindow* w = makeWindow();
    QToolButton* button = w->form()->btnTitleLanguage;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Bring the button near the screen's left edge, so the menu has room and is not pushed aside.
    w->move(100 - button->mapTo(w, QPoint()).x(), 50);
    ModalAnswerer answerer;
    QPoint menuAt;
    // The inspector may also see the restart question, so only a menu sets the position.
    answerer.setInspector([&](QWidget* popup) {
        if (qobject_cast<QMenu*>(popup))
            menuAt = popup->pos();
    });
    if (choice.isEmpty())
        answerer.dismissMenu();
    else
        answerer.chooseMenuItem(choice);
    if (!answer.isEmpty())
        answerer.clickButton(answer);

    // The click lands at (3, 4) inside the button on purpose. The menu is expected at the button's
    // lower left corner, so a menu opened at the pointer would fail the position check. The menu
    // and the question run within this call, which is why all answers were prepared before it.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    QVERIFY(answerer.allAnswered());
    QVERIFY2(answerer.unexpected().isEmpty(), "a dialog appeared that the choice should not bring");
    QCOMPARE(menuAt, button->mapToGlobal(QPoint(0, button->height())));
    QCOMPARE(g_SysConfig.getLanguage(), storedLanguage);
    if (!answer.isEmpty())
        QCOMPARE(answerer.seen().last().title, QStringLiteral("Restart"));
    // The button keeps the running language until the restart.
    QCOMPARE(button->text(), QStringLiteral("English"));
    // A restart gets up to five seconds to arrive. When none is expected, the test must wait the
    // time out, so a quarter of a second is used to keep the rows quick.
    QCOMPARE(runLoop(exitCode == RestartExitCode ? 5000 : 250), exitCode);
}

void TestMainWindow::titleBarDragsTheWindow()
{
    MainWindow* w = makeWindow();
    w->move(100, 100);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Read back after the window is on screen, as the window system need not have put it exactly
    // where move() asked.
    const QPoint start = w->pos();
    QWidget* bar = w->form()->widgetTitel;
    const QPoint grab = bar->mapToGlobal(QPoint(400, 10));

    sendMouse(bar, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    // Every position is measured from the original grab point, so the window's offset must equal
    // the pointer's: 60 right and 40 down. The later moves to (90, 90) and (200, 200) would shift
    // the window visibly if a drag were still active.
    sendMouse(bar, QEvent::MouseMove, grab + QPoint(60, 40), Qt::LeftButton);
    QCOMPARE(w->pos(), start + QPoint(60, 40));
    sendMouse(bar, QEvent::MouseButtonRelease, grab + QPoint(60, 40), Qt::LeftButton);
    // After the release the bar no longer drags.
    sendMouse(bar, QEvent::MouseMove, grab + QPoint(90, 90), Qt::NoButton);
    QCOMPARE(w->pos(), start + QPoint(60, 40));

    // A press on a button of the bar is the button's own: no drag starts. (Its release opens
    // the document page, in no browser.)
    LauncherRecorder launcher;
    QTest::mousePress(w->form()->btnUseDoc, Qt::LeftButton);
    sendMouse(bar, QEvent::MouseMove, grab + QPoint(200, 200), Qt::NoButton);
    QCOMPARE(w->pos(), start + QPoint(60, 40));
    QTest::mouseRelease(w->form()->btnUseDoc, Qt::LeftButton);
}

void TestMainWindow::titleBarDoubleClickMaximisesAndRestores()
{
    MainWindow* w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QWidget* bar = w->form()->widgetTitel;
    const QPoint at = bar->mapToGlobal(QPoint(400, 10));

    sendMouse(bar, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    // A window state can change after a delay, so the check is repeated for a while instead of
    // made once. The icon names can mislead: maxwin.png belongs to the maximised window and
    // maxingwin.png to the normal one.
    QTRY_COMPARE(w->windowState(), Qt::WindowStates(Qt::WindowMaximized));
    QCOMPARE(
        iconImage(w->form()->btnTitleMax->icon()), resourceImage(":/res/images/8x/maxwin.png"));

    sendMouse(bar, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    QTRY_COMPARE(w->windowState(), Qt::WindowStates(Qt::WindowNoState));
    QCOMPARE(
        iconImage(w->form()->btnTitleMax->icon()), resourceImage(":/res/images/8x/maxingwin.png"));

    w->form()->btnTitleMin->click();
    // Only the minimised bit is tested, as a minimised window may carry other state bits along
    // with it.
    QTRY_VERIFY(w->windowState() & Qt::WindowMinimized);
}

void TestMainWindow::guidePageTwoShowsCommandPage()
{
    MainWindow* w = makeWindow();
    QVERIFY(w->commandPage()->isHidden());
    // Index 1 must leave the command page hidden. This shows that index 2, and not just any page
    // change of the guide, brings the page up.
    emit w->topWidget()->currentWidgetIndex(1);
    QVERIFY(w->commandPage()->isHidden());
    const QList<QByteArray> sent = linesSentBy([w] { emit w->topWidget()->currentWidgetIndex(2); });
    QVERIFY(!w->commandPage()->isHidden());
    QCOMPARE(sent, QList<QByteArray>({ "?" }));
}

void TestMainWindow::closingTheGuideReopensTheSavedPort()
{
    // Unlike in linesSentBy(), this device may answer and its port is left closed, because here
    // the window has to open the port itself. The path is put in the environment and the settings
    // before the window is built, so both are there from its start.
    m_device.reset(new SimDevice(SimDevice::Kelvary));
    QVERIFY(m_device->start());
    qputenv("ROVANA_EXTRA_PORTS", m_device->portPath().toUtf8());
    // The shipped settings show the guide at start.
    QVERIFY(loadSettings(*m_dir,
        { { "<port></port>", QStringLiteral("<port>%1</port>").arg(m_device->portPath()) } }));
    MainWindow* w = makeWindow();
    ModalAnswerer answerer; // the saved arm matches the machine: no question may come
    QVERIFY(!w->topWidget()->isHidden());

    // While the guide covers the window, its page 2 shows the command page but connects nothing.
    emit w->topWidget()->currentWidgetIndex(2);
    QVERIFY(!w->commandPage()->isHidden());
    QVERIFY(!g_QSerial.isOpen());

    // The guide is closed first and its end signal is then emitted by hand. The port is checked
    // right after, with no waiting, so the reopening has to happen within the signal's slot.
    w->topWidget()->close();
    emit w->topWidget()->endTopWidget();
    QVERIFY(g_QSerial.isOpen());
    QCOMPARE(w->form()->comPort->currentText(), m_device->portPath());
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.last().text));
}

void TestMainWindow::tutorialsButtonRestoresAndShowsTheGuide()
{
    QVERIFY(loadSettings(*m_dir, { { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" } }));
    MainWindow* w = makeWindow();
    QVERIFY(w->topWidget()->isHidden());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Maximised first, so that the button has something to restore; from a normal window the state
    // check would pass without any work being done.
    w->onShowMaxWindow();
    QTRY_COMPARE(w->windowState(), Qt::WindowStates(Qt::WindowMaximized));

    w->form()->btnMainTopWidget->click();
    QTRY_COMPARE(w->windowState(), Qt::WindowStates(Qt::WindowNoState));
    QCOMPARE(
        iconImage(w->form()->btnTitleMax->icon()), resourceImage(":/res/images/8x/maxingwin.png"));
    QVERIFY(!w->topWidget()->isHidden());
    // The box mirrors the stored choice, so that closing the guide keeps it.
    QVERIFY(w->topWidget()->guide()->isChecked());
}

void TestMainWindow::debugFileSendsEachLineOnce()
{
    MainWindow* w = makeWindow();
    // The file mixes line ends deliberately: the first has a carriage return, one line is empty
    // and the last has no line end. The expected result drops the carriage return, skips the empty
    // line and still sends the last one.
    QVERIFY(m_dir->writeFile(QStringLiteral("data/moves.nc"), "G90\r\nG1 X10\n\nG1 Y5"));
    ModalAnswerer answerer;
    answerer.chooseFile(m_dir->dataPath(QStringLiteral("moves.nc")));
    const QList<QByteArray> sent = linesSentBy([w] { w->OnDebugFile(); });
    QVERIFY(answerer.allAnswered());
    QCOMPARE(sent, QList<QByteArray>({ "G90", "G1 X10", "G1 Y5" }));
}

void TestMainWindow::consoleSaysWhenNoDeviceTakesATypedLine()
{
    MainWindow* w = makeWindow();
    auto* edit = w->commandPage()->findChild<QLineEdit*>(QStringLiteral("editCMD"));
    auto* console = w->commandPage()->findChild<QTextBrowser*>(QStringLiteral("consoleInfo"));
    QVERIFY(edit && console);
    // This half must come first: linesSentBy() further down opens the port, after which a typed
    // line has a device to go to.
    QVERIFY(!g_QSerial.isOpen());
    edit->setText(QStringLiteral("$$"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY2(console->toPlainText().contains(QStringLiteral("No device connected")),
        qPrintable(console->toPlainText()));

    // With a device, the line goes out and no notice follows.
    console->clear();
    const QList<QByteArray> sent = linesSentBy([edit] {
        edit->setText(QStringLiteral("M3S0"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QCOMPARE(sent, QList<QByteArray>({ "M3S0" }));
    QVERIFY(!console->toPlainText().contains(QStringLiteral("No device connected")));
}

void TestMainWindow::portListOpensWideEnoughForLongPaths()
{
    m_device.reset(new SimDevice(SimDevice::Kelvary));
    QVERIFY(m_device->start());
    // A link in a temporary folder, as ./run.sh --simulated offers the device.
    QTemporaryDir links;
    const QString path = links.filePath(QStringLiteral("ttySIM0"));
    QVERIFY(QFile::link(m_device->portPath(), path));
    qputenv("ROVANA_EXTRA_PORTS", path.toUtf8());
    MainWindow* w = makeWindow();
    QComboBox* box = w->form()->comPort;
    QVERIFY2(box->findText(path) >= 0, "the simulated port is not listed");
    const int pathWidth = box->fontMetrics().horizontalAdvance(path);
    // Guards the test's own premise. If the path were narrower than the closed box, the width
    // check on the opened list would pass without the list having been widened.
    QVERIFY2(pathWidth > box->width(), "the path fits the box anyway; the test shows nothing");
    // The list must be strictly wider than the text, since it also needs some room around the
    // path.
    QVERIFY(box->view()->minimumWidth() > pathWidth);
}

void TestMainWindow::withoutOpenGLNoWebViewAndOneNoticePerPage()
{
    const QOpenGLContext* share = QOpenGLContext::globalShareContext();
    if (share && share->isValid())
        QSKIP("this display has OpenGL; the case needs one without (the offscreen platform)");
    static QStringList* notices = nullptr;
    static QtMessageHandler previous = nullptr;
    QStringList seen;
    notices = &seen;
    // Messages about OpenGL are collected and all others are passed on to the former handler, so
    // real warnings still appear. As in receiversOf(), the lambda can capture nothing and works
    // through statics.
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.contains(QLatin1String("OpenGL")))
                notices->append(message);
            else if (previous)
                previous(type, context, message);
        });
    MainWindow* w = makeWindow();
    w->show();
    // Both web pages are opened twice, with another page in between. One notice for each in the
    // result shows that the second visit stays silent.
    for (int round = 0; round < 2; ++round) {
        w->ShowBlocklyPanel();
        w->onBtnScratchClicked();
        w->ShowDebugPanel();
    }
    // Put back before the comparison: a failing check returns at once, and the handler would go on
    // writing to a list that no longer exists.
    qInstallMessageHandler(previous);
    notices = nullptr;
    QCOMPARE(seen,
        QStringList({ "No OpenGL on this display: the block editor is not shown",
            "No OpenGL on this display: the Scratch block editor is not shown" }));
    QVERIFY(w->findChildren<QWebEngineView*>().isEmpty());
}

void TestMainWindow::pagesShareOneDecodedPicturePerIcon()
{
    MainWindow* w = makeWindow();
    // Each QIcon made from a file decodes it: the pages' buttons of one picture share one.
    QList<qint64> keys;
    const QList<QWidget*> pages = { w->blocklyPage(), w->pythonPage(), w->teachPage() };
    for (QWidget* page : pages) {
        auto* button = page->findChild<QToolButton*>(QStringLiteral("BtnNew"));
        QVERIFY2(button, page->metaObject()->className());
        QVERIFY(!button->icon().isNull());
        // Copies of one QIcon share a cache key, while icons loaded separately from the same file
        // get different keys. Equal keys therefore prove a shared picture, not just one that looks
        // alike.
        keys << button->icon().cacheKey();
    }
    // If the first key occurs as often as there are keys, all of them are equal: three equal keys
    // give 3 = 3, and one that differs gives at most 2.
    QCOMPARE(keys.count(keys.first()), keys.size());
}

void TestMainWindow::portListComesFromTheStartUpScan()
{
    // A port present at start-up, listed by the link's scan before the window is built.
    QTemporaryDir links;
    const QString path = links.filePath(QStringLiteral("ttySTART0"));
    QFile port(path);
    QVERIFY(port.open(QIODevice::WriteOnly));
    port.close();
    qputenv("ROVANA_EXTRA_PORTS", path.toUtf8());
    // Adding or removing an entry changes a directory's modification time, so this stamp tells
    // whether a device came or went during the test. In that case a second scan is right, and the
    // count below proves nothing.
    const QDateTime devBefore = QFileInfo(QStringLiteral("/dev")).lastModified();
    // The link is shut down and started again after the path is in the environment, so that the
    // start-up scan can list it.
    g_QSerial.shutdown();
    g_QSerial.init();
    // The counter runs for the whole process, so only the difference across the window's
    // construction counts.
    const int scans = QextSerialEnumerator::scanCount();
    MainWindow* w = makeWindow();
    const int byWindow = QextSerialEnumerator::scanCount() - scans;
    g_QSerial.shutdown();
    // Checked before the possible skip, because the port must be listed whether or not a second
    // scan was needed.
    QVERIFY(w->form()->comPort->findText(path) >= 0);
    if (QFileInfo(QStringLiteral("/dev")).lastModified() != devBefore)
        QSKIP("a device node came or went meanwhile: the window had to scan again");
    QCOMPARE(byWindow, 0);
}

// Supplies main() with a QApplication and runs the private slots in the order of their
// declaration. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
