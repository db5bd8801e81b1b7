#pragma once

#include <QIODevice>
#include <QMenu>
#include <QString>
#include <QTimer>
#include <QWidget>

class CodeEditor;
class QFileDevice;
class QGridLayout;
class QHBoxLayout;
class QTextBrowser;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class XPythonThread;

// The form of the Python page: the tool strip above the work area.
struct Ui_Pythonprogram {
    QGridLayout* gridLayout_2 = nullptr;
    QWidget* pythonMenuWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* BtnNew = nullptr;
    QToolButton* BtnOpen = nullptr;
    QToolButton* BtnSave = nullptr;
    QToolButton* BtnSaveAs = nullptr;
    QToolButton* BtnExportGCode = nullptr;
    QToolButton* BtnDownload = nullptr;
    QToolButton* BtnRun = nullptr;
    QToolButton* BtnStop = nullptr;
    QGridLayout* gridLayout = nullptr;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);
};

// The Python page: a script editor, a tree of API snippets, an output pane, and Run, Export
// and Download, which run the script on XPythonThread with the device module PythonCallBack.
class Pythonprogram : public QWidget {
    Q_OBJECT
public:
    explicit Pythonprogram(QWidget* parent = nullptr);
    ~Pythonprogram() override;

    // Stops a running script at once: its waiting device call fails, and wherever else it is
    // (a sleep, a computation) it is interrupted with the same stop.
    void stopScript();
    bool stopRequested() const;
    bool isRunning() const { return m_running; }
    // Ends a running script within a bound: the stop request, then an interrupt.
    void endRunForExit();

    void newScript();
    void loadApiTree();
    // Reads the script whole into the editor; a file that is missing, above MaxScriptBytes, not
    // UTF-8 text or with a line longer than MaxLineChars is reported in the output pane and
    // changes nothing.
    bool loadFile(const QString& path);
    // Far above any script a person writes; the editor highlights what it holds.
    static constexpr qint64 MaxScriptBytes = 2 << 20;
    // The editor lays out a line whole, in a time that grows faster than the line: on a display,
    // a line of 64 K characters without a blank shows in about 0.2-0.3 s and takes a key in
    // about 0.1 s, one of 128 K in 0.7 s and 0.35 s (bench_pythonopen).
    static constexpr int MaxLineChars = 64 * 1024;
    void saveFile(const QString& path);
    void runCode(const QString& text);
    // The working copy of the script that a run loads.
    static QString runScriptPath();

    QString currentFile() const { return m_currentFile; }
    CodeEditor* editor() const { return m_editor; }
    QTextBrowser* output() const { return m_output; }
    QTreeWidget* apiTree() const { return m_apiTree; }
    QMenu* examplesMenu() { return &m_examplesMenu; }
    XPythonThread* scriptThread() const { return m_thread; }

    // The snippet tree of the current family and language, and the examples folder.
    static QString apiTreeFile();
    static QString examplesFolder();

    static constexpr int CloseWaitMs = 2000;
    // An interrupt asked before the run's interpreter exists is refused, and a script may catch
    // one: it is asked again this often until the script has ended.
    static constexpr int InterruptRepeatMs = 50;

public slots:
    void onPythonResult(QString text);
    void OnSerialMessage(int type, QString line);
    void onPythonRunStatus(bool running);
    void onButtonNew();
    void onButtonOpen();
    void onButtonSave();
    void onButtonSaveAs();
    void onButtonRun();
    void onButtonStop();
    void onItemDoubleClicked(QTreeWidgetItem* item, int column);
    void onThreadFinished();
    void onButtonExport();
    void onButtonDownload();
    void onActionExampleTriggered(bool checked);

private:
    // Interrupts the running script with the stop, again and again until its thread has ended.
    void interruptScript();
    void buildWorkArea();
    void buildExamplesMenu();
    void showLine(const QString& text); // straight into the output pane, at any time
    // Opens a file the page writes through the gate of user files; a pipe or a device in its
    // place is refused unopened, said in the pane and the log, and any other failure as failed
    // with the reason.
    bool openForWriting(QFileDevice& file, QIODevice::OpenMode mode, const QString& failed);
    void clearRecordFiles();
    // Writes the script that a run loads, whole; else says in the pane why not and runs
    // nothing. A second press during a run stops it instead. False when no run may start.
    bool prepareRun(const QString& text);
    // Empties the record file of an Export or a Download through the gate; false, said in the
    // pane, when it could not.
    bool emptyRecordFile(const QString& path);
    // Starts the script that prepareRun wrote.
    void startRun();
    // Waits up to ms for the script thread, interrupting it meanwhile. True when it ended.
    bool interruptUntilEnded(int ms, bool pumpEvents);

    Ui_Pythonprogram ui;
    QString m_currentFile;
    QTreeWidget* m_apiTree = nullptr;
    CodeEditor* m_editor = nullptr;
    QTextBrowser* m_output = nullptr;
    bool m_running = false;
    // The run's script lines that the device refused, and the last one shown (a line's refusal
    // may be delivered twice: as the line, and again as the whole reply of a wait).
    int m_refusals = 0;
    int m_lastRefused = 0;
    XPythonThread* m_thread = nullptr;
    QTimer m_interruptTimer;
    QMenu m_examplesMenu;
};
