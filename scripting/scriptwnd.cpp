/*
 * Shows Python code, a single-step line and a log in three stacked panes, and hands script files
 * to one QScriptThread. A full run passes from runCode through OnBtnSaveScript to OnBtnRunScript:
 * the code pane's text is written to a file, and the thread gets that file's path, not the text.
 * m_modified links these steps: text changes in the code pane set it, and a successful save or a
 * load clears it. Messages from the thread and from g_C2PythonInterface meet in OnScritLog, while
 * m_fileNotes and m_saidOpened decide what the log says about opening a file.
 */
#include "scripting/scriptwnd.h"

#include "core/apppaths.h"
#include "core/checkedsave.h"
#include "core/usertextfile.h"
#include "core/xmessagebox.h"
#include "scripting/c2pythoninterface.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

ScriptWnd::ScriptWnd(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ScriptWnd"));
    resize(300, 300);
    setWindowTitle(QStringLiteral("Form"));
    auto* vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("widget"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    barLayout->setSpacing(0);
    barLayout->setContentsMargins(0, 0, 0, 0);
    vertical->addWidget(bar);
    auto* container = new QVBoxLayout();
    container->setObjectName(QStringLiteral("scriptContainer"));
    container->setSpacing(0);
    vertical->addLayout(container);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_code = new QTextEdit(m_splitter);
    m_code->setReadOnly(true);
    m_code->setPlaceholderText(tr("blockly code, python script to run"));
    m_step = new QTextEdit(m_splitter);
    m_step->setReadOnly(true);
    m_step->setPlaceholderText(tr("blockly code, single step python script"));
    m_log = new QTextBrowser(m_splitter);
    m_splitter->addWidget(m_code);
    m_splitter->addWidget(m_step);
    m_splitter->addWidget(m_log);
    // Stretch factors go by pane index, so they depend on the addWidget order above. The code pane
    // takes most of a height change, and the log with 0 keeps its height while the others can take
    // it.
    m_splitter->setStretchFactor(0, 4);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 0);
    container->addWidget(m_splitter);

    // textChanged also fires for text the program sets, so code that fills the pane from a file
    // must reset m_modified afterwards.
    connect(m_code, &QTextEdit::textChanged, this, &ScriptWnd::OnCodeFileChanged);
    connect(&m_thread, &QScriptThread::sigScriptResult, this, &ScriptWnd::OnScritLog);
    connect(&m_thread, &QScriptThread::scriptRunStatus, this, &ScriptWnd::pythonScriptRunStatus);
    connect(&g_C2PythonInterface, &C2PythonInterface::sigLogInfo, this, &ScriptWnd::OnScritLog);
    m_modified = false;
}

ScriptWnd::~ScriptWnd() = default;

QString ScriptWnd::tempScriptPath() { return appDir() + QStringLiteral("/tmpkzq.py"); }

QString ScriptWnd::withPyExtension(const QString& name)
{
    return name.contains(QLatin1String(".py")) ? name : name + QStringLiteral(".py");
}

void ScriptWnd::showCode(const QString& code)
{
    m_code->clear();
    clearLog();
    m_code->setPlainText(code);
    // Shown code counts as unsaved even when it equals the earlier text, so that runCode's save
    // writes it out.
    m_modified = true;
    // A file that was not opened is named alone: a line saying it opened would contradict it.
    m_saidOpened = m_fileNotes.isEmpty();
    // Goes into the log just emptied and so becomes its first block, where addFileNote looks for
    // it.
    if (m_saidOpened)
        OnScritLog(tr("Open file complete"));
    for (const QString& note : qAsConst(m_fileNotes))
        OnScritLog(note);
}

// m_saidOpened describes the log's first line, so the flag and the text must go together.
void ScriptWnd::clearLog()
{
    m_log->clear();
    m_saidOpened = false;
}

void ScriptWnd::addFileNote(const QString& note)
{
    // Stored for the next showCode; this method does not write the note to the log itself.
    m_fileNotes << note;
    if (!m_saidOpened)
        return;
    // Reset before the search, so that a second note in a row is stored and touches nothing in the
    // log.
    m_saidOpened = false;
    // A refresh came before the load's answer and said the file opened: that line goes.
    const QTextBlock first = m_log->document()->firstBlock();
    if (first.text() != tr("Open file complete"))
        return;
    // Selects the line together with its block separator, so that the next line moves up to the
    // top. A lone line has no block after it: its text alone is selected, and an empty block
    // stays.
    QTextCursor cursor(first);
    if (first.next().isValid())
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    else
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// Saves the code pane to the temporary path and runs it from there. Because m_scriptPath is set
// first, the save opens no file dialog; because a good save clears m_modified, OnBtnRunScript does
// not ask about saving.
void ScriptWnd::runCode(const QString& code, const QString& exportArg)
{
    Q_UNUSED(code) // the code pane's text is what runs
    clearLog();
    m_fileNotes.clear();
    m_scriptPath = tempScriptPath();
    OnBtnSaveScript();
    // A file that could not be written would run the previous program.
    if (m_modified)
        return;
    OnBtnRunScript(exportArg);
}

// An empty line leaves the pane cleared, which brings its placeholder text back.
void ScriptWnd::showStepLine(const QString& line)
{
    m_step->clear();
    if (!line.isEmpty())
        m_step->setPlainText(line);
}

// Runs the given text instead of the code pane's, without an export argument. After a failed write
// nothing starts, and writeScript has already logged the reason.
void ScriptWnd::stepRun(const QString& script)
{
    clearLog();
    m_fileNotes.clear();
    if (writeScript(tempScriptPath(), script))
        m_thread.start(tempScriptPath(), QString());
}

void ScriptWnd::pauseScript() { g_C2PythonInterface.pause(); }

void ScriptWnd::stopScript() { m_thread.abortRun(); }

bool ScriptWnd::confirmStop()
{
    if (!m_thread.isRunning())
        return true;
    if (XMessageBox::question(this, tr("Run Script"), runningQuestion(m_scriptName))
        == QMessageBox::No)
        return false;
    stopScript();
    return true;
}

QString ScriptWnd::runningQuestion(const QString& scriptName)
{
    // Whole sentences: words joined around a name leave a gap where it is empty, and in Korean
    // a particle with nothing to attach to.
    const QString text = scriptName.isEmpty()
        ? tr("A script is running, force end?")
        : tr("The script %1 is running, force end?").arg(scriptName);
    // The name is a file's: shown as it stands, never laid out.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void ScriptWnd::OnBtnRunScript(QString qstrExportGCode)
{
    // Comes first, so that a No returns before this method saves, clears or starts anything.
    if (!confirmStop())
        return;
    // A No here cancels the whole run; it does not run the file as last saved.
    if (m_modified) {
        if (XMessageBox::question(this, tr("Run Script"),
                tr("The script has been modified. Do you want to save the script file?"))
            == QMessageBox::No)
            return;
        OnBtnSaveScript();
    }
    // Empty when no file has been loaded or saved yet, which includes a save dialog that was just
    // cancelled.
    if (m_scriptPath.isEmpty()) {
        XMessageBox::information(this, tr("Run Script"), tr("no script to run"));
        return;
    }
    clearLog();
    m_thread.start(m_scriptPath, qstrExportGCode);
}

// Asks for a name when there is none and keeps it for later saves. m_modified stays set after a
// cancelled dialog or a failed write, and that is how runCode learns that the file does not hold
// the current code.
void ScriptWnd::OnBtnSaveScript()
{
    if (!m_modified)
        return;
    if (m_scriptPath.isEmpty()) {
        const QString name = QFileDialog::getSaveFileName(
            this, tr("Save File"), appDir(), tr("Python Script Files(*.py)"));
        if (name.isEmpty())
            return;
        m_scriptPath = withPyExtension(name);
    }
    if (writeScript(m_scriptPath, m_code->toPlainText()))
        m_modified = false;
}

bool ScriptWnd::writeScript(const QString& path, const QString& text)
{
    // UTF-8, the encoding Python reads source in.
    const QString failure = CheckedSave::save(path, (text + QLatin1Char('\n')).toUtf8());
    if (failure.isEmpty())
        return true;
    OnScritLog(tr("Unable to write the script file %1: %2").arg(path, failure));
    return false;
}

void ScriptWnd::OnCodeFileChanged() { m_modified = true; }

void ScriptWnd::OnScritLog(QString strResult)
{
    // Plain text always: a line may carry the device's answer or the script's own text, and a
    // tag in it must not be laid out.
    m_log->append(Qt::mightBeRichText(strResult) ? Qt::convertFromPlainText(strResult) : strResult);
}

void ScriptWnd::OnBtnLoadScript()
{
    const QString name = QFileDialog::getOpenFileName(
        this, tr("Open File"), appDir(), tr("Python Script Files(*.py)"));
    if (!name.isEmpty())
        loadScriptFile(name);
}

void ScriptWnd::loadScriptFile(const QString& path)
{
    // Refused before anything changes: a pipe would hold the window in its open.
    const QString notAFile = UserTextFile::notAFile(path);
    if (!notAFile.isEmpty()) {
        OnScritLog(notAFile);
        return;
    }
    m_code->clear();
    clearLog();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        m_code->setPlainText(QString::fromUtf8(file.readAll()));
    m_scriptPath = path;
    // "/a/move.v2.py" gives "move.v2.py" here and "move" as the script name, cut at the first dot.
    // Without a slash lastIndexOf returns -1, so the whole path is taken; without a dot left(-1)
    // keeps the whole name.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    m_scriptName = name.left(name.indexOf(QLatin1Char('.')));
    // Must come after the pane is filled, since that set the flag through textChanged.
    m_modified = false;
}

void ScriptWnd::closeEvent(QCloseEvent* event)
{
    if (confirmStop())
        event->accept();
    else
        event->ignore();
}
