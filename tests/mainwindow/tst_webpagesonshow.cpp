// The window's two web pages on a real display: the window starts without a web view (and so
// without the web engine's processes); the block page and the Scratch page come up at their
// first show, load, talk over the channel and keep their workspace when hidden and shown.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/qwaitdialog.h"
#include "core/xsysconfig.h"
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "scripting/scratchwidget.h"
#include "tests/support/tempappdir.h"
#include "tests/support/tempwebstorage.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextBrowser>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

// The processes this one started (the web engine's helpers).
int childProcesses()
{
    int count = 0;
    const QByteArray self = QByteArray::number(getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.value(1) == self)
            ++count;
    }
    return count;
}

// A script's result in the page, or "<no answer>" after the bound.
QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    auto result = std::make_shared<QVariant>(QStringLiteral("<no answer>"));
    auto done = std::make_shared<bool>(false);
    page->runJavaScript(script, [result, done](const QVariant& value) {
        *result = value;
        *done = true;
    });
    if (!QTest::qWaitFor([done] { return *done; }, 20000))
        return QStringLiteral("<no answer>");
    return *result;
}

const char* const CountBlocks
    = "Blockly.getMainWorkspace().getAllBlocks(false).filter(function (b) {"
      " return !b.isShadow(); }).length";

} // namespace

class TestWebPagesOnShow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<MainWindow> m_window;

private slots:
    void initTestCase()
    {
        // The web storage of this run only.
        QVERIFY(!TempWebStorage::use().isEmpty());
    }
    void init()
    {
        m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
        QVERIFY(m_dir->isValid());
        // The pages load blockly from the build's copy of the package.
        QVERIFY(QFile::link(QStringLiteral(ROVANA_BUILD_APP_DIR "/res/vendor"),
            m_dir->resPath(QStringLiteral("vendor"))));
        QVERIFY(g_SysConfig.load());
    }
    void cleanup()
    {
        m_window.reset();
        m_dir.reset();
    }

    void pagesComeUpAtTheirFirstShowAndKeepTheirWorkspace();
    void pagesDrawTheirLanguageInItsFaceAndTheirBlocksFit_data();
    void pagesDrawTheirLanguageInItsFaceAndTheirBlocksFit();
};

void TestWebPagesOnShow::pagesComeUpAtTheirFirstShowAndKeepTheirWorkspace()
{
    // As the program starts: the window shown on its first page.
    m_window.reset(new MainWindow());
    MainWindow* w = m_window.get();
    w->resize(1362, 775);
    w->show();
    w->ShowDebugPanel();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A call queued now runs after everything the first show queued.
    bool shown = false;
    QMetaObject::invokeMethod(
        w, [&shown] { shown = true; }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(shown, 20000);
    QVERIFY2(w->findChildren<QWebEngineView*>().isEmpty(), "a web view exists before its page");
    QCOMPARE(childProcesses(), 0);

    // An example chosen in the example table opens on the block page, which comes up now.
    QTableWidget* table = w->form()->tableWidgetExamples;
    QPushButton* example = nullptr;
    for (QPushButton* b : table->cellWidget(0, 3)->findChildren<QPushButton*>()) {
        if (b->property("type").toString() == QLatin1String("blockly"))
            example = b;
    }
    QVERIFY(example);
    example->click();
    BlocklySpliter* host = w->blocklyPage()->host();
    QVERIFY(host->view());
    QTRY_COMPARE_WITH_TIMEOUT(host->getLoadState(), 2, 60000);
    QWebEnginePage* page = host->view()->page();
    // The example's twelve blocks reach the workspace.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(page, CountBlocks).toInt(), 12, 30000);
    QVERIFY(childProcesses() > 0);

    // The page answers over the channel: Save writes its workspace.
    QSignalSpy message(host, &BlocklySpliter::operateMessage);
    host->OnBtnSave();
    QTRY_COMPARE_WITH_TIMEOUT(message.count(), 1, 20000);
    QCOMPARE(message.first().first().toString(), QString("example Save file complete"));
    QVERIFY(m_dir->readFile("res/example.blockly").contains("SuctionCup"));

    // Another tab and back: the page is not loaded again.
    QVERIFY(evaluate(page, "window.marker = 7; true").toBool());
    QSignalSpy started(host->view(), &QWebEngineView::loadStarted);
    w->ShowTeachPanel();
    QVERIFY(w->blocklyPage()->isHidden());
    w->ShowBlocklyPanel();
    QCOMPARE(evaluate(page, "window.marker").toInt(), 7);
    QCOMPARE(evaluate(page, CountBlocks).toInt(), 12);
    QCOMPARE(started.count(), 0);

    // The Scratch page comes up at its first show with its Arduino page, which connects and
    // sends the sketch of its program block.
    ScratchWidget* scratch = w->scratchPage();
    QVERIFY(!scratch->form()->webEngineView);
    w->form()->buttonScratch->click();
    QVERIFY(scratch->form()->webEngineView);
    QTRY_COMPARE_WITH_TIMEOUT(scratch->form()->textBrowserCode->toPlainText(),
        QString("void setup() {\n}\n\nvoid loop() {\n}\n"), 60000);
    QWebEnginePage* scratchPage = scratch->form()->webEngineView->page();
    QVERIFY(evaluate(scratchPage, "window.marker = 8; true").toBool());
    QSignalSpy scratchStarted(scratch->form()->webEngineView, &QWebEngineView::loadStarted);
    w->ShowDebugPanel();
    w->form()->buttonScratch->click();
    QCOMPARE(evaluate(scratchPage, "window.marker").toInt(), 8);
    QCOMPARE(scratchStarted.count(), 0);
}

// Which face of the CJK font draws Han characters for an element's font (or a font family
// given as text): the text is drawn with it and with each face by name, and compared.
const char* const FaceOf = R"JS(
window.faceOf = function (font) {
  function shape(family) {
    var c = document.createElement('canvas');
    c.width = 240; c.height = 60;
    var g = c.getContext('2d');
    g.font = '40px ' + family;
    g.fillText('\u8fd4\u9aa8\u5316\u5199', 0, 45);
    return c.toDataURL();
  }
  var faces = {};
  ['SC', 'JP', 'KR'].forEach(function (f) { faces[f] = shape('"Noto Sans CJK ' + f + '"'); });
  if (faces.SC === faces.JP || faces.JP === faces.KR || faces.SC === faces.KR)
    return 'faces look alike';
  if (typeof font !== 'string')
    font = font ? getComputedStyle(font).fontFamily : '';
  var drawn = shape(font);
  return Object.keys(faces).filter(function (f) { return faces[f] === drawn; }).join(',') || 'none';
};
true
)JS";

// The widest of the blocks of the given types in the toolbox's flyouts, in pixels of the view,
// and the room for them: the workspace's view, or with "flyout" the flyout itself.
const char* const WidestBlock = R"JS(
window.widest = function (types, room) {
  var ws = Blockly.getMainWorkspace();
  var toolbox = ws.getToolbox();
  var widest = 0, space = 0;
  toolbox.getToolboxItems().forEach(function (item) {
    if (!item.isSelectable()) return;
    toolbox.setSelectedItem(item);
    var flyout = toolbox.getFlyout();
    flyout.getWorkspace().getTopBlocks(false).forEach(function (b) {
      if (types.indexOf(b.type) < 0) return;
      var scale = flyout.getWorkspace().scale;
      var right = room === 'flyout' ? (b.getRelativeToSurfaceXY().x + b.getHeightWidth().width) * scale
                                    : b.getHeightWidth().width * ws.scale;
      widest = Math.max(widest, right);
      space = room === 'flyout' ? flyout.getWidth() : ws.getMetricsManager().getViewMetrics().width;
    });
  });
  toolbox.clearSelection();
  return [Math.round(widest), Math.round(space)];
};
true
)JS";

void TestWebPagesOnShow::pagesDrawTheirLanguageInItsFaceAndTheirBlocksFit_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("face");
    QTest::newRow("Chinese") << 2 << "SC";
    QTest::newRow("Korean") << 3 << "KR";
    QTest::newRow("Japanese") << 4 << "JP";
}

// In each language the block page and the Scratch page draw Han characters (toolbox, blocks,
// buttons) in the face made for it, and the six-axis arm's widest blocks fit their room.
void TestWebPagesOnShow::pagesDrawTheirLanguageInItsFaceAndTheirBlocksFit()
{
    QFETCH(int, language);
    QFETCH(QString, face);
    QVERIFY(m_dir->replaceInFile(QStringLiteral("res/config.xml"),
        { { QStringLiteral("<language>1</language>"),
            QStringLiteral("<language>%1</language>").arg(language) } }));
    QVERIFY(g_SysConfig.load());
    m_window.reset(new MainWindow());
    MainWindow* w = m_window.get();
    w->resize(1362, 775);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    w->ShowBlocklyPanel();
    BlocklySpliter* host = w->blocklyPage()->host();
    QVERIFY(host->view());
    QTRY_COMPARE_WITH_TIMEOUT(host->getLoadState(), 2, 60000);
    QWebEnginePage* page = host->view()->page();
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(page, "!!(window.RovanaPage && RovanaPage.current)").toBool(), 30000);
    QVERIFY(evaluate(page, FaceOf).toBool());
    QCOMPARE(
        evaluate(page, "faceOf(document.querySelector('.blocklyToolboxCategoryLabel'))").toString(),
        face);
    QCOMPARE(evaluate(page,
                 "faceOf(Blockly.getMainWorkspace().getRenderer().getConstants()"
                 ".FIELD_TEXT_FONTFAMILY)")
                 .toString(),
        face);
    QVERIFY(evaluate(page, WidestBlock).toBool());
    const QVariantList blocks = evaluate(page, "widest(['MoveTo', 'TurnTo'])").toList();
    QCOMPARE(blocks.size(), 2);
    QVERIFY2(blocks.at(0).toInt() > 0 && blocks.at(0).toInt() <= blocks.at(1).toInt(),
        qPrintable(QStringLiteral("blocks %1 px wide in a view of %2 px")
                       .arg(blocks.at(0).toInt())
                       .arg(blocks.at(1).toInt())));

    ScratchWidget* scratch = w->scratchPage();
    w->form()->buttonScratch->click();
    QVERIFY(scratch->form()->webEngineView);
    QTRY_VERIFY_WITH_TIMEOUT(!scratch->form()->textBrowserCode->toPlainText().isEmpty()
            && scratch->waitScreen()->isHidden(),
        60000);
    QWebEnginePage* scratchPage = scratch->form()->webEngineView->page();
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(scratchPage, "!!(window.Blockly && Blockly.getMainWorkspace())").toBool(), 30000);
    QVERIFY(evaluate(scratchPage, FaceOf).toBool());
    QCOMPARE(evaluate(scratchPage, "faceOf(document.querySelector('.blocklyToolboxCategoryLabel'))")
                 .toString(),
        face);
    QCOMPARE(evaluate(scratchPage, "faceOf(document.querySelector('#toolbar button'))").toString(),
        face);
    QCOMPARE(evaluate(scratchPage,
                 "faceOf(Blockly.getMainWorkspace().getRenderer().getConstants()"
                 ".FIELD_TEXT_FONTFAMILY)")
                 .toString(),
        face);
    QVERIFY(evaluate(scratchPage, WidestBlock).toBool());
    const QVariantList arm
        = evaluate(scratchPage, "widest(['arm_move_to', 'arm_move_joints'], 'flyout')").toList();
    QCOMPARE(arm.size(), 2);
    QVERIFY2(arm.at(0).toInt() > 0 && arm.at(0).toInt() <= arm.at(1).toInt(),
        qPrintable(QStringLiteral("blocks reach %1 px in a flyout of %2 px")
                       .arg(arm.at(0).toInt())
                       .arg(arm.at(1).toInt())));
}

QTEST_MAIN(TestWebPagesOnShow)
#include "tst_webpagesonshow.moc"
