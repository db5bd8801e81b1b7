#pragma once

#include <QHash>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QKeyEvent;
class QLabel;
class QLineEdit;
class ToolContorl;
class XmlControler;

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
// A field the user typed into keeps its text over the reports until a jog is sent or a report
// written outside a wait shows the arm's pose in it: the jog after a wait goes to the typed
// fields over the stood pose. A jog that is not sent (no port, a write error) leaves every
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
    void setValue(const QString& key, const QString& text);
    // Where the arm reported it stands: shown as it came, even beyond the field's limits,
    // which judge what the user types, not the arm's pose.
    void showReportedValue(const QString& key, const QString& text);
    // Another page sent joint axis (0 for J1) to angle: in joint mode its field shows it, as
    // after a jog of the panel's own, until a status report tells the pose.
    void showJointTarget(int axis, const QString& angle);
    int getMode() const { return runMode; }
    void setMode(int mode) { runMode = mode; }
    float getAxisOffset(int index) const;
    float jogStep() const;
    // Sends the move to the pose of the six fields, when each of them holds a number of its
    // range (a field that the panel lacks counts 0); otherwise warns and sends nothing.
    void jogMove();
    // The same for Return in a field: after a wait for the arm's pose the field keeps what was
    // typed in it.
    void jogMove(QLineEdit* typed);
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
    // Ends a waiting jog unsent (STOP, Esc).
    void cancelJogWait();
    // Shows a text about the jog under the rows, wrapped whole at the panel's width; an empty
    // text hides it.
    void showNotice(const QString& text);
    // Sends a line of the panel's own controls that moves the arm (the zero pose, the rail):
    // true when every part went out; otherwise the panel says why and the caller leaves its
    // fields as they were.
    bool sendMove(const QStringList& parts);
    // The fields typed into since they last showed the arm's pose, by pname.
    QStringList typedFields() const { return m_typed.keys(); }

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
    void writeValue(const QString& key, const QString& text, bool reported);
    // A jog kept until the pose is known: a field stepped by delta, a key's axis, or the move
    // to the fields with one field's typed text.
    struct PendingJog {
        enum Kind { Step, Key, Move } kind = Move;
        QString key; // the field's pname
        QPointer<QLineEdit> field; // a field that is no pose field
        double delta = 0;
        int axis = -1;
        double sign = 0;
        QString typed;
    };
    // True when the jog may be computed now; otherwise it waits (or is ignored while another
    // one waits).
    bool poseReadyFor(const PendingJog& jog);
    QString poseKeyOf(const QLineEdit* field) const;
    void askForStatus();
    void finishJogWait();
    void endJogWait(const QString& notice);
    void runJog(const PendingJog& jog);
    // Sends the jog's line; a jog that did not go out says why. True when it went out.
    bool sendJog(const QString& line);
    void jogNotSent(bool portWasOpen);
    void restoreTypedFields();
    void watchTyping();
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
    QHash<QString, QString> m_typed; // pname -> text typed since the field showed the pose
};
