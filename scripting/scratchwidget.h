#pragma once

#include "core/groupprocess.h"

#include <QProcess>
#include <QString>
#include <QWidget>

#include <memory>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QSpacerItem;
class QStackedWidget;
class QTextBrowser;
class QTimer;
class QTextDecoder;
class QVBoxLayout;
class QWaitDialog;
class QWebChannel;
class QWebEngineDownloadItem;
class QWebEngineView;
class ScratchBridge;
class XmlPanel;

// The widgets of the Scratch page, built in code under the object names the style sheet and
// tests look for.
class Ui_ScratchWidget {
public:
    QGridLayout* gridLayout_2;
    QHBoxLayout* horizontalLayout_3;
    // None until the page is first shown (or asked to load a block page), and none at all on
    // a display without OpenGL; its place in horizontalLayout_3 is held by a stretch till then.
    QWebEngineView* webEngineView;
    QWidget* widgetCode;
    QGridLayout* gridLayout;
    QFrame* frameTitle;
    QVBoxLayout* verticalLayout;
    QFrame* frameTest;
    QFrame* frameCom;
    QHBoxLayout* horizontalLayout_4;
    QSpacerItem* horizontalSpacer;
    QStackedWidget* stackedWidgetCode;
    QWidget* pageArduino;
    QVBoxLayout* verticalLayout_2;
    QTextBrowser* textBrowserCode;
    QProgressBar* progressBar;
    QTextBrowser* textBrowserResult;
    QWidget* pagePython;
    QVBoxLayout* verticalLayout_3;
    QTextBrowser* textBrowserPythonSrc;
    QPushButton* btnPython;
    QTextBrowser* textBrowserPythonOutput;
    QWidget* XmlControl;
    QHBoxLayout* xmlControlLayout;

    void setupUi(QWidget* page);
    // Puts the view into the place held for it.
    void addWebView(QWidget* page);
};

// The Scratch page: a block editor (a local web page that reaches the page through the web
// channel object "content", a ScratchBridge) for an Arduino Mega 2560 or a MicroPython board,
// the generated code, and the board tools that build, upload or run it. The web view (and with
// it the web engine) is created when the page is first shown, or when a block page is asked
// for before that.
class ScratchWidget : public QWidget {
    Q_OBJECT
public:
    explicit ScratchWidget(QWidget* parent = nullptr);
    ~ScratchWidget() override;

    void setXmlPanel(XmlPanel* panel);
    XmlPanel* xmlPanel() const { return m_xmlPanel; }

    // The port selected in the main window ("ttyUSB0", or a path); the tools get its device path.
    QString portName;

    // The waits the page blocks in; the program keeps the defaults, tests may shorten them.
    struct Timing {
        int toolStartMs = 30000; // for a tool to start
        int transferMs = 30000; // for the module's copy to the board to end
        int progressMs = 5000; // after a build's start, the progress bar moves to 60
        int buildLimitMs = 600000; // a build or upload still running then is stopped
    };
    static Timing& timing();

    // The most of temp.ino that the page reads at its start: some 6,000 lines, far above a
    // sketch that fits an Arduino Mega, and laid out in the code pane within a fraction of a
    // second. A larger file is not read, and the log says so.
    static constexpr qint64 MaxSketchBytes = 256 << 10;

    // The files beside the program that the page loads or starts.
    static QString arduinoPagePath();
    static QString pythonPagePath();
    static QString arduinoToolPath();
    static QString boardToolPath();
    static QString boardModulePath();

    Ui_ScratchWidget* form() { return &ui; }
    QWebChannel* webChannel() const { return channel; }
    // What the block pages reach as "content".
    ScratchBridge* channelObject() const { return bridge; }
    QWaitDialog* waitScreen() const { return waitDialog; }
    QProcess* buildTool() const { return buildProcess; }
    QProcess* boardTool() const { return boardProcess; }
    bool isPelmorSeen() const { return pelmorSeen; }
    bool isMicroPythonSeen() const { return microPythonSeen; }

    // The text passed to the tools after "--port" / "-p": the device path of the port named
    // portName when the link lists it, else portName itself.
    QString toolPort() const;

signals:
    void saveBlockly();

public slots:
    void recvAdruinoUpdateCode(QString code);
    void recvPythonUpdateCode(QString code);
    void switchToDevice(QString code);
    void verifyCodeToDevice();
    void uploadCodeToDevice();
    void runPython();
    bool onRunPython(QString qstrCode);
    void onBtnPythonClicked();
    void sendErrorMessage(QString code);

    void onPageLoadStarted();
    void onPageLoadProgress(int nProgress);
    void onPageLoadFinished(bool bFinished);
    void onDownloadRequested(QWebEngineDownloadItem* item);
    void onDownloadFinished();
    void onProcessFinished(int nCode);
    void onProcessError(QProcess::ProcessError error);
    void onProcessReadStandardOutput();
    void onTimeout();
    void onBuildLimit();
    void onProcessPythonOutput();
    void onProcessPythonError();
    void onProcessPythonFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void OnSerialMessage(int type, QString message);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Chooses the block page; a page not shown yet loads it when it is first shown, unless
    // createView asks for the view at once.
    void switchPage(const QString& name, bool createView);
    bool ensureView();
    // Reads temp.ino into the code pane, making it empty when it is missing.
    void readTempSketch();
    void loadBlockPage();
    void buildArduino(bool upload);
    void resetDecoders();

    Ui_ScratchWidget ui;
    XmlPanel* m_xmlPanel = nullptr;
    GroupProcess* buildProcess = nullptr;
    QByteArray buildOutputTail; // the end of the running build's output
    QTimer* buildLimit = nullptr; // runs while a build does
    bool buildStopped = false; // the running build was stopped at its limit
    QWaitDialog* waitDialog = nullptr;
    QProcess* boardProcess = nullptr;
    bool pelmorSeen = false;
    bool microPythonSeen = false;
    QWebChannel* channel = nullptr;
    ScratchBridge* bridge = nullptr;
    bool webWanted = false;
    QString blockPage; // the block page chosen last
    // The run's output may split a character across reads.
    std::unique_ptr<QTextDecoder> outDecoder;
    std::unique_ptr<QTextDecoder> errDecoder;
};
