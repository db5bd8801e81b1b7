#pragma once

#include "scripting/blocklyconvert.h"

#include <QByteArray>
#include <QList>
#include <QMenu>
#include <QString>
#include <QUrl>
#include <QWidget>

class QFrame;
class QHBoxLayout;
class QIODevice;
class QToolButton;
class QVBoxLayout;
class QWebChannel;
class QWebEngineView;
class BlocklyBridge;
class ScriptWnd;
class XmlPanel;

// The form of the block editor host: the tool strip over the page container. Its object name
// is "BlocklyWindow", which the style sheet styles the tool buttons by.
struct Ui_BlocklyWindow {
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* widget_2 = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    QToolButton* BtnNew = nullptr;
    QToolButton* BtnOpen = nullptr;
    QToolButton* BtnSave = nullptr;
    QToolButton* BtnSaveAs = nullptr;
    QToolButton* BtnExportGCode = nullptr;
    QToolButton* BtnTransmit = nullptr;
    QToolButton* BtnReloadWeb = nullptr;
    QFrame* line = nullptr;
    QToolButton* BtnRun = nullptr;
    QToolButton* BtnStop = nullptr;
    QToolButton* BtnStepRun = nullptr;
    QToolButton* BtnPasue = nullptr;
    QWidget* verticalWidget = nullptr;
    QVBoxLayout* browseContainer = nullptr;

    void setupUi(QWidget* host);
    void retranslateUi(QWidget* host);
};

// The block editor: a tool strip over a web view that shows the local block page of the arm
// family. The page reaches the host through a web channel on which a bridge (BlocklyBridge)
// is the object "content": the host asks with its signals, the page answers by calling the
// bridge, which calls the host's slots of the same names. The answers become actions of the
// script pane: show, run, record (Export), download to the controller box, or run one line as
// a single step. The page's pose blocks read the jog panel.
// The web view (and with it the web engine) is created when the page is first shown, or when
// a load is asked for before that; until then the host works without it.
class BlocklySpliter : public QWidget {
    Q_OBJECT
public:
    explicit BlocklySpliter(QWidget* parent = nullptr);
    ~BlocklySpliter() override;

    void setScriptWnd(ScriptWnd* wnd) { scriptWnd = wnd; }
    void setXmlPanel(XmlPanel* panel) { xmlPanel = panel; }
    // The busy state of the tool strip while a block script runs.
    void setRunning(bool running);
    // A block file ("blockly") or a point file ("pmt") into the page; other suffixes do nothing.
    // A file that is missing, above its limit, not UTF-8 text or (a block file) not well-formed
    // XML is reported in the script pane's log and changes nothing; so does a point file that
    // is no whole point file, after the converter's box.
    void openFile(QString path);
    // Far above real programs (a block file of ten thousand taught points is about 10 MB),
    // low enough for the page to hold.
    static constexpr qint64 MaxBlockFileBytes = 32 << 20;
    static constexpr qint64 MaxPointFileBytes = BlocklyPointConverter::MaxFileBytes;
    // Why the text is not a whole block file (its XML is not well-formed); empty when it is.
    static QString blockFileFault(const QString& text);
    // Drops the record of a load that will never be answered: the one `fromEnd` places before
    // the newest (the bridge replaced it while the page was not listening).
    void forgetLoad(int fromEnd);
    // Loads the page unless it is loaded already.
    void loadPage();
    // Creates the view and its channel unless they exist; false where there is none to be had
    // (block programming off, no OpenGL on the display).
    bool ensureView();

    // The point-file conversion of the block page: a file that is no whole point file gives an
    // empty text after a box that says why.
    static QString pointFileToXml(QString path);
    static QString pointLinesToBlocks(QIODevice& file);
    static void showPointFileRefusal(const QString& refusal);
    static QString makeBlockId();

    // The block page of the running family, and its URL in the interface language.
    static QString pagePath();
    static QUrl pageUrl();
    // The examples of the running family.
    static QString examplesFolder();
    // The remote-debugging address for the web engine from the developer setting: empty (none)
    // unless the setting names a port, which is then bound to the loopback address only.
    static QByteArray remoteDebuggingAddress(const QString& portSetting);

    QString getCurrentFile() const { return currentFile; }
    QString getExportArgument() const { return exportArgument; }
    QString getStepCode() const { return stepCode; }
    int getLoadState() const { return loadState; }
    QWebEngineView* view() const { return webView; }
    QWebChannel* webChannel() const { return channel; }
    // What the page reaches as "content".
    BlocklyBridge* channelObject() const { return bridge; }
    const Ui_BlocklyWindow& form() const { return ui; }
    QMenu* examplesMenu() { return &exampleMenu; }

signals:
    void sendJsText(QString text);
    void LoadBlocklyXml(QString text);
    void getBlocklyCount();
    void clearContent();
    void getPythonCode();
    void saveBlockly();
    void operateMessage(QString qstrText);
    void setBlocklyAngle(double x, double y, double z, double a, double b, double c);
    void setBlocklyCartesian(double x, double y, double z, double a, double b, double c);
    void set3AxisBlocklyAngle(double x, double y, double z);
    void set3AxisBlocklyCartesian(double x, double y, double z);

public slots:
    void receiveJsText(QString text);
    void receiveJsError(QString text);
    void recvBlocklyCount(int nCount);
    void recvUpdateCode(QString code);
    void recvForRunCode(QString code);
    void recvSaveBlockly(QString xmlContent);
    // The page's answer to each LoadBlocklyXml, in order: false when its blocks could not be
    // built (the page then keeps the workspace it had), and a block file taken as the current
    // file by that load is given up for the one before it; true for the blocks of a point file
    // gives up the current file, so that Save asks for a name.
    void recvBlocksLoaded(bool loaded);
    void onPageLoadStarted();
    void onPageLoadProgress(int progress);
    void onPageLoadFinished(bool ok);
    void OnBtnNew();
    void OnBtnRun();
    void OnBtnSave();
    void OnBtnSaveAs();
    void OnBtnOpen();
    void OnBtnExportGCode();
    void OnBtnTransmit();
    void OnBtnReload();
    void OnBtnStepRun();
    void OnBtnPasueRun();
    void receJsLineCode(QString xmlContent);
    void getRovanaAngle(double x, double y, double z, double a, double b, double c);
    void getRovanaCartesian(double x, double y, double z, double a, double b, double c);
    void get3AxisRovanaAngle(double x, double y, double z);
    void get3AxisRovanaCartesian(double x, double y, double z);
    void onActionExampleTriggered(bool triggered);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildExamplesMenu();
    void fitView();
    // The pose the page asks for: the jog panel's when it shows that kind of values (mode),
    // else the page's own values back.
    bool panelPose(int mode, int count, double* values) const;
    // Says in the log why a file was not opened; the log keeps the line across the page's code
    // refreshes until the next file, Save, New, run or step.
    void reportNotOpened(const QString& text);
    void dropFileNotes();

    Ui_BlocklyWindow ui;
    QWebEngineView* webView = nullptr;
    QWebChannel* channel = nullptr;
    BlocklyBridge* bridge = nullptr;
    bool webWanted = false;
    ScriptWnd* scriptWnd = nullptr;
    int loadState = -1;
    int stateBeforeLoad = -1;
    bool navigationRefused = false;
    QString currentFile;
    // Loads the page has not answered yet: the file each made current (empty for a point file,
    // which makes none) and the current file before it.
    struct PendingLoad {
        QString file;
        QString before;
    };
    QList<PendingLoad> pendingLoads;
    QString exportArgument;
    QString stepCode;
    XmlPanel* xmlPanel = nullptr;
    QMenu exampleMenu;
};
