#pragma once

#include "scripting/qscriptthread.h"

#include <QStringList>
#include <QWidget>

class QSplitter;
class QTextBrowser;
class QTextEdit;

// The block page's right-hand pane: the generated Python code, the single-step line and the
// log. Owns the block script thread and starts full runs and single steps on it.
class ScriptWnd : public QWidget {
    Q_OBJECT
public:
    explicit ScriptWnd(QWidget* parent = nullptr);
    ~ScriptWnd() override;

    // Clears the log and shows the code; the log then repeats the file notes, or, with none,
    // says that the file opened.
    void showCode(const QString& code);
    // Why a file the block page was asked to open did not open: the log keeps these lines when
    // the code is shown again, as the page does after every load, whichever comes first of the
    // load's answer and that refresh (a refresh that came first said the file opened: that
    // line goes). A run or a step drops them; the host drops them when the next file is
    // opened, saved or a new program begun.
    void addFileNote(const QString& note);
    void clearFileNotes() { m_fileNotes.clear(); }
    void runCode(const QString& code, const QString& exportArg);
    void showStepLine(const QString& line);
    void stepRun(const QString& script);
    void pauseScript();
    void stopScript();
    // True when nothing runs or the user agreed to end the running script.
    bool confirmStop();
    // The question confirmStop asks, naming the script where it has a name.
    static QString runningQuestion(const QString& scriptName);

    QTextEdit* codePane() const { return m_code; }
    QTextEdit* stepPane() const { return m_step; }
    QTextBrowser* logPane() const { return m_log; }
    QScriptThread& scriptThread() { return m_thread; }
    QString scriptPath() const { return m_scriptPath; }
    bool isModified() const { return m_modified; }

    static QString tempScriptPath();
    // A chosen save name without ".py" anywhere in it gets ".py" appended.
    static QString withPyExtension(const QString& name);

signals:
    void pythonScriptRunStatus(bool running);

public slots:
    void OnBtnLoadScript();
    void OnBtnRunScript(QString qstrExportGCode);
    void OnBtnRunScript() { OnBtnRunScript(QString()); }
    void OnBtnSaveScript();
    void OnCodeFileChanged();
    void OnScritLog(QString strResult);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void clearLog();
    void loadScriptFile(const QString& path);
    // Writes text and a line feed as UTF-8; false (with a log line) when the file cannot be written.
    bool writeScript(const QString& path, const QString& text);

    QSplitter* m_splitter = nullptr;
    QTextEdit* m_code = nullptr;
    QTextEdit* m_step = nullptr;
    QTextBrowser* m_log = nullptr;
    QString m_scriptPath;
    QString m_scriptName;
    QStringList m_fileNotes;
    bool m_saidOpened = false; // the log's first line is showCode's "Open file complete"
    QScriptThread m_thread;
    bool m_modified = false;
};
