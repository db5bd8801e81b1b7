/*
 * Drives the block editor host and the page container by clicking their strip buttons, calling the
 * slots the web page would call and emitting the script pane's signals, then checks signals,
 * dialogs, the pane's log and the files on disk. Each run gets a fresh application folder and
 * freshly loaded settings, and a host is made after the settings it is to follow. Opening hands
 * text to the page through LoadBlocklyXml, and the page's answer on the bridge settles which file
 * stays current; saving and running go the other way, a button asking and the page's text coming
 * back through a slot. Settings, serial port, machine registry and Python interface are
 * process-wide objects, so a test that changes one must leave it usable for the next. Dialog
 * answers are queued before the action that opens the dialog.
 */
#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "scripting/blocklybridge.h"
#include "scripting/blocklyconvert.h"
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "scripting/c2pythoninterface.h"
#include "scripting/localwebpage.h"
#include "scripting/scriptwnd.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

namespace {

// Settings template, filled by configure(). The fourth mark stands right before the closing tag,
// so additional elements must bring their own indentation and line end. With the defaults the file
// holds enable 1, language 1 and 6 as the family, and nothing in the fourth place.
const QByteArray kConfig = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
                           "    <gcode><query>?</query></gcode>\n"
                           "    <blockly enable=\"%1\"/>\n"
                           "    <language>%2</language>\n"
                           "    <kelvraarc>%3</kelvraarc>\n%4</config>\n";

// Expected start of every step script, compared letter by letter with what the host builds, so a
// change of the host's text must be made here too. It ends in a line break, which puts the step's
// own call on a line of its own. Other tests send it as a plausible code refresh.
const QString kPreamble
    = QStringLiteral("from kelvary import *\nfrom time import sleep\napi=Kelvary()\n");

QStringList buttonNames(const Ui_BlocklyWindow& ui, bool visible)
{
    // The search is recursive, so buttons nested deeper in the strip are found as well. Calling
    // the function once with true and once with false splits the strip's tool buttons into two
    // lists without overlap.
    QStringList names;
    for (QToolButton* b : ui.widget_2->findChildren<QToolButton*>()) {
        // isVisibleTo() asks whether the button would show if the strip were shown. isVisible()
        // would be false for each button as long as the host has not been shown, and the
        // construction test asks before that.
        if (b->isVisibleTo(ui.widget_2) == visible)
            names << b->objectName();
    }
    // Sorting frees the expected lists from the order in which the form creates its buttons.
    names.sort();
    return names;
}

} // namespace

// The block editor host and the block page around it, without a page in the view: what the
// host publishes on the channel is driven by calling its slots as the page would, and its
// signals are caught with QSignalSpy.
class TestBlocklyHost : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_app;

    // Settings of a run: block programming on or off, language, family, more elements.
    bool configure(bool blockly = true, const QString& language = "1", int family = 6,
        const QByteArray& more = QByteArray())
    {
        // QString::arg() fills the lowest-numbered mark left in the text, so the calls must stay
        // in the order of the marks. The additional elements go in last: a percent mark inside
        // them can then not be taken for a place still to be filled.
        const QByteArray text = QString::fromUtf8(kConfig)
                                    .arg(blockly ? 1 : 0)
                                    .arg(language)
                                    .arg(family)
                                    .arg(QString::fromUtf8(more))
                                    .toUtf8();
        // The settings are loaded only when the file was written, so false can mean either step.
        // The result lives in the global g_SysConfig until the next load, which is why tests call
        // this before they make a host or ask for the page URL.
        return m_app->writeFile(QStringLiteral("res/config.xml"), text) && g_SysConfig.load();
    }
    // Gives the full path the host works with. Files are written through writeFile() with a path
    // relative to the application folder instead, so "data/x" there and data("x") here name the
    // same file.
    QString data(const QString& name) const { return m_app->dataPath(name); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows share
    // no files. When a check in here fails, the test function is not run.
    void init()
    {
        // The old folder object is dropped first. With the second reset alone the new object would
        // be constructed before the old one is destroyed, and the old destructor would run after
        // the new constructor.
        m_app.reset();
        // A blank and a '#' in the application folder: the page URL must still name it.
        m_app.reset(new TempAppDir(TempAppDir::ShippedResources, QStringLiteral("app folder #1")));
        QVERIFY(m_app->isValid());
        QVERIFY(configure());
    }
    void cleanup()
    {
        // Runs after failed tests as well, so a port opened by a download row is closed even if a
        // check ended that row early. The port goes before the folder does.
        g_QSerial.close();
        m_app.reset();
    }

    void constructionBuildsStripAndTheFirstShowTheView()
    {
        // Follows one host through its two stages: after construction the strip, its tooltips and
        // the examples menu exist; the first show adds the view, the channel and the page request.
        BlocklySpliter host;
        const Ui_BlocklyWindow& ui = host.form();
        QCOMPARE(host.objectName(), QString("BlocklyWindow"));
        QCOMPARE(buttonNames(ui, true),
            QStringList({ "BtnExportGCode", "BtnNew", "BtnOpen", "BtnRun", "BtnSave", "BtnSaveAs",
                "BtnStepRun", "BtnTransmit" }));
        // These three exist in the form but stay out of sight: Stop comes up during a run, the
        // other two stay hidden throughout, as the busy state test shows.
        QCOMPARE(buttonNames(ui, false), QStringList({ "BtnPasue", "BtnReloadWeb", "BtnStop" }));
        QCOMPARE(ui.BtnExportGCode->toolTip(), QString("Export gcode to local file"));
        QCOMPARE(ui.BtnTransmit->toolTip(), QString("Download gcode to sub-control board"));
        QCOMPARE(ui.BtnNew->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(ui.BtnNew->menu(), host.examplesMenu());
        // No view (and so no web engine) until the page is shown.
        QVERIFY(!host.view());
        QVERIFY(!host.webChannel());
        QVERIFY(host.findChildren<QWebEngineView*>().isEmpty());
        // -1 means that no load was ever started; the load state test walks through the other
        // values.
        QCOMPARE(host.getLoadState(), -1);

        host.resize(800, 500);
        // The view must exist as soon as show() returns, since it is used right below without
        // waiting. Its place at index 0 of the container is part of what is checked.
        host.show();
        QVERIFY(host.view());
        QCOMPARE(ui.browseContainer->indexOf(host.view()), 0);
        // The page script finds the host's object under the name "content", so this name is a
        // contract between the two sides. The registered object is the bridge, not the host
        // widget.
        QCOMPARE(host.webChannel()->registeredObjects().value("content"),
            static_cast<QObject*>(host.channelObject()));
        QCOMPARE(host.view()->page()->webChannel(), host.webChannel());
        // The page is locked to the page's own folder.
        auto* page = qobject_cast<LocalWebPage*>(host.view()->page());
        QVERIFY2(page, "the view does not use the folder-locked page");
        QCOMPARE(page->rootFolder(), QFileInfo(m_app->resPath("blockly")).absoluteFilePath());
        // The load is requested asynchronously, hence the polling for up to 15 seconds.
        // requestedUrl() is compared because it holds what was asked for and does not depend on
        // the page having loaded.
        QTRY_VERIFY_WITH_TIMEOUT(
            host.view()->page()->requestedUrl() == BlocklySpliter::pageUrl(), 15000);
        // No debugging port unless the developer setting asks for one.
        QVERIFY(!qEnvironmentVariableIsSet("QTWEBENGINE_REMOTE_DEBUGGING"));
    }

    // The page reaches the host only through the bridge: its meta-object holds the calls and
    // signals the block page uses and nothing of a widget.
    void channelPublishesOnlyWhatThePageUses()
    {
        BlocklySpliter host;
        QObject* content = host.channelObject();
        QVERIFY(content);
        QVERIFY2(!content->isWidgetType(), "the channel object is a widget");
        const QMetaObject* meta = content->metaObject();
        QStringList members;
        // Starting at QObject's own method count skips what each QObject has, such as destroyed()
        // and deleteLater(), and leaves the methods the bridge adds.
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            // Public slots and invokable methods can be called by the page, and signals can be
            // listened to, so both belong in the list; private and protected slots are left out.
            if (m.access() == QMetaMethod::Public || m.methodType() == QMetaMethod::Signal)
                members << QString::fromLatin1(m.methodSignature());
        }
        members.sort();
        // The list is exact: a method added to the bridge makes this fail until it is entered here
        // on purpose. The sort is by character code, so the one name with a capital comes first.
        // Signatures are in normalized form, without blanks.
        QCOMPARE(members,
            QStringList({ "LoadBlocklyXml(QString)", "clearContent()",
                "get3AxisRovanaAngle(double,double,double)",
                "get3AxisRovanaCartesian(double,double,double)", "getBlocklyCount()",
                "getPythonCode()", "getRovanaAngle(double,double,double,double,double,double)",
                "getRovanaCartesian(double,double,double,double,double,double)",
                "receJsLineCode(QString)", "receiveJsError(QString)", "recvBlocklyCount(int)",
                "recvBlocksLoaded(bool)", "recvForRunCode(QString)", "recvSaveBlockly(QString)",
                "recvUpdateCode(QString)",
                "saveBlockly()", "set3AxisBlocklyAngle(double,double,double)",
                "set3AxisBlocklyCartesian(double,double,double)",
                "setBlocklyAngle(double,double,double,double,double,double)",
                "setBlocklyCartesian(double,double,double,double,double,double)" }));
        // Of QObject only objectName and deleteLater remain, which the channel refuses for a
        // registered object.
        QCOMPARE(meta->propertyCount(), QObject::staticMetaObject.propertyCount());
        // indexOfMethod() needs normalized signatures and gives -1 when there is none. The names
        // tried are widget slots and host slots that a page would reach if the host itself were
        // published.
        for (const char* hostMember : { "close()", "hide()", "setStyleSheet(QString)",
                 "OnBtnReload()", "receiveJsText(QString)" })
            QCOMPARE(meta->indexOfMethod(hostMember), -1);

        // Both ways through the bridge, as the page calls and listens.
        QSignalSpy clear(content, SIGNAL(clearContent()));
        // invokeMethod() looks the slot up by name and argument types and gives false when there
        // is no match. Within one thread the call is direct, so the answering signal is already
        // counted on the next line.
        QVERIFY(QMetaObject::invokeMethod(content, "recvBlocklyCount", Q_ARG(int, 3)));
        QCOMPARE(clear.count(), 1);
        QSignalSpy angle(
            content, SIGNAL(setBlocklyAngle(double, double, double, double, double, double)));
        QVERIFY(
            QMetaObject::invokeMethod(content, "getRovanaAngle", Q_ARG(double, 1), Q_ARG(double, 2),
                Q_ARG(double, 3), Q_ARG(double, 4), Q_ARG(double, 5), Q_ARG(double, 6)));
        QCOMPARE(angle.count(), 1);
        // No jog panel was set, so the block's own angles come back unchanged; the sixth one, 6,
        // shows that the argument order survives the way through the bridge.
        QCOMPARE(angle.first().value(5).toDouble(), 6.0);
    }

    void disabledBlockProgrammingLeavesStripInert()
    {
        // The setting must be off before the host is constructed. After that neither the clicks
        // nor show() may create a view, ask the page for anything or fill the examples menu.
        QVERIFY(configure(false));
        BlocklySpliter host;
        QVERIFY(!host.view());
        QVERIFY(!host.webChannel());
        QSignalSpy code(&host, &BlocklySpliter::getPythonCode);
        QSignalSpy count(&host, &BlocklySpliter::getBlocklyCount);
        host.form().BtnRun->click();
        host.form().BtnNew->click();
        host.show();
        // Neither count can be negative, so a sum of 0 shows that both signals stayed silent.
        QCOMPARE(code.count() + count.count(), 0);
        QVERIFY(host.examplesMenu()->isEmpty());
    }

    // Qt Test runs the _data function first and then the test of the same name once per row. An
    // empty address means that no debugging port is opened. A plain port number, with or without
    // blanks around it, is joined to 127.0.0.1.
    void remoteDebuggingOnlyOnLoopbackWhenAsked_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("absent or empty") << "" << QByteArray();
        QTest::newRow("blanks") << "  " << QByteArray();
        QTest::newRow("a port") << "9222" << QByteArray("127.0.0.1:9222");
        QTest::newRow("port with blanks") << " 9333 " << QByteArray("127.0.0.1:9333");
        // A setting that names its own address is refused as a whole; the port is not picked out
        // of it and moved to loopback.
        QTest::newRow("an address asked for") << "0.0.0.0:9222" << QByteArray();
        QTest::newRow("zero") << "0" << QByteArray();
        // One above the highest TCP port, 65535.
        QTest::newRow("too large") << "65536" << QByteArray();
        QTest::newRow("negative") << "-1" << QByteArray();
        QTest::newRow("words") << "on" << QByteArray();
    }
    void remoteDebuggingOnlyOnLoopbackWhenAsked()
    {
        QFETCH(QString, setting);
        QFETCH(QByteArray, address);
        QCOMPARE(BlocklySpliter::remoteDebuggingAddress(setting), address);
    }

    void debugPortKeyIsReadFromSettings()
    {
        // The default settings have no such element, and a missing key reads as an empty string,
        // the value that opens no port.
        QCOMPARE(g_SysConfig.getWebDebugPort(), QString());
        // The value is written with blanks around it to tell two things apart: the getter gives
        // the trimmed "9444", while saving must put the text back with its blanks.
        QVERIFY(configure(true, "1", 6, "    <webdebugport> 9444 </webdebugport>\n"));
        QCOMPARE(g_SysConfig.getWebDebugPort(), QString("9444"));
        // Saving the settings keeps the developer's key as it stands.
        QVERIFY(g_SysConfig.save());
        QVERIFY(m_app->readFile("res/config.xml").contains("<webdebugport> 9444 </webdebugport>"));
    }

    // The family picks the folder of the page and the language number picks the query. A language
    // that is unknown or no number gives an empty query, not a default language, and the page is
    // still found.
    void pageUrlFollowsFamilyAndLanguage_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("query");
        QTest::newRow("six-axis, English") << 6 << "1"
                                           << "blockly/index.html"
                                           << "lang=en";
        QTest::newRow("six-axis, Chinese") << 6 << "2"
                                           << "blockly/index.html"
                                           << "lang=zh-hans";
        QTest::newRow("four-axis, Korean") << 4 << "3"
                                           << "blockly-Q6/index.html"
                                           << "lang=ko";
        QTest::newRow("three-axis, Japanese") << 3 << "4"
                                              << "blockly-3axis/index.html"
                                              << "lang=ja";
        QTest::newRow("unknown language") << 6 << "7"
                                          << "blockly/index.html"
                                          << "";
        QTest::newRow("language not a number") << 3 << "x"
                                               << "blockly-3axis/index.html"
                                               << "";
    }
    void pageUrlFollowsFamilyAndLanguage()
    {
        QFETCH(int, family);
        QFETCH(QString, language);
        QFETCH(QString, page);
        QFETCH(QString, query);
        // pageUrl() is static and reads the global settings, so they are loaded first.
        QVERIFY(configure(true, language, family));
        const QUrl url = BlocklySpliter::pageUrl();
        QVERIFY2(url.isLocalFile(), qPrintable(url.toString()));
        // toLocalFile() undoes the URL's escapes, so the path must come back with the blank and
        // the '#' of the application folder. A '#' put into a URL unescaped would begin the
        // fragment, and the path would end at "app folder ".
        QCOMPARE(url.toLocalFile(), m_app->resPath(page));
        QCOMPARE(url.query(), query);
        // The view gets the same URL when it loads.
        BlocklySpliter host;
        // Reload also works on a host that was never shown: it creates the view, which the next
        // line uses without a check.
        host.OnBtnReload();
        QTRY_COMPARE_WITH_TIMEOUT(host.view()->page()->requestedUrl(), url, 15000);
    }

    // The states are -1 for no load yet, 0 for started, 1 for loading and 2 for loaded. The calls
    // below take the host through -1, 0, 1, 1, 2, 2, 1.
    void loadStatesFollowTheViewNotifications()
    {
        BlocklySpliter host;
        QCOMPARE(host.getLoadState(), -1);
        host.onPageLoadStarted();
        QCOMPARE(host.getLoadState(), 0);
        host.onPageLoadProgress(40);
        QCOMPARE(host.getLoadState(), 1);
        // A load that ends in failure does not count as loaded; the state stays at 1 until a
        // finish with true arrives.
        host.onPageLoadFinished(false);
        QCOMPARE(host.getLoadState(), 1);
        host.onPageLoadFinished(true);
        QCOMPARE(host.getLoadState(), 2);
        // The final progress report after the load keeps the page loaded ...
        host.onPageLoadProgress(100);
        QCOMPARE(host.getLoadState(), 2);
        // ... while any other progress means the page is loading again.
        host.onPageLoadProgress(10);
        QCOMPARE(host.getLoadState(), 1);
    }

    void busyStateSwapsRunAndStop()
    {
        BlocklyWindow page;
        BlocklySpliter* host = page.host();
        const Ui_BlocklyWindow& ui = host->form();
        // The signal is emitted by hand in place of a real run, so no Python is started. The page
        // must pass it on to the host's strip.
        emit page.scriptPane()->pythonScriptRunStatus(true);
        for (QToolButton* b : ui.widget_2->findChildren<QToolButton*>()) {
            // Stop is the exception in both loops and is checked by itself below. The hidden
            // buttons are covered too, so they must follow the enabled state like the visible
            // ones.
            if (b != ui.BtnStop)
                QVERIFY2(
                    !b->isEnabled(), qPrintable(b->objectName() + " stays enabled while running"));
        }
        // The page is never shown, so isVisible() would be false for each button. isHidden() tells
        // whether the button itself was hidden, whatever its parents do.
        QVERIFY(ui.BtnRun->isHidden());
        QVERIFY(!ui.BtnStop->isHidden());
        QVERIFY(ui.BtnStop->isEnabled());

        emit page.scriptPane()->pythonScriptRunStatus(false);
        for (QToolButton* b : ui.widget_2->findChildren<QToolButton*>()) {
            if (b != ui.BtnStop)
                QVERIFY2(
                    b->isEnabled(), qPrintable(b->objectName() + " stays disabled after the run"));
        }
        QVERIFY(!ui.BtnRun->isHidden());
        QVERIFY(ui.BtnStop->isHidden());
        // Reload and pause stay hidden whatever the state: only the channel reaches them.
        QVERIFY(ui.BtnReloadWeb->isHidden());
        QVERIFY(ui.BtnPasue->isHidden());
    }

    void newClearsTheWorkspaceWhateverTheCount()
    {
        BlocklySpliter host;
        QSignalSpy ask(&host, &BlocklySpliter::getBlocklyCount);
        QSignalSpy clear(&host, &BlocklySpliter::clearContent);
        QVERIFY(m_app->writeFile("data/old.blockly", "<xml></xml>"));
        // A current file is needed first, to see that New gives it up.
        host.openFile(data("old.blockly"));
        QCOMPARE(host.getCurrentFile(), data("old.blockly"));
        // The click only asks the page for its block count and drops the current file at once,
        // before any answer. Clearing waits for the answer.
        host.form().BtnNew->click();
        QCOMPARE(ask.count(), 1);
        QCOMPARE(host.getCurrentFile(), QString());
        // Zero blocks and fifty blocks lead to the same clear. The total of 2 also leaves no room
        // for a clear sent by the click itself.
        host.recvBlocklyCount(0);
        host.recvBlocklyCount(50);
        QCOMPARE(clear.count(), 2);
    }

    void runAndExportArguments()
    {
        // The export argument tells the host what to do with the code the page sends back: it is
        // empty for a plain run and holds the record's path for an export. Each action sets it and
        // then asks for the code, so both are checked together.
        BlocklySpliter host;
        QSignalSpy code(&host, &BlocklySpliter::getPythonCode);
        ModalAnswerer answerer;

        // No current file: the dialog's answer is used as it stands.
        answerer.chooseFile(data("out"));
        host.form().BtnExportGCode->click();
        QVERIFY(answerer.allAnswered());
        QCOMPARE(answerer.last().title, QString("Select File"));
        QCOMPARE(host.getExportArgument(), data("out"));
        QCOMPARE(code.count(), 1);

        // A cancelled dialog changes nothing.
        answerer.reject();
        host.form().BtnExportGCode->click();
        QCOMPARE(host.getExportArgument(), data("out"));
        QCOMPARE(code.count(), 1);

        // Run must empty the argument left by the export; otherwise the next plain run would still
        // carry the record path "out".
        host.form().BtnRun->click();
        QCOMPARE(host.getExportArgument(), QString());
        QCOMPARE(code.count(), 2);

        // With a current file anywhere, the record goes to data/ under its base name.
        QVERIFY(m_app->writeFile("elsewhere/demo.old.blockly", "<xml></xml>"));
        // The base name ends at the first dot, so "demo.old.blockly" gives "demo", and the record
        // becomes data/demo.gcode although the block file lies in elsewhere/.
        host.openFile(m_app->path() + "/elsewhere/demo.old.blockly");
        host.form().BtnExportGCode->click();
        QCOMPARE(host.getExportArgument(), data("demo.gcode"));
        QCOMPARE(code.count(), 3);
        // Stop asks for the code as Run does.
        host.form().BtnStop->click();
        QCOMPARE(code.count(), 4);
        QCOMPARE(host.getExportArgument(), QString());
        // The two queued answers were used up earlier, so a dialog at this point would have been
        // recorded as unexpected.
        QVERIFY2(answerer.unexpected().isEmpty(), "a dialog opened although a file was current");
    }

    void downloadRefusedWithoutDevice()
    {
        BlocklySpliter host;
        QSignalSpy code(&host, &BlocklySpliter::getPythonCode);
        ModalAnswerer answerer;
        // Queued for the error box. Only one dialog is seen in the end, which shows that the
        // device is checked before a name is asked for.
        answerer.clickButton("btnYes");
        host.form().BtnTransmit->click();
        QVERIFY(answerer.allAnswered());
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.last().title, QString("Error"));
        QCOMPARE(answerer.last().text, QString("No device connected"));
        // The refusal comes before anything is changed: no code is asked for and no file becomes
        // current.
        QCOMPARE(code.count(), 0);
        QCOMPARE(host.getCurrentFile(), QString());
    }

    // In the expected values '@' stands for the data folder, whose path is known only at run time.
    // The argument has two parts joined by '|': the program's name, then the path of the record.
    void downloadNamesProgramAndRecord_data()
    {
        QTest::addColumn<QString>("current"); // a block file opened first, or none
        QTest::addColumn<QString>("entered"); // the name typed; "" cancels
        QTest::addColumn<QString>("argument"); // "" when nothing is run
        QTest::addColumn<QString>("currentAfter");
        QTest::newRow("typed name") << ""
                                    << "abc"
                                    << "abc|@abc.gcode"
                                    << "@abc.blockly";
        // The program takes the name up to the first dot, here "a", while the record and the block
        // file keep the whole typed name, "a.b".
        QTest::newRow("name with a dot") << ""
                                         << "a.b"
                                         << "a|@a.b.gcode"
                                         << "@a.b.blockly";
        QTest::newRow("cancelled") << ""
                                   << ""
                                   << ""
                                   << "";
        // With a current file no name is asked for. "prog.v2.blockly" gives the base name "prog"
        // for both parts, and the current file moves from elsewhere/ to data/prog.blockly.
        QTest::newRow("current file elsewhere") << "elsewhere/prog.v2.blockly"
                                                << ""
                                                << "prog|@prog.gcode"
                                                << "@prog.blockly";
        // This row and the three after it are refused names: something is entered, yet the
        // argument stays empty. The test reads that pair as the sign that an error box must follow
        // the name prompt.
        QTest::newRow("path in the name") << ""
                                          << "../abc"
                                          << ""
                                          << "";
        QTest::newRow("blank in the name") << ""
                                           << "a b"
                                           << ""
                                           << "";
        QTest::newRow("line break in the name") << ""
                                                << "a\nM112"
                                                << ""
                                                << "";
        QTest::newRow("leading dot") << ""
                                     << ".hidden"
                                     << ""
                                     << "";
    }
    void downloadNamesProgramAndRecord()
    {
        QFETCH(QString, current);
        QFETCH(QString, entered);
        QFETCH(QString, argument);
        QFETCH(QString, currentAfter);
        const QString dataDir = m_app->path() + "/data/";
        argument.replace('@', dataDir);
        currentAfter.replace('@', dataDir);

        // A connected device is needed, since without one the download is refused before the name
        // prompt. A simulated one is started and opened through the global port, which cleanup()
        // closes again.
        g_QSerial.init();
        SimDevice device;
        QVERIFY2(device.start(), qPrintable(device.errorString()));
        qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
        QVERIFY(g_QSerial.open(device.portPath(), 115200));

        BlocklySpliter host;
        if (!current.isEmpty()) {
            QVERIFY(m_app->writeFile(current, "<xml></xml>"));
            host.openFile(m_app->path() + '/' + current);
            if (currentAfter.isEmpty())
                currentAfter = m_app->path() + '/' + current;
        }
        QSignalSpy code(&host, &BlocklySpliter::getPythonCode);
        ModalAnswerer answerer;
        // The prompt for a name opens only when no file is current, so an answer is queued only
        // then.
        const bool asks = current.isEmpty();
        if (asks) {
            if (entered.isEmpty())
                answerer.reject();
            else
                answerer.enterText(entered);
        }
        // Tells a refused name from a cancelled prompt. "a b" with no argument expected is refused
        // and needs a second answer for the error box; a row with nothing entered cancels the
        // prompt and gets no box.
        const bool refused = asks && !entered.isEmpty() && argument.isEmpty();
        if (refused)
            answerer.clickButton("btnYes");
        host.form().BtnTransmit->click();
        QVERIFY(answerer.allAnswered());
        QVERIFY2(answerer.unexpected().isEmpty(), "an unexpected dialog opened");
        if (asks) {
            QCOMPARE(answerer.seen().first().title, QString("File name"));
        }
        if (refused)
            QCOMPARE(answerer.last().title, QString("Error"));
        // One request for the code when the download goes ahead, none when it was cancelled or
        // refused. In the latter case the argument and the current file must be empty as well.
        QCOMPARE(code.count(), argument.isEmpty() ? 0 : 1);
        QCOMPARE(host.getExportArgument(), argument);
        QCOMPARE(host.getCurrentFile(), currentAfter);
        // No file is written before the run.
        QVERIFY(!QFile::exists(dataDir + "abc.blockly"));
    }

    // The preamble goes before each line that is not empty, but the step pane shows only calls on
    // api: sleep(2) is stored for running and leaves the pane blank. An empty line empties both.
    void stepLineTakesPreambleAndShowsApiCalls_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("stepCode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("api call") << "api.move_to(1, 2, 3)" << kPreamble + "api.move_to(1, 2, 3)"
                                  << "api.move_to(1, 2, 3)";
        QTest::newRow("other call") << "sleep(2)" << kPreamble + "sleep(2)"
                                    << "";
        QTest::newRow("empty line") << ""
                                    << ""
                                    << "";
    }
    void stepLineTakesPreambleAndShowsApiCalls()
    {
        QFETCH(QString, line);
        QFETCH(QString, stepCode);
        QFETCH(QString, shown);
        BlocklyWindow page;
        BlocklySpliter* host = page.host();
        // Something is put into the pane first, so the rows that expect an empty pane show that it
        // was cleared and not just never filled.
        page.scriptPane()->showStepLine(QStringLiteral("earlier line"));
        host->receJsLineCode(line);
        QCOMPARE(host->getStepCode(), stepCode);
        QCOMPARE(page.scriptPane()->stepPane()->toPlainText(), shown);

        // Without the pane the page's step lines are ignored.
        BlocklySpliter alone;
        alone.receJsLineCode(line);
        QCOMPARE(alone.getStepCode(), QString());
    }

    void stepRunsTheStoredStepScript()
    {
        BlocklyWindow page;
        BlocklySpliter* host = page.host();
        QSignalSpy status(page.scriptPane(), &ScriptWnd::pythonScriptRunStatus);
        // Stores the step; nothing runs until the button is clicked. The script file must hold the
        // preamble, the line and a closing line break.
        host->receJsLineCode(QStringLiteral("print('step')"));
        host->form().BtnStepRun->click();
        // The file is read right after the click, so it has to be written before the run goes on
        // in the background.
        QCOMPARE(m_app->readFile("tmpkzq.py"), (kPreamble + "print('step')\n").toUtf8());
        // The run ends by itself; the page leaves its busy state then.
        QTRY_VERIFY_WITH_TIMEOUT(status.count() >= 2, 30000);
        QCOMPARE(status.last().first().toBool(), false);
        QVERIFY(!host->form().BtnRun->isHidden());
    }

    // Mode 0 of the panel stands for joint angles and mode 1 for a Cartesian pose. The panel
    // answers only a request of its own kind; in the other mode, or with no panel, the block gets
    // back the values it sent.
    void poseAnswersFollowTheJogPanelMode_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<int>("panelMode"); // -1: no jog panel
        QTest::addColumn<bool>("fromPanel");
        QTest::newRow("angle in joint mode") << "getRovanaAngle" << 0 << true;
        QTest::newRow("angle in Cartesian mode") << "getRovanaAngle" << 1 << false;
        QTest::newRow("pose in Cartesian mode") << "getRovanaCartesian" << 1 << true;
        QTest::newRow("pose in joint mode") << "getRovanaCartesian" << 0 << false;
        QTest::newRow("three angles in joint mode") << "get3AxisRovanaAngle" << 0 << true;
        QTest::newRow("three-axis pose in joint mode") << "get3AxisRovanaCartesian" << 0 << false;
        QTest::newRow("three-axis pose in Cartesian mode")
            << "get3AxisRovanaCartesian" << 1 << true;
        QTest::newRow("no jog panel") << "getRovanaAngle" << -1 << false;
    }
    void poseAnswersFollowTheJogPanelMode()
    {
        QFETCH(QString, request);
        QFETCH(int, panelMode);
        QFETCH(bool, fromPanel);
        XmlPanel panel;
        panel.loadPanelFile(m_app->resPath("Kelvary/Angle.xml"));
        // The third text begins with a blank and must still read as 45.5.
        const QStringList panelTexts = { "12.5", "-30", " 45.5", "90", "-0.5", "180" };
        const QList<double> panelValues = { 12.5, -30, 45.5, 90, -0.5, 180 };
        // The order of the keys is the order of the six arguments, px first and pc last.
        const char* keys[] = { "px", "py", "pz", "pa", "pb", "pc" };
        for (int i = 0; i < 6; ++i) {
            QVERIFY2(panel.findEdit(keys[i]), keys[i]);
            panel.setValue(keys[i], panelTexts[i]);
        }
        BlocklySpliter host;
        if (panelMode >= 0) {
            panel.setMode(panelMode);
            host.setXmlPanel(&panel);
        }
        const bool three = request.startsWith("get3Axis");
        QSignalSpy angle(&host, &BlocklySpliter::setBlocklyAngle);
        QSignalSpy pose(&host, &BlocklySpliter::setBlocklyCartesian);
        QSignalSpy angle3(&host, &BlocklySpliter::set3AxisBlocklyAngle);
        QSignalSpy pose3(&host, &BlocklySpliter::set3AxisBlocklyCartesian);
        // These values appear nowhere among the panel's, so each number in the answer shows where
        // it came from.
        const QList<double> own = { 1, 2, 3, 4, 5, 6 };
        // The slot is named by the row, and the call finds it only if the number of arguments
        // fits: three for the three-axis requests, six for the others. The temporary byte array
        // lives until the call has returned.
        if (three)
            QVERIFY(QMetaObject::invokeMethod(&host, request.toLatin1().constData(),
                Q_ARG(double, own[0]), Q_ARG(double, own[1]), Q_ARG(double, own[2])));
        else
            QVERIFY(QMetaObject::invokeMethod(&host, request.toLatin1().constData(),
                Q_ARG(double, own[0]), Q_ARG(double, own[1]), Q_ARG(double, own[2]),
                Q_ARG(double, own[3]), Q_ARG(double, own[4]), Q_ARG(double, own[5])));

        QSignalSpy* answer = request == "getRovanaAngle" ? &angle
            : request == "getRovanaCartesian"            ? &pose
            : request == "get3AxisRovanaAngle"           ? &angle3
                                                         : &pose3;
        // One signal over all four spies: the answer comes on the channel of the request and on no
        // other. An angle request in joint mode gives 12.5, -30, 45.5, 90, -0.5, 180; its
        // three-axis form gives the first three.
        QCOMPARE(angle.count() + pose.count() + angle3.count() + pose3.count(), 1);
        QCOMPARE(answer->count(), 1);
        const QList<QVariant> args = answer->first();
        QCOMPARE(args.size(), three ? 3 : 6);
        for (int i = 0; i < args.size(); ++i)
            QCOMPARE(args.at(i).toDouble(), fromPanel ? panelValues[i] : own[i]);
    }

    void poseFieldThatHoldsNoNumberKeepsTheBlocksValues()
    {
        XmlPanel panel;
        panel.loadPanelFile(m_app->resPath("Kelvary/Angle.xml"));
        const char* keys[] = { "px", "py", "pz", "pa", "pb", "pc" };
        // The fourth field is the bad one. The good fields before and after it must not be mixed
        // into the answer: the block gets 1 to 6, all its own, and a box names the trouble.
        const QStringList panelTexts = { "12.5", "-30", "45.5", "not a number", "-0.5", "180" };
        for (int i = 0; i < 6; ++i)
            panel.setValue(keys[i], panelTexts[i]);
        panel.setMode(0);
        BlocklySpliter host;
        host.setXmlPanel(&panel);
        QSignalSpy angle(&host, &BlocklySpliter::setBlocklyAngle);
        ModalAnswerer answerer;
        answerer.clickButton(QStringLiteral("btnClose"));
        QVERIFY(QMetaObject::invokeMethod(&host, "getRovanaAngle", Q_ARG(double, 1),
            Q_ARG(double, 2), Q_ARG(double, 3), Q_ARG(double, 4), Q_ARG(double, 5),
            Q_ARG(double, 6)));
        QVERIFY(answerer.allAnswered());
        QVERIFY2(answerer.last().text.contains(QStringLiteral("holds no number")),
            qPrintable(answerer.last().text));
        // The block keeps its own values: no pose with a 0 for the field.
        QCOMPARE(angle.count(), 1);
        const QList<QVariant> args = angle.first();
        for (int i = 0; i < 6; ++i)
            QCOMPARE(args.at(i).toDouble(), double(i + 1));
    }

    // Two results are kept apart: whether the text goes to the page and whether the file becomes
    // the one Save writes. A point file is loaded without becoming current. The suffix is compared
    // with its case, so "prog.BLOCKLY" is not taken.
    void openingGoesBySuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("becomesCurrent");
        const QByteArray xml = "<xml><block type=\"Delay\" id=\"a\"></block></xml>";
        QTest::newRow("block file") << "prog.blockly" << xml << true << true;
        QTest::newRow("capital suffix") << "prog.BLOCKLY" << xml << false << false;
        QTest::newRow("other suffix") << "prog.xml" << xml << false << false;
        QTest::newRow("no suffix") << "blockly" << xml << false << false;
        QTest::newRow("suffix after the block one") << "prog.blockly.bak" << xml << false << false;
        QTest::newRow("point file")
            << "points.pmt" << QByteArray("machine:Kelvary,version:2.0\n") << true << false;
        QTest::newRow("broken XML")
            << "broken.blockly" << QByteArray("<xml><block type=") << false << false;
        // An empty block file counts as an empty workspace, not as broken XML, so it is loaded as
        // an empty text and becomes current.
        QTest::newRow("empty file") << "empty.blockly" << QByteArray() << true << true;
    }
    void openingGoesBySuffix()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        QFETCH(bool, becomesCurrent);
        QVERIFY(m_app->writeFile("data/" + name, content));
        BlocklyWindow page;
        QSignalSpy load(page.host(), &BlocklySpliter::LoadBlocklyXml);
        page.openFile(data(name));
        QCOMPARE(load.count(), loads ? 1 : 0);
        if (loads) {
            // For a point file the converter's own output is the expected text. This checks that
            // the host hands it over unchanged, not that the conversion is right.
            const QString expected = name.endsWith(".pmt")
                ? BlocklyPointConverter::pointFileToXml(data(name))
                : QString::fromUtf8(content);
            QCOMPARE(load.first().first().toString(), expected);
        }
        QCOMPARE(page.currentFile(), becomesCurrent ? data(name) : QString());
    }

    // Blocks converted from a point file never become what Save writes over the block file
    // that was open: once the page says they stand, Save asks for a name. Until then, and when
    // the page could not build them, the block file stays current.
    void pointFileGivesUpTheCurrentFileOnceItsBlocksStand()
    {
        BlocklySpliter host;
        BlocklyBridge* bridge = host.channelObject();
        QVERIFY(bridge);
        QVERIFY(m_app->writeFile("data/prog.blockly", "<xml></xml>"));
        QVERIFY(m_app->writeFile("data/other.blockly", "<xml></xml>"));
        QVERIFY(m_app->writeFile("data/points.pmt", "machine:Kelvary,version:2.0\n"));
        host.openFile(data("prog.blockly"));
        // Answers the load of the block file, so that the next answer belongs to the point file.
        bridge->recvBlocksLoaded(true);
        host.openFile(data("points.pmt"));
        // The point file has been sent but not answered, so the block file is still current. The
        // answer on the next line, true, is what gives it up.
        QCOMPARE(host.getCurrentFile(), data("prog.blockly"));
        bridge->recvBlocksLoaded(true);
        QCOMPARE(host.getCurrentFile(), QString());

        // A file made current before the page answered stays current.
        host.openFile(data("prog.blockly"));
        host.openFile(data("points.pmt"));
        // The block file opened last is adopted while the point file's answer is still due. The
        // answers that follow must not take it away, although one of them reports the point file's
        // blocks as built.
        host.openFile(data("other.blockly"));
        bridge->recvBlocksLoaded(true);
        bridge->recvBlocksLoaded(true);
        bridge->recvBlocksLoaded(true);
        QCOMPARE(host.getCurrentFile(), data("other.blockly"));
    }

    // A block or point file that cannot be shown whole is reported in the script pane's log and
    // changes nothing: the workspace gets no text, the current file stays, and the next Save
    // writes where it wrote before.
    void filesThatFailKeepTheWorkspaceAndTheCurrentFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // "huge": a sparse file above the limit
        QTest::addColumn<QString>("reason");
        // Well-formed as a whole. The first row cuts 20 bytes off its end, which takes the closing
        // tags of value, block and xml except for the first two characters.
        const QByteArray program = "<xml><block type=\"Delay\" id=\"a\"><value name=\"t\">"
                                   "<shadow type=\"math_number\" id=\"b\"><field name=\"NUM\">"
                                   "2</field></shadow></value></block></xml>";
        QTest::newRow("truncated block file")
            << "cut.blockly" << program.left(program.size() - 20) << "not a whole block file";
        // The length is given because the bytes include a NUL; without it the array would end
        // there and the row would test something shorter.
        QTest::newRow("random bytes")
            << "noise.blockly" << QByteArray("\x8f\x12\xff\x00\xc3(\x01\xfe", 8) << "not a text file";
        // The byte 0xE9 followed by '<' is not valid UTF-8, so the file is refused instead of
        // being shown with a replacement character that the next Save would write back.
        QTest::newRow("Latin-1 text") << "latin.blockly" << QByteArray("<xml>caf\xe9</xml>")
                                      << "not a text file";
        QTest::newRow("NUL inside the XML")
            << "nul.blockly" << QByteArray("<xml>\0</xml>", 13) << "not a text file";
        // An XML document has a single root element, so a second one makes the file invalid though
        // each half is complete.
        QTest::newRow("two roots") << "two.blockly" << QByteArray("<xml></xml><xml></xml>")
                                   << "not a whole block file";
        QTest::newRow("block file above the limit") << "huge.blockly" << QByteArray("huge")
                                                    << "larger than 32 MB";
        QTest::newRow("point file above the limit") << "huge.pmt" << QByteArray("huge")
                                                    << "larger than 4 MB";
        // The header with its line end takes 28 bytes and the 4 that follow make 32. A good header
        // does not make the file acceptable.
        QTest::newRow("binary point file")
            << "noise.pmt" << QByteArray("machine:Kelvary,version:2.0\n\x8f\x12\xff\x00", 32)
            << "not a text file";
        QTest::newRow("a folder") << "folder.blockly" << QByteArray("folder") << "it is a folder";
        QTest::newRow("a folder named as a point file")
            << "folder.pmt" << QByteArray("folder") << "it is a folder";
        QTest::newRow("missing point file")
            << "missing.pmt" << QByteArray("missing") << "does not exist";
        QTest::newRow("missing") << "missing.blockly" << QByteArray("missing") << "does not exist";
    }
    void filesThatFailKeepTheWorkspaceAndTheCurrentFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        BlocklyWindow page;
        BlocklySpliter* host = page.host();
        QVERIFY(m_app->writeFile("data/prog.blockly", "<xml></xml>"));
        host->openFile(data("prog.blockly"));
        // Three contents are markers, not file contents: "huge", "folder" and "missing" tell how
        // the path is to be prepared. Resizing to the limit plus 1 gives the smallest size that
        // must be refused, without writing the megabytes; for "missing" nothing is created.
        if (content == "huge") {
            QVERIFY(m_app->writeFile("data/" + name, "<xml>"));
            QFile huge(data(name));
            QVERIFY(huge.resize((name.endsWith(".pmt") ? BlocklySpliter::MaxPointFileBytes
                                                       : BlocklySpliter::MaxBlockFileBytes)
                + 1));
        } else if (content == "folder") {
            QVERIFY(QDir().mkpath(data(name)));
        } else if (content != "missing") {
            QVERIFY(m_app->writeFile("data/" + name, content));
        }

        // Made after the good file was opened, so its count covers the failing file alone.
        QSignalSpy load(host, &BlocklySpliter::LoadBlocklyXml);
        ModalAnswerer answerer;
        host->openFile(data(name));
        QCOMPARE(load.count(), 0);
        QCOMPARE(host->getCurrentFile(), data("prog.blockly"));
        const QString log = page.scriptPane()->logPane()->toPlainText();
        // The log must name the file and the reason, since no box is opened for these failures.
        QVERIFY2(log.contains(name) && log.contains(reason), qPrintable(log));

        // A save is the real proof of what is current: it goes to prog.blockly without asking for
        // a name.
        host->recvSaveBlockly(QStringLiteral("<xml>kept</xml>"));
        QVERIFY2(answerer.unexpected().isEmpty(), "the Save asked for a file");
        QCOMPARE(m_app->readFile("data/prog.blockly"), QByteArray("<xml>kept</xml>"));
        // The refused file must keep its bytes. The marker rows are left out, as their content was
        // never written.
        if (content != "huge" && content != "folder" && content != "missing")
            QCOMPARE(m_app->readFile("data/" + name), content);
    }

    // Well-formed XML whose blocks the page cannot build (an unknown block type): the page
    // keeps its workspace and answers false, and the host gives the file up again.
    void blockFileThePageCannotBuildIsGivenUp()
    {
        BlocklyWindow page;
        BlocklySpliter* host = page.host();
        BlocklyBridge* bridge = host->channelObject();
        QVERIFY(bridge);
        QVERIFY(m_app->writeFile("data/mine.blockly", "<xml></xml>"));
        QVERIFY(m_app->writeFile("data/odd.blockly", "<xml><block type=\"Teleport\"/></xml>"));
        QVERIFY(m_app->writeFile("data/points.pmt", "machine:Kelvary,version:2.0\n"));
        host->openFile(data("mine.blockly"));
        bridge->recvBlocksLoaded(true);
        QCOMPARE(host->getCurrentFile(), data("mine.blockly"));

        // A point file's load changes no file, whatever its answer.
        host->openFile(data("points.pmt"));
        // An answer of false to the point file must not be taken as one about the block file
        // opened before it, which stays current.
        bridge->recvBlocksLoaded(false);
        QCOMPARE(host->getCurrentFile(), data("mine.blockly"));
        host->openFile(data("odd.blockly"));
        // A well-formed block file is adopted as soon as it is sent, before the page answers. The
        // false that follows puts the earlier file back, so the host has to remember mine.blockly
        // until then.
        QCOMPARE(host->getCurrentFile(), data("odd.blockly"));
        bridge->recvBlocksLoaded(false);
        QCOMPARE(host->getCurrentFile(), data("mine.blockly"));
        const QString log = page.scriptPane()->logPane()->toPlainText();
        QVERIFY2(log.contains("odd.blockly was not opened"), qPrintable(log));

        ModalAnswerer answerer;
        // The save after the refusal must reach mine.blockly and leave odd.blockly as it was;
        // otherwise the blocks still in the workspace would replace a file the page never showed.
        host->recvSaveBlockly(QStringLiteral("<xml>kept</xml>"));
        QVERIFY(answerer.unexpected().isEmpty());
        QCOMPARE(m_app->readFile("data/mine.blockly"), QByteArray("<xml>kept</xml>"));
        QCOMPARE(m_app->readFile("data/odd.blockly"), QByteArray("<xml><block type=\"Teleport\"/></xml>"));
        // An answer nobody waits for changes nothing.
        bridge->recvBlocksLoaded(false);
        QCOMPARE(host->getCurrentFile(), data("mine.blockly"));
    }

    // The page hands over the code again after every load, and that refresh clears the log:
    // the line that says why a file was not opened stands after it, whichever of the load's
    // answer and the refresh comes first, and after later refreshes too. The next file or New
    // drops it.
    void notOpenedLineOutlastsTheCodeRefresh_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("refreshFirst");
        QTest::addColumn<QString>("line");
        const QByteArray unbuilt = "<xml><block type=\"Teleport\"/></xml>";
        QTest::newRow("blocks not built, refresh after the answer")
            << "odd.blockly" << unbuilt << false << "odd.blockly was not opened";
        QTest::newRow("blocks not built, refresh before the answer")
            << "odd.blockly" << unbuilt << true << "odd.blockly was not opened";
        QTest::newRow("not well-formed, a refresh still on its way")
            << "cut.blockly" << QByteArray("<xml><block") << false << "not a whole block file";
        QTest::newRow("missing point file, a refresh still on its way")
            << "gone.pmt" << QByteArray() << false << "Unable to read the point file";
    }
    void notOpenedLineOutlastsTheCodeRefresh()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, refreshFirst);
        QFETCH(QString, line);
        BlocklyWindow page;
        BlocklySpliter* host = page.host();
        BlocklyBridge* bridge = host->channelObject();
        QVERIFY(bridge);
        QTextBrowser* log = page.scriptPane()->logPane();
        QVERIFY(m_app->writeFile("data/mine.blockly", "<xml></xml>"));
        // The row with empty content is the missing file, so nothing is written for it.
        if (!content.isEmpty())
            QVERIFY(m_app->writeFile("data/" + name, content));
        host->openFile(data("mine.blockly"));
        bridge->recvBlocksLoaded(true);
        bridge->recvUpdateCode(kPreamble);
        const QString opened = QStringLiteral("Open file complete");
        // After a load that went well the refresh leaves exactly this line in the log. It is the
        // state that the note about a failed file is compared with.
        QCOMPARE(log->toPlainText(), opened);

        QSignalSpy load(host, &BlocklySpliter::LoadBlocklyXml);
        host->openFile(data(name));
        // Only a file that was sent to the page gets an answer. The malformed and the missing one
        // are refused by the host itself, so an answer here would belong to no load.
        const bool asked = load.count() == 1;
        if (refreshFirst)
            bridge->recvUpdateCode(kPreamble);
        if (asked)
            bridge->recvBlocksLoaded(false);
        if (!refreshFirst)
            bridge->recvUpdateCode(kPreamble);
        QCOMPARE(host->getCurrentFile(), data("mine.blockly"));
        QCOMPARE(page.scriptPane()->codePane()->toPlainText(), kPreamble);
        // Exactly once: the note must survive the clearing and must not be added a second time
        // when answer and refresh both touch the log.
        QCOMPARE(log->toPlainText().count(line), 1);
        // The file was not opened: nothing beside the note says it was.
        QVERIFY2(!log->toPlainText().contains(opened), qPrintable(log->toPlainText()));
        // A big program's blocks are built after the first refresh, and each brings another.
        bridge->recvUpdateCode(kPreamble + "print(1)");
        QVERIFY2(log->toPlainText().count(line) == 1, qPrintable(log->toPlainText()));
        QVERIFY2(!log->toPlainText().contains(opened), qPrintable(log->toPlainText()));

        // New drops the note, so the next refresh leaves just the usual line again.
        host->OnBtnNew();
        bridge->recvUpdateCode(kPreamble);
        QCOMPARE(log->toPlainText(), opened);
        // Without a page listening only the last load is handed over and answered.
        host->openFile(data(name));
        host->openFile(data("mine.blockly"));
        bridge->recvBlocksLoaded(true);
        bridge->recvUpdateCode(kPreamble);
        QCOMPARE(log->toPlainText(), opened);
    }

    void bigAndLongLinedBlockFilesAreHandedOverWhole()
    {
        BlocklySpliter host;
        QSignalSpy load(&host, &BlocklySpliter::LoadBlocklyXml);
        // One line of 16 MB, a character of three bytes at its end.
        QByteArray huge = "<xml>";
        // 16 MB is below the 32 MB limit, so the file must be accepted. The three-byte character
        // at the far end would come out damaged if the text were cut or decoded in pieces that
        // split it.
        huge += QByteArray(16 * 1024 * 1024, 'a');
        huge += QString::fromUtf8("\xe5\x90\xb8</xml>").toUtf8();
        QVERIFY(m_app->writeFile("data/huge.blockly", huge));
        host.openFile(data("huge.blockly"));
        QCOMPARE(load.count(), 1);
        // The text is turned back into UTF-8 and compared with the file's bytes, which shows a
        // loss anywhere in the 16 MB.
        QCOMPARE(load.last().first().toString().toUtf8(), huge);
        QCOMPARE(host.getCurrentFile(), data("huge.blockly"));
    }

    // A point file opened as blocks is read as the teaching page reads it: blank lines are no
    // loss, a header may be missing. A file that is no whole point file is refused whole, with
    // a box that says which line and what is wrong with it; the workspace gets nothing and the
    // block file that was open stays the one Save writes.
    void pointFileReadAsTheTeachingPageReadsIt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("points"); // -1: refused
        QTest::addColumn<QString>("reason");
        const QByteArray header = "machine:Kelvary,version:2.0\n";
        // A whole point line has 15 fields separated by commas. Counted from 1, fields 3 to 8 are
        // the six position values, field 9 the speed and field 14 the accessory values, here two
        // bars with nothing between. The refusal texts count fields in the same way.
        const QByteArray good
            = "1, p,10.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.50,SuctionCup,Off,None,||,0\n";
        // trimmed() takes off the line feed, so the line ends in one CR LF and not in a line feed
        // followed by CR LF.
        const QByteArray crlf = good.trimmed() + "\r\n";
        QTest::newRow("a blank line among the points")
            << QByteArray(header + good + "\n" + good) << 2 << QString();
        QTest::newRow("blank lines at the end")
            << QByteArray(header + good + good + "\n \t\n\n") << 2 << QString();
        QTest::newRow("CR LF line ends")
            << QByteArray(header.trimmed() + "\r\n" + crlf + crlf) << 2 << QString();
        QTest::newRow("no header") << QByteArray(good + good + good) << 3 << QString();
        QTest::newRow("accessory values with decimals") << QByteArray(header + good
            + "0, p,1.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.50,None,,Conveyor,"
              "Relative|10.00|500.00,1\n"
            + "0, p,1.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.50,None,,None,"
              "Relative|0.00|0.00,0\n") << 3 << QString();
        QTest::newRow("an accessory move beyond its range")
            << QByteArray(header + good + good
                   + "0, p,1.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.50,None,,Slider,"
                     "|2000.50|500.00,1\n")
            << -1
            << "Line 4 of the point file cannot be read: field 14 of 15 holds no value a point "
               "takes. It was not opened.";
        // The last line stops in its fourth field without a line end. The message speaks of a file
        // cut short, not of a wrong number of fields.
        QTest::newRow("cut short in a line")
            << QByteArray(header + good + good + "0, p,10.00,0.0") << -1
            << "The point file ends in the middle of line 4: it may be cut short. It was not "
               "opened.";
        QTest::newRow("a line of 14 fields")
            << QByteArray(header + good + "0, p,1,2,3,4,5,6,2000,1,None,,None,||\n" + good) << -1
            << "Line 3 of the point file is no point: it holds 14 fields, a point holds 15. It "
               "was not opened.";
        QTest::newRow("a speed that is no number")
            << QByteArray(header + good + good
                   + "1, p,10.00,0.00,0.00,0.00,0.00,0.00,fast,0.50,None,,None,||,0\n")
            << -1
            << "Line 4 of the point file cannot be read: field 9 of 15 holds no value a point "
               "takes. It was not opened.";
        // Blank lines are skipped as points but counted as lines: header 1, blank 2, good point 3,
        // bad point 4. The number then matches what an editor shows.
        QTest::newRow("a joint beyond its range after a blank line")
            << QByteArray(header + "\n" + good
                   + "1, p,10.00,0.00,0.00,0.00,0.00,1e6,2000.00,0.50,None,,None,||,0\n")
            << -1
            << "Line 4 of the point file cannot be read: field 8 of 15 holds no value a point "
               "takes. It was not opened.";
        QTest::newRow("another machine's program")
            << QByteArray("machine:Q6,version:2.0\n" + good) << -1
            << "The point file was taught on another machine. It was not opened.";
        QTest::newRow("a one-line text file")
            << QByteArray("notes about the arm\n") << -1
            << "The file holds no line of a point file. It was not opened.";
    }
    void pointFileReadAsTheTeachingPageReadsIt()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, points);
        QFETCH(QString, reason);
        // The page's machine, as in the program: a header naming another is refused.
        g_MachineRegistry.load(m_app->resPath(QStringLiteral("config_m.xml")));
        // The converter compares the header with the current machine of the global registry, so
        // the name must be set before the file is opened.
        g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
        BlocklyWindow page;
        BlocklySpliter* host = page.host();
        QVERIFY(m_app->writeFile("data/prog.blockly", "<xml></xml>"));
        host->openFile(data("prog.blockly"));
        QVERIFY(m_app->writeFile("data/taught.pmt", text));

        QSignalSpy load(host, &BlocklySpliter::LoadBlocklyXml);
        ModalAnswerer answerer;
        // Only a refused file opens a box. In the other rows nothing is queued and no dialog may
        // be seen.
        if (points < 0)
            answerer.accept();
        host->openFile(data("taught.pmt"));
        // The name is taken back right after the opening, before the checks that could end the
        // test early, so that a failure there does not leave it set for later tests.
        g_MachineRegistry.setCurrentName(QString());
        if (points >= 0) {
            QCOMPARE(load.count(), 1);
            // Each point brings one Delay block, so counting these gives the number of points
            // converted.
            QCOMPARE(load.first().first().toString().count("<block type=\"Delay\""), points);
            QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.last().text));
        } else {
            QCOMPARE(load.count(), 0);
            QVERIFY2(answerer.allAnswered(), "no box says why the file was not opened");
            QCOMPARE(answerer.seen().size(), 1);
            QCOMPARE(answerer.last().title, QStringLiteral("Error"));
            QCOMPARE(answerer.last().text, reason);
        }
        // Holds for accepted files too: the page has not answered here, and until it does the
        // block file stays current.
        QCOMPARE(host->getCurrentFile(), data("prog.blockly"));
    }

    void unreadablePointFileIsReportedAndKeepsTheWorkspace()
    {
        BlocklyWindow page;
        BlocklySpliter* host = page.host();
        QSignalSpy load(host, &BlocklySpliter::LoadBlocklyXml);
        host->openFile(data("missing.pmt"));
        // A missing point file must not reach the page as an empty text, which would clear the
        // workspace.
        QCOMPARE(load.count(), 0);
        QVERIFY2(page.scriptPane()->logPane()->toPlainText().contains("missing.pmt"),
            qPrintable(page.scriptPane()->logPane()->toPlainText()));
    }

    void unreadableBlockFileIsReportedNotAdopted()
    {
        BlocklyWindow page;
        BlocklySpliter* host = page.host();
        QVERIFY(m_app->writeFile("data/prog.blockly", "<xml></xml>"));
        host->openFile(data("prog.blockly"));
        QSignalSpy load(host, &BlocklySpliter::LoadBlocklyXml);
        host->openFile(data("missing.blockly"));
        QCOMPARE(load.count(), 0);
        // A later Save must not replace a file the page never showed.
        QCOMPARE(host->getCurrentFile(), data("prog.blockly"));
        QVERIFY2(page.scriptPane()->logPane()->toPlainText().contains("missing.blockly"),
            qPrintable(page.scriptPane()->logPane()->toPlainText()));
    }

    // The suffix is added unless the name already contains it: "prog.xml" becomes
    // "prog.xml.blockly", while "prog.blockly.bak" is kept as it is.
    void savingWritesTheBlockFile_data()
    {
        QTest::addColumn<QString>("chosen"); // "" cancels the dialog
        QTest::addColumn<QString>("written"); // "" when nothing is written
        QTest::newRow("plain name") << "prog"
                                    << "prog.blockly";
        QTest::newRow("with the suffix") << "prog.blockly"
                                         << "prog.blockly";
        QTest::newRow("suffix inside the name") << "prog.blockly.bak"
                                                << "prog.blockly.bak";
        QTest::newRow("other suffix") << "prog.xml"
                                      << "prog.xml.blockly";
        QTest::newRow("cancelled") << ""
                                   << "";
    }
    void savingWritesTheBlockFile()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        BlocklyWindow page;
        BlocklySpliter* host = page.host();
        QSignalSpy save(host, &BlocklySpliter::saveBlockly);
        QSignalSpy message(host, &BlocklySpliter::operateMessage);
        // The id holds a character outside ASCII, so the comparison of bytes below fails if the
        // file is written in a local encoding.
        const QString xml
            = QString::fromUtf8("<xml><block type=\"Delay\" id=\"\xe5\x90\xb8\"></block></xml>");

        // Saving takes two steps: the button only asks the page for its XML, and the dialog opens
        // when the page's text comes in through recvSaveBlockly(). The answer is therefore queued
        // between the two.
        host->form().BtnSave->click();
        QCOMPARE(save.count(), 1);
        ModalAnswerer answerer;
        if (chosen.isEmpty())
            answerer.reject();
        else
            answerer.chooseFile(data(chosen));
        host->recvSaveBlockly(xml);
        QVERIFY(answerer.allAnswered());
        QCOMPARE(answerer.last().title, QString("Save File"));
        // A cancelled dialog leaves no trace: no current file, no file in the folder and no
        // message that something was saved.
        if (written.isEmpty()) {
            QCOMPARE(host->getCurrentFile(), QString());
            QCOMPARE(QDir(m_app->path() + "/data").entryList(QDir::Files), QStringList());
            QCOMPARE(message.count(), 0);
            return;
        }
        QCOMPARE(host->getCurrentFile(), data(written));
        QCOMPARE(m_app->readFile("data/" + written), xml.toUtf8());
        QCOMPARE(message.count(), 1);
        // The message uses the base name up to the first dot, so "prog.xml.blockly" is reported as
        // "prog".
        QCOMPARE(message.first().first().toString(),
            QFileInfo(written).baseName() + " Save file complete");
        QVERIFY(page.scriptPane()->logPane()->toPlainText().contains("Save file complete"));

        // The written file stays current: the next Save asks nothing, Export records beside it.
        host->recvSaveBlockly(QStringLiteral("<xml></xml>"));
        QCOMPARE(m_app->readFile("data/" + written), QByteArray("<xml></xml>"));
        host->OnBtnExportGCode();
        QCOMPARE(host->getExportArgument(), data(QFileInfo(written).baseName() + ".gcode"));
        QVERIFY2(answerer.unexpected().isEmpty(), "a second save or the export asked for a file");
    }

    void saveAsAsksAgain()
    {
        BlocklySpliter host;
        QVERIFY(m_app->writeFile("data/first.blockly", "<xml>old</xml>"));
        host.openFile(data("first.blockly"));
        // The button gives up the current file at once. That is what makes recvSaveBlockly() open
        // the dialog, and it keeps first.blockly from being overwritten.
        host.form().BtnSaveAs->click();
        QCOMPARE(host.getCurrentFile(), QString());
        ModalAnswerer answerer;
        answerer.chooseFile(data("second"));
        host.recvSaveBlockly(QStringLiteral("<xml>new</xml>"));
        QVERIFY(answerer.allAnswered());
        QCOMPARE(m_app->readFile("data/first.blockly"), QByteArray("<xml>old</xml>"));
        QCOMPARE(m_app->readFile("data/second.blockly"), QByteArray("<xml>new</xml>"));
    }

    void failedSaveIsReportedNotCompleted()
    {
        BlocklySpliter host;
        QSignalSpy message(&host, &BlocklySpliter::operateMessage);
        QVERIFY(m_app->writeFile("data/taken.blockly", "<xml></xml>"));
        host.openFile(data("taken.blockly"));
        // Meanwhile a folder took the file's place: nothing can replace it.
        QVERIFY(QFile::remove(data("taken.blockly")));
        // Writing a file below the old name makes that name a folder. It is not empty, so neither
        // writing nor replacing by a rename can succeed.
        QVERIFY(m_app->writeFile("data/taken.blockly/inside.txt", "kept"));
        host.recvSaveBlockly(QStringLiteral("<xml>new</xml>"));
        QCOMPARE(m_app->readFile("data/taken.blockly/inside.txt"), QByteArray("kept"));
        QCOMPARE(message.count(), 1);
        const QString text = message.first().first().toString();
        QVERIFY2(!text.contains("complete") && text.contains("taken.blockly"), qPrintable(text));
        // The folder is not counted among files, so an empty list shows that the failed save left
        // no temporary file behind.
        QCOMPARE(QDir(m_app->path() + "/data").entryList(QDir::Files), QStringList());
    }

    void examplesMenuListsFamilyExamplesNewestFirst_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("folder");
        QTest::newRow("six-axis") << 6 << "example/blockly";
        QTest::newRow("four-axis") << 4 << "example/blockly/Q6";
        QTest::newRow("three-axis") << 3 << "example/blockly/Brix3";
    }
    void examplesMenuListsFamilyExamplesNewestFirst()
    {
        QFETCH(int, family);
        QFETCH(QString, folder);
        QVERIFY(configure(true, "1", family));
        // The shipped examples are removed, so the menu can hold nothing but the files made below.
        QDir(m_app->resPath(folder)).removeRecursively();
        const QDateTime now = QDateTime::currentDateTime();
        // The ages decide the order. The two with 100 seconds tie and must come out by name, which
        // is why b_tie is created before a_tie. The text file is the newest of all and must be
        // missing from the menu for its suffix.
        const struct {
            const char* name;
            int ageSeconds;
        } files[] = { { "old.v1.blockly", 300 }, { "newest.blockly", 10 }, { "b_tie.blockly", 100 },
            { "a_tie.blockly", 100 }, { "notes.txt", 0 } };
        for (const auto& f : files) {
            const QString path = folder + '/' + f.name;
            QVERIFY(m_app->writeFile("res/" + path, "<xml></xml>"));
            // setFileTime() needs an open file. The times are all counted from one reading of the
            // clock, so the two ties are exactly equal.
            QFile file(m_app->resPath(path));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(
                file.setFileTime(now.addSecs(-f.ageSeconds), QFileDevice::FileModificationTime));
        }
        BlocklySpliter host;
        QStringList titles;
        QStringList paths;
        for (QAction* action : host.examplesMenu()->actions()) {
            titles << action->text();
            paths << action->property("FilePath").toString();
        }
        // The title is the name up to the first dot, "old" for "old.v1.blockly", while the
        // action's FilePath property keeps the full path that is opened.
        QCOMPARE(titles, QStringList({ "newest", "a_tie", "b_tie", "old" }));
        QCOMPARE(paths.first(), m_app->resPath(folder + "/newest.blockly"));
        QCOMPARE(paths.last(), m_app->resPath(folder + "/old.v1.blockly"));
    }

    void choosingAnExampleOpensAWorkingCopy()
    {
        // Written before the host is made, so that the examples menu lists it next to the shipped
        // ones.
        QVERIFY(m_app->writeFile("res/example/blockly/first.blockly", "<xml>first</xml>"));
        BlocklySpliter host;
        QAction* first = nullptr;
        QAction* second = nullptr;
        for (QAction* action : host.examplesMenu()->actions()) {
            if (action->text() == "first")
                first = action;
            if (action->text() == "example_2")
                second = action;
        }
        QVERIFY(first && second);
        const QByteArray shipped = m_app->readFile("res/example/blockly/example_2.blockly");
        QSignalSpy load(&host, &BlocklySpliter::LoadBlocklyXml);
        // One fixed file serves as the working copy for whichever example is chosen, so each
        // choice replaces the copy before it.
        const QString copy = m_app->resPath("example.blockly");

        first->trigger();
        QCOMPARE(m_app->readFile("res/example.blockly"), QByteArray("<xml>first</xml>"));
        QCOMPARE(host.getCurrentFile(), copy);
        second->trigger();
        QCOMPARE(m_app->readFile("res/example.blockly"), shipped);
        QCOMPARE(load.count(), 2);
        QCOMPARE(load.last().first().toString().toUtf8(), shipped);

        // Saving writes the copy, never the shipped example.
        host.recvSaveBlockly(QStringLiteral("<xml>edited</xml>"));
        QCOMPARE(m_app->readFile("res/example.blockly"), QByteArray("<xml>edited</xml>"));
        QCOMPARE(m_app->readFile("res/example/blockly/example_2.blockly"), shipped);
        // Choosing the same example again brings back the shipped text: the edited copy is
        // overwritten, not reused.
        second->trigger();
        QCOMPARE(m_app->readFile("res/example.blockly"), shipped);
    }

    void openButtonOpensTheChosenFile()
    {
        BlocklySpliter host;
        QSignalSpy load(&host, &BlocklySpliter::LoadBlocklyXml);
        QVERIFY(m_app->writeFile("data/prog.blockly", "<xml>prog</xml>"));
        ModalAnswerer answerer;
        // Two answers for two clicks: the first picks the file, the second cancels. The cancelled
        // one must neither load again nor drop the current file.
        answerer.chooseFile(data("prog.blockly")).reject();
        host.form().BtnOpen->click();
        host.form().BtnOpen->click();
        QVERIFY(answerer.allAnswered());
        QCOMPARE(answerer.last().title, QString("Open File"));
        QCOMPARE(load.count(), 1);
        QCOMPARE(host.getCurrentFile(), data("prog.blockly"));
    }

    void pageScriptIsWrittenAsUtf8OrReported()
    {
        BlocklyWindow page;
        BlocklySpliter* host = page.host();
        const QString text = QString::fromUtf8("api.say('\xe4\xbd\xa0\xe5\xa5\xbd')\n");
        host->receiveJsText(text);
        // The script on disk must be UTF-8 whatever the system's encoding, since Python 3 reads
        // source files as UTF-8 by default.
        QCOMPARE(m_app->readFile("tmpkzq.py"), text.toUtf8());

        // A script file that cannot be written is said so in the log.
        QVERIFY(QFile::remove(m_app->path() + "/tmpkzq.py"));
        QVERIFY(QDir(m_app->path()).mkdir("tmpkzq.py"));
        host->receiveJsText(QStringLiteral("api.home()"));
        const QString log = page.scriptPane()->logPane()->toPlainText();
        QVERIFY2(log.contains("Unable to write the script file"), qPrintable(log));
    }

    void pageErrorIsShownAsPlainText()
    {
        BlocklySpliter host;
        QVERIFY(m_app->writeFile("data/prog.blockly", "<xml></xml>"));
        host.openFile(data("prog.blockly"));
        ModalAnswerer answerer;
        answerer.clickButton("btnYes");
        QString shownText;
        // The label's text is taken while the box is open, since the box may be gone after the
        // call. The message must reach the label with its angle bracket escaped, or the label
        // could take it for rich text and load an image.
        answerer.setInspector([&shownText](QWidget* box) {
            if (auto* label = box->findChild<QLabel*>("labelText"))
                shownText = label->text();
        });
        host.receiveJsError(QStringLiteral("bad block <img src=x>"));
        QVERIFY(answerer.allAnswered());
        QCOMPARE(answerer.last().title, QString("Error"));
        QVERIFY2(shownText.contains("&lt;img"), qPrintable(shownText));
        // An error from the page says nothing about the file, so the current one stays.
        QCOMPARE(host.getCurrentFile(), data("prog.blockly"));
    }

    // ---- the page container

    void containerLaysOutEditorPaneAndSidePanel()
    {
        // The editor and the script pane share the splitter, in this order. The side panel lies
        // outside it, with equal minimum and maximum width, so moving the splitter handle does not
        // change it.
        BlocklyWindow page;
        auto* splitter = page.findChild<QSplitter*>();
        QVERIFY(splitter);
        QCOMPARE(splitter->widget(0), page.host());
        QCOMPARE(splitter->widget(1), page.scriptPane());
        QCOMPARE(page.host()->minimumWidth(), 400);
        QCOMPARE(page.scriptPane()->minimumWidth(), 200);
        QCOMPARE(page.sidePanel()->minimumWidth(), 265);
        QCOMPARE(page.sidePanel()->maximumWidth(), 265);

        page.resize(1000, 600);
        page.show();
        // Sizes and positions hold once the layout has run, so the test waits for the window
        // before it compares them. The maximum widths are those for a page 1000 wide.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.host()->maximumWidth(), 700);
        QCOMPARE(page.scriptPane()->maximumWidth(), 400);
        QVERIFY(page.host()->x() < page.scriptPane()->x());
        QVERIFY(page.scriptPane()->x() < page.sidePanel()->x());

        // The host's messages reach the pane's log.
        emit page.host()->operateMessage(QStringLiteral("hello log"));
        QVERIFY(page.scriptPane()->logPane()->toPlainText().contains("hello log"));
    }

    void jogPanelIsTakenOnShowAndReleasedOnHide()
    {
        QWidget other;
        auto* otherLayout = new QVBoxLayout(&other);
        // Made without a parent; adding it to the layout gives it to the other widget. From then
        // on it belongs to whichever widget shows it, and at the end it is back with the first,
        // which deletes it.
        XmlPanel* panel = new XmlPanel();
        otherLayout->addWidget(panel);

        BlocklyWindow page;
        page.show();
        // Shown before it was given the panel: the side panel stays empty.
        QCOMPARE(page.sidePanel()->layout()->count(), 0);
        page.hide();

        page.setXmlPanel(panel);
        QCOMPARE(page.xmlPanel(), panel);
        page.show();
        QCOMPARE(panel->parentWidget(), page.sidePanel());
        // A widget sits in one layout at a time. Taking the panel over must remove it from the old
        // layout too, not just change its parent.
        QCOMPARE(otherLayout->indexOf(panel), -1);
        QCOMPARE(page.sidePanel()->layout()->indexOf(panel), 0);
        page.hide();
        // Hiding empties the side panel's layout, which leaves the jog panel free for the next
        // page.
        QCOMPARE(page.sidePanel()->layout()->count(), 0);
        // The next page that shows the panel takes it.
        otherLayout->addWidget(panel);
        QCOMPARE(panel->parentWidget(), &other);
    }

    void stopScriptAbortsTheBridge()
    {
        BlocklyWindow page;
        // Set to idle first, so the aborted state read below can come only from stopScript(). The
        // interface is global, hence the second reset after the check.
        g_C2PythonInterface.setIdle();
        page.stopScript();
        QCOMPARE(g_C2PythonInterface.linkState(), int(LinkAborted));
        g_C2PythonInterface.setIdle();
    }
};

// Builds a main() that runs the private slots as tests. As the class with Q_OBJECT is defined in a
// source file, the moc output has to be included after it; without that the meta-object is missing
// at link time.
QTEST_MAIN(TestBlocklyHost)
#include "tst_blocklyhost.moc"
