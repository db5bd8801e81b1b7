#pragma once

#include "core/owedanswers.h"
#include "core/statusfollower.h"
#include "teach/teachpoint.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBoxEx;
class QFile;
class CheckedSave;
class QDoubleValidatorEx;
class QHideEvent;
class QLabel;
class QShowEvent;
class TeachTable;
struct RowWidgets;
class Ui_WndTeach;
class XmlPanel;

// Set while an undo snapshot is being taken, so that a nested request records nothing.
extern bool g_teachSnapshotBusy;
// Set when the user stops a run with the Run/Stop button; ends the repeat loop.
extern bool g_teachStopAll;

// The player's handshake with the device.
enum TeachPlayState {
    PlayStarted = 0,
    PlayAwaitingOk = 1, // a motion, trigger or accessory line has gone out
    PlayStopRequested = 2, // a stop request, an error reply, a closed port or a write error
    PlayOkReceived = 3,
    PlayStopped = 4,
};

// Where the player's lines go: the device, an export file, or a download to the controller
// box (1 until "o120" has gone out, then one more for every line).
using TeachOutputMode = int;
enum : TeachOutputMode { OutputExport = -1, OutputDevice = 0, OutputDownload = 1 };

// The teaching page: a table of points recorded from the jog panel, edited in place, kept in
// point files, with an undo history of whole-table snapshots.
class WndTeach : public QWidget {
    Q_OBJECT
public:
    explicit WndTeach(QWidget* parent = nullptr);
    ~WndTeach() override;

    Ui_WndTeach* form() const { return ui; }

    // Not owned; the page takes it into its layout while shown.
    void setXmlPanel(XmlPanel* panel);
    XmlPanel* xmlPanel() const { return m_xmlPanel; }

    // Asks the player to stop (play state 2); the waiting or the next step ends the run.
    void requestStop();
    int playState() const { return m_playState; }

    // 1 while a range is played: only Stop stays pressable and the row operations refuse.
    void setRunning(int running);
    int isRunning() const { return running; }

    void updateTableGeometry();

    // Rows and points.
    void appendRow(const TeachPoint& point);
    // Inserts the points as rows from at on, in one pass with the view's updates and layout
    // held: the one road of Open, Undo, Redo and Paste.
    void insertRows(int at, const QVector<TeachPoint>& points);
    // The widgets of a row are built when it comes into view; this builds them now.
    void ensureRowWidgets(int row);
    void writeRow(const TeachPoint& point, int row);
    bool readRow(int row, TeachPoint& point);
    void deleteRow(int row);
    bool swapRows(int a, int b);
    void setRowValueEditor(int row, const QString& trigger, const QString& value);
    void setAccessoryValueWidget(int row, const QString& accessory, QStringList values);
    void updateTriggerValueEditor();
    QString newPointTriggerValue() const;

    // Point files.
    // *refusal: why, when what stands at path is no regular file (left as it stands).
    bool writePointFile(const QString& path, QString* refusal = nullptr);
    // What an open took otherwise than the file holds it.
    struct Opening {
        int skipped = 0; // lines that could not be read and were left out
        // Lines holding a value the table shows changed: rounded as its cells round, or a text
        // its selectors lack shown as their first entry, or a value left out.
        int changedLines = 0;
        QStringList changedKinds; // what changed (pause, move value, ...), each once
        int firstChangedLine = 0; // counted from 1, the header included
        QString firstChange; // e.g. "pause 1.50 s shown as 2 s"
    };
    bool readPointFile(const QString& path, Opening* opening = nullptr);

    QString currentFilePath() const { return currentFile; }
    const QStringList& snapshotList() const { return snapshots; }
    int snapshotPosition() const { return snapshotIndex; }
    const TeachPoint& copiedPoint() const { return clipboardPoint; }
    QMenu* examples() { return &exampleMenu; }
    QMenu* rowActions() const { return rowMenu; }

public slots:
    void OnBtnNew();
    void OnBtnOpen();
    void OnBtnSave();
    void OnBtnSaveAs();
    void OnBtnDown();
    void OnBtnUp();
    void OnBtnDel();
    void OnBtnAdd();
    void OnBtnUndo();
    void OnBtnRedo();
    void OnBtnCopy();
    void OnBtnPaste();
    void OnTableItemChanged(int row, int col);
    void OnTableTriggerChanged(QComboBoxEx* pComboBox, const QString& text);
    void OnUITriggerChanged(const QString& text);
    void OnComboBoxExSlider(QComboBoxEx* pComboBox, const QString& text);
    void onComboboxModelChanged(int index);
    void funL2R();
    void funR2L();
    void onLineEditChanged();
    void onComboxChanged(int index);
    void onTableWidgetChanged();
    void OnSerialMessage(int type, QString message);
    void onActionExampleTriggered(bool triggered);
    // The player: Run (also Stop while running), Step, and the timer's tick.
    void OnBtnRun();
    void OnBtnStepRun();
    void OnTick();
    void onBtnExportGCode();
    void onBtnTransmit();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // laterRepetition: a repetition after the first of a Run, whose wait for the answers
    // owed is the run's own, unbounded and unannounced; otherwise the run's start, which says
    // what it waits for and gives up past the start's bound.
    void startPlayback(int first, int end, bool laterRepetition = false);
    // With no port open (and no virtual robot) a run on the device ends before it starts, and
    // says why; false when the link takes lines.
    bool refuseWithoutPort();
    // tableDone: the range was played to its end, so an export's or download's G-code file
    // is whole and replaces the old one; otherwise the old file stays as it was.
    void stopPlayback(bool tableDone = false);
    bool sendStep();
    // waited: the next step waits for this line's "ok" (not so for a pause line).
    void emitLine(const QString& line, bool waited = true);
    // Sends the line to the device; when waited, the next step waits for its own answer. False
    // when it could not be written.
    bool sendOwed(const QString& line, bool waited);
    // The step waits for the answer of the line it is about to send.
    void awaitNextLine();
    // The player's notice under the table (waiting for owed answers, a run that did not
    // start); an empty text hides it.
    void showPlayerNotice(const QString& text);
    // The accessory's device line of a row as readRow reads it: from the row's widgets once
    // built, else from what they are to hold. Playing a row never builds its widgets: on a
    // hidden page that cost an export some seventeen times the rest of a row's work.
    QString accessoryCommand(const TeachPoint& point) const;
    // Export and download: opens the G-code file to be written beside the old one; false, said
    // to the user, when it cannot be. startOutput then plays the table once into it.
    bool openOutput(const QString& gcodePath);
    void startOutput(TeachOutputMode mode);
    // Replaces the old G-code file by the one written when whole, else drops it.
    void finishOutput(bool whole);

    void fillExampleMenu();
    // Widens the trigger's and the accessory's columns to what their widgets need to show their
    // texts whole in the page's language, font and style, measured once: the trigger selector's
    // longest name, the longest key of any list trigger, the accessory selector's longest entry,
    // the conveyor's move kind and the edits' placeholders.
    void fitWidgetColumns();
    // Add, Delete, Up, Down, Copy and Paste: the change, then at most one undo step.
    void asOneStep(const std::function<void()>& change);
    void moveCurrentRow(int step);
    // Reads and checks the whole file without touching the table; false after a message says
    // why the file was refused. With opening, also what the table will show otherwise.
    bool readPoints(const QString& path, const QString& machineName, QVector<TeachPoint>& points,
        Opening* opening);
    // Compares a line's fields with what the table shows of the point read from them.
    void noteChanges(
        const QStringList& fields, const TeachPoint& point, int line, Opening& opening) const;
    // Translates the accessory's texts; false for a row whose accessory move cannot be shown as
    // it was written (a kind the conveyor lacks, a kind for the slider, values for an unknown
    // accessory).
    bool takeAccessory(TeachPoint& point) const;
    // Says what an open left out or changed; saveAsks: the file is not the current file, and
    // the message says why.
    void tellOpening(const Opening& opening, bool saveAsks);
    void setRowMode(int row, int mode);
    TeachTable* teachTable() const;
    // Fills a row that exists, without laying the view out. Its widgets are built now or once
    // the row is in view (or read, or changed); until then the row keeps what they are to hold.
    void buildRow(const TeachPoint& point, int row, bool widgetsNow);
    void buildRowWidgets(int row, const RowWidgets& widgets);
    // Takes down the widgets of a row that left the view, keeping what they hold for the row's
    // next build: only the rows in view hold widgets.
    void releaseRowWidgets(int row);
    // What a row's widgets are to hold for the point.
    RowWidgets rowWidgetsFor(const TeachPoint& point) const;
    void readPendingRow(const RowWidgets& widgets, TeachPoint& point) const;
    QString shownAccessory(const QString& accessory) const;
    void buildValueCell(int row, const QString& trigger, const QString& value);
    // The text a cell holds once the normaliser has seen it: numbers limited and formatted,
    // text cells without line breaks, control characters and commas.
    static QString normalCellText(int col, const QString& text);
    // A number of a point as its cell shows it.
    static QString shownNumber(int col, float value);
    // Loads one entry of the undo history into the table; false when it could not be staged or
    // read, the table then as it was.
    bool showSnapshot(int index);
    void updateUndoButtons();
    void refuse(const char* text, const QString& why = QString());
    QString tableText(int row, int col) const;

    Ui_WndTeach* ui = nullptr;
    QString currentFile;
    // The file of the last Open when the table did not take it whole: Save asks for a name
    // rather than write over it, even once an export has named it the current file.
    QString keptFile;
    int running = 0;
    XmlPanel* m_xmlPanel = nullptr;
    QDoubleValidatorEx* pauseValidator = nullptr;
    QWidget* triggerValueEditor = nullptr;
    TeachPlayState m_playState = PlayStarted;
    // The range played: rows from firstRow up to, not including, endRow.
    int firstRow = 0;
    int endRow = 0;
    int currentRow = 0;
    // false: the next step sends the row's motion line; true: its trigger, accessory and pause.
    bool motionSent = false;
    // Start of the last tick that ran a step; the pause gate measures from it.
    QElapsedTimer lastSendTime;
    bool aborted = false;
    QTimer playerTimer;
    bool inTick = false;
    // The number, in the link's record of owed answers, of the line whose own answer the next
    // step waits for (0: nothing to wait for).
    quint64 m_awaitedLine = 0;
    // The run's share of the conversation with the device: one for all repetitions of a Run.
    OwedAnswers::Run m_run;
    // The conversation ended under the run: says why, and ends the run.
    bool endIfConversationEnded();
    QLabel* m_playerNotice = nullptr;
    // After a run, while the arm still reports "<Run," or "<Hold", the status is asked for
    // again once a second: the window keeps working meanwhile.
    StatusFollower m_statusPoll;
    TeachOutputMode outputMode = OutputDevice;
    QString outputFile;
    // The G-code file being written: committed over the old one only once the table has been
    // played to its end, so a stop, a crash or a kill leaves the old file whole.
    std::unique_ptr<CheckedSave> m_output;
    // The player's notice says that the undo history could not be written.
    bool m_undoNoticeShown = false;
    TeachPoint clipboardPoint;
    QStringList snapshots;
    bool suppressSnapshot = false;
    // Rows are being written in bulk: their cells are normal already.
    bool m_filling = false;
    int snapshotIndex = 0;
    QMenu exampleMenu;
    // The least widths of the accessory value cell's move kind and edits (fitWidgetColumns).
    int m_moveKindWidth = 0;
    int m_moveValueWidth = 0;
    int m_moveSpeedWidth = 0;
    QMenu* rowMenu = nullptr;
    QAction* editAction = nullptr;
    QAction* updateAction = nullptr;
};
