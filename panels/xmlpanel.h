#pragma once

#include <QHash>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

class QKeyEvent;
class QLabel;
class QLineEdit;
class ToolContorl;
class XmlControler;
enum class MoveSent;

// The jog panel: a list of rows built from the machine's panel file (Angle.xml in joint mode,
// Cartesian.xml in Cartesian mode). Holds the pose fields and sends absolute jog moves.
//
// A jog line carries all six fields, so it is computed only while the link's PoseWatch holds
// the fields for the arm's pose. A jog pressed while it does not first asks the arm for its
// status until a report shows it standing (the page that shows the link's reports writes them
// into the fields), and is computed from that pose; meanwhile the panel says that it waits,
// and further jogs are ignored. The wait ends unsent with its reason past its bound, at STOP,
// at Esc in the panel's window, and when the port closes.
//
// Text the user typed into a pose field or the rail's field is theirs from the first key that
// changed it until a move that carries it was sent, or until Esc in the field takes it back
// (the field then shows where the arm was last reported); meanwhile no report, nor another
// page's target, replaces it, while the other fields follow the arm, and the field is tinted
// as not sent. So Return moves the typed fields to their typed values and every other axis to
// where the arm stands. A jog that is not sent (no port, a write error, STOP) leaves every
// field as it was and says why.
class XmlPanel : public QListWidget
{
    Q_OBJECT
public:
    // The wait of a jog for the arm to stand; tests shorten it.
    struct JogWaitTiming {
        int boundMs = 15000;
        int askMs = 250; // the status query goes again this often while none is in flight
    };
    static JogWaitTiming& jogWaitTiming();

    explicit XmlPanel(QWidget* parent = nullptr);
    ~XmlPanel() override;

    void loadPanelFile(const QString& path);
    void clearPanel();
    void resetPositionEdits();

    // The control with this pname in the first row that has one, or null.
    QWidget* findEdit(const QString& key) const;
    QString getValue(const QString& key) const;
    // A value put into the field for the user to move to (a teaching point to edit): in a
    // pose field or the rail's it is theirs as typed text is.
    void setValue(const QString& key, const QString& text);
    // Where the arm reported it stands: shown as it came, even beyond the field's limits,
    // which judge what the user types, not the arm's pose. A field holding typed text keeps
    // it and only remembers the pose for Esc.
    void showReportedValue(const QString& key, const QString& text);
    // Another page sent joint axis (0 for J1) to angle: in joint mode its field shows it, as
    // after a jog of the panel's own, until a status report tells the pose (typed text stays).
    void showJointTarget(int axis, const QString& angle);
    // A move of the panel's own controls put the field's axis at text (the zero pose): the
    // field shows it as given, typed text included.
    void showMovedTo(const QString& key, const QString& text);
    int getMode() const { return runMode; }
    void setMode(int mode) { runMode = mode; }
    float getAxisOffset(int index) const;
    float jogStep() const;
    // Sends the move to the pose of the six fields (Return in one of them), when each of them
    // holds a number of its range (a field that the panel lacks counts 0); otherwise warns and
    // sends nothing.
    void jogMove();
    // A field's number moved by delta, then the move there (jog buttons, the wheel). The field
    // shows its new number only once the whole move has passed its checks: a refused jog
    // leaves every field as it was, so no later move carries a step that was not sent.
    void stepAndJog(QLineEdit* field, double delta);
    // The number of a field by key, 0 for a field that the panel lacks; false after a warning
    // when the field holds no number of its range.
    bool checkedValue(const QString& key, double* value);
    void bindJogButtons();
    void clickGripperButtons(bool on);

    const QList<XmlControler*>& getRows() const { return rows; }
    ToolContorl* getToolPanel() const { return toolPanel; }
    QString getPanelPath() const { return panelPath; }
    // Entries of the last loaded file that were skipped because a value of theirs is no number
    // of its range: the reset offsets (all 0 then), or one control (an edit stays, empty and
    // without limits; any other control is left out). The program log names each.
    int skippedEntries() const { return skipped; }

    // The number text after key in a settings line such as "$134=150.000".
    static QString extractSettingValue(const QString& line, const QString& key);

    // Jog keys: also called by the main window for key releases it forwards.
    void keyPressEvent(QKeyEvent* event) override;

    // A jog waits for the arm to stand; the text the panel shows about it (or about how its
    // last wait ended).
    bool isJogWaiting() const { return m_waiting; }
    QString jogNotice() const;
    // Every text the panel shows under its rows, translated; NoStand names seconds.
    enum class JogNotice {
        WaitingForStand,
        WaitingForStop,
        NoStand,
        Cancelled,
        PortClosed,
        NoPort,
        NotWritten,
        Dropped,
    };
    static constexpr int JogNoticeCount = int(JogNotice::Dropped) + 1;
    static QString noticeText(JogNotice notice, int seconds = 0);
    // Ends a waiting jog unsent (STOP, Esc).
    void cancelJogWait();
    // Shows a text about the jog under the rows, wrapped whole at the panel's width; an empty
    // text hides it.
    void showNotice(const QString& text);
    // Sends a line of the panel's own controls that moves the arm (the zero pose, the rail):
    // true when every part went out; otherwise the panel says why and the caller leaves its
    // fields as they were. A line kept back by a stop's hold is waited for, said under the
    // rows. carries: the fields whose text the line took, which are no longer typed once sent.
    bool sendMove(const QStringList& parts, const QStringList& carries);
    // The fields holding typed text not yet sent, by pname.
    QStringList typedFields() const { return m_typed.values(); }
    // Esc in a field: its typed text gives way to the pose last reported; false when it held
    // none.
    bool takeBackTyped(QLineEdit* field);
    // A control of the panel wrote a number into the field for the user (a copy button): the
    // text is theirs as if typed.
    void noteTyped(QLineEdit* field);
    // The pnames of the six pose fields, J1 (X) to J6 (C).
    static QStringList poseKeys();

signals:
    void penHeightChanged();
    void updateZNumber(QString qstrNumber);
    void updateToolName(int index);

public slots:
    void onSerialMessage(int type, QString message);
    void Onx_decClicked();
    void Onx_incClicked();
    void Ony_decClicked();
    void Ony_incClicked();
    void Onz_decClicked();
    void Onz_incClicked();
    void Ona_decClicked();
    void Ona_incClicked();
    void Onb_decClicked();
    void Onb_incClicked();
    void Onc_decClicked();
    void Onc_incClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Who writes a field: the panel's own sent move (typed text goes), a value for the user
    // (it becomes typed text), another page's target or the arm's report (typed text stays;
    // the report unchecked by the field's limits).
    enum class Writer { Own, User, Target, Report };
    void writeValue(const QString& key, const QString& text, Writer writer);
    // A jog kept until the pose is known: a field stepped by delta, a key's axis, or the move
    // to the fields.
    struct PendingJog {
        enum Kind { Step, Key, Move } kind = Move;
        QString key; // the field's pname
        QPointer<QLineEdit> field; // a field that is no pose field
        double delta = 0;
        int axis = -1;
        double sign = 0;
    };
    // True when the jog may be computed now; otherwise it waits (or is ignored while another
    // one waits).
    bool poseReadyFor(const PendingJog& jog);
    QString poseKeyOf(const QLineEdit* field) const;
    // The pname of a pose field or the rail's (the fields whose typing is watched), or empty.
    QString typingKeyOf(const QLineEdit* field) const;
    void askForStatus();
    void finishJogWait();
    void endJogWait(const QString& notice);
    void runJog(const PendingJog& jog);
    // Sends the jog's line; a jog that did not go out says why. True when it went out.
    bool sendJog(const QString& line);
    void jogNotSent(MoveSent why);
    void watchTyping();
    void setTyped(QLineEdit* field, const QString& key, bool typed);
    void dropTyped(const QStringList& keys);
    void stepAndJogNow(QLineEdit* field, double delta);
    void keyJogNow(int axis, double sign);
    static QString translateText(const char* text);
    void jogAxis(int axis, double sign);
    void keyJog(int axis, double sign);
    bool checkedStep(double* step);
    // The field's number moved by delta as the field would show it; false after a warning.
    bool steppedValue(QLineEdit* field, double delta, QString* next);
    // The move line to the pose of the six fields, where stepped (when given) counts with
    // steppedText, the text it is about to show; false after a warning that names the field.
    bool moveLine(
        QString* line, const QLineEdit* stepped = nullptr, const QString& steppedText = QString());
    bool checkedValue(
        const QString& key, double* value, const QLineEdit* stepped, const QString& steppedText);

    QList<XmlControler*> rows;
    float axisOffsets[6] = { 0, 0, 0, 0, 0, 0 };
    int runMode = 0;
    ToolContorl* toolPanel = nullptr;
    QString panelPath;
    int skipped = 0;

    bool m_waiting = false;
    PendingJog m_pending;
    QTimer m_waitBound;
    QTimer m_ask;
    qint64 m_lastAsk = 0;
    QLabel* m_notice = nullptr;
    QSet<QString> m_typed; // pnames of the fields holding typed text not yet sent
    QHash<QString, QString> m_pose; // pname -> the text the field shows when nothing is typed
};
