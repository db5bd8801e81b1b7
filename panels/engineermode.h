#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPoint;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;
class XmlPanel;

// The command page: a console that logs every serial message coloured and time-stamped, a
// command line with a recall history, and the shared jog panel in a column at its right.
// It is also where received lines reach the arm model and refresh the jog panel's pose.
class engineermode : public QWidget {
    Q_OBJECT
public:
    explicit engineermode(QWidget* parent = nullptr);
    ~engineermode() override;

    // Keeps the shared jog panel, which the page shows beside its console.
    void setXmlPanel(XmlPanel* panel);
    XmlPanel* xmlPanel() const;

    // Appends a time-stamped line in the given colour to the console at once, after the lines
    // still waiting to be shown.
    void appendConsoleLine(const char* text, const char* colour);

    // The text as it may be shown: the value of a secret setting line (the box's WIFI
    // password, the Bluetooth pairing code) is masked.
    static QString maskSecrets(const QString& text);
    // True for a query whose answer carries a secret.
    static bool isSecretQuery(const QString& line);
    static const char* const Mask;

    const QStringList& history() const { return commandHistory; }

    static constexpr int MaxConsoleLines = 300;
    // Lines from the link wait this long to be shown together: a talkative device costs one
    // layout per batch, not one per line.
    static constexpr int BatchMs = 30;

signals:
    void sigCommand(QString cmd);

public slots:
    void OnButtonSendCommand();
    void slot_ConsoleMenu(const QPoint& pos);
    void slot_ClearConsole();
    void OnSerialMessage(int type, QString message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A line as the console shows it: stamped, masked, shortened (TextLines), and its colour.
    struct ConsoleLine {
        QString text;
        QString colour;
    };
    // Takes the line for the next batch, unless the echo filter hides it. Reads the filter and
    // the time now, so that the line is shown as it was when it came.
    void queueConsoleLine(const QString& text, const char* colour);
    // Shows the waiting lines in one edit of the console.
    void showQueuedLines();
    void buildForm();
    void updateJointPose();
    void updateCartesianPose();
    // The jog panel's six pose fields (px .. pc) and the rail, as a status report tells them.
    void showReportedPose(const std::array<float, 6>& pose, float rail);

    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QTextBrowser* consoleInfo = nullptr;
    QWidget* commandline = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLineEdit* editCMD = nullptr;
    QPushButton* buttonSend = nullptr;
    QCheckBox* checkBoxPosition = nullptr;
    QWidget* wdg_debug_control = nullptr;
    QVBoxLayout* verticalLayout = nullptr;

    QAction* m_clearAction = nullptr;
    QPointer<XmlPanel> m_xmlPanel;
    QStringList commandHistory;
    int historyIndex = 0;
    // At most MaxConsoleLines, the newest: older ones would leave the console at once.
    QList<ConsoleLine> m_queued;
    QTimer m_batchTimer;
};
