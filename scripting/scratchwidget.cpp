#include "scripting/scratchwidget.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/checkedsave.h"
#include "core/groupprocess.h"
#include "core/qserial.h"
#include "core/qwaitdialog.h"
#include "core/usertextfile.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "scripting/localwebpage.h"
#include "scripting/scratchbridge.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextCodec>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineDownloadItem>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>

namespace {

const char* const DefaultSketch = "void setup() {\n\n}\n void loop() {\n\n}";

// The board's blink-and-clock sample, as the form shows it.
QString samplePythonHtml()
{
    const QString kw = QStringLiteral("<span style=\"color:#aa00ff;\">%1</span>");
    const QStringList lines = {
        kw.arg("from") + " machine " + kw.arg("import") + " Pin, RTC",
        kw.arg("import") + " time",
        kw.arg("import") + " os",
        "",
        "rtc = RTC()",
        "led = Pin(2, Pin.OUT)",
        kw.arg("for") + " i " + kw.arg("in") + " range(10):",
        "    print(i)",
        "    led.value(1)",
        "    time.sleep(0.5)",
        "    led.value(0)",
        "    time.sleep(0.5)",
        "    print(rtc.datetime())",
    };
    return QStringLiteral("<pre style=\"font-family:'SimSun'; font-size:9pt;\">")
        + lines.join(QLatin1Char('\n')) + QStringLiteral("</pre>");
}

// A paragraph of plain text: tool and board output is never laid out as markup. A pane
// scrolled to its end follows the new text.
void appendPlain(QTextEdit* pane, const QString& text)
{
    QScrollBar* bar = pane->verticalScrollBar();
    const bool atBottom = bar->value() >= bar->maximum();
    QTextCursor cursor(pane->document());
    cursor.movePosition(QTextCursor::End);
    if (!pane->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    if (atBottom)
        bar->setValue(bar->maximum());
}

// Writes a working file of the app folder whole, or says in the pane why not: a pipe or a
// device in its place is refused unopened (and logged); any other failure names the file and
// the reason, and leaves the old file as it was. The app folder may be locked down with the
// file writable in it: the file is then written in place.
bool writeWorkingFile(
    const QString& path, const QString& text, QTextEdit* pane, const QString& failed)
{
    CheckedSave file(path);
    file.setDirectWriteFallback(true);
    if (file.saveWhole(text.toUtf8()))
        return true;
    appendPlain(pane, file.failureLine(failed + QLatin1Char(' ') + QFileInfo(path).fileName()));
    return false;
}

QString exitCodeText(int code)
{
    const QString red = QStringLiteral("<font color=red>%1</font>");
    switch (code) {
    case 0:
        return ScratchWidget::tr("Success");
    case 1:
        return red.arg(ScratchWidget::tr("Build failed or upload failed"));
    case 2:
        return red.arg(ScratchWidget::tr("Sketch not found"));
    case 3:
        return red.arg(ScratchWidget::tr("Invalid (argument for) commandline option"));
    case 4:
        return red.arg(ScratchWidget::tr("Preference passed to --get-pref does not exist"));
    default:
        return QString();
    }
}

QFrame* styledFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QTextBrowser* textPane(QWidget* parent, const char* name, bool editable)
{
    auto* pane = new QTextBrowser(parent);
    pane->setObjectName(QLatin1String(name));
    pane->setReadOnly(!editable);
    pane->setUndoRedoEnabled(editable);
    pane->setOpenLinks(false);
    pane->setOpenExternalLinks(false);
    if (editable)
        pane->setLineWrapMode(QTextEdit::NoWrap); // code reads line by line
    return pane;
}

// A run that prints without end must not fill the memory: the oldest lines go.
constexpr int MaxOutputLines = 20000;
// Of a failed build's output, the lines shown and the bytes kept to find them in.
constexpr int BuildReasonLines = 20;
constexpr int BuildTailBytes = 16384;

} // namespace

void Ui_ScratchWidget::setupUi(QWidget* page)
{
    page->setObjectName(QStringLiteral("ScratchWidget"));
    page->setWindowTitle(QStringLiteral("ScratchWidget"));
    page->resize(1089, 662);

    gridLayout_2 = new QGridLayout(page);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(0);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);

    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    webEngineView = nullptr;
    horizontalLayout_3->addStretch(75);

    widgetCode = new QWidget(page);
    widgetCode->setObjectName(QStringLiteral("widgetCode"));
    gridLayout = new QGridLayout(widgetCode);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    frameTitle = styledFrame(widgetCode, "frameTitle");
    frameTitle->setFixedHeight(90);
    verticalLayout = new QVBoxLayout(frameTitle);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    const QMargins m = verticalLayout->contentsMargins();
    verticalLayout->setContentsMargins(0, m.top(), m.right(), m.bottom());
    frameTest = styledFrame(frameTitle, "frameTest");
    verticalLayout->addWidget(frameTest);
    frameCom = styledFrame(frameTitle, "frameCom");
    frameCom->setMaximumHeight(40);
    horizontalLayout_4 = new QHBoxLayout(frameCom);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setSpacing(6);
    const QMargins m4 = horizontalLayout_4->contentsMargins();
    horizontalLayout_4->setContentsMargins(m4.left(), 0, m4.right(), 0);
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_4->addItem(horizontalSpacer);
    verticalLayout->addWidget(frameCom);
    gridLayout->addWidget(frameTitle, 1, 0);

    stackedWidgetCode = new QStackedWidget(widgetCode);
    stackedWidgetCode->setObjectName(QStringLiteral("stackedWidgetCode"));
    stackedWidgetCode->setFrameShape(QFrame::StyledPanel);
    stackedWidgetCode->setFrameShadow(QFrame::Raised);

    pageArduino = new QWidget();
    pageArduino->setObjectName(QStringLiteral("pageArduino"));
    verticalLayout_2 = new QVBoxLayout(pageArduino);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(6);
    const QMargins m2 = verticalLayout_2->contentsMargins();
    verticalLayout_2->setContentsMargins(m2.left(), 0, m2.right(), 0);
    textBrowserCode = textPane(pageArduino, "textBrowserCode", true);
    verticalLayout_2->addWidget(textBrowserCode, 95);
    progressBar = new QProgressBar(pageArduino);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    verticalLayout_2->addWidget(progressBar);
    textBrowserResult = textPane(pageArduino, "textBrowserResult", false);
    textBrowserResult->setMinimumHeight(100);
    verticalLayout_2->addWidget(textBrowserResult, 5);
    stackedWidgetCode->addWidget(pageArduino);

    pagePython = new QWidget();
    pagePython->setObjectName(QStringLiteral("pagePython"));
    verticalLayout_3 = new QVBoxLayout(pagePython);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(6);
    verticalLayout_3->setContentsMargins(11, 11, 11, 11);
    textBrowserPythonSrc = textPane(pagePython, "textBrowserPythonSrc", true);
    textBrowserPythonSrc->setHtml(samplePythonHtml());
    verticalLayout_3->addWidget(textBrowserPythonSrc, 75);
    btnPython = new QPushButton(pagePython);
    btnPython->setObjectName(QStringLiteral("btnPython"));
    btnPython->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    btnPython->setText(QStringLiteral("运行"));
    verticalLayout_3->addWidget(btnPython, 5);
    textBrowserPythonOutput = textPane(pagePython, "textBrowserPythonOutput", false);
    verticalLayout_3->addWidget(textBrowserPythonOutput, 20);
    stackedWidgetCode->addWidget(pagePython);
    stackedWidgetCode->setCurrentIndex(0);
    gridLayout->addWidget(stackedWidgetCode, 2, 0);

    horizontalLayout_3->addWidget(widgetCode, 25);
    gridLayout_2->addLayout(horizontalLayout_3, 0, 0);

    XmlControl = new QWidget(page);
    XmlControl->setObjectName(QStringLiteral("XmlControl"));
    XmlControl->setFixedWidth(265);
    xmlControlLayout = new QHBoxLayout(XmlControl);
    xmlControlLayout->setObjectName(QStringLiteral("xmlControlLayout"));
    xmlControlLayout->setSpacing(0);
    xmlControlLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout_2->addWidget(XmlControl, 0, 1);
}

void Ui_ScratchWidget::addWebView(QWidget* page)
{
    webEngineView = new QWebEngineView(page);
    webEngineView->setObjectName(QStringLiteral("webEngineView"));
    delete horizontalLayout_3->takeAt(0);
    horizontalLayout_3->insertWidget(0, webEngineView, 75);
}

ScratchWidget::Timing& ScratchWidget::timing()
{
    static Timing t;
    return t;
}

QString ScratchWidget::arduinoPagePath()
{
    return appDir() + QStringLiteral("/res/scratch/scratch-arduino/index.html");
}
QString ScratchWidget::pythonPagePath()
{
    return appDir() + QStringLiteral("/res/scratch/scratch-rovana/index.html");
}
QString ScratchWidget::arduinoToolPath()
{
    return appDir() + QStringLiteral("/res/scratch/arduino/arduino_debug.exe");
}
QString ScratchWidget::boardToolPath()
{
    return appDir() + QStringLiteral("/res/scratch/python392-32/Scripts/ampy.exe");
}
QString ScratchWidget::boardModulePath()
{
    return appDir() + QStringLiteral("/res/scratch/api/kelvary.py");
}

ScratchWidget::ScratchWidget(QWidget* parent)
    : QWidget(parent)
{
    // The web engine aborts the program when it shows a view without OpenGL (an offscreen or
    // GL-less display): the page then has its code panes and tools but no block editor.
    const QOpenGLContext* share = QOpenGLContext::globalShareContext();
    webWanted = share && share->isValid();
    if (!webWanted)
        qWarning("No OpenGL on this display: the Scratch block editor is not shown");
    ui.setupUi(this);
    ui.textBrowserResult->document()->setMaximumBlockCount(MaxOutputLines);
    ui.textBrowserPythonOutput->document()->setMaximumBlockCount(MaxOutputLines);

    // A child of the page, not of the page's parent: it covers this page only and goes with it
    // when another tab is shown, instead of lying over (and taking the clicks of) other pages.
    waitDialog = new QWaitDialog(this);
    waitDialog->close();

    ui.progressBar->setValue(0);

    // Kept for the whole run, without a parent; the destructor ends them. The Arduino tool is
    // Java, which starts the compiler and the uploader: they all go when the build is stopped.
    buildProcess = new GroupProcess();
    buildLimit = new QTimer(this);
    buildLimit->setSingleShot(true);
    connect(buildLimit, &QTimer::timeout, this, &ScratchWidget::onBuildLimit);
    // Both channels in one, in the order the tool wrote them: a failed build shows the end of
    // it, where the compiler says why.
    buildProcess->setProcessChannelMode(QProcess::MergedChannels);
    connect(buildProcess, SIGNAL(finished(int)), this, SLOT(onProcessFinished(int)));
    connect(buildProcess, SIGNAL(error(QProcess::ProcessError)), this,
        SLOT(onProcessError(QProcess::ProcessError)));
    connect(buildProcess, SIGNAL(readyReadStandardOutput()), this,
        SLOT(onProcessReadStandardOutput()));

    boardProcess = new QProcess();
    boardProcess->setProperty("status", false);
    resetDecoders();
    connect(boardProcess, SIGNAL(readyReadStandardOutput()), this, SLOT(onProcessPythonOutput()));
    connect(boardProcess, SIGNAL(readyReadStandardError()), this, SLOT(onProcessPythonError()));
    connect(boardProcess, SIGNAL(finished(int, QProcess::ExitStatus)), this,
        SLOT(onProcessPythonFinished(int, QProcess::ExitStatus)));

    readTempSketch();

    // The Arduino block page, loaded once the page is first shown.
    switchPage(QStringLiteral("Arduino"), false);

    ui.textBrowserCode->clear();
    ui.textBrowserCode->setPlainText(QLatin1String(DefaultSketch));

    ui.frameTest->hide();
    ui.btnPython->hide();
    connect(ui.btnPython, &QPushButton::clicked, this, [this] { onBtnPythonClicked(); });

    pelmorSeen = false;
    microPythonSeen = false;

    connect(
        &g_QSerial, SIGNAL(sigMessage(int, QString)), this, SLOT(OnSerialMessage(int, QString)));
}

void ScratchWidget::readTempSketch()
{
    const QString path = appDir() + QStringLiteral("/temp.ino");
    // A named pipe would hold the start until a writer came, a device would read without end:
    // neither is opened. A folder is left to the build, which says it cannot write there.
    const UserTextFile::Result found = UserTextFile::check(path);
    if (found.verdict == UserTextFile::Verdict::NotAFile) {
        g_AppLog.log(UserTextFile::notAFileLogLine(path));
        return;
    }
    if (found.verdict != UserTextFile::Verdict::Read
        && found.verdict != UserTextFile::Verdict::Missing)
        return;
    // Read-write makes a missing sketch an empty file, as the page always did; nothing is
    // written into it here.
    QFile sketch(path);
    if (!sketch.open(QIODevice::ReadWrite))
        return;
    if (sketch.size() > MaxSketchBytes) {
        g_AppLog.log(QStringLiteral("%1 is larger than %2 bytes, the most the Scratch page reads "
                                    "of a sketch; it was not read")
                         .arg(path)
                         .arg(MaxSketchBytes));
        return;
    }
    // Bounded even should the file grow after its size was taken.
    ui.textBrowserCode->append(QString::fromUtf8(sketch.read(MaxSketchBytes)));
}

bool ScratchWidget::ensureView()
{
    if (ui.webEngineView)
        return true;
    if (!webWanted)
        return false;
    // Creating the first view starts the web engine and its processes, and so does the
    // profile: the program starts without them, and only a page that is shown pays for them.
    ui.addWebView(this);
    // The view shows nothing but the pages' own folder tree (the pages load blockly from
    // res/vendor/), so no other page ever reaches the channel.
    auto* page = new LocalWebPage(getResDir(), ui.webEngineView);
    ui.webEngineView->setPage(page);
    bridge = new ScratchBridge(this);
    channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("content"), bridge);
    page->setWebChannel(channel);
    connect(ui.webEngineView, SIGNAL(loadStarted()), this, SLOT(onPageLoadStarted()));
    connect(ui.webEngineView, SIGNAL(loadFinished(bool)), this, SLOT(onPageLoadFinished(bool)));
    connect(QWebEngineProfile::defaultProfile(), SIGNAL(downloadRequested(QWebEngineDownloadItem*)),
        this, SLOT(onDownloadRequested(QWebEngineDownloadItem*)));
    // The waiting screen stays above the view, which is younger now.
    waitDialog->raise();
    return true;
}

ScratchWidget::~ScratchWidget()
{
    if (ui.webEngineView && ui.webEngineView->page())
        ui.webEngineView->page()->setWebChannel(nullptr);
    delete channel;
    // A tool still running is ended with its process object; its end reports to no one.
    buildProcess->disconnect(this);
    delete buildProcess;
    delete boardProcess;
}

void ScratchWidget::setXmlPanel(XmlPanel* panel) { m_xmlPanel = panel; }

void ScratchWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    waitDialog->setGeometry(0, 0, width(), height());
    waitDialog->raise();
}

void ScratchWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_xmlPanel)
        ui.xmlControlLayout->addWidget(m_xmlPanel);
    // The first show loads the block page chosen so far.
    if (!ui.webEngineView && ensureView())
        loadBlockPage();
}

void ScratchWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_xmlPanel)
        ui.xmlControlLayout->removeWidget(m_xmlPanel);
}

QString ScratchWidget::toolPort() const
{
    if (portName.isEmpty())
        return portName;
    const QList<QextPortInfo> ports = g_QSerial.getAvailablePorts();
    for (const QextPortInfo& info : ports) {
        if (info.portName == portName && !info.physName.isEmpty())
            return info.physName;
    }
    return portName;
}

void ScratchWidget::recvAdruinoUpdateCode(QString code)
{
    // Plain text: generated C++ is full of "<" and "&".
    ui.textBrowserCode->clear();
    ui.textBrowserCode->setPlainText(code);
}

void ScratchWidget::recvPythonUpdateCode(QString code)
{
    ui.textBrowserPythonSrc->clear();
    ui.textBrowserPythonSrc->setPlainText(code);
}

void ScratchWidget::switchToDevice(QString code) { switchPage(code, true); }

void ScratchWidget::verifyCodeToDevice() { buildArduino(false); }

void ScratchWidget::uploadCodeToDevice() { buildArduino(true); }

void ScratchWidget::switchPage(const QString& name, bool createView)
{
    ui.textBrowserResult->clear();
    ui.textBrowserPythonOutput->clear();
    QString target;
    if (name.contains(QLatin1String("Arduino"), Qt::CaseInsensitive)) {
        target = arduinoPagePath();
        ui.stackedWidgetCode->setCurrentIndex(0);
    } else if (name.contains(QLatin1String("Rovana"), Qt::CaseInsensitive)) {
        target = pythonPagePath();
        ui.stackedWidgetCode->setCurrentIndex(1);
    } else {
        return;
    }
    blockPage = target;
    if (ui.webEngineView || (createView && ensureView()))
        loadBlockPage();
}

void ScratchWidget::loadBlockPage()
{
    // Without a view no load ever finishes, so nothing is waited for.
    if (!ui.webEngineView || blockPage.isEmpty())
        return;
    // The page shows its texts in the interface language the address names; without a name,
    // in English.
    static const char* const Codes[] = { "zh-hans", "ko", "ja" };
    QUrl url = QUrl::fromLocalFile(blockPage);
    bool ok = false;
    const int language = g_SysConfig.getLanguage().toInt(&ok, 10);
    if (ok && language >= 2 && language <= 4)
        url.setQuery(QStringLiteral("lang=") + QLatin1String(Codes[language - 2]));
    ui.webEngineView->load(url);
    ui.webEngineView->show();
    waitDialog->show();
}

void ScratchWidget::buildArduino(bool upload)
{
    // A build still running keeps its sketch, its output and its limit: a second request only
    // says so, before it touches temp.ino.
    if (buildProcess->state() != QProcess::NotRunning) {
        appendPlain(ui.textBrowserResult, tr("A build is still running: wait for its end."));
        return;
    }
    ui.textBrowserResult->clear();
    ui.progressBar->setValue(0);

    const QString sketch = appDir() + QStringLiteral("/temp.ino");
    if (!writeWorkingFile(
            sketch, ui.textBrowserCode->toPlainText(), ui.textBrowserResult, tr("error")))
        return;

    const QString tool = arduinoToolPath();
    if (!QFileInfo::exists(tool)) {
        appendPlain(ui.textBrowserResult, tr("The system is missing necessary files!"));
        return;
    }
    const QStringList args = { QStringLiteral("--board"),
        QStringLiteral("arduino:avr:mega:cpu=atmega2560"), QStringLiteral("--pref"),
        QStringLiteral("build.path=temp"), QStringLiteral("--port"), toolPort(),
        upload ? QStringLiteral("--upload") : QStringLiteral("--verify"),
        QFileInfo(sketch).absoluteFilePath() };
    // In the app folder, so that "build.path=temp" lands there.
    buildProcess->setWorkingDirectory(appDir());
    buildOutputTail.clear();
    buildStopped = false;
    buildProcess->start(tool, args, QIODevice::ReadWrite);
    ui.progressBar->setValue(10);
    if (buildProcess->waitForStarted(timing().toolStartMs)) {
        waitDialog->show();
        ui.progressBar->setValue(30);
        QTimer::singleShot(timing().progressMs, this, SLOT(onTimeout()));
        buildLimit->start(timing().buildLimitMs);
    } else {
        appendPlain(ui.textBrowserResult, tr("Run error!"));
    }
}

void ScratchWidget::onBuildLimit()
{
    if (buildProcess->state() == QProcess::NotRunning)
        return;
    qWarning("Arduino tool still running after %d ms, stopping it", timing().buildLimitMs);
    buildStopped = true;
    // Its end reaches onProcessFinished, which shows why it ended.
    buildProcess->stopGroup(1000);
}

void ScratchWidget::onProcessFinished(int nCode)
{
    buildLimit->stop();
    // An uploader left behind by the tool would hold the port.
    buildProcess->endGroup();
    waitDialog->close();
    // The tool's own reason comes before the result: its last lines, as plain text.
    onProcessReadStandardOutput();
    if (nCode != 0 || buildStopped) {
        QStringList lines = QString::fromUtf8(buildOutputTail).split(QLatin1Char('\n'));
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                        [](const QString& l) { return l.trimmed().isEmpty(); }),
            lines.end());
        for (const QString& line : lines.mid(qMax(0, lines.size() - BuildReasonLines)))
            appendPlain(ui.textBrowserResult, line);
    }
    buildOutputTail.clear();
    if (buildStopped) {
        buildStopped = false;
        appendPlain(ui.textBrowserResult,
            tr("The Arduino tool did not finish within %1 s and was stopped.")
                .arg(QString::number(timing().buildLimitMs / 1000.0)));
    } else {
        ui.textBrowserResult->append(exitCodeText(nCode));
    }
    ui.progressBar->setValue(100);
}

void ScratchWidget::onProcessError(QProcess::ProcessError error)
{
    qDebug() << "--error:" << error;
}

void ScratchWidget::onProcessReadStandardOutput()
{
    const QByteArray piece = buildProcess->readAllStandardOutput();
    if (piece.isEmpty())
        return;
    qDebug() << "--all:" << QString::fromUtf8(piece);
    // Only the end is kept: a build may print thousands of warnings.
    buildOutputTail += piece.right(BuildTailBytes);
    if (buildOutputTail.size() > BuildTailBytes)
        buildOutputTail.remove(0, buildOutputTail.size() - BuildTailBytes);
}

void ScratchWidget::onTimeout()
{
    if (ui.progressBar->value() < ui.progressBar->maximum())
        ui.progressBar->setValue(60);
}

void ScratchWidget::runPython()
{
    if (pelmorSeen)
        return;
    waitDialog->show();
    if (microPythonSeen) {
        // The board tool needs the port to itself.
        if (g_QSerial.isOpen())
            g_QSerial.close();
        if (!onRunPython(ui.textBrowserPythonSrc->toPlainText()))
            waitDialog->close();
    } else {
        appendPlain(ui.textBrowserPythonOutput, tr("Error, device cannot connect!"));
        waitDialog->close();
    }
}

bool ScratchWidget::onRunPython(QString qstrCode)
{
    QTextEdit* out = ui.textBrowserPythonOutput;
    const QString module = boardModulePath();
    const QString tool = boardToolPath();
    if (!QFileInfo::exists(module) || !QFileInfo::exists(tool)) {
        appendPlain(out, tr("The system is missing necessary files!"));
        return false;
    }
    const QString port = toolPort();
    {
        QProcess transfer;
        transfer.setWorkingDirectory(appDir());
        transfer.setStandardOutputFile(QProcess::nullDevice());
        transfer.setStandardErrorFile(QProcess::nullDevice());
        transfer.start(tool, { QStringLiteral("-p"), port, QStringLiteral("put"), module });
        if (!transfer.waitForStarted(timing().toolStartMs)) {
            appendPlain(out, tr("File transfer failed"));
            return false;
        }
        transfer.waitForFinished(timing().transferMs);
        // A transfer still running now is killed with its process object.
    }

    out->clear();
    if (boardProcess->property("status").toBool()) {
        appendPlain(out, tr("Running!"));
        waitDialog->close();
        return false;
    }

    const QString script = appDir() + QStringLiteral("/main.py");
    if (!writeWorkingFile(script, qstrCode, out, tr("file open error")))
        return false;

    resetDecoders();
    boardProcess->setProperty("status", true);
    boardProcess->setWorkingDirectory(appDir());
    boardProcess->start(tool,
        { QStringLiteral("-p"), port, QStringLiteral("run"), QFileInfo(script).absoluteFilePath() },
        QIODevice::ReadWrite);
    if (boardProcess->waitForStarted(timing().toolStartMs))
        return true;
    boardProcess->setProperty("status", false);
    appendPlain(out, tr("Execute python failed!"));
    return false;
}

void ScratchWidget::onBtnPythonClicked()
{
    waitDialog->show();
    if (!onRunPython(ui.textBrowserPythonSrc->toPlainText()))
        waitDialog->close();
}

void ScratchWidget::sendErrorMessage(QString code)
{
    QMessageBox box(QMessageBox::Information, tr("error"), code, QMessageBox::Ok, this);
    // The page's text is shown as it stands, never laid out as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ScratchWidget::onPageLoadStarted() {}

void ScratchWidget::onPageLoadProgress(int nProgress) { Q_UNUSED(nProgress) }

void ScratchWidget::onPageLoadFinished(bool bFinished)
{
    Q_UNUSED(bFinished)
    waitDialog->close();
}

void ScratchWidget::onDownloadRequested(QWebEngineDownloadItem* item)
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save"), getDataDir(), QStringLiteral("Scratch(*.sb3)"));
    if (path.isEmpty())
        return;
    ui.textBrowserResult->clear();
    // The web engine writes the file itself, past the save road; onDownloadFinished says a
    // download that ended without it.
    connect(item, SIGNAL(finished()), this, SLOT(onDownloadFinished()));
    const QFileInfo target(path);
    item->setDownloadDirectory(target.absolutePath());
    item->setDownloadFileName(target.fileName());
    item->accept();
}

void ScratchWidget::onDownloadFinished()
{
    // A download that ended without its file (disk full, no write access) is no save.
    auto* item = qobject_cast<QWebEngineDownloadItem*>(sender());
    if (item && item->state() != QWebEngineDownloadItem::DownloadCompleted) {
        appendPlain(ui.textBrowserResult, tr("Save failed: %1").arg(item->interruptReasonString()));
        return;
    }
    appendPlain(ui.textBrowserResult, tr("Finish save"));
}

void ScratchWidget::resetDecoders()
{
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    outDecoder.reset(utf8->makeDecoder());
    errDecoder.reset(utf8->makeDecoder());
}

void ScratchWidget::onProcessPythonOutput()
{
    appendPlain(ui.textBrowserPythonOutput,
        outDecoder->toUnicode(boardProcess->readAllStandardOutput()));
}

void ScratchWidget::onProcessPythonError()
{
    appendPlain(ui.textBrowserPythonOutput,
        tr("error:") + errDecoder->toUnicode(boardProcess->readAllStandardError()));
}

void ScratchWidget::onProcessPythonFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    Q_UNUSED(exitCode)
    Q_UNUSED(exitStatus)
    boardProcess->setProperty("status", false);
    appendPlain(ui.textBrowserPythonOutput, tr("Execution complete."));
    waitDialog->close();
}

void ScratchWidget::OnSerialMessage(int type, QString message)
{
    if (type == 0) {
        qDebug() << "open serial";
    } else if (type == 1) {
        qDebug() << "close serial";
    } else if (type == 4) {
        if (message.contains(QLatin1String("Pelmor")))
            pelmorSeen = true;
        else if (message.contains(QLatin1String("MicroPython")))
            microPythonSeen = true;
    }
}
