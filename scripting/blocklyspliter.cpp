#include "scripting/blocklyspliter.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/checkedsave.h"
#include "core/examplecatalog.h"
#include "core/pagetoolbutton.h"
#include "core/qserial.h"
#include "core/usertextfile.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "panels/controlboxwidget.h"
#include "panels/xmlpanel.h"
#include "scripting/blocklybridge.h"
#include "scripting/blocklyconvert.h"
#include "scripting/examplesmenu.h"
#include "scripting/localwebpage.h"
#include "scripting/scriptwnd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QOpenGLContext>
#include <QSpacerItem>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineView>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>

namespace {

QString dataFolder() { return appDir() + QStringLiteral("/data/"); }

// The file name up to its first dot.
QString baseNameOf(const QString& path) { return QFileInfo(path).baseName(); }

const char* const PoseKeys[] = { "px", "py", "pz", "pa", "pb", "pc" };

// The folder-locked page that also tells when it refused to leave the page: the refused
// navigation still reports a started and a failed load, though the page stays as it was.
class HostPage : public LocalWebPage {
public:
    HostPage(const QString& root, QObject* parent, std::function<void()> onRefused)
        : LocalWebPage(root, parent)
        , m_onRefused(std::move(onRefused))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        const bool accepted = LocalWebPage::acceptNavigationRequest(url, type, isMainFrame);
        if (!accepted && isMainFrame)
            m_onRefused();
        return accepted;
    }

private:
    std::function<void()> m_onRefused;
};

} // namespace

void Ui_BlocklyWindow::setupUi(QWidget* host)
{
    host->setObjectName(QStringLiteral("BlocklyWindow"));
    host->resize(817, 468);
    verticalLayout = new QVBoxLayout(host);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    widget_2 = new QWidget(host);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setFixedHeight(55);
    horizontalLayout_7 = new QHBoxLayout(widget_2);
    horizontalLayout_7->setObjectName(QStringLiteral("horizontalLayout_7"));
    horizontalLayout_7->setSpacing(0);
    horizontalLayout_7->setContentsMargins(0, 0, 0, 0);

    BtnNew = pageToolButton(widget_2, "BtnNew", "newfile.png");
    BtnNew->setAutoRaise(true);
    BtnOpen = pageToolButton(widget_2, "BtnOpen", "open.png");
    BtnSave = pageToolButton(widget_2, "BtnSave", "save.png");
    BtnSaveAs = pageToolButton(widget_2, "BtnSaveAs", "saveas.png");
    BtnExportGCode = pageToolButton(widget_2, "BtnExportGCode", "export.png");
    BtnTransmit = pageToolButton(widget_2, "BtnTransmit", "download.png");
    BtnTransmit->setMinimumWidth(80);
    BtnReloadWeb = new QToolButton(widget_2);
    BtnReloadWeb->setObjectName(QStringLiteral("BtnReloadWeb"));
    BtnReloadWeb->setIconSize(QSize(24, 24));
    BtnReloadWeb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (QToolButton* b :
        { BtnNew, BtnOpen, BtnSave, BtnSaveAs, BtnExportGCode, BtnTransmit, BtnReloadWeb })
        horizontalLayout_7->addWidget(b);
    horizontalLayout_7->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    line = new QFrame(widget_2);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(2);
    horizontalLayout_7->addWidget(line);
    BtnRun = pageToolButton(widget_2, "BtnRun", "run.png");
    BtnStop = pageToolButton(widget_2, "BtnStop", "stoppython.png");
    BtnStepRun = pageToolButton(widget_2, "BtnStepRun", "step.png");
    BtnPasue = new QToolButton(widget_2);
    BtnPasue->setObjectName(QStringLiteral("BtnPasue"));
    for (QToolButton* b : { BtnRun, BtnStop, BtnStepRun, BtnPasue })
        horizontalLayout_7->addWidget(b);
    verticalLayout->addWidget(widget_2);

    verticalWidget = new QWidget(host);
    verticalWidget->setObjectName(QStringLiteral("verticalWidget"));
    verticalWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    browseContainer = new QVBoxLayout(verticalWidget);
    browseContainer->setObjectName(QStringLiteral("browseContainer"));
    browseContainer->setSpacing(0);
    browseContainer->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addWidget(verticalWidget);

    retranslateUi(host);
}

void Ui_BlocklyWindow::retranslateUi(QWidget* host)
{
    host->setWindowTitle(QCoreApplication::translate("BlocklyWindow", "Form"));
    BtnNew->setText(QCoreApplication::translate("BlocklyWindow", "New"));
    BtnOpen->setText(QCoreApplication::translate("BlocklyWindow", "Open"));
    BtnSave->setText(QCoreApplication::translate("BlocklyWindow", "Save"));
    BtnSaveAs->setText(QCoreApplication::translate("BlocklyWindow", "SaveAs"));
    BtnExportGCode->setText(QCoreApplication::translate("BlocklyWindow", "Export"));
    BtnTransmit->setText(QCoreApplication::translate("BlocklyWindow", "Download"));
    BtnReloadWeb->setText(QCoreApplication::translate("BlocklyWindow", "Reload"));
    BtnRun->setText(QCoreApplication::translate("BlocklyWindow", "Run"));
    BtnStop->setText(QCoreApplication::translate("BlocklyWindow", "Stop"));
    BtnStepRun->setText(QCoreApplication::translate("BlocklyWindow", "Step"));
    BtnPasue->setText(QString::fromUtf8("暂停"));
}

BlocklySpliter::BlocklySpliter(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    if (!g_SysConfig.isBlocklyEnabled())
        return;
    // The web engine aborts the program when it shows a view without OpenGL (an offscreen or
    // GL-less display): the page then stays without its editor, as if it were switched off.
    const QOpenGLContext* share = QOpenGLContext::globalShareContext();
    if (!share || !share->isValid()) {
        qWarning("No OpenGL on this display: the block editor is not shown");
        return;
    }
    webWanted = true;

    // No debugging port unless a developer asks for one; it must be set before any view exists.
    const QByteArray debugAddress = remoteDebuggingAddress(g_SysConfig.getWebDebugPort());
    if (!debugAddress.isEmpty())
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", debugAddress);

    // The page's side of the channel; it holds a file opened before the page listens.
    bridge = new BlocklyBridge(this);

    connect(ui.BtnNew, &QToolButton::clicked, this, &BlocklySpliter::OnBtnNew);
    connect(ui.BtnRun, &QToolButton::clicked, this, &BlocklySpliter::OnBtnRun);
    connect(ui.BtnStop, &QToolButton::clicked, this, &BlocklySpliter::OnBtnRun);
    connect(ui.BtnStepRun, &QToolButton::clicked, this, &BlocklySpliter::OnBtnStepRun);
    connect(ui.BtnSave, &QToolButton::clicked, this, &BlocklySpliter::OnBtnSave);
    connect(ui.BtnSaveAs, &QToolButton::clicked, this, &BlocklySpliter::OnBtnSaveAs);
    connect(ui.BtnOpen, &QToolButton::clicked, this, &BlocklySpliter::OnBtnOpen);
    connect(ui.BtnExportGCode, &QToolButton::clicked, this, &BlocklySpliter::OnBtnExportGCode);
    connect(ui.BtnTransmit, &QToolButton::clicked, this, &BlocklySpliter::OnBtnTransmit);
    connect(ui.BtnReloadWeb, &QToolButton::clicked, this, &BlocklySpliter::OnBtnReload);
    connect(ui.BtnPasue, &QToolButton::clicked, this, &BlocklySpliter::OnBtnPasueRun);

    ui.BtnReloadWeb->hide();
    ui.BtnPasue->hide();
    ui.BtnExportGCode->setToolTip(tr("Export gcode to local file"));
    ui.BtnTransmit->setToolTip(tr("Download gcode to sub-control board"));
    ui.BtnStop->hide();

    buildExamplesMenu();
}

bool BlocklySpliter::ensureView()
{
    if (webView)
        return true;
    if (!webWanted)
        return false;
    // Creating the first view starts the web engine and its processes: the program starts
    // without them, and only a page that is shown pays for them.
    webView = new QWebEngineView(this);
    // The channel lets the page run Python and write files: only the page's own folder may
    // ever be shown in this view.
    webView->setPage(new HostPage(
        QFileInfo(pagePath()).absolutePath(), webView, [this] { navigationRefused = true; }));
    channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("content"), bridge);
    webView->page()->setWebChannel(channel);
    ui.browseContainer->addWidget(webView);

    connect(webView, &QWebEngineView::loadStarted, this, &BlocklySpliter::onPageLoadStarted);
    connect(webView, &QWebEngineView::loadProgress, this, &BlocklySpliter::onPageLoadProgress);
    connect(webView, &QWebEngineView::loadFinished, this, &BlocklySpliter::onPageLoadFinished);
    return true;
}

BlocklySpliter::~BlocklySpliter()
{
    if (webView) {
        ui.browseContainer->removeWidget(webView);
        webView->page()->setWebChannel(nullptr);
        delete channel;
        channel = nullptr;
        delete webView;
        webView = nullptr;
    }
}

QByteArray BlocklySpliter::remoteDebuggingAddress(const QString& portSetting)
{
    const QString text = portSetting.trimmed();
    if (text.isEmpty())
        return QByteArray();
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    if (!ok || port < 1 || port > 65535) {
        g_AppLog.log(QStringLiteral("webdebugport is not a port, no remote debugging: ") + text);
        return QByteArray();
    }
    return QByteArrayLiteral("127.0.0.1:") + QByteArray::number(port);
}

QString BlocklySpliter::pagePath()
{
    QString page = QStringLiteral("/res/blockly/index.html");
    if (g_SysConfig.is4Axis())
        page = QStringLiteral("/res/blockly-Q6/index.html");
    else if (g_SysConfig.is3Axis())
        page = QStringLiteral("/res/blockly-3axis/index.html");
    return appDir() + page;
}

QUrl BlocklySpliter::pageUrl()
{
    static const char* const Codes[] = { "en", "zh-hans", "ko", "ja" };
    QUrl url = QUrl::fromLocalFile(pagePath());
    bool ok = false;
    const int language = g_SysConfig.getLanguage().toInt(&ok, 10);
    // Any other setting leaves the choice to the page's own default.
    if (ok && language >= 1 && language <= 4)
        url.setQuery(QStringLiteral("lang=") + QLatin1String(Codes[language - 1]));
    return url;
}

QString BlocklySpliter::examplesFolder()
{
    QString folder = appDir() + QStringLiteral("/res/example/blockly/");
    if (g_SysConfig.is4Axis())
        folder += QStringLiteral("Q6");
    else if (g_SysConfig.is3Axis())
        folder += QStringLiteral("Brix3");
    return folder;
}

void BlocklySpliter::buildExamplesMenu()
{
    attachExamplesMenu(ui.BtnNew, exampleMenu, examplesFolder(), QStringLiteral("*.blockly"), this,
        &BlocklySpliter::onActionExampleTriggered);
}

void BlocklySpliter::fitView()
{
    const QSize size = ui.verticalWidget->size() - QSize(2, 2);
    webView->setMaximumSize(size);
    webView->resize(size);
}

void BlocklySpliter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (webView)
        fitView();
}

void BlocklySpliter::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!ensureView())
        return;
    webView->setMaximumSize(ui.verticalWidget->size() - QSize(2, 2));
    loadPage();
}

void BlocklySpliter::loadPage()
{
    if (loadState == 2 || !ensureView())
        return;
    webView->load(pageUrl());
    webView->show();
}

void BlocklySpliter::OnBtnReload()
{
    if (!ensureView())
        return;
    webView->load(pageUrl());
    webView->show();
}

void BlocklySpliter::onPageLoadStarted()
{
    stateBeforeLoad = loadState;
    loadState = 0;
    qDebug() << "Loading started" << (channel ? channel->objectName() : QString());
}

void BlocklySpliter::onPageLoadProgress(int progress)
{
    if (progress == 100 && loadState == 2) {
        qDebug() << "Loading finished";
        return;
    }
    loadState = 1;
    qDebug() << "Loading in progress: " << progress;
}

void BlocklySpliter::onPageLoadFinished(bool ok)
{
    qDebug() << "Loading finished" << ok;
    if (ok)
        loadState = 2;
    // A link the page may not follow leaves the loaded page in place: taking it for a failed
    // load would reload the page at the next show and drop the unsaved workspace.
    else if (navigationRefused)
        loadState = stateBeforeLoad;
    navigationRefused = false;
}

void BlocklySpliter::setRunning(bool running)
{
    for (QToolButton* b : ui.widget_2->findChildren<QToolButton*>())
        b->setEnabled(!running);
    ui.BtnRun->setVisible(!running);
    ui.BtnStop->setVisible(running);
    ui.BtnStop->setEnabled(running);
}

void BlocklySpliter::receiveJsText(QString text)
{
    const QString path = ScriptWnd::tempScriptPath();
    // UTF-8, the encoding the interpreter reads source in; a failed write must not leave the
    // previous script to be taken for this one unnoticed.
    const QString failure = CheckedSave::save(path, text.toUtf8());
    if (!failure.isEmpty())
        emit operateMessage(tr("Unable to write the script file %1: %2").arg(path, failure));
}

void BlocklySpliter::receiveJsError(QString text)
{
    // The page's text may quote a file; it is shown as it stands, never laid out.
    const QString shown
        = Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
    XMessageBox::information(this, tr("Error"), shown);
}

void BlocklySpliter::recvBlocklyCount(int nCount)
{
    Q_UNUSED(nCount)
    emit clearContent();
}

void BlocklySpliter::recvUpdateCode(QString code)
{
    if (scriptWnd)
        scriptWnd->showCode(code);
}

void BlocklySpliter::recvForRunCode(QString code)
{
    if (!scriptWnd)
        return;
    scriptWnd->showCode(code);
    scriptWnd->runCode(code, exportArgument);
}

void BlocklySpliter::OnBtnNew()
{
    currentFile.clear();
    dropFileNotes();
    emit getBlocklyCount();
}

void BlocklySpliter::OnBtnRun()
{
    exportArgument.clear();
    emit getPythonCode();
}

void BlocklySpliter::OnBtnSave() { emit saveBlockly(); }

void BlocklySpliter::OnBtnSaveAs()
{
    currentFile.clear();
    emit saveBlockly();
}

void BlocklySpliter::OnBtnExportGCode()
{
    QString path;
    if (currentFile.isEmpty()) {
        path = QFileDialog::getSaveFileName(
            this, tr("Select File"), dataFolder(), tr("GCode Files(*.gcode)"));
        if (path.isEmpty())
            return;
    } else {
        path = dataFolder() + baseNameOf(currentFile) + QStringLiteral(".gcode");
    }
    exportArgument = path;
    emit getPythonCode();
}

void BlocklySpliter::OnBtnTransmit()
{
    if (!g_QSerial.isOpen()) {
        XMessageBox::warning(this, tr("Error"), tr("No device connected"));
        return;
    }
    QString name;
    if (currentFile.isEmpty()) {
        name = QInputDialog::getText(
            this, tr("File name"), tr("Please enter a file name"), QLineEdit::Normal, QString());
        if (name.isEmpty())
            return;
    } else {
        name = baseNameOf(currentFile);
    }
    const QString record = dataFolder() + name + QStringLiteral(".gcode");
    const QString program = baseNameOf(record);
    // The name travels to the box after "o120" and names files in data/.
    if (!ControlBoxWidget::isSafeProgramName(name)
        || !ControlBoxWidget::isSafeProgramName(program)) {
        XMessageBox::warning(this, tr("Error"),
            tr("Invalid program name: it may not be empty, begin with a dot, or hold path "
               "separators, \"..\", spaces or control characters."));
        return;
    }
    currentFile = dataFolder() + name + QStringLiteral(".blockly");
    exportArgument = program + QLatin1Char('|') + record;
    emit getPythonCode();
}

void BlocklySpliter::receJsLineCode(QString xmlContent)
{
    if (!scriptWnd)
        return;
    stepCode = xmlContent;
    if (!xmlContent.isEmpty())
        stepCode = QStringLiteral("from kelvary import *\nfrom time import sleep\napi=Kelvary()\n")
            + xmlContent;
    scriptWnd->showStepLine(xmlContent.startsWith(QLatin1String("api.")) ? xmlContent : QString());
}

void BlocklySpliter::OnBtnStepRun()
{
    if (scriptWnd)
        scriptWnd->stepRun(stepCode);
}

void BlocklySpliter::OnBtnPasueRun()
{
    if (scriptWnd)
        scriptWnd->pauseScript();
}

bool BlocklySpliter::panelPose(int mode, int count, double* values) const
{
    if (!xmlPanel || xmlPanel->getMode() != mode)
        return false;
    // Every field first: a field that holds no number warns and leaves the block as it was,
    // never a pose with a 0 in it.
    double pose[6] = {};
    for (int i = 0; i < count && i < 6; ++i) {
        if (!xmlPanel->checkedValue(QLatin1String(PoseKeys[i]), &pose[i]))
            return false;
    }
    std::copy(pose, pose + qMin(count, 6), values);
    return true;
}

void BlocklySpliter::getRovanaAngle(double x, double y, double z, double a, double b, double c)
{
    double v[6] = { x, y, z, a, b, c };
    panelPose(0, 6, v);
    emit setBlocklyAngle(v[0], v[1], v[2], v[3], v[4], v[5]);
}

void BlocklySpliter::getRovanaCartesian(double x, double y, double z, double a, double b, double c)
{
    double v[6] = { x, y, z, a, b, c };
    panelPose(1, 6, v);
    emit setBlocklyCartesian(v[0], v[1], v[2], v[3], v[4], v[5]);
}

void BlocklySpliter::get3AxisRovanaAngle(double x, double y, double z)
{
    double v[3] = { x, y, z };
    panelPose(0, 3, v);
    emit set3AxisBlocklyAngle(v[0], v[1], v[2]);
}

void BlocklySpliter::get3AxisRovanaCartesian(double x, double y, double z)
{
    double v[3] = { x, y, z };
    panelPose(1, 3, v);
    emit set3AxisBlocklyCartesian(v[0], v[1], v[2]);
}

// ---- Block files, examples and point files ----

QString BlocklySpliter::blockFileFault(const QString& text)
{
    // An empty workspace is a block file too.
    if (text.trimmed().isEmpty())
        return QString();
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return QString();
    return tr("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
}

void BlocklySpliter::openFile(QString path)
{
    const QString suffix = QFileInfo(path).suffix();
    const bool blockFile = suffix == QLatin1String("blockly");
    if (!blockFile && suffix != QLatin1String("pmt"))
        return;
    dropFileNotes();
    // Read whole and checked before anything changes: a file that fails leaves the workspace
    // and the current file as they were, so that a later Save never writes the workspace over
    // a file the page could not show.
    const qint64 limit = blockFile ? MaxBlockFileBytes : MaxPointFileBytes;
    const UserTextFile::Result read = UserTextFile::read(path, limit);
    if (read.verdict != UserTextFile::Verdict::Read) {
        const QString reason = read.verdict == UserTextFile::Verdict::NotOpened
            ? read.error
            : UserTextFile::message(read, path, limit);
        reportNotOpened(blockFile
                ? tr("Unable to read the block file %1: %2").arg(path, reason)
                : tr("Unable to read the point file %1: %2").arg(path, reason));
        return;
    }
    if (!blockFile) {
        // A file that is no whole point file has shown why and changes nothing.
        QString refusal;
        const QString xml = BlocklyPointConverter::pointTextToXml(read.text, &refusal);
        showPointFileRefusal(refusal);
        if (xml.isEmpty())
            return;
        pendingLoads.append({ QString(), currentFile });
        emit LoadBlocklyXml(xml);
        return;
    }
    const QString fault = blockFileFault(read.text);
    if (!fault.isEmpty()) {
        reportNotOpened(
            tr("Unable to read the block file %1: it is not a whole block file (%2)")
                .arg(path, fault));
        return;
    }
    pendingLoads.append({ path, currentFile });
    currentFile = path;
    emit LoadBlocklyXml(read.text);
}

void BlocklySpliter::recvBlocksLoaded(bool loaded)
{
    if (pendingLoads.isEmpty())
        return;
    const PendingLoad load = pendingLoads.takeFirst();
    if (load.file.isEmpty()) {
        // Blocks converted from a point file are no block file's content: once they stand, Save
        // asks for a name rather than write them over the block file that was open. Unless the
        // current file changed meanwhile (New, Save As, another file).
        if (loaded && currentFile == load.before)
            currentFile.clear();
        return;
    }
    if (loaded || currentFile != load.file)
        return;
    currentFile = load.before;
    reportNotOpened(
        tr("The block file %1 was not opened: its blocks could not be built.").arg(load.file));
}

void BlocklySpliter::reportNotOpened(const QString& text)
{
    // The page refreshes the code after each load, and its answers may come in either order:
    // the refresh clears the log, so the pane repeats the line after it.
    if (scriptWnd)
        scriptWnd->addFileNote(text);
    emit operateMessage(text);
}

void BlocklySpliter::dropFileNotes()
{
    if (scriptWnd)
        scriptWnd->clearFileNotes();
}

void BlocklySpliter::forgetLoad(int fromEnd)
{
    const int index = pendingLoads.size() - 1 - fromEnd;
    if (index >= 0)
        pendingLoads.removeAt(index);
}

void BlocklySpliter::OnBtnOpen()
{
    // Patterns are separated by blanks: the dialog does not split them at ";".
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open File"), dataFolder(), tr("Blockly Files(*.blockly *.pmt)"));
    if (!path.isEmpty())
        openFile(path);
}

void BlocklySpliter::recvSaveBlockly(QString xmlContent)
{
    dropFileNotes();
    if (currentFile.isEmpty()) {
        const QString path = QFileDialog::getSaveFileName(
            this, tr("Save File"), dataFolder(), tr("Blockly Files(*.blockly)"));
        if (path.isEmpty())
            return;
        currentFile = path;
    }
    if (!currentFile.contains(QLatin1String(".blockly")))
        currentFile += QStringLiteral(".blockly");

    // Written whole or not at all, so a full disk never leaves half a program.
    const QString failure = CheckedSave::save(currentFile, xmlContent.toUtf8());
    if (!failure.isEmpty()) {
        emit operateMessage(tr("Unable to write the block file %1: %2").arg(currentFile, failure));
        return;
    }
    emit operateMessage(baseNameOf(currentFile) + QLatin1Char(' ') + tr("Save file complete"));
}

void BlocklySpliter::onActionExampleTriggered(bool triggered)
{
    Q_UNUSED(triggered)
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    currentFile.clear();
    dropFileNotes();
    const QString example = action->property("FilePath").toString();
    const QString copy = ExampleCatalog::workingCopyPath(appDir(), example);
    if (!ExampleCatalog::makeWorkingCopy(example, copy)) {
        reportNotOpened(tr("Unable to copy the example %1").arg(example));
        return;
    }
    openFile(copy);
}

QString BlocklySpliter::pointFileToXml(QString path)
{
    QString refusal;
    const QString xml = BlocklyPointConverter::pointFileToXml(path, &refusal);
    showPointFileRefusal(refusal);
    return xml;
}

QString BlocklySpliter::pointLinesToBlocks(QIODevice& file)
{
    QString refusal;
    const QString blocks = BlocklyPointConverter::pointLinesToBlocks(file, &refusal);
    showPointFileRefusal(refusal);
    return blocks;
}

void BlocklySpliter::showPointFileRefusal(const QString& refusal)
{
    if (!refusal.isEmpty())
        XMessageBox::information(QApplication::activeWindow(), tr("Error"), refusal);
}

QString BlocklySpliter::makeBlockId() { return BlocklyPointConverter::makeBlockId(); }
