#pragma once

#include "core/owedanswers.h"

#include <QByteArray>
#include <QString>
#include <QStringRef>
#include <QVector>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;
class QListWidget;
class QTextBrowser;
class QToolButton;

// The widgets of the G-code page, built in code with the object names the style sheet uses.
struct Ui_GcodeWidget {
    QGridLayout* gridLayout = nullptr;
    QWidget* widget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* btnOpen = nullptr;
    QToolButton* btnClear = nullptr;
    QToolButton* btnStart = nullptr;
    QToolButton* btnStop = nullptr;
    QToolButton* btnDownload = nullptr;
    QListWidget* listWidgetGCode = nullptr;
    QTextBrowser* textBrowserResult = nullptr;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);
};

// The G-code page: lists the lines of a G-code file, streams them to the device one line per
// "ok", or stores them in the controller box as a named program. The list is the program.
class GcodeWidget : public QWidget {
    Q_OBJECT
public:
    explicit GcodeWidget(QWidget* parent = nullptr);
    ~GcodeWidget() override;

    // Names the program after the file and appends the file's lines to the list.
    // A file that cannot be read (missing, not openable, not text, above the limits) is
    // reported in the log and changes nothing else.
    void setFile(QString path);
    // Ends a run: a wait for a line's answer ends at once, the answer still owed to the link's
    // record, so that the next run waits for it before its first line.
    void stop();
    void loadFile(const QString& path);
    void addLine(QByteArray line);
    // Appends one entry to the log; the text is shown as it stands, never as markup.
    void log(const QString& text, const QString& colour);

    bool isStopped() const { return stopFlag; }
    // The base name of the file last set: the program name of a download to the box.
    QString programName() const { return m_programName; }
    Ui_GcodeWidget* form() { return &ui; }

    // The log colours.
    static const char* const FileColour;
    static const char* const SentColour;
    static const char* const ReplyColour;
    static const char* const FailColour;

    // The largest file the page lists, and the most lines: far above real programs, and low
    // enough that a listed file stays within a few hundred megabytes.
    static constexpr qint64 MaxFileBytes = 64 << 20;
    static constexpr int MaxFileLines = 1000000;
    // The log keeps at least this many entries, the newest, and drops the oldest in batches
    // of LogTrimEntries.
    static constexpr int MaxLogEntries = 10000;
    static constexpr int LogTrimEntries = 1000;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void onBtnOpenClicked();
    void onBtnClearClicked();
    void onBtnStartClicked();
    void onBtnStopClicked();
    void onBtnDownLoad();

private:
    // Reads the file whole, then (replace) empties the page and lists it, or appends it.
    bool readFile(const QString& path, bool replace);
    static QVector<QStringRef> splitLines(const QString& text);
    void addLines(const QVector<QStringRef>& lines);
    static constexpr int BatchLines = 20000;
    static constexpr int ProgressFromLines = 200000;

    // One line through the link, waiting for "ok". A wait without time limit also ends when
    // the program is told to quit: the wait pumps events but is no event loop of its own, so
    // the exit would otherwise wait for a reply that may never come.
    // stoppable: Stop ends the wait for the answer.
    // One line of the run or download m_run, waited for by its own answer.
    bool sendLine(const QString& line, QByteArray& reply, int timeoutMs, bool stoppable = false);
    // The conversation of m_run ended: logs why, true.
    bool logIfConversationEnded();
    void setBusy(bool busy);
    // Each strip button at least as wide as its caption needs.
    void fitButtonsToCaptions();
    // Highlights row i, unless the list was cleared since the caller took its lines.
    void highlight(int row, quint64 generation);

    Ui_GcodeWidget ui;
    bool stopFlag = false;
    // The run's or download's share of the conversation with the device.
    OwedAnswers::Run m_run;
    QString m_programName;
    quint64 m_generation = 0; // counts the times the list was emptied
};
