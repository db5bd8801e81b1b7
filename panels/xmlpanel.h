#pragma once

#include <QHash>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "panels/shownpose.h"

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
// into the fields), and is computed from that pose; meanwhile the panel says that it waits.
// The wait ends unsent with its reason past its bound, at STOP, at Esc in the panel's window,
// and when the port closes. A press of the panel's own moving controls while a jog waits (for
// the arm to stand, or for a stop's hold to end) is not sent, and the panel says so: it would
// read fields that the waiting move has not written yet.
//
// What a watched field (the six pose fields, the rail's field, the tool panel's extra-axis
// field) shows is decided here alone, from three values: the arm's last report, the target of
// the last move sent to that axis (ShownPose: whichever is newer), and text the user typed.
// Typed text is the user's from the first key that changed it until a move that carries it
// was sent, or until Esc in the field takes it back (the field then shows the target or the
// report again); meanwhile no report, nor another page's target, replaces it, while the other
// fields follow the arm, and the field is tinted as not sent. So Return moves the typed fields
// to their typed values and every other axis to where the arm stands. A move that is not sent
// (no port, a write error, STOP) changes nothing of this and says why.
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
    // watched field it is theirs as typed text is.
    void setValue(const QString& key, const QString& text);
    // Where the arm reported the axis (a pose key, "slideEdit"): shown as it came, even beyond
    // the field's limits, which judge what the user types, not the arm's pose; a report asked
    // before the axis' last sent move is kept for later but not shown over that move's target.
    // A field holding typed text keeps it.
    void showReportedValue(const QString& key, const QString& text);
    // Another page sent joint axis (0 for J1) to angle: in joint mode its field shows it, as
    // after a jog of the panel's own, until a status report tells the pose (typed text stays).
    void showJointTarget(int axis, const QString& angle);
    // A move of the panel's own controls that went out put the axis (a pose key, "slideEdit")
    // at text (the zero pose, the rail): its fields show it, except those holding typed text
    // that the move did not carry.
    void showMovedTo(const QString& key, const QString& text);
    // What the axis' fields show when nothing is typed into them: the newer of its last sent
    // target and its last report (as reported, not cut).
    QString shownPose(const QString& axis) const;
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
        Ignored,
    };
    static constexpr int JogNoticeCount = int(JogNotice::Ignored) + 1;
    static QString noticeText(JogNotice notice, int seconds = 0);
    // Ends a waiting jog unsent (STOP, Esc).
    void cancelJogWait();
    // Shows a text about the jog under the rows, wrapped whole at the panel's width; an empty
    // text hides it.
    void showNotice(const QString& text);
    // Sends a line of the panel's own controls that moves the arm (the zero pose, the rail,
    // the tool panel's extra axis): true when every part went out; otherwise the panel says
    // why and the caller leaves its fields as they were (showMovedTo follows a sent move). A
    // line kept back by a stop's hold is waited for, said under the rows; a press meanwhile is
    // not sent. carries: the watched fields whose text the line took, which are no longer
    // typed once sent.
    bool sendMove(const QStringList& parts, const QStringList& carries);
    // The watched fields holding typed text not yet sent, by key (pname, or toolAxisKey()).
    QStringList typedFields() const { return m_typed.values(); }
    // Esc in a watched field: its typed text gives way to the axis' pose (shownPose); false
    // when it held none.
    bool takeBackTyped(QLineEdit* field);
    // A control of the panel wrote a number into the field for the user (a copy button): the
    // text is theirs as if typed.
    void noteTyped(QLineEdit* field);
    // The pnames of the six pose fields, J1 (X) to J6 (C).
    static QStringList poseKeys();
    // The key of the tool panel's extra-axis field among the watched fields; its axis is the
    // rail's, "slideEdit".
    static QString toolAxisKey() { return QStringLiteral("lineEditNumber"); }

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
    // A field whose text the panel decides: its key, its axis and whether it is the tool
    // panel's (which shows reports uncut, as the tool panel always did).
    struct Watched {
        QString key;
        QString axis;
        QPointer<QLineEdit> edit;
        bool tool = false;
    };
    const Watched* watchedOf(const QLineEdit* edit) const;
    // The one writer of a watched field: unless it holds typed text, it shows its axis' pose.
    // tellZ: the drawing page hears the Z field's new text.
    void showField(const Watched& field, bool tellZ);
    void showAxis(const QString& axis, bool tellZ);
    // False, with the notice, while an earlier move of the panel still waits to go out.
    bool takePress();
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
    void askForStatus();
    void finishJogWait();
    void endJogWait(const QString& notice);
    void runJog(const PendingJog& jog);
    // Sends the jog's line, which carried the texts (by axis; empty for a field the panel
    // lacks): those become the axes' targets. A jog that did not go out says why. toldZ: the
    // key whose field tells the drawing page its new text (a key jog's). True when it went out.
    bool sendJog(const QString& line, const QStringList& carried, const QString& toldZ = QString());
    void jogNotSent(MoveSent why);
    void watchTyping();
    void setTyped(const QString& key, bool typed);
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
    // steppedText, the text it is about to show; carried gets each axis' number text (empty
    // for a field the panel lacks). False after a warning that names the field.
    bool moveLine(QString* line, QStringList* carried, const QLineEdit* stepped = nullptr,
        const QString& steppedText = QString());
    bool checkedValue(const QString& key, double* value, const QLineEdit* stepped,
        const QString& steppedText, QString* text);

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
    bool m_sending = false; // a move of the panel's own is being written (or held)
    QList<Watched> m_watched;
    QHash<QString, ShownPose> m_axes; // by axis: "px" .. "pc", "slideEdit"
    QSet<QString> m_typed; // keys of the watched fields holding typed text not yet sent
};
