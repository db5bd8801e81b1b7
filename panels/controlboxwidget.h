#pragma once

#include "core/owedanswers.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QStackedWidget;
class QTextBrowser;

// The controller-box page: reads and writes the box's settings, restarts it or restores its
// defaults, and runs, repeats, deletes, reads back and writes the programs stored on it. Every
// exchange is one line through QSerial::sendAndWait, logged in the page's own message log.
class ControlBoxWidget : public QWidget {
    Q_OBJECT
public:
    explicit ControlBoxWidget(QWidget* parent = nullptr);
    ~ControlBoxWidget() override;

    // One exchange: logs the command, waits for its own answer (or, for a read, for expect) and
    // logs the reply. Answers the reply without its line feeds, or "?" when the exchange
    // failed. run: the exchange is a line of that run, refused once its conversation ended.
    QByteArray sendAndLog(const QString& cmd, const QByteArray& expect, int timeoutMs,
        const OwedAnswers::Run& run = {});
    // Appends one paragraph in the given colour; the text is shown as plain text.
    void appendMessage(const QString& text, const QString& colour);

    // A program name the box may store (also the teaching page's download): not empty, without
    // path separators, "..", white space or control characters.
    static bool isSafeProgramName(const QString& name);
    // The names of a file-list reply ("Begin file list/a.gcode/.../End file list").
    static QStringList parseFileList(const QByteArray& reply);

    // True while a sequence waits for the box; nothing else is started meanwhile.
    bool isBusy() const { return m_busy; }

    static const char* const PasswordMask;

public slots:
    void onBtnSystemSetClicked();
    void onBtnUpdateWidgetClicked();
    void onModeCurrentIndexChanged(int index);
    void onWidgetModecurrentChanged(int index);
    void on_btnRestart_clicked();
    void on_btnDefault_clicked();
    void on_btnRunFile_clicked();
    void on_btnRepeatedlyFile_clicked();
    void on_btnRemoveFile_clicked();
    void on_btnReadFile_clicked();
    void on_btnWriteFile_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Busy;
    void buildForm();
    void refresh();
    void readStatus();
    void readModePage(int index);
    void runFileCommand(const char* code);
    QByteArray query(const QString& cmd);
    bool setting(const QString& cmd);
    void queryText(const char* code, QLineEdit* edit);
    void queryIndex(const char* code, QComboBox* box);

    QGridLayout* gridLayout = nullptr;
    QWidget* widget = nullptr;
    QSpacerItem* verticalSpacer = nullptr;
    QTextBrowser* textBrowserMessage = nullptr;

    QLineEdit* lineEditSoftwareVersion = nullptr;
    QLineEdit* lineEditDeviceVersion = nullptr;
    QPushButton* btnRestart = nullptr;
    QPushButton* btnDefault = nullptr;
    QComboBox* comboBoxRepeat = nullptr;
    QComboBox* comboBoxReset = nullptr;
    QComboBox* comboBoxFileList = nullptr;
    QPushButton* btnRunFile = nullptr;
    QPushButton* btnRepeatedlyFile = nullptr;
    QComboBox* comboBoxMode = nullptr;
    QPushButton* btnWriteFile = nullptr;
    QPushButton* btnReadFile = nullptr;
    QPushButton* btnRemoveFile = nullptr;
    QStackedWidget* stackedWidgetMode = nullptr;
    QPushButton* btnUpdateWidget = nullptr;
    QPushButton* btnSystemSet = nullptr;

    QLineEdit* lineEdit485Address = nullptr;
    QComboBox* comboBoxBaudrate = nullptr;
    QLineEdit* lineEditBTName = nullptr;
    QLineEdit* lineEditBTAddress = nullptr;
    QComboBox* comboBoxWifiWork = nullptr;
    QComboBox* comboBoxWifiNet = nullptr;
    QComboBox* comboBoxWifiAgr = nullptr;
    QLineEdit* lineEditWifiName = nullptr;
    QLineEdit* lineEditWifiPass = nullptr;
    QLineEdit* lineEditWifiPort = nullptr;
    QLineEdit* lineEditWifiServerName = nullptr;

    bool m_busy = false;
};
