#include "scripting/pythonprogram.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/checkedsave.h"
#include "core/examplecatalog.h"
#include "core/qserial.h"
#include "core/secretmask.h"
#include "core/textlines.h"
#include "core/usertextfile.h"
#include "core/xmessagebox.h"
#include "core/xmlconfig.h"
#include "core/xsysconfig.h"
#include "panels/controlboxwidget.h"
#include "scripting/codeeditor.h"
#include "scripting/examplesmenu.h"
#include "scripting/myhighlighter.h"
#include "scripting/pythoncallback.h"
#include "scripting/pythonengine.h"
#include "scripting/scriptreplies.h"
#include "scripting/scriptrunguard.h"
#include "scripting/xpythonmessage.h"
#include "scripting/xpythonthread.h"

#include "core/pagetoolbutton.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QSpacerItem>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {
QString dataFolder() { return appDir() + QStringLiteral("/data/"); }

QString elementText(tinyxml2::XMLElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

void Ui_Pythonprogram::setupUi(QWidget* page)
{
    page->setObjectName(QStringLiteral("Pythonprogram"));
    page->resize(720, 501);
    page->setStyleSheet(QString());
    gridLayout_2 = new QGridLayout(page);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(0);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);

    pythonMenuWidget = new QWidget(page);
    pythonMenuWidget->setObjectName(QStringLiteral("pythonMenuWidget"));
    pythonMenuWidget->setFixedHeight(55);
    horizontalLayout = new QHBoxLayout(pythonMenuWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    BtnNew = pageToolButton(pythonMenuWidget, "BtnNew", "newfile.png");
    BtnNew->setAutoRaise(true);
    BtnOpen = pageToolButton(pythonMenuWidget, "BtnOpen", "open.png");
    BtnSave = pageToolButton(pythonMenuWidget, "BtnSave", "save.png");
    BtnSaveAs = pageToolButton(pythonMenuWidget, "BtnSaveAs", "saveas.png");
    BtnExportGCode = pageToolButton(pythonMenuWidget, "BtnExportGCode", "export.png");
    BtnDownload = pageToolButton(pythonMenuWidget, "BtnDownload", "download.png");
    BtnDownload->setMinimumWidth(80);
    BtnRun = pageToolButton(pythonMenuWidget, "BtnRun", "run.png");
    BtnStop = pageToolButton(pythonMenuWidget, "BtnStop", "stoppython.png");
    for (QToolButton* b : { BtnNew, BtnOpen, BtnSave, BtnSaveAs, BtnExportGCode, BtnDownload })
        horizontalLayout->addWidget(b);
    horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout->addWidget(BtnRun);
    horizontalLayout->addWidget(BtnStop);
    gridLayout_2->addWidget(pythonMenuWidget, 0, 0);

    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setRowStretch(0, 8);
    gridLayout_2->addLayout(gridLayout, 1, 0);

    retranslateUi(page);
}

void Ui_Pythonprogram::retranslateUi(QWidget* page)
{
    page->setWindowTitle(QCoreApplication::translate("Pythonprogram", "Pythonprogram"));
    BtnNew->setText(QCoreApplication::translate("Pythonprogram", "New"));
    BtnOpen->setText(QCoreApplication::translate("Pythonprogram", "Open"));
    BtnSave->setText(QCoreApplication::translate("Pythonprogram", "Save"));
    BtnSaveAs->setText(QCoreApplication::translate("Pythonprogram", "SaveAs"));
    BtnExportGCode->setText(QCoreApplication::translate("Pythonprogram", "Export"));
    BtnDownload->setText(QCoreApplication::translate("Pythonprogram", "Download"));
    BtnRun->setText(QCoreApplication::translate("Pythonprogram", "Run"));
    BtnStop->setText(QCoreApplication::translate("Pythonprogram", "Stop"));
}

Pythonprogram::Pythonprogram(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    m_currentFile.clear();
    connect(ui.BtnNew, &QToolButton::clicked, this, &Pythonprogram::onButtonNew);
    connect(ui.BtnOpen, &QToolButton::clicked, this, &Pythonprogram::onButtonOpen);
    connect(ui.BtnSave, &QToolButton::clicked, this, &Pythonprogram::onButtonSave);
    connect(ui.BtnSaveAs, &QToolButton::clicked, this, &Pythonprogram::onButtonSaveAs);
    connect(ui.BtnRun, &QToolButton::clicked, this, &Pythonprogram::onButtonRun);
    connect(ui.BtnStop, &QToolButton::clicked, this, &Pythonprogram::onButtonStop);
    connect(ui.BtnExportGCode, &QToolButton::clicked, this, &Pythonprogram::onButtonExport);
    connect(ui.BtnDownload, &QToolButton::clicked, this, &Pythonprogram::onButtonDownload);
    ui.BtnStop->hide();

    buildWorkArea();
    connect(m_apiTree, &QTreeWidget::itemDoubleClicked, this, &Pythonprogram::onItemDoubleClicked);

    m_interruptTimer.setInterval(InterruptRepeatMs);
    connect(&m_interruptTimer, &QTimer::timeout, this, [this] {
        // Until the run has given the interpreter back: a block script may take it next.
        if (m_thread->isRunning() && ScriptRunGuard::holder() == XPythonThread::guardOwner())
            PythonEngine::interrupt(PythonCallBack::stopText().toUtf8().constData());
        else
            m_interruptTimer.stop();
    });
    m_thread = new XPythonThread();
    connect(m_thread, &XPythonThread::pythonMessage, this, &Pythonprogram::onPythonResult);
    connect(m_thread, &QThread::finished, this, &Pythonprogram::onThreadFinished);
    connect(m_thread, &XPythonThread::pythonRunStatus, this, &Pythonprogram::onPythonRunStatus);
    connect(&g_pythonMessage, &XPythonMessage::pythonMessage, this, &Pythonprogram::onPythonResult);
    connect(
        &g_QSerial, SIGNAL(sigMessage(int, QString)), this, SLOT(OnSerialMessage(int, QString)));
    // The window's end: a running script gets a bounded time while the window still exists.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &Pythonprogram::endRunForExit);

    loadApiTree();
    newScript();
    buildExamplesMenu();
}

Pythonprogram::~Pythonprogram()
{
    // The window always closes. The bounded wait with events flowing happened when the event
    // loop ended (endRunForExit); here, with the window half gone, no events are delivered.
    if (m_thread->isRunning()) {
        g_pythonRunState = RunStopRequested;
        if (!interruptUntilEnded(CloseWaitMs, false)) {
            g_AppLog.log(QStringLiteral("python script did not end; left running at exit"));
            return;
        }
    }
    delete m_thread;
}

bool Pythonprogram::interruptUntilEnded(int ms, bool pumpEvents)
{
    QDeadlineTimer deadline(ms);
    while (m_thread->isRunning() && !deadline.hasExpired()) {
        // Again and again: one asked before the interpreter exists is refused, and a script
        // may catch one.
        PythonEngine::interrupt(PythonCallBack::stopText().toUtf8().constData());
        if (pumpEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_thread->wait(pumpEvents ? 10 : 50);
    }
    return !m_thread->isRunning();
}

void Pythonprogram::endRunForExit()
{
    if (!m_thread->isRunning())
        return;
    g_pythonRunState = RunStopRequested;
    // Events keep flowing: the script thread's serial calls are carried out on this thread.
    interruptUntilEnded(CloseWaitMs, true);
}

void Pythonprogram::buildWorkArea()
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setMinimumSize(10, 10);
    m_apiTree = new QTreeWidget(splitter);
    m_apiTree->setMinimumWidth(250);
    m_apiTree->header()->hide();
    QFont treeFont = m_apiTree->font();
    treeFont.setFamily(g_SysConfig.getWindowFont());
    m_apiTree->setFont(treeFont);

    auto* right = new QSplitter(Qt::Vertical, splitter);
    m_editor = new CodeEditor(right);
    m_editor->setMinimumSize(400, 200);
    QFont editorFont = m_editor->font();
    editorFont.setPixelSize(16);
    m_editor->setFont(editorFont);
    m_editor->setEditMode(1);
    new MyHighLighter(m_editor->document());
    m_output = new QTextBrowser(right);
    m_output->setMinimumHeight(40);
    m_output->setOpenLinks(false);

    splitter->addWidget(m_apiTree);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 8);
    right->addWidget(m_editor);
    right->addWidget(m_output);
    right->setStretchFactor(0, 8);
    right->setStretchFactor(1, 2);
    ui.gridLayout->addWidget(splitter, 0, 0);
}

QString Pythonprogram::apiTreeFile()
{
    QString folder = QStringLiteral("/res/pythonui");
    if (g_SysConfig.is3Axis())
        folder = QStringLiteral("/res/pythonui-3axis");
    else if (g_SysConfig.is4Axis())
        folder = QStringLiteral("/res/pythonui-Q6");
    const QString language = g_SysConfig.getLanguage();
    QString file = QStringLiteral("code.xml");
    if (language == QLatin1String("2"))
        file = QStringLiteral("code_zh_cn.xml");
    else if (language == QLatin1String("3"))
        file = QStringLiteral("code_ko.xml");
    else if (language == QLatin1String("4"))
        file = QStringLiteral("code_ja.xml");
    return appDir() + folder + QLatin1Char('/') + file;
}

QString Pythonprogram::examplesFolder()
{
    QString folder = appDir() + QStringLiteral("/res/example/python/");
    if (g_SysConfig.is4Axis())
        folder += QStringLiteral("Q6");
    else if (g_SysConfig.is3Axis())
        folder += QStringLiteral("Brix3");
    return folder;
}

void Pythonprogram::loadApiTree()
{
    m_apiTree->clear();
    XmlConfig config(apiTreeFile());
    if (!config.isLoaded() || !config.root())
        return;
    for (tinyxml2::XMLElement* group = config.root()->FirstChildElement("pythonapi"); group;
         group = group->NextSiblingElement()) {
        auto* top = new QTreeWidgetItem(m_apiTree);
        const char* name = group->Attribute("showname");
        top->setText(0, name ? QString::fromUtf8(name) : QString());
        for (tinyxml2::XMLElement* code = group->FirstChildElement("pythoncode"); code;
             code = code->NextSiblingElement()) {
            tinyxml2::XMLElement* show = code->FirstChildElement("showname");
            tinyxml2::XMLElement* snippet = code->FirstChildElement("codetext");
            tinyxml2::XMLElement* tip = code->FirstChildElement("tooltip");
            if (!show || !snippet || !tip)
                continue;
            auto* item = new QTreeWidgetItem(top);
            item->setText(0, elementText(show));
            QString toolTip = elementText(tip).replace(QLatin1String("\\n"), QLatin1String("\n"));
            // A tool tip that looks like markup would be laid out as such: show it escaped.
            if (Qt::mightBeRichText(toolTip))
                toolTip = QStringLiteral("<p style='white-space:pre-wrap'>%1</p>")
                              .arg(toolTip.toHtmlEscaped());
            item->setToolTip(0, toolTip);
            item->setData(0, Qt::UserRole, elementText(snippet));
        }
    }
    m_apiTree->expandAll();
}

void Pythonprogram::buildExamplesMenu()
{
    attachExamplesMenu(ui.BtnNew, m_examplesMenu, examplesFolder(), QStringLiteral("*.py"), this,
        &Pythonprogram::onActionExampleTriggered);
}

void Pythonprogram::newScript()
{
    m_editor->clear();
    const QStringList lines
        = { QStringLiteral("#version python 3.8"), QStringLiteral("#coding=utf-8"),
              QStringLiteral("from kelvary import *"), QStringLiteral("from time import sleep"),
              QStringLiteral("api=Kelvary()"), tr("#Please do not delete the above code"),
              QStringLiteral("api.home_simultaneous()"), QStringLiteral("sleep(15)") };
    for (const QString& line : lines)
        m_editor->appendPlainText(line);
}

void Pythonprogram::showLine(const QString& text)
{
    // Inserted as plain text: a device or script text never becomes markup.
    QTextCursor cursor(m_output->document());
    cursor.movePosition(QTextCursor::End);
    if (!m_output->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    m_output->moveCursor(QTextCursor::End);
}

bool Pythonprogram::openForWriting(
    QFileDevice& file, QIODevice::OpenMode mode, const QString& failed)
{
    const QString why = UserTextFile::openOrWhy(file, mode, failed);
    if (!why.isEmpty())
        showLine(why);
    return why.isEmpty();
}

void Pythonprogram::onPythonResult(QString text)
{
    if (!m_running)
        return;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    showLine(text);
}

bool Pythonprogram::stopRequested() const { return g_pythonRunState.load() == RunStopRequested; }

void Pythonprogram::stopScript()
{
    g_pythonRunState = RunStopRequested;
    onPythonResult(tr("Stop execution of Python."));
    if (!m_thread->isRunning())
        return;
    interruptScript();
}

void Pythonprogram::interruptScript()
{
    // A device call that waits sees the request and fails with the stop; a script that does not
    // call the device (a sleep, a computation) gets the same stop as an interrupt, so that the
    // run ends at once and a Run right after STOP starts the next one.
    PythonEngine::interrupt(PythonCallBack::stopText().toUtf8().constData());
    m_interruptTimer.start();
}

void Pythonprogram::OnSerialMessage(int type, QString line)
{
    // The run flag, not the thread's state: the echo of a script's last line is queued from the
    // script thread and may arrive after the thread has ended, but never after the finished
    // signal that clears the flag.
    if (!m_running || g_pythonRunState.load() == RunStopRequested)
        return;
    // The port closed, lost, reopened or changed, or the device restarted: the script ends
    // and says why.
    if (PythonCallBack::linkEnded()) {
        interruptScript();
        return;
    }
    switch (type) {
    case SerialClosed:
    case SerialWriteError:
        g_pythonRunState = RunFailed;
        onPythonResult(tr("Serial connection error"));
        return;
    case SerialSent:
    case SerialReceived: {
        // The link's own marker behind a stop: no line of the script.
        if (type == SerialSent && g_QSerial.isEchoingMarker())
            return;
        // An answer to another sender's line (a stopped run's late one, the stop's marker,
        // another page's line) stands under none of this run's lines. Lines that answer no line
        // (what a query of the script brought, an alarm) are everybody's.
        if (type == SerialReceived && g_QSerial.answersOtherSender(PythonCallBack::run()))
            return;
        // A box's secret setting is never shown: not as a sent line, not as its answer.
        const QString shown = type == SerialReceived && g_QSerial.isDeliveringSecret()
            ? QString::fromLatin1(SecretMask)
            : maskSecrets(line);
        // The device refused one of the script's lines: said with the line, and counted. The
        // script goes on.
        PythonCallBack::Refusal refusal;
        if (PythonCallBack::refusesScriptLine(type, line, &refusal)) {
            if (refusal.index != m_lastRefused) {
                m_lastRefused = refusal.index;
                ++m_refusals;
                onPythonResult(
                    tr("The device refused \"%1\": %2").arg(maskSecrets(refusal.line), shown));
            }
            return;
        }
        // The script thread waits for its line's own answer by its number, an error reply
        // included, and lets the next line go once it came: the state is not this handler's,
        // which may run after the next line was claimed. Another error reply (a stopped run's
        // refusal on its way, another sender's) is not shown either.
        if (isScriptFailureReply(line))
            return;
        onPythonResult(shown);
        return;
    }
    default:
        return;
    }
}

void Pythonprogram::onPythonRunStatus(bool running)
{
    for (QToolButton* b : { ui.BtnNew, ui.BtnOpen, ui.BtnSave, ui.BtnSaveAs, ui.BtnExportGCode,
             ui.BtnDownload, ui.BtnRun })
        b->setEnabled(!running);
    m_apiTree->setEnabled(!running);
    ui.BtnRun->setVisible(!running);
    ui.BtnStop->setVisible(running);
    ui.BtnStop->setEnabled(running);
}

void Pythonprogram::onThreadFinished()
{
    m_interruptTimer.stop();
    // After the run's last message: how many of its lines the device refused.
    if (m_running && m_refusals > 0)
        showLine(tr("Lines the device refused: %1").arg(m_refusals));
    m_running = false;
}

void Pythonprogram::onButtonNew()
{
    m_currentFile.clear();
    newScript();
    showLine(tr("New file complete"));
}

void Pythonprogram::onButtonOpen()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open File"), dataFolder(), tr("Python Files(*.py)"));
    if (!path.isEmpty())
        loadFile(path);
}

void Pythonprogram::onButtonSave()
{
    if (m_editor->toPlainText().isEmpty()) {
        XMessageBox::warning(this, tr("Error"), tr("Save content is empty"));
        return;
    }
    if (m_currentFile.isEmpty())
        onButtonSaveAs();
    else
        saveFile(m_currentFile);
}

void Pythonprogram::onButtonSaveAs()
{
    if (m_editor->toPlainText().isEmpty()) {
        XMessageBox::warning(this, tr("Error"), tr("Save content is empty"));
        return;
    }
    QString path = QFileDialog::getSaveFileName(
        this, tr("Save File"), dataFolder(), tr("Python Files(*.py)"));
    if (path.isEmpty())
        return;
    if (!path.contains(QLatin1String(".py")))
        path += QStringLiteral(".py");
    m_currentFile = path;
    saveFile(path);
}

bool Pythonprogram::loadFile(const QString& path)
{
    const QString name = QFileInfo(path).baseName();
    // Read whole and checked first: a file that fails leaves the editor and the file a Save
    // writes to as they were.
    const UserTextFile::Result read = UserTextFile::read(path, MaxScriptBytes);
    if (read.verdict != UserTextFile::Verdict::Read) {
        showLine(tr("Can't open file") + QLatin1Char(' ') + name);
        showLine(UserTextFile::message(read, path, MaxScriptBytes));
        return false;
    }
    // The editor lays out every line whole: a longer one would hold the window for seconds.
    if (TextLines::longestLine(read.text) > MaxLineChars) {
        showLine(tr("Can't open file") + QLatin1Char(' ') + name);
        showLine(tr("%1 has a line of more than %2 characters, the most the editor holds in one "
                    "line; it was not opened.")
                     .arg(QFileInfo(path).fileName())
                     .arg(MaxLineChars));
        return false;
    }
    m_currentFile = path;
    m_editor->clear();
    m_editor->setPlainText(read.text);
    showLine(tr("Open file complete") + QLatin1Char(' ') + name);
    return true;
}

void Pythonprogram::saveFile(const QString& target)
{
    QString path = target;
    // Download leaves the G-code file as the current file; the script belongs beside it.
    if (QFileInfo(path).suffix().contains(QLatin1String("gcode")))
        path.replace(QLatin1String(".gcode"), QLatin1String(".py"));
    const QString text = m_editor->toPlainText();
    if (text.isEmpty()) {
        showLine(tr("Save content is empty"));
        return;
    }
    const QString name = QFileInfo(path).baseName();
    CheckedSave file(path);
    if (!file.saveWhole(text.toUtf8())) {
        showLine(file.failureLine(tr("Save file failed") + QLatin1Char(' ') + name));
        return;
    }
    m_currentFile = path;
    showLine(tr("Save file complete") + QLatin1Char(' ') + name);
}

void Pythonprogram::clearRecordFiles()
{
    g_pythonExportFile.clear();
    g_pythonDownloadFile.clear();
}

void Pythonprogram::onButtonRun()
{
    clearRecordFiles();
    runCode(m_editor->toPlainText());
}

void Pythonprogram::onButtonStop()
{
    if (m_thread->isRunning() && m_running)
        stopScript();
}

void Pythonprogram::onItemDoubleClicked(QTreeWidgetItem* item, int /*column*/)
{
    const QString snippet = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (!snippet.isEmpty())
        m_editor->appendPlainText(snippet);
}

void Pythonprogram::onButtonExport()
{
    clearRecordFiles();
    QString target;
    if (m_currentFile.isEmpty()) {
        target = QFileDialog::getSaveFileName(
            this, tr("Select File"), dataFolder(), tr("GCode Files(*.gcode)"));
        if (target.isEmpty())
            return;
    } else {
        target = dataFolder() + QFileInfo(m_currentFile).baseName() + QStringLiteral(".gcode");
    }
    // The script first: a run that cannot start leaves the old record as it was.
    if (!prepareRun(m_editor->toPlainText()) || !emptyRecordFile(target))
        return;
    g_pythonExportFile = target;
    startRun();
}

void Pythonprogram::onButtonDownload()
{
    if (!g_QSerial.isOpen()) {
        XMessageBox::warning(this, tr("Error"), tr("No device connected"));
        return;
    }
    clearRecordFiles();
    QString name;
    if (m_currentFile.isEmpty()) {
        name = QInputDialog::getText(this, tr("File name"), tr("Please enter a file name"));
        if (name.isEmpty())
            return;
    } else {
        name = QFileInfo(m_currentFile).baseName();
    }
    const QString target = dataFolder() + name + QStringLiteral(".gcode");
    // The name travels to the box after "o120" and names a file there and in data/.
    if (!ControlBoxWidget::isSafeProgramName(name)
        || !ControlBoxWidget::isSafeProgramName(QFileInfo(target).baseName())) {
        XMessageBox::warning(this, tr("Error"),
            tr("Invalid program name: it may not be empty, begin with a dot, or hold path "
               "separators, \"..\", spaces or control characters."));
        return;
    }
    if (!prepareRun(m_editor->toPlainText()) || !emptyRecordFile(target))
        return;
    m_currentFile = target;
    g_pythonDownloadFile = target;
    startRun();
}

void Pythonprogram::onActionExampleTriggered(bool /*checked*/)
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    // The editor is replaced once the example has been read (loadFile).
    const QString example = action->property("FilePath").toString();
    const QString copy = ExampleCatalog::workingCopyPath(appDir(), example);
    if (!ExampleCatalog::makeWorkingCopy(example, copy)) {
        showLine(tr("Can't open file") + QLatin1Char(' ') + QFileInfo(example).baseName());
        return;
    }
    loadFile(copy);
}

void Pythonprogram::runCode(const QString& text)
{
    if (prepareRun(text))
        startRun();
}

bool Pythonprogram::prepareRun(const QString& text)
{
    if (m_thread->isRunning() && m_running) {
        stopScript();
        return false;
    }
    if (text.isEmpty()) {
        showLine(tr("Python Code is empty."));
        return false;
    }
    // Written whole or not at all: a script cut by a full disk would run part of its moves and
    // end as complete. The old file stays, but nothing runs it. The app folder may be locked
    // down with the file writable in it: the file is then written in place.
    const QString path = runScriptPath();
    CheckedSave file(path);
    file.setDirectWriteFallback(true);
    if (file.saveWhole(text.toUtf8()))
        return true;
    showLine(file.failureLine(
        tr("The script was not run: %1 could not be written").arg(QFileInfo(path).fileName())));
    return false;
}

bool Pythonprogram::emptyRecordFile(const QString& path)
{
    // Emptied in place, not replaced: the run appends its lines to this very file one by one,
    // and each append says its own failure.
    QFile file(path);
    if (!openForWriting(file, QIODevice::WriteOnly | QIODevice::Truncate,
            tr("Can't open file") + QLatin1Char(' ') + QFileInfo(path).baseName()))
        return false;
    file.close();
    return true;
}

void Pythonprogram::startRun()
{
    m_output->clear();
    m_interruptTimer.stop();
    m_refusals = 0;
    m_lastRefused = 0;
    m_running = true;
    if (!m_thread->runFile(runScriptPath())) {
        m_running = false;
        showLine(m_thread->refused() ? ScriptRunGuard::refusalMessage() : tr("Internal error."));
    }
}

QString Pythonprogram::runScriptPath() { return appDir() + QStringLiteral("/temprun.py"); }
