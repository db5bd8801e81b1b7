#include "scripting/scratchwidget.h"

#include "core/apppaths.h"
#include "core/qserial.h"
#include "core/qwaitdialog.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "scripting/localwebpage.h"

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

#include <unistd.h>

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

QString exitCodeText(int code)
{
    const QString red = QStringLiteral("<font color=red>%1</font>");
    switch (code) {
    case 0:
        return ScratchWidget::tr("Success");
    case 1:
        return red.arg(QStringLiteral("Build failed or upload failed"));
    case 2:
        return red.arg(QStringLiteral("Sketch not found"));
    case 3:
        return red.arg(QStringLiteral("Invalid (argument for) commandline option"));
    case 4:
        return red.arg(QStringLiteral("Preference passed to --get-pref does not exist"));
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

// The web engine refuses to start as root while its sandbox is on, and ends the process; the
// view shows only the pages of the program's own folder.
void allowWebEngineAsRoot()
{
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// A run that prints without end must not fill the memory: the oldest lines go.
constexpr int MaxOutputLines = 20000;

} // namespace

void Ui_ScratchWidget::setupUi(QWidget* page, bool withWebView)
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
    if (withWebView) {
        webEngineView = new QWebEngineView(page);
        webEngineView->setObjectName(QStringLiteral("webEngineView"));
        horizontalLayout_3->addWidget(webEngineView, 75);
    } else {
        webEngineView = nullptr;
        horizontalLayout_3->addStretch(75);
    }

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
    const bool withWebView = share && share->isValid();
    allowWebEngineAsRoot();
    if (!withWebView)
        qWarning("No OpenGL on this display: the Scratch block editor is not shown");
    ui.setupUi(this, withWebView);
    ui.textBrowserResult->document()->setMaximumBlockCount(MaxOutputLines);
    ui.textBrowserPythonOutput->document()->setMaximumBlockCount(MaxOutputLines);

    // A child of the page, not of the page's parent: it covers this page only and goes with it
    // when another tab is shown, instead of lying over (and taking the clicks of) other pages.
    waitDialog = new QWaitDialog(this);
    waitDialog->close();

    ui.progressBar->setValue(0);

    // Kept for the whole run, without a parent; the destructor ends them.
    buildProcess = new QProcess();
    // The tool's error output is not shown; it must not pile up unread either.
    buildProcess->setStandardErrorFile(QProcess::nullDevice());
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

    QFile sketch(appDir() + QStringLiteral("/temp.ino"));
    if (sketch.open(QIODevice::ReadWrite)) {
        ui.textBrowserCode->append(QString::fromUtf8(sketch.readAll()));
        sketch.close();
    }

    // The view shows nothing but the pages' own folder tree (the pages load blockly from
    // res/vendor/), so no other page ever reaches the channel.
    if (ui.webEngineView) {
        auto* page = new LocalWebPage(getResDir(), ui.webEngineView);
        ui.webEngineView->setPage(page);
        channel = new QWebChannel(this);
        channel->registerObject(QStringLiteral("content"), this);
        page->setWebChannel(channel);
        connect(ui.webEngineView, SIGNAL(loadStarted()), this, SLOT(onPageLoadStarted()));
        connect(
            ui.webEngineView, SIGNAL(loadFinished(bool)), this, SLOT(onPageLoadFinished(bool)));
        // The profile starts the web engine: without a view there is nothing to download.
        connect(QWebEngineProfile::defaultProfile(),
            SIGNAL(downloadRequested(QWebEngineDownloadItem*)), this,
            SLOT(onDownloadRequested(QWebEngineDownloadItem*)));
    }

    switchPage(QStringLiteral("Arduino"));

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

ScratchWidget::~ScratchWidget()
{
    if (ui.webEngineView && ui.webEngineView->page())
        ui.webEngineView->page()->setWebChannel(nullptr);
    delete channel;
    // A tool still running is ended with its process object.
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

void ScratchWidget::switchToDevice(QString code) { switchPage(code); }

void ScratchWidget::verifyCodeToDevice() { buildArduino(false); }

void ScratchWidget::uploadCodeToDevice() { buildArduino(true); }

void ScratchWidget::switchPage(const QString& name)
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
    // Without a view no load ever finishes, so nothing is waited for.
    if (!ui.webEngineView)
        return;
    // The page shows its texts in the interface language the address names; without a name,
    // in English.
    static const char* const Codes[] = { "zh-hans", "ko", "ja" };
    QUrl url = QUrl::fromLocalFile(target);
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
    ui.textBrowserResult->clear();
    ui.progressBar->setValue(0);

    QFile sketch(appDir() + QStringLiteral("/temp.ino"));
    if (!sketch.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        appendPlain(ui.textBrowserResult, QStringLiteral("error"));
        return;
    }
    sketch.write(ui.textBrowserCode->toPlainText().toUtf8());
    sketch.close();

    const QString tool = arduinoToolPath();
    if (!QFileInfo::exists(tool)) {
        appendPlain(ui.textBrowserResult, QStringLiteral("The system is missing necessary files!"));
        return;
    }
    const QStringList args = { QStringLiteral("--board"),
        QStringLiteral("arduino:avr:mega:cpu=atmega2560"), QStringLiteral("--pref"),
        QStringLiteral("build.path=temp"), QStringLiteral("--port"), toolPort(),
        upload ? QStringLiteral("--upload") : QStringLiteral("--verify"),
        QFileInfo(sketch).absoluteFilePath() };
    // In the app folder, so that "build.path=temp" lands there.
    if (buildProcess->state() == QProcess::NotRunning)
        buildProcess->setWorkingDirectory(appDir());
    buildProcess->start(tool, args, QIODevice::ReadWrite);
    ui.progressBar->setValue(10);
    if (buildProcess->waitForStarted(timing().toolStartMs)) {
        waitDialog->show();
        ui.progressBar->setValue(30);
        QTimer::singleShot(timing().progressMs, this, SLOT(onTimeout()));
    } else {
        appendPlain(ui.textBrowserResult, QStringLiteral("Run error!"));
    }
}

void ScratchWidget::onProcessFinished(int nCode)
{
    waitDialog->close();
    ui.textBrowserResult->append(exitCodeText(nCode));
    ui.progressBar->setValue(100);
}

void ScratchWidget::onProcessError(QProcess::ProcessError error)
{
    qDebug() << "--error:" << error;
}

void ScratchWidget::onProcessReadStandardOutput()
{
    qDebug() << "--all:" << QString::fromUtf8(buildProcess->readAllStandardOutput());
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
        appendPlain(ui.textBrowserPythonOutput, QStringLiteral("Error, device cannot connect!"));
        waitDialog->close();
    }
}

bool ScratchWidget::onRunPython(QString qstrCode)
{
    QTextEdit* out = ui.textBrowserPythonOutput;
    const QString module = boardModulePath();
    const QString tool = boardToolPath();
    if (!QFileInfo::exists(module) || !QFileInfo::exists(tool)) {
        appendPlain(out, QStringLiteral("The system is missing necessary files!"));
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
            appendPlain(out, QStringLiteral("File transfer failed"));
            return false;
        }
        transfer.waitForFinished(timing().transferMs);
        // A transfer still running now is killed with its process object.
    }

    out->clear();
    if (boardProcess->property("status").toBool()) {
        appendPlain(out, QStringLiteral("Running!"));
        waitDialog->close();
        return false;
    }

    QFile script(appDir() + QStringLiteral("/main.py"));
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        appendPlain(out, QStringLiteral("file open error"));
        return false;
    }
    script.write(qstrCode.toUtf8());
    script.close();

    resetDecoders();
    boardProcess->setProperty("status", true);
    boardProcess->setWorkingDirectory(appDir());
    boardProcess->start(tool,
        { QStringLiteral("-p"), port, QStringLiteral("run"), QFileInfo(script).absoluteFilePath() },
        QIODevice::ReadWrite);
    if (boardProcess->waitForStarted(timing().toolStartMs))
        return true;
    boardProcess->setProperty("status", false);
    appendPlain(out, QStringLiteral("Execute python failed!"));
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
    QMessageBox box(QMessageBox::Information, QStringLiteral("error"), code, QMessageBox::Ok, this);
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
        this, QStringLiteral("Save"), getDataDir(), QStringLiteral("Scratch(*.sb3)"));
    if (path.isEmpty())
        return;
    ui.textBrowserResult->clear();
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
        appendPlain(ui.textBrowserResult,
            QStringLiteral("Save failed: ") + item->interruptReasonString());
        return;
    }
    appendPlain(ui.textBrowserResult, QStringLiteral("Finish save"));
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
        QStringLiteral("error:") + errDecoder->toUnicode(boardProcess->readAllStandardError()));
}

void ScratchWidget::onProcessPythonFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    Q_UNUSED(exitCode)
    Q_UNUSED(exitStatus)
    boardProcess->setProperty("status", false);
    appendPlain(ui.textBrowserPythonOutput, QStringLiteral("Execution complete."));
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
