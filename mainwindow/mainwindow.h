#pragma once

#include "mainwindow/errorentry.h"
#include "mainwindow/keyholds.h"
#include "pathlib/joyinfoex.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "core/statusfollower.h"

class AppVersionDialog;
class BlocklyWindow;
class ControlBoxWidget;
class ErrorLogDialog;
class GcodeWidget;
class HomingWaiting;
class ParamDialog;
class Pythonprogram;
class QLabel;
class QMenu;
class ScratchWidget;
class Ui_MainWindow;
class WndTeach;
class XTopWidget;
class XmlPanel;
class drawingpanel;
class engineermode;

// The application shell: the frameless main window that owns every feature page, the shared
// jog panel and the dialogs, and turns the tab column into page navigation.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Device connection: reopens the saved port or scans, at most once per run unless forced.
    void autoConnect(bool force);
    void selectPortQuietly(QString port);
    void identifyDevice(QByteArray reply);
    // Device error codes.
    void buildErrorTable();
    void addErrorEntry(int grade, QString code, QString type, QString explain, QString solution);
    void logErrorEntry(ErrorEntry entry);
    // The first code of the table that the line holds, in key order; null when none.
    const ErrorEntry* findErrorEntry(const QString& line) const;
    // Example table.
    void buildExamples();
    void addExampleRow(QStringList entry);

    // Read access for the pieces of the shell that live in other sources and for tests.
    Ui_MainWindow* form() const { return ui; }
    engineermode* commandPage() const { return m_debugPanel; }
    drawingpanel* drawingPage() const { return m_drawPanel; }
    WndTeach* teachPage() const { return m_teachPanel; }
    GcodeWidget* gcodePage() const { return m_gcodeWidget; }
    ScratchWidget* scratchPage() const { return m_scratchWidget; }
    BlocklyWindow* blocklyPage() const { return m_blocklyWindow; }
    XmlPanel* jogPanel() const { return m_xmlPanel; }
    Pythonprogram* pythonPage() const { return m_pythonProgram; }
    ControlBoxWidget* controlBoxPage() const { return m_controlBoxWidget; }
    ParamDialog* settingsDialog() const { return m_paramDialog; }
    XTopWidget* topWidget() const { return m_topWidget; }
    QMenu* languageMenu() const { return m_languageMenu; }
    AppVersionDialog* versionDialog() const { return m_versionDialog; }
    ErrorLogDialog* errorLog() const { return m_errorLog; }
    HomingWaiting* homingDialog() const { return m_homingDialog; }
    QLabel* errorBadge() const { return m_errorBadge; }
    const QMap<QString, ErrorEntry>& errorTable() const { return m_errorTable; }

    // Forgets the connection state of the run (scan started, connect count, last mismatch
    // question, dialog flags), for tests that build several windows in one process.
    static void resetDeviceRunState();

    // The event filter's key forwarding to the jog panel (Ctrl+Alt+Shift+I), one per run.
    static bool keyForwarding();

public slots:
    void onExampleButton();
    void OnSettings();
    void OnOpenFile();
    void OnDebugFile();
    void OnClose();
    void OnAbout();
    void onButtonZero();
    void updateComSettings();
    void ConnectSerial();
    void SwitchMode();
    void slotReset();
    void slotStop();
    void onBtnContinue();
    void ResetContent(int index = 0);
    void ShowDebugPanel();
    void ShowTeachPanel();
    void ShowDrawPanel();
    void ShowBlocklyPanel();
    void ShowHomeWidget();
    void OnSigDrawingState(bool bDrawing);
    void OnSigCommand(QString cmd);
    void onCurrentIndexChanged(int index);
    void reloadMachine(QString name);
    void onSelectComPort(QString strCom);
    void OnSerialMessage(int type, QString message);
    void OnSerialDeviceChanged(int number, QString qstrChangeCom);
    void OnSwitchMode(int prevMode, int curMode);
    void OnstateChanged(int prevState, int curState);
    void OnTick();
    void OnShowPython();
    void ResetWindow();
    void onShowMaxWindow();
    void onShowMinWindow();
    void onBtnTitleFont();
    void onBtnTitleLang();
    void onBtnGcodeClicked();
    void onBtnScratchClicked();
    void onBtnControlboxClicked();
    void onBtnAppUpdateClicked();
    void onStartUpdateApp();
    void onAppUpdateError(QString qstrError);
    void onCurrentTopWidgetIndex(int index);
    void onBtnMainExampleClicked();
    void onBtnMainTopWidgetClicked();
    void onBtnMainIntroduceClicked();
    void onBtnToolHelpClicked();
    void onBtnToolUpClicked();
    void onBtnToolDownClicked();
    void onHelpToolCurrentChanged(int index);
    void onBtnWebClicked();
    void onBtnWebUpdateClicked();
    void onBtnExampleUpClicked();
    void onBtnExampleDownClicked();
    void onExampleCurrentChanged(int index);
    void onShowOutputMessage(QString qstrText);
    void onTimeouOutputMsgShow();
    void onUpdateToolName(int index);
    void onCloseTopWidget();
    void onBtnScanComClicked();
    void onJoySignalRow(JOYINFOEX state_row);
    void onUpdateErrorNumber(int number);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Pieces of the construction and of function-object connections that live beside their slots.
    void createErrorLog();
    void showErrorLog();
    void openDocumentPage();
    // Shows a text on the status line, where a device's error line stands until an "ok" after it.
    void showStatusLine(const QString& text);

    bool titleBarEvent(QEvent* event);
    // The Alt shortcuts, for every key event of the application (the window's filter is the
    // application's). Answers whether the event ends here.
    bool shortcutEvent(QObject* watched, QKeyEvent* key);
    // Where widget has the keys: the window's own shortcuts are served in the window and its
    // popups (but a menu's own letters); any other window of the program gets STOP (Alt+S),
    // unless it binds Alt+S for itself (a popup: unless it or the window it belongs to does).
    bool servesAltKey(const QWidget* widget, int key) const;
    KeyHolds::Moment keyMoment(const QKeyEvent* key) const;
    void runShortcut(int key);
    // Shows a feature page in the content area and highlights its tab; false when it was not built.
    bool showPage(QWidget* page, QWidget* tab);
    void sendStatusQuery();
    // A run-mode button: puts the arm in its own mode (ArmJointMode, ArmCartesianMode). The
    // button of the mode the window shows sends nothing, unless the shown mode is unsure; on
    // the drawing page, which keeps the arm in Cartesian mode, joint mode is not taken.
    void selectRunMode(int mode);
    // Sends the run-mode line of mode and then the status query whose report sets it.
    void sendRunMode(int mode);
    // Asks the teaching player and the block and Python scripts to stop.
    void stopScriptRuns();
    void sendSetupLinesLater();
    // A sent line whose run-mode word ("M20", "M21") differs from the mode the window shows (a
    // script's or a file's own mode switch) leaves the shown mode unsure: once the link has been
    // quiet for a moment, and no drawing run is under way, a status query asks the device, and
    // its report sets the mode. Any status report settles it.
    void followModeWord(const QString& sentLine);
    void askModeWhenQuiet();
    // Another sender moved the arm (PoseWatch::followWanted): the busy poll asks for its status
    // until it stands, so that the jog panel's fields take where it stopped.
    void followArmUntilStands();
    void showLockedDialog();
    // Ends a drawing run once a homing line has gone out: the homing's "ok" frees the arm,
    // which would otherwise take the run's next point from the home position.
    void stopDrawingForHoming();
    // Bottom-left corner of a title-bar button in global coordinates.
    QPoint belowButton(QWidget* button) const;
    // After a restart's refused save dropped its change: the model box and the settings
    // dialog's boxes show the language and the family in force again, without a signal.
    void showRestartSettings();

    Ui_MainWindow* ui = nullptr;
    engineermode* m_debugPanel = nullptr;
    drawingpanel* m_drawPanel = nullptr;
    WndTeach* m_teachPanel = nullptr;
    GcodeWidget* m_gcodeWidget = nullptr;
    ScratchWidget* m_scratchWidget = nullptr;
    BlocklyWindow* m_blocklyWindow = nullptr;
    XmlPanel* m_xmlPanel = nullptr;
    Pythonprogram* m_pythonProgram = nullptr;
    QTimer m_tickTimer;
    QElapsedTimer m_busyClock; // runs from the first tick of a busy period
    QTimer* m_modeCheck = nullptr; // single shot, restarted by every sent line while unsure
    QTimer* m_poseFollowDelay = nullptr; // single shot: followArmUntilStands
    StatusFollower m_poseFollow;
    bool m_modeUnsure = false;
    // The keys held or just let go, and whose each hold is. A hold whose press the window took
    // as a shortcut: its presses and repeats never reach a field, and it acts on release
    // whether Alt or the letter comes up first, wherever the release goes. A hold whose press
    // another window had (a dialog's mnemonic, Return on its button, a field) runs no shortcut
    // until the key comes up, and acts on nothing in any other window.
    KeyHolds m_holds;
    QElapsedTimer m_keyClock; // the arrival of key events that carry no time stamp
    bool m_dragging = false;
    QPoint m_dragOffset;
    QMenu* m_languageMenu = nullptr;
    ControlBoxWidget* m_controlBoxWidget = nullptr;
    AppVersionDialog* m_versionDialog = nullptr;
    QString m_boxStatus;
    QString m_armStatus;
    QTimer m_outputTimer;
    XTopWidget* m_topWidget = nullptr;
    ParamDialog* m_paramDialog = nullptr;
    HomingWaiting* m_homingDialog = nullptr;
    QMap<QString, ErrorEntry> m_errorTable;
    QLabel* m_errorBadge = nullptr;
    ErrorLogDialog* m_errorLog = nullptr;
};
