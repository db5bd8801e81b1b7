#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/xsysconfig.h"
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "scripting/scriptwnd.h"
#include "teach/pointfile.h"
#include "teach/teachgcode.h"
#include "tests/support/launcherrecorder.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTextEdit>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

namespace {

// A workspace of one Delay block of 2 s, in the form the point-file converter writes.
const QByteArray kProgram
    = "<xml><block type=\"Delay\" id=\"d1\">2<value name=\"t\">   <shadow type = \"math_number\" "
      "id=\"n1\">     <field name = \"NUM\">2</field>   </shadow> </value></block></xml>";

// Runs a script in the page and waits for its result. An answer after the wait lands in state
// the callback shares, never in a finished frame.
QVariant evaluate(QWebEnginePage* page, const QString& script, int ms = 10000)
{
    struct Answer {
        QVariant value;
        bool done = false;
    };
    auto answer = std::make_shared<Answer>();
    page->runJavaScript(script, [answer](const QVariant& value) {
        answer->value = value;
        answer->done = true;
    });
    QDeadlineTimer deadline(ms);
    while (!answer->done && !deadline.hasExpired())
        QTest::qWait(10);
    return answer->done ? answer->value : QVariant(QStringLiteral("<no answer>"));
}

// Whether every block on the page starts right of the toolbox, and the first one stands in the
// view: the left ends of the blocks are where the program's names and values begin.
const char* const BlocksInView = R"(
(function () {
    var toolbox = document.querySelector('.blocklyToolbox').getBoundingClientRect();
    var tops = Blockly.getMainWorkspace().getTopBlocks(true);
    if (!tops.length)
        return 'no blocks';
    for (var i = 0; i < tops.length; ++i) {
        var box = tops[i].getSvgRoot().getBoundingClientRect();
        if (box.left < toolbox.right)
            return tops[i].type + ' starts at ' + box.left + ', under the toolbox up to ' + toolbox.right;
    }
    var first = tops[0].getSvgRoot().getBoundingClientRect();
    if (first.top < 0 || first.top > window.innerHeight)
        return 'the first block is out of view at ' + first.top;
    return 'in view';
})()
)";

// Waits until the host's page has loaded and answers over the channel: New asks it for its
// block count, and the answer of an empty page is the request to clear.
bool pageAnswers(BlocklySpliter* host)
{
    if (!QTest::qWaitFor([host] { return host->getLoadState() == 2; }, 30000))
        return false;
    QSignalSpy clear(host, &BlocklySpliter::clearContent);
    QDeadlineTimer ready(30000);
    while (clear.isEmpty() && !ready.hasExpired()) {
        host->OnBtnNew();
        clear.wait(200);
    }
    return !clear.isEmpty();
}

// What Export records for the two taught points above.
// TurnTo with MOVL is a linear joint move; the suction cup off and the gripper closed are the
// tool's power; the slide rail moves by its own axis.
const QString kTaughtExport = QStringLiteral(
    "M21 G90 G01 X0.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00\n"
    "G4 P0.5\n"
    "M3S0\n"
    "M20 G90 G00 X0.00 Y30.00 Z25.00 A0.00 B35.00 C0.00 F1000.00\n"
    "G4 P1\n"
    "M3S1000\n"
    "G90 G00 D10.00 F500.00");

} // namespace

// The block page with a page in its view under a real web engine: the page is loaded from the
// application folder, talks to the host over the web channel, and cannot leave its folder.
class TestBlocklyHostPage : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_app;

    // The shipped page with the build's vendor files.
    bool installShippedPage()
    {
        return installPage(TempAppDir::shippedResDir() + QStringLiteral("/blockly"),
            QStringLiteral(ROVANA_BUILD_VENDOR_DIR));
    }
    // Shows the window at the size the tests measure with and waits until its page answers.
    static bool showAndLoad(BlocklyWindow& window)
    {
        window.resize(1200, 700);
        window.show();
        return pageAnswers(window.host());
    }
    bool installPage(const QString& pageSource, const QString& vendorSource)
    {
        return copyTree(pageSource, m_app->resPath("blockly"))
            && copyTree(vendorSource, m_app->resPath("vendor"));
    }

private slots:
    void init()
    {
        m_app.reset();
        m_app.reset(new TempAppDir(TempAppDir::ShippedResources));
        QVERIFY(m_app->isValid());
        QVERIFY(g_SysConfig.load());
        QVERIFY(g_SysConfig.isBlocklyEnabled());
    }
    void cleanup() { m_app.reset(); }

    void pageTalksOverTheChannelAndStaysInItsFolder_data()
    {
        // One row per page; the real block page is another row of the same kind.
        QTest::addColumn<QString>("pageSource");
        QTest::addColumn<QString>("vendorSource");
        QTest::addColumn<QString>("loadedCheck"); // true once the page's own scripts ran
        QTest::addColumn<QByteArray>("exported"); // the G-code file of kProgram
        QTest::newRow("stand-in page") << QStringLiteral(ROVANA_BLOCKLYHOST_FIXTURE "/page")
                                       << QStringLiteral(ROVANA_BLOCKLYHOST_FIXTURE "/vendor")
                                       << "window.vendorLoaded === true" << QByteArray("G4 P2\n");
        // The shipped block page, once the source tree has it, with the blockly files the
        // build copies beside it.
        const QString shipped = TempAppDir::shippedResDir() + QStringLiteral("/blockly");
        if (QFileInfo::exists(shipped + QStringLiteral("/index.html")))
            QTest::newRow("block page") << shipped << QStringLiteral(ROVANA_BUILD_VENDOR_DIR)
                                        << "typeof Blockly === 'object'" << QByteArray("G4 P2\n");
    }
    void pageTalksOverTheChannelAndStaysInItsFolder()
    {
        QFETCH(QString, pageSource);
        QFETCH(QString, vendorSource);
        QFETCH(QString, loadedCheck);
        QFETCH(QByteArray, exported);
        QVERIFY(installPage(pageSource, vendorSource));

        BlocklyWindow window;
        BlocklySpliter* host = window.host();
        QVERIFY2(showAndLoad(window), "the page never loaded or never answered getBlocklyCount");
        QWebEnginePage* page = host->view()->page();
        // Scripts of a sibling folder load: the folder lock is on navigation only.
        QCOMPARE(evaluate(page, loadedCheck), QVariant(true));

        // A block file goes to the page and comes back through Save As.
        QVERIFY(m_app->writeFile("data/prog.blockly", kProgram));
        host->openFile(m_app->dataPath("prog.blockly"));
        QSignalSpy message(host, &BlocklySpliter::operateMessage);
        ModalAnswerer answerer;
        answerer.chooseFile(m_app->dataPath("roundtrip"));
        host->OnBtnSaveAs();
        QTRY_COMPARE_WITH_TIMEOUT(message.count(), 1, 15000);
        QCOMPARE(message.first().first().toString(), QString("roundtrip Save file complete"));
        QVERIFY(answerer.allAnswered());
        const QByteArray saved = m_app->readFile("data/roundtrip.blockly");
        QVERIFY2(
            saved.contains("type=\"Delay\"") && saved.contains(">2</field>"), saved.constData());

        // Export: the page's code runs on the script thread and is recorded beside the file.
        host->OnBtnExportGCode();
        QCOMPARE(host->getExportArgument(), m_app->dataPath("roundtrip.gcode"));
        QTextBrowser* log = window.scriptPane()->logPane();
        QTRY_VERIFY_WITH_TIMEOUT(log->toPlainText().contains("tmpkzq done!"), 30000);
        QVERIFY2(
            log->toPlainText().contains("save GCode complete!"), qPrintable(log->toPlainText()));
        QCOMPARE(m_app->readFile("data/roundtrip.gcode"), exported);
        // Code the page hands over unasked afterwards is recorded into the same file again.
        QTRY_VERIFY_WITH_TIMEOUT(!window.scriptPane()->scriptThread().isRunning(), 15000);
        QVERIFY(QFile::remove(m_app->dataPath("roundtrip.gcode")));
        host->recvForRunCode(QStringLiteral("from BlocklyCallBack import *\nimport "
                                            "time\ntime.sleep(0.005)\nsendMessage('G4 P5')\n"));
        QTRY_VERIFY_WITH_TIMEOUT(log->toPlainText().contains("tmpkzq done!"), 30000);
        QCOMPARE(m_app->readFile("data/roundtrip.gcode"), QByteArray("G4 P5\n"));

        // Navigation away is refused: web links go to the desktop browser, files stay unseen.
        LauncherRecorder launcher;
        const QUrl pageUrl = host->view()->url();
        QVERIFY(evaluate(page, "window.marker = 7; true").toBool());
        evaluate(page, "location.href = 'http://example.invalid/help'; true");
        QTRY_COMPARE_WITH_TIMEOUT(launcher.urls.size(), 1, 10000);
        QCOMPARE(launcher.urls.first(), QUrl("http://example.invalid/help"));
        evaluate(page, "window.open('https://example.invalid/new'); true");
        QTRY_COMPARE_WITH_TIMEOUT(launcher.urls.size(), 2, 10000);
        QCOMPARE(launcher.urls.last(), QUrl("https://example.invalid/new"));
        QVERIFY(m_app->writeFile("outside.html", "<html><body>outside</body></html>"));
        evaluate(page,
            "location.href = '" + QUrl::fromLocalFile(m_app->path() + "/outside.html").toString()
                + "'; true");
        // The page still answers over the channel, so it was never replaced.
        QSignalSpy clear(host, &BlocklySpliter::clearContent);
        host->OnBtnNew();
        QVERIFY(clear.wait(10000));
        QCOMPARE(host->view()->url(), pageUrl);
        QCOMPARE(launcher.urls.size(), 2);
        QCOMPARE(host->getLoadState(), 2);
        // Nor is it reloaded at the next show: the workspace the user left stays.
        QSignalSpy started(host->view(), &QWebEngineView::loadStarted);
        window.hide();
        window.show();
        QCOMPARE(evaluate(page, "window.marker").toInt(), 7);
        QCOMPARE(started.count(), 0);
    }

    // A block file opened before the page was ever shown (an example chosen on the home page,
    // a file handed over by another page) is in the workspace once the page has loaded.
    void fileOpenedBeforeTheFirstShowReachesThePage_data()
    {
        QTest::addColumn<QString>("pageSource");
        QTest::addColumn<QString>("vendorSource");
        QTest::newRow("stand-in page") << QStringLiteral(ROVANA_BLOCKLYHOST_FIXTURE "/page")
                                       << QStringLiteral(ROVANA_BLOCKLYHOST_FIXTURE "/vendor");
        const QString shipped = TempAppDir::shippedResDir() + QStringLiteral("/blockly");
        if (QFileInfo::exists(shipped + QStringLiteral("/index.html")))
            QTest::newRow("block page") << shipped << QStringLiteral(ROVANA_BUILD_VENDOR_DIR);
    }
    void fileOpenedBeforeTheFirstShowReachesThePage()
    {
        QFETCH(QString, pageSource);
        QFETCH(QString, vendorSource);
        QVERIFY(installPage(pageSource, vendorSource));
        QVERIFY(m_app->writeFile("data/early.blockly", kProgram));

        BlocklyWindow window;
        BlocklySpliter* host = window.host();
        window.resize(1200, 700);
        host->openFile(m_app->dataPath("early.blockly"));
        QVERIFY(!host->view());
        // What Save writes below can only come from the page.
        QVERIFY(m_app->writeFile("data/early.blockly", "<xml></xml>"));
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(host->getLoadState(), 2, 30000);

        // Save writes what the page holds; until the page has connected it answers nothing.
        QByteArray saved;
        QDeadlineTimer deadline(30000);
        while (!saved.contains("type=\"Delay\"") && !deadline.hasExpired()) {
            host->OnBtnSave();
            QTest::qWait(200);
            saved = m_app->readFile("data/early.blockly");
        }
        QVERIFY2(
            saved.contains("type=\"Delay\"") && saved.contains(">2</field>"), saved.constData());
        QCOMPARE(host->getCurrentFile(), m_app->dataPath("early.blockly"));
    }

    // A taught program opened into the real block page: the converter's XML loads (repeated
    // ids, the "2" after each Delay head), comes back through Save with its blocks and values,
    // and its generated code records the arm's moves through the script thread.
    void pointFileLoadsIntoTheBlockPageAndExports()
    {
        QVERIFY(installShippedPage());
        BlocklyWindow window;
        BlocklySpliter* host = window.host();
        QVERIFY2(showAndLoad(window), "the page never loaded or never answered getBlocklyCount");

        QVERIFY(m_app->writeFile("data/taught.pmt",
            "machine:Kelvary,version:2.0\n"
            "1, home,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.50,SuctionCup,Off,None,||,0\n"
            "0, pick,0.00,30.00,25.00,0.00,35.00,0.00,1000.00,1.00,Gripper,On,Slider,|10|500,1\n"));
        const QString xml = BlocklySpliter::pointFileToXml(m_app->dataPath("taught.pmt"));
        QVERIFY(xml.startsWith(QLatin1String("<xml><block type=\"TurnTo\"")));
        host->openFile(m_app->dataPath("taught.pmt"));
        QCOMPARE(host->getCurrentFile(), QString());

        QSignalSpy message(host, &BlocklySpliter::operateMessage);
        ModalAnswerer answerer;
        answerer.chooseFile(m_app->dataPath("taught"));
        host->OnBtnSave();
        QTRY_COMPARE_WITH_TIMEOUT(message.count(), 1, 15000);
        const QByteArray saved = m_app->readFile("data/taught.blockly");
        for (const char* part : { "type=\"TurnTo\"", "type=\"MoveTo\"", "type=\"Delay\"",
                 "type=\"SuctionCup\"", "type=\"Gripper\"", "type=\"SliderMoveTo\"",
                 ">MOVL</field>", ">MOVJ</field>", ">30</field>", ">35</field>",
                 ">0.5</field>", ">500</field>" })
            QVERIFY2(saved.contains(part), qPrintable(QString("%1 missing in\n%2")
                                                          .arg(part, QString::fromUtf8(saved))));

        // The saved file is the page's own workspace: opening it again gives the same text.
        host->openFile(m_app->dataPath("taught.blockly"));
        QSignalSpy again(host, &BlocklySpliter::operateMessage);
        host->OnBtnSave();
        QTRY_COMPARE_WITH_TIMEOUT(again.count(), 1, 15000);
        QCOMPARE(m_app->readFile("data/taught.blockly"), saved);

        // Export records what the blocks command, in program order.
        host->OnBtnExportGCode();
        QCOMPARE(host->getExportArgument(), m_app->dataPath("taught.gcode"));
        QTextBrowser* log = window.scriptPane()->logPane();
        QTRY_VERIFY_WITH_TIMEOUT(log->toPlainText().contains("tmpkzq done!"), 60000);
        const QStringList lines = QString::fromUtf8(m_app->readFile("data/taught.gcode"))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.join('\n') == kTaughtExport, qPrintable(lines.join('\n')));
    }

    // Through the shipped page: a block file whose blocks the page cannot build keeps the
    // workspace, is given up as the current file, and the next Save writes where the last did.
    void blockFileThePageCannotBuildLeavesWorkspaceAndFile()
    {
        QVERIFY(installShippedPage());
        BlocklyWindow window;
        BlocklySpliter* host = window.host();
        QVERIFY2(showAndLoad(window), "the page never loaded or never answered getBlocklyCount");
        QVERIFY(m_app->writeFile("data/taught.pmt",
            "machine:Kelvary,version:2.0\n"
            "1, home,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.50,SuctionCup,Off,None,||,0\n"));
        host->openFile(m_app->dataPath("taught.pmt"));
        QSignalSpy message(host, &BlocklySpliter::operateMessage);
        {
            ModalAnswerer answerer;
            answerer.chooseFile(m_app->dataPath("mine"));
            host->OnBtnSave();
            QTRY_COMPARE_WITH_TIMEOUT(message.count(), 1, 15000);
        }
        const QByteArray mine = m_app->readFile("data/mine.blockly");
        QVERIFY(mine.contains("type=\"TurnTo\""));

        const QByteArray odd = "<xml><block type=\"Teleport\" id=\"a\"></block></xml>";
        QVERIFY(m_app->writeFile("data/odd.blockly", odd));
        // The page hands over the code again after the load, after its answer: the log must
        // still say why once that refresh is shown.
        bool refreshedAfterAnswer = false;
        const QMetaObject::Connection refresh = connect(window.scriptPane()->codePane(),
            &QTextEdit::textChanged, this, [&] {
                refreshedAfterAnswer |= host->getCurrentFile() == m_app->dataPath("mine.blockly");
            });
        {
            // The page says why in its own box.
            ModalAnswerer answerer;
            answerer.accept();
            host->openFile(m_app->dataPath("odd.blockly"));
            QVERIFY(answerer.waitUntilAnswered(15000));
            QVERIFY2(answerer.last().text.contains("could not be loaded"),
                qPrintable(answerer.last().text));
        }
        QTRY_COMPARE_WITH_TIMEOUT(host->getCurrentFile(), m_app->dataPath("mine.blockly"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(refreshedAfterAnswer, 15000);
        disconnect(refresh);
        QVERIFY2(
            window.scriptPane()->logPane()->toPlainText().contains("odd.blockly was not opened"),
            qPrintable(window.scriptPane()->logPane()->toPlainText()));
        message.clear();
        host->OnBtnSave();
        QTRY_COMPARE_WITH_TIMEOUT(message.count(), 1, 15000);
        QCOMPARE(m_app->readFile("data/mine.blockly"), mine);
        QCOMPARE(m_app->readFile("data/odd.blockly"), odd);
    }

    // With a block file open in the shipped page, a point file that is no whole point file is
    // refused with its box: the workspace and the file Save writes to stay as they were. A
    // whole one is converted, and Save then asks for a name instead of writing over the file.
    void pointFileOpenedAsBlocksNeverReplacesTheOpenBlockFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        const QByteArray header = "machine:Kelvary,version:2.0\n";
        const QByteArray good
            = "1, p,10.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.50,SuctionCup,Off,None,||,0\n";
        QTest::newRow("cut short in a line")
            << QByteArray(header + good + good + good + "0, p,10.00,0.0")
            << "The point file ends in the middle of line 5: it may be cut short. It was not "
               "opened.";
        QTest::newRow("a bad row among good ones")
            << QByteArray(header + good + good + "0, p,1,2,3,4,5,6,2000,1,None,,None,||\n" + good)
            << "Line 4 of the point file is no point: it holds 14 fields, a point holds 15. It "
               "was not opened.";
        QTest::newRow("a one-line text file")
            << QByteArray("notes about the arm\n")
            << "The file holds no line of a point file. It was not opened.";
    }
    void pointFileOpenedAsBlocksNeverReplacesTheOpenBlockFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        QVERIFY(installShippedPage());
        BlocklyWindow window;
        BlocklySpliter* host = window.host();
        QVERIFY2(showAndLoad(window), "the page never loaded or never answered getBlocklyCount");
        QWebEnginePage* page = host->view()->page();
        const QString count
            = QStringLiteral("Blockly.getMainWorkspace().getAllBlocks(false).length");
        QSignalSpy message(host, &BlocklySpliter::operateMessage);
        const auto save = [&] {
            message.clear();
            host->OnBtnSave();
            return QTest::qWaitFor([&] { return message.count() == 1; }, 15000);
        };

        // good.blockly, open and current: a program of eight points.
        QByteArray program = "machine:Kelvary,version:2.0\n";
        for (int i = 0; i < 8; ++i)
            program += "0, p,1.00," + QByteArray::number(i)
                + ".00,3.00,4.00,5.00,6.00,2000.00,"
                  "1.00,Gripper,On,None,||,1\n";
        QVERIFY(m_app->writeFile("data/good.pmt", program));
        host->openFile(m_app->dataPath("good.pmt"));
        {
            ModalAnswerer answerer;
            answerer.chooseFile(m_app->dataPath("good.blockly"));
            QVERIFY(save());
        }
        const QByteArray good = m_app->readFile("data/good.blockly");
        host->openFile(m_app->dataPath("good.blockly"));
        QVERIFY(save());
        QCOMPARE(host->getCurrentFile(), m_app->dataPath("good.blockly"));
        const int blocks = evaluate(page, count).toInt();
        QVERIFY(blocks > 8);

        QVERIFY(m_app->writeFile("data/bad.pmt", text));
        {
            ModalAnswerer answerer;
            answerer.accept();
            host->openFile(m_app->dataPath("bad.pmt"));
            QVERIFY2(answerer.waitUntilAnswered(), "no message says why the file was not opened");
            QCOMPARE(answerer.last().text, reason);
        }
        QVERIFY(save());
        QCOMPARE(evaluate(page, count).toInt(), blocks);
        QCOMPARE(host->getCurrentFile(), m_app->dataPath("good.blockly"));
        QCOMPARE(m_app->readFile("data/good.blockly"), good);

        // A whole point file: its blocks stand, and Save asks where they go.
        QVERIFY(m_app->writeFile("data/other.pmt",
            "machine:Kelvary,version:2.0\n"
            "1, home,0.00,0.00,0.00,0.00,0.00,0.00,2000.00,0.50,SuctionCup,Off,None,||,0\n"));
        host->openFile(m_app->dataPath("other.pmt"));
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, count).toInt() != blocks, 15000);
        {
            ModalAnswerer answerer;
            answerer.chooseFile(m_app->dataPath("converted"));
            QVERIFY(save());
            QVERIFY2(answerer.allAnswered(), "Save wrote the converted blocks without asking");
        }
        QCOMPARE(host->getCurrentFile(), m_app->dataPath("converted.blockly"));
        QVERIFY(m_app->readFile("data/converted.blockly").contains("type=\"TurnTo\""));
        QCOMPARE(m_app->readFile("data/good.blockly"), good);
    }

    // A taught program of thousands of points opens as blocks, its start in view, and its
    // Export records what the teaching player's export records for the same file, line for
    // line. The blocks run a point's pause before its tool, and drive the gripper and the rails
    // with their own commands: the file keeps to points where the two agree (the suction cup,
    // on points without a pause).
    void thousandsOfTaughtPointsOpenAndExportAsTheTeachingPlayerRecordsThem()
    {
        QVERIFY(installShippedPage());
        g_MachineRegistry.load();
        g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
        auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
        QVERIFY(arm);

        const int Points = 3000;
        QByteArray text = PointFile::headerLine(QStringLiteral("Kelvary")).toUtf8() + '\n';
        QStringList expected;
        const float noOffsets[6] = {};
        for (int i = 0; i < Points; ++i) {
            const bool tool = i % 7 == 0;
            QStringList fields { QString::number(i % 3), QStringLiteral(" p%1").arg(i) };
            for (int a = 0; a < 6; ++a)
                fields << QString::number((i * 7 + a * 13) % 170 + (i % 97) * 0.01 - a * 11.5, 'f', 2);
            fields << QString::number(1000 + i % 5 * 250, 'f', 2)
                   << (tool ? QStringLiteral("0.00") : QString::number(i % 4 * 0.5, 'f', 2))
                   << (tool ? QStringLiteral("SuctionCup") : QStringLiteral("None"))
                   << (tool ? (i / 7 % 2 ? QStringLiteral("Off") : QStringLiteral("On")) : QString())
                   << QStringLiteral("None") << QStringLiteral("||") << QString::number(i % 2);
            text += fields.join(QLatin1Char(',')).toUtf8() + '\n';

            // The teaching player's lines for the row: the move, the trigger, the pause.
            const TeachPoint point = PointFile::parsePoint(fields);
            expected << TeachGcode::motionLine(point, noOffsets);
            if (point.trigger != QLatin1String("None"))
                expected << TeachGcode::triggerText(
                    arm->keyGcode(point.trigger, point.triggerValue), QString())
                                .split(QLatin1Char('\n'));
            const QString pause = TeachGcode::pauseLine(point.values[7]);
            if (!pause.isEmpty())
                expected << pause;
        }
        QVERIFY(m_app->writeFile("data/taught.pmt", text));

        BlocklyWindow window;
        BlocklySpliter* host = window.host();
        QVERIFY2(showAndLoad(window), "the page never loaded or never answered getBlocklyCount");
        QWebEnginePage* page = host->view()->page();

        // A file the page cannot open shows why in a box, which ends the wait.
        auto opening = std::make_unique<ModalAnswerer>();
        host->openFile(m_app->dataPath("taught.pmt"));
        QTextEdit* code = window.scriptPane()->codePane();
        const auto opened = [&] {
            return code->toPlainText().count(QLatin1String("api.wait(")) == Points
                || !opening->unexpected().isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(opened(), 240000);
        QVERIFY2(opening->unexpected().isEmpty(), qPrintable(opening->unexpected().value(0).text));
        opening.reset();
        QCOMPARE(evaluate(page, BlocksInView).toString(), QString("in view"));

        ModalAnswerer answerer;
        answerer.chooseFile(m_app->dataPath("taught.gcode"));
        host->OnBtnExportGCode();
        QVERIFY(answerer.allAnswered());
        QTextBrowser* log = window.scriptPane()->logPane();
        QTRY_VERIFY_WITH_TIMEOUT(log->toPlainText().contains("tmpkzq done!"), 240000);
        const QStringList lines = QString::fromUtf8(m_app->readFile("data/taught.gcode"))
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        int same = 0;
        while (same < qMin(lines.size(), expected.size()) && lines[same] == expected[same])
            ++same;
        QVERIFY2(same == lines.size() && same == expected.size(),
            qPrintable(QStringLiteral("%1 lines recorded, %2 expected; line %3 reads \"%4\", the "
                                      "teaching player's \"%5\"")
                           .arg(lines.size())
                           .arg(expected.size())
                           .arg(same + 1)
                           .arg(lines.value(same), expected.value(same))));
        g_MachineRegistry.setCurrentName(QString());
    }

    // A big program opened while the page is out of sight (another tab in front) still gives
    // the script pane its code: a hidden view draws no frames to wait for.
    void bigProgramOpenedOutOfSightGivesItsCode()
    {
        QVERIFY(installShippedPage());
        const int Points = 120;
        QByteArray text = PointFile::headerLine(QStringLiteral("Kelvary")).toUtf8() + '\n';
        for (int i = 0; i < Points; ++i)
            text += QByteArray("0, p,1.00,2.00,3.00,4.00,5.00,6.00,2000.00,0.50,None,,None,||,1\n");
        QVERIFY(m_app->writeFile("data/taught.pmt", text));

        BlocklyWindow window;
        BlocklySpliter* host = window.host();
        QVERIFY2(showAndLoad(window), "the page never loaded or never answered getBlocklyCount");
        host->hide();
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(host->view()->page(), "document.visibilityState").toString(),
            QString("hidden"), 15000);

        host->openFile(m_app->dataPath("taught.pmt"));
        QTextEdit* code = window.scriptPane()->codePane();
        QTRY_COMPARE_WITH_TIMEOUT(code->toPlainText().count(QLatin1String("api.wait(")), Points,
            60000);
    }

    // Each example of the menu opens with its blocks right of the toolbox and its start in the
    // view, however wide its blocks are.
    void examplesOpenWithTheirBlocksInView()
    {
        QVERIFY(installShippedPage());
        BlocklyWindow window;
        BlocklySpliter* host = window.host();
        QVERIFY2(showAndLoad(window), "the page never loaded or never answered getBlocklyCount");
        QWebEnginePage* page = host->view()->page();
        const QString count = QStringLiteral("Blockly.getMainWorkspace().getTopBlocks(false).length");

        const QList<QAction*> examples = host->examplesMenu()->actions();
        QVERIFY(examples.size() >= 3);
        for (QAction* example : examples) {
            QVERIFY(pageAnswers(host));
            QTRY_COMPARE_WITH_TIMEOUT(evaluate(page, count).toInt(), 0, 15000);
            example->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, count).toInt() > 0, 15000);
            QCOMPARE(evaluate(page, BlocksInView).toString() + ": " + example->text(),
                QString("in view: ") + example->text());
        }
    }

    void failedPageLoadsAgainAtTheNextShow()
    {
        QVERIFY(QDir(m_app->resPath("blockly")).removeRecursively());
        BlocklySpliter host;
        host.resize(800, 500);
        host.show();
        QVERIFY(host.view());
        QSignalSpy finished(host.view(), &QWebEngineView::loadFinished);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(host.getLoadState() != 2);

        host.hide();
        QVERIFY(installPage(QStringLiteral(ROVANA_BLOCKLYHOST_FIXTURE "/page"),
            QStringLiteral(ROVANA_BLOCKLYHOST_FIXTURE "/vendor")));
        host.show();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 30000);
        QCOMPARE(finished.last().first().toBool(), true);
        QCOMPARE(host.getLoadState(), 2);

        // Once loaded, showing the page again keeps it as it is.
        QVERIFY(evaluate(host.view()->page(), "window.marker = 7; true").toBool());
        QSignalSpy started(host.view(), &QWebEngineView::loadStarted);
        host.hide();
        host.show();
        QCOMPARE(evaluate(host.view()->page(), "window.marker").toInt(), 7);
        QCOMPARE(started.count(), 0);
        QCOMPARE(finished.count(), 2);
    }
};

QTEST_MAIN(TestBlocklyHostPage)
#include "tst_blocklyhostpage.moc"
