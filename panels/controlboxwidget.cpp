/*
 * Drives a settings page for a control box on the serial link: it builds the form, reads the box's
 * state into it, writes edited values back and moves program files to and from the box. Nearly all
 * traffic is short text codes passing through sendAndLog, which logs both sides and turns a
 * failure into "?". The slots start by testing m_busy and hold a Busy object while they talk,
 * because waiting for a reply must not let a second exchange begin. Reading the mode also turns
 * the stacked page, whose change signal fetches that mode's fields within the same sequence.
 */
#include "panels/controlboxwidget.h"

#include "core/apppaths.h"
#include "core/checkedsave.h"
#include "core/qserial.h"
#include "core/secretmask.h"
#include "core/usertextfile.h"
#include "panels/fieldtext.h"
#include "panels/wheelguard.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextBrowser>

namespace {

// These go unquoted into the font tag that appendMessage builds, so they must stay plain colour
// values without spaces.
const char* const SentColour = "#3C3F4F";
const char* const ReplyColour = "#E6AA46";
const char* const FailColour = "#DD6D67";

// The expected texts handed to sendAndWait, one per kind of exchange: "ok" for commands, a line
// end for one-line values, the closing words for the file list and a blank line for a file's
// content.
const QByteArray AwaitOk = QByteArrayLiteral("ok");
const QByteArray AwaitLine = QByteArrayLiteral("\n");
const QByteArray AwaitFileList = QByteArrayLiteral("End file list");
const QByteArray AwaitBlankLine = QByteArrayLiteral("\n\n");

// A list index from a reply: surrounding white space allowed, anything else that is not a
// number selects the first entry.
int replyIndex(const QByteArray& reply)
{
    // " 2\r" gives 2, while "?" (the failure mark of query) does not convert and gives 0. A
    // negative or too large number is passed on as it is; queryIndex does the range check.
    bool ok = false;
    const int n = reply.trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

// The parent owns the label. It is returned so that the caller can still give it an object name,
// as the captions outside the mode pages do.
QLabel* caption(QWidget* parent, const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Returns the same pointer with its own type, so creating, naming and placing fit into one
// assignment to a member. For the buttons the name matters beyond styling: connectSlotsByName
// finds their slots by it.
template <typename T> T* place(T* w, const char* name, int x, int y, int width, int height)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(x, y, width, height);
    return w;
}

// The order of items is part of the protocol: the page sends and receives the index of an entry,
// not its text, so inserting or sorting entries changes what the box is told.
QComboBox* combo(
    QWidget* parent, const char* name, const QStringList& items, int x, int y, int w, int h)
{
    auto* box = place(new QComboBox(parent), name, x, y, w, h);
    box->addItems(items);
    return box;
}

}

const char* const ControlBoxWidget::PasswordMask = SecretMask;

// Marks a sequence of exchanges: the controls are disabled so that no second exchange can
// start while the link waits for the box (it keeps one reply buffer).
class ControlBoxWidget::Busy {
public:
    // Not a counter: the destructor clears the flag whatever it was before, so a second Busy
    // inside a first would enable the controls too early. That is why callers test m_busy first
    // and why readStatus and readModePage take none themselves.
    explicit Busy(ControlBoxWidget* page)
        : m_page(page)
    {
        m_page->m_busy = true;
        // Only the inner panel is disabled; the message log is a child of the page itself and
        // stays usable during a long transfer.
        m_page->widget->setEnabled(false);
    }
    ~Busy()
    {
        m_page->widget->setEnabled(true);
        m_page->m_busy = false;
    }

private:
    ControlBoxWidget* m_page;
};

ControlBoxWidget::ControlBoxWidget(QWidget* parent)
    : QWidget(parent)
{
    // The form comes before the connections: filling the mode box and adding the stacked pages
    // already emit change signals, which must not reach the slots, and connectSlotsByName can only
    // find children that exist.
    buildForm();
    connect(btnSystemSet, &QPushButton::clicked, this, &ControlBoxWidget::onBtnSystemSetClicked);
    connect(
        btnUpdateWidget, &QPushButton::clicked, this, &ControlBoxWidget::onBtnUpdateWidgetClicked);
    connect(comboBoxMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &ControlBoxWidget::onModeCurrentIndexChanged);
    connect(stackedWidgetMode, &QStackedWidget::currentChanged, this,
        &ControlBoxWidget::onWidgetModecurrentChanged);
    // Connects the on_<object name>_clicked slots, such as on_btnRestart_clicked for the button
    // named "btnRestart". Renaming either side alone still compiles but leaves the button dead.
    // The update and set buttons have slots outside this pattern and are connected by hand above.
    QMetaObject::connectSlotsByName(this);
    // A box changes only under a wheel turned on it once the user clicked or tabbed into it:
    // a turn that passes over the page would change what System set writes to the box.
    for (QComboBox* combo : findChildren<QComboBox*>())
        WheelGuard::install(combo);
}

ControlBoxWidget::~ControlBoxWidget() = default;

void ControlBoxWidget::buildForm()
{
    setObjectName(QStringLiteral("ControlBoxWidget"));
    resize(1111, 642);

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    // Equal minimum and maximum fix the panel's size, which its children rely on because they sit
    // at absolute coordinates. Extra width therefore goes to the message log in the second column.
    widget->setMinimumSize(681, 581);
    widget->setMaximumSize(681, 581);
    gridLayout->addWidget(widget, 0, 0);
    verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(verticalSpacer, 2, 0);
    textBrowserMessage = new QTextBrowser(this);
    textBrowserMessage->setObjectName(QStringLiteral("textBrowserMessage"));
    textBrowserMessage->setReadOnly(true);
    gridLayout->addWidget(textBrowserMessage, 0, 1, 3, 1);

    auto* title = place(
        new QLabel(tr("Multi function controller settings"), widget), "label", 10, 10, 661, 41);
    title->setMaximumSize(790, 50);

    caption(widget, tr("Software version"), 10, 60, 141, 31)->setObjectName("label_2");
    lineEditSoftwareVersion
        = place(new QLineEdit(widget), "lineEditSoftwareVersion", 160, 60, 271, 31);
    lineEditSoftwareVersion->setReadOnly(true);
    btnRestart = place(new QPushButton(tr("Restart"), widget), "btnRestart", 440, 60, 231, 31);

    caption(widget, tr("Hardware version"), 10, 100, 141, 31)->setObjectName("label_3");
    lineEditDeviceVersion
        = place(new QLineEdit(widget), "lineEditDeviceVersion", 160, 100, 271, 31);
    lineEditDeviceVersion->setReadOnly(true);
    btnDefault = place(
        new QPushButton(tr("Restore default settings"), widget), "btnDefault", 440, 100, 231, 31);

    // The order gives the code's digit: Close is 0 and Open is 1, so choosing Open for the repeat
    // operation sends "o1051".
    const QStringList closeOpen { tr("Close"), tr("Open") };
    caption(widget, tr("Repeat operation"), 10, 140, 141, 31)->setObjectName("label_4");
    comboBoxRepeat = combo(widget, "comboBoxRepeat", closeOpen, 170, 140, 141, 31);
    caption(widget, tr("Power on reset"), 10, 180, 141, 31)->setObjectName("label_5");
    comboBoxReset = combo(widget, "comboBoxReset", closeOpen, 170, 180, 141, 31);

    caption(widget, tr("File list"), 10, 220, 141, 31)->setObjectName("label_6");
    comboBoxFileList = combo(widget, "comboBoxFileList", {}, 170, 220, 141, 31);
    btnRunFile
        = place(new QPushButton(tr("Executive document"), widget), "btnRunFile", 320, 220, 231, 31);
    btnRepeatedlyFile
        = place(new QPushButton(tr("Repeat file"), widget), "btnRepeatedlyFile", 560, 220, 111, 31);

    caption(widget, tr("Communication mode"), 10, 260, 141, 31)->setObjectName("label_7");
    // The index of an entry serves three purposes: it is the page number in stackedWidgetMode, the
    // case number in the mode switches and the digit sent with "o180". A new mode has to be added
    // in the same position everywhere.
    comboBoxMode = combo(widget, "comboBoxMode",
        { tr("USB"), tr("RS485"), tr("Bluetooth"), tr("WIFI"), tr("URAT") }, 170, 260, 141, 31);
    btnWriteFile
        = place(new QPushButton(tr("Write file"), widget), "btnWriteFile", 320, 260, 111, 31);
    btnReadFile = place(new QPushButton(tr("Read file"), widget), "btnReadFile", 440, 260, 111, 31);
    btnRemoveFile
        = place(new QPushButton(tr("Delete file"), widget), "btnRemoveFile", 560, 260, 111, 31);

    stackedWidgetMode = place(new QStackedWidget(widget), "stackedWidgetMode", 0, 290, 681, 191);
    const char* const pageNames[] = { "page", "page_2", "page_3", "page_4", "page_5" };
    const QString titles[] = { tr("USB"), tr("RS485"), tr("Bluetooth"), tr("WIFI"), tr("URAT") };
    QWidget* pages[5];
    for (int i = 0; i < 5; ++i) {
        // Created without a parent; addWidget below hands the page to the stacked widget, which
        // then owns it. That also puts the pages' boxes within reach of the constructor's
        // findChildren call.
        pages[i] = new QWidget;
        pages[i]->setObjectName(QLatin1String(pageNames[i]));
        place(new QLabel(titles[i], pages[i]), "", 10, 0, 231, 31);
        stackedWidgetMode->addWidget(pages[i]);
    }
    const int rowY[] = { 30, 70, 110, 150 };
    // RS485
    caption(pages[1], tr("Address"), 10, rowY[0], 121, 31);
    lineEdit485Address
        = place(new QLineEdit(pages[1]), "lineEdit485Address", 140, rowY[0], 101, 31);
    caption(pages[1], tr("Baud rate"), 10, rowY[1], 121, 31);
    // The box is told the position and not the rate: 115200 is entry 4 and goes out as "o1414".
    comboBoxBaudrate = combo(pages[1], "comboBoxBaudrate",
        { "4800", "9600", "38400", "57600", "115200" }, 140, rowY[1], 101, 31);
    // Bluetooth
    caption(pages[2], tr("Name"), 10, rowY[0], 121, 31);
    lineEditBTName = place(new QLineEdit(pages[2]), "lineEditBTName", 140, rowY[0], 101, 31);
    caption(pages[2], tr("Address"), 10, rowY[1], 121, 31);
    lineEditBTAddress = place(new QLineEdit(pages[2]), "lineEditBTAddress", 140, rowY[1], 101, 31);
    // WIFI
    caption(pages[3], tr("Working mode"), 10, rowY[0], 121, 31);
    comboBoxWifiWork
        = combo(pages[3], "comboBoxWifiWork", { tr("AP"), tr("STP") }, 140, rowY[0], 101, 31);
    caption(pages[3], tr("Network mode"), 10, rowY[1], 121, 31);
    comboBoxWifiNet
        = combo(pages[3], "comboBoxWifiNet", { tr("Server"), tr("Client") }, 140, rowY[1], 101, 31);
    caption(pages[3], tr("Network protocol"), 10, rowY[2], 121, 31);
    comboBoxWifiAgr
        = combo(pages[3], "comboBoxWifiAgr", { tr("UDP"), tr("TCP") }, 140, rowY[2], 101, 31);
    caption(pages[3], tr("Name"), 260, rowY[0], 121, 31);
    lineEditWifiName = place(new QLineEdit(pages[3]), "lineEditWifiName", 390, rowY[0], 101, 31);
    caption(pages[3], tr("Password"), 260, rowY[1], 121, 31);
    lineEditWifiPass = place(new QLineEdit(pages[3]), "lineEditWifiPass", 390, rowY[1], 101, 31);
    // Hides the password in the field only; sendAndLog masks it separately in the message log.
    lineEditWifiPass->setEchoMode(QLineEdit::Password);
    caption(pages[3], tr("Port"), 260, rowY[2], 121, 31);
    lineEditWifiPort = place(new QLineEdit(pages[3]), "lineEditWifiPort", 390, rowY[2], 101, 31);
    caption(pages[3], tr("Server address"), 260, rowY[3], 121, 31);
    lineEditWifiServerName
        = place(new QLineEdit(pages[3]), "lineEditWifiServerName", 390, rowY[3], 101, 31);
    stackedWidgetMode->setCurrentIndex(0);

    btnUpdateWidget = place(
        new QPushButton(tr("Read parameters"), widget), "btnUpdateWidget", 40, 510, 211, 41);
    btnSystemSet
        = place(new QPushButton(tr("Write parameters"), widget), "btnSystemSet", 400, 510, 221, 41);
}

// The two-argument form of arg fills both places in one pass, so a "%1" or "%2" inside a device's
// text is shown as it came and not replaced.
void ControlBoxWidget::appendMessage(const QString& text, const QString& colour)
{
    // Replies and file lines come from the device: shown as text, never as markup.
    textBrowserMessage->append(
        QStringLiteral("<font color=%1>%2</font>").arg(colour, text.toHtmlEscaped()));
}

// Runs one exchange and logs it. Success returns the reply with its line feeds removed, other
// characters such as a carriage return kept; failure returns "?", which callers compare against. A
// reply containing "timeout" counts as failed even when the wait reported success.
QByteArray ControlBoxWidget::sendAndLog(
    const QString& cmd, const QByteArray& expect, int timeoutMs, const OwedAnswers::Run& run)
{
    // Setting and asking share the code "o162", so the bare query is excluded here. A set line is
    // logged as the code plus the mask, while a query is logged in full and its reply is masked
    // instead.
    const bool passwordSet = cmd.startsWith(QLatin1String("o162")) && cmd != QLatin1String("o162?");
    const bool passwordQuery = QSerial::isSecretQuery(cmd);
    appendMessage(passwordSet ? QLatin1String("o162") + QLatin1String(PasswordMask) : cmd,
        QLatin1String(SentColour));

    QByteArray reply;
    const bool ok = g_QSerial.sendAndWait(cmd, reply, timeoutMs, expect, {}, run);
    QString shown = QString::fromUtf8(reply);
    if (ok && !reply.contains("timeout")) {
        appendMessage(
            passwordQuery ? QLatin1String(PasswordMask) : shown, QLatin1String(ReplyColour));
        // The log above shows the reply with its line breaks; callers get it without them, so a
        // value read up to its line end fits a line edit directly.
        reply.replace('\n', QByteArray());
        return reply;
    }
    // A failing reply may still carry the password ahead of the error word.
    if (passwordQuery && !reply.isEmpty() && reply != "timeout" && reply != QSerial::NotSentReply)
        shown = QLatin1String(PasswordMask);
    // The link took the line back before it went out: the box never got it.
    if (reply == QSerial::NotSentReply)
        shown = tr("not sent");
    appendMessage(shown, QLatin1String(FailColour));
    return QByteArrayLiteral("?");
}

// Fetches a one-line value. Both a failed exchange and a bare "ok" come back as "?", so callers
// have a single mark for no value.
QByteArray ControlBoxWidget::query(const QString& cmd)
{
    const QByteArray reply = sendAndLog(cmd, AwaitLine, 1000);
    // A device that takes the query for a command (an arm on the link) answers "ok": no value.
    return OwedAnswers::isOk(QString::fromUtf8(reply)) ? QByteArrayLiteral("?") : reply;
}

// True when the box acknowledged the line. The outcome is already in the log, so callers may
// ignore it.
bool ControlBoxWidget::setting(const QString& cmd) { return sendAndLog(cmd, AwaitOk, 1000) != "?"; }

// A failed query puts "?" into the field, replacing what stood there.
void ControlBoxWidget::queryText(const char* code, QLineEdit* edit)
{
    edit->setText(QString::fromUtf8(query(QLatin1String(code))));
}

void ControlBoxWidget::queryIndex(const char* code, QComboBox* box)
{
    const int index = replyIndex(query(QLatin1String(code)));
    // An index outside the list clears the selection: with five entries, 7 becomes -1. A reply
    // that is no number has already become 0 in replyIndex and selects the first entry.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// Expects the reply as sendAndLog returns it, without line feeds. For example "Begin file
// list/a.gcodeEnd file list" splits at the slash into "Begin file list" and "a.gcodeEnd file
// list"; removing the markers and the suffix leaves nothing of the first and "a" of the second.
// Empty pieces are dropped, so the markers do not become entries.
QStringList ControlBoxWidget::parseFileList(const QByteArray& reply)
{
    QStringList names;
    for (QString piece : QString::fromUtf8(reply).split(QLatin1Char('/'))) {
        piece.remove(QLatin1String("Begin file list"));
        piece.remove(QLatin1String("End file list"));
        piece.remove(QLatin1String(".gcode"));
        piece.remove(QLatin1Char('\r'));
        if (!piece.isEmpty())
            names.append(piece);
    }
    return names;
}

// Decides whether a name can be placed behind a command code. Empty names, path separators, ".."
// and white space or control characters are refused, so "part1" passes and "part 1" does not.
bool ControlBoxWidget::isSafeProgramName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1String("..")))
        return false;
    // The name travels inside one device line: a line break would start another command.
    for (const QChar c : name) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// Each showing reads the box afresh, so the form does not keep values from an earlier visit.
void ControlBoxWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show while a sequence waits (the page switched away and back) must not start another.
    if (!m_busy)
        onBtnUpdateWidgetClicked();
}

void ControlBoxWidget::onBtnUpdateWidgetClicked()
{
    if (m_busy)
        return;
    Busy busy(this);
    // The log is cleared here and not in readStatus, because deleting and writing a file also end
    // with readStatus and their messages must stay visible.
    textBrowserMessage->clear();
    readStatus();
}

// Fills the form from the box. The caller must hold a Busy: the mode selection at the end makes
// onWidgetModecurrentChanged run inside this call, and it would otherwise start a sequence of its
// own.
void ControlBoxWidget::readStatus()
{
    queryText("o101", lineEditSoftwareVersion);
    queryText("o102", lineEditDeviceVersion);
    // For the settings, a code followed by "?" asks for the value and the same code followed by a
    // value sets it: "o105?" reads what "o1051" writes.
    queryIndex("o105?", comboBoxRepeat);
    queryIndex("o106?", comboBoxReset);

    const QByteArray files = sendAndLog(QStringLiteral("o110"), AwaitFileList, 2000);
    comboBoxFileList->clear();
    // A failed list leaves no entry: "?" offered as a program would be run or deleted.
    if (files != "?")
        comboBoxFileList->addItems(parseFileList(files));

    // A changed selection turns the mode page, which reads its fields at once.
    queryIndex("o180?", comboBoxMode);
}

void ControlBoxWidget::onBtnSystemSetClicked()
{
    if (m_busy)
        return;
    // The fields of the chosen mode go out trimmed, and are judged as they go out: texts free
    // of control characters, the address and the port whole numbers of their ranges.
    QList<QLineEdit*> typed;
    // Each entry holds the field, the name of the value and its range. A mode fills in at most one
    // number, which is why the sending part can take checked.value(0) for either the address or
    // the port.
    QList<FieldText::NumberField> numbers;
    switch (comboBoxMode->currentIndex()) {
    case 1:
        numbers = { { lineEdit485Address, tr("Address"), { 1, 247, true } } };
        break;
    case 2:
        typed = { lineEditBTName, lineEditBTAddress };
        break;
    case 3:
        typed = { lineEditWifiName, lineEditWifiPass, lineEditWifiServerName };
        numbers = { { lineEditWifiPort, tr("Port"), { 1, 65535, true } } };
        break;
    default:
        break;
    }
    // Judged before Busy is taken and before the log is cleared: a refused field ends the call
    // with nothing sent and the earlier messages still shown.
    QStringList checked;
    if (!FieldText::acceptForWire(this, typed, true)
        || !FieldText::numbersForWire(this, numbers, &checked))
        return;
    Busy busy(this);
    textBrowserMessage->clear();
    setting(QStringLiteral("o105%1").arg(comboBoxRepeat->currentIndex()));
    setting(QStringLiteral("o106%1").arg(comboBoxReset->currentIndex()));
    // Must match the switch above case by case: a field sent here without being listed there would
    // go out unchecked.
    switch (comboBoxMode->currentIndex()) {
    case 1:
        setting(QLatin1String("o140") + checked.value(0));
        setting(QStringLiteral("o141%1").arg(comboBoxBaudrate->currentIndex()));
        break;
    case 2:
        setting(QLatin1String("o150") + lineEditBTName->text().trimmed());
        setting(QLatin1String("o151") + lineEditBTAddress->text().trimmed());
        break;
    case 3:
        setting(QLatin1String("o161") + lineEditWifiName->text().trimmed());
        setting(QLatin1String("o162") + lineEditWifiPass->text().trimmed());
        setting(QStringLiteral("o160%1").arg(comboBoxWifiWork->currentIndex()));
        setting(QStringLiteral("o163%1").arg(comboBoxWifiNet->currentIndex()));
        setting(QStringLiteral("o164%1").arg(comboBoxWifiAgr->currentIndex()));
        setting(QLatin1String("o165") + checked.value(0));
        setting(QLatin1String("o166") + lineEditWifiServerName->text().trimmed());
        break;
    default:
        break;
    }
    // Sent last, after the chosen mode's own parameters have gone out. The results of the single
    // settings are not looked at, so one that fails is logged and the rest still follow.
    setting(QStringLiteral("o180%1").arg(comboBoxMode->currentIndex()));
}

// Turning the page emits currentChanged, which leads to onWidgetModecurrentChanged and the reading
// of that page. An index of -1, when the box has no selection, leaves the current page standing.
void ControlBoxWidget::onModeCurrentIndexChanged(int index)
{
    if (index >= 0 && index < stackedWidgetMode->count())
        stackedWidgetMode->setCurrentIndex(index);
}

void ControlBoxWidget::onWidgetModecurrentChanged(int index)
{
    // Inside a running sequence (the refresh selected the mode) the page is read as part of
    // it; the controls are disabled then, so the user cannot have caused this change.
    if (m_busy) {
        readModePage(index);
        return;
    }
    Busy busy(this);
    // Reached when the user picked another mode. Only the new page's fields are read; the rest of
    // the form and the log stay as they are.
    readModePage(index);
}

// Queries the fields of one mode; the caller holds the Busy. Pages 0 and 4 (USB and URAT) have no
// fields, so nothing is sent for them.
void ControlBoxWidget::readModePage(int index)
{
    switch (index) {
    case 1:
        queryText("o140?", lineEdit485Address);
        queryIndex("o141?", comboBoxBaudrate);
        break;
    case 2:
        queryText("o150?", lineEditBTName);
        queryText("o151?", lineEditBTAddress);
        break;
    case 3:
        queryText("o161?", lineEditWifiName);
        queryText("o162?", lineEditWifiPass);
        queryIndex("o160?", comboBoxWifiWork);
        queryIndex("o163?", comboBoxWifiNet);
        queryIndex("o164?", comboBoxWifiAgr);
        queryText("o165?", lineEditWifiPort);
        queryText("o166?", lineEditWifiServerName);
        break;
    default:
        break;
    }
}

void ControlBoxWidget::on_btnRestart_clicked()
{
    if (m_busy)
        return;
    Busy busy(this);
    sendAndLog(QStringLiteral("o100"), AwaitOk, 1000);
}

void ControlBoxWidget::on_btnDefault_clicked()
{
    if (m_busy)
        return;
    Busy busy(this);
    // Waits up to 3000 ms for the acknowledgement, three times as long as the restart command
    // does.
    sendAndLog(QStringLiteral("o104"), AwaitOk, 3000);
}

// Sends a code directly followed by the selected name: "o111" and "part1" give "o111part1". The
// name goes without ".gcode", since parseFileList removed it. An empty list gives an empty name,
// and then nothing is sent.
void ControlBoxWidget::runFileCommand(const char* code)
{
    const QString name = comboBoxFileList->currentText();
    if (m_busy || name.isEmpty())
        return;
    Busy busy(this);
    sendAndLog(QLatin1String(code) + name, AwaitOk, 1000);
}

void ControlBoxWidget::on_btnRunFile_clicked() { runFileCommand("o111"); }

void ControlBoxWidget::on_btnRepeatedlyFile_clicked() { runFileCommand("o112"); }

void ControlBoxWidget::on_btnRemoveFile_clicked()
{
    // Taken before the exchange, because readStatus below empties and refills the list.
    const QString name = comboBoxFileList->currentText();
    if (m_busy || name.isEmpty())
        return;
    Busy busy(this);
    sendAndLog(QLatin1String("o113") + name, AwaitOk, 1000);
    // Reads the list again whether or not the box acknowledged, so the entries follow what the box
    // reports and not what was asked of it.
    readStatus();
}

void ControlBoxWidget::on_btnReadFile_clicked()
{
    const QString name = comboBoxFileList->currentText();
    if (m_busy || name.isEmpty())
        return;
    Busy busy(this);
    const QString cmd = QLatin1String("o114") + name;
    appendMessage(cmd, QLatin1String(SentColour));
    QByteArray reply;
    // Goes to the link directly and not through sendAndLog, which would remove the line feeds that
    // separate the program's lines and copy the whole file into the log.
    if (!g_QSerial.sendAndWait(cmd, reply, 2000, AwaitBlankLine)) {
        appendMessage(tr("File read failed"), QLatin1String(FailColour));
        return;
    }

    // The path is asked for only once the content has arrived. Cancelling drops the content and
    // leaves nothing on disk; Busy still holds while the dialog is open.
    const QString path
        = QFileDialog::getSaveFileName(this, tr("Save file"), appDir(), tr("GCode Files(*.gcode)"));
    if (path.isEmpty())
        return;
    // The first two pieces and the last one are not part of the saved text. "A\nB\nG0\n\n" splits
    // into "A", "B", "G0" and two empty pieces; the loop runs from 2 to 3 and gives "G0" and an
    // empty line. Fewer than three pieces cannot hold the two leading lines and are reported as an
    // error.
    const QList<QByteArray> pieces = reply.split('\n');
    if (pieces.size() < 3) {
        appendMessage(tr("File content error"), QLatin1String(FailColour));
        return;
    }
    QByteArray text;
    for (int i = 2; i <= pieces.size() - 2; ++i)
        text += pieces.at(i) + '\n';
    // Written whole or not at all: a failed write leaves the old file whole, and is said with
    // its reason (a pipe or a device in its place is refused unopened).
    const QString failure = CheckedSave::save(path, text);
    if (!failure.isEmpty()) {
        appendMessage(
            tr("Save file failed") + QLatin1Char(' ') + path + QLatin1String(": ") + failure,
            QLatin1String(FailColour));
        return;
    }
    appendMessage(tr("Read file finish"), QLatin1String(FailColour));
}

void ControlBoxWidget::on_btnWriteFile_clicked()
{
    if (m_busy)
        return;
    // Taken before the dialog, whose own event loop keeps the page alive: a refresh or another
    // transfer cannot start while a file is being chosen.
    Busy busy(this);
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Select file"), appDir(), tr("GCode Files(*.gcode)"));
    if (path.isEmpty())
        return;
    // Before the open: a pipe would hold the window there, and a device would never end.
    const QString notAFile = UserTextFile::notAFile(path);
    if (!notAFile.isEmpty()) {
        appendMessage(notAFile, QLatin1String(FailColour));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        appendMessage(tr("Open file failed"), QLatin1String(FailColour));
        return;
    }
    // baseName stops at the first dot, so "part.v2.gcode" becomes "part". The name is checked
    // before the first line is sent, so a refused one leaves the box untouched.
    const QString name = QFileInfo(path).baseName();
    if (!isSafeProgramName(name)) {
        appendMessage(tr("Invalid program name"), QLatin1String(FailColour));
        return;
    }

    // A failed line is logged and the next one follows, but once the conversation with the
    // box has ended (the port closed, lost or changed, the box restarted) no further line of
    // the download may reach a box: it ends there instead of reporting it finished.
    OwedAnswers& owed = g_QSerial.owedAnswers();
    // Ties the lines that follow to the conversation as it is now; isCurrent(run) tells later
    // whether it still is the same one. It is taken after the dialog and the file checks, directly
    // before the first line.
    const OwedAnswers::Run run = owed.beginRun();
    bool linkLost = false;
    // Sends one line and tells whether the download may go on. Its result speaks of the link only,
    // not of whether the box acknowledged the line.
    const auto step = [&](const QString& line) {
        // Each line goes out with nothing older owed: a line another sender put in between
        // is answered first.
        owed.waitForNextLine(run, {});
        sendAndLog(line, AwaitOk, 1000, run);
        // Looked at after the exchange, because the link can go away while the reply is awaited.
        // Callers stop at the first loss, so a later step cannot set this back to false.
        linkLost = !g_QSerial.isOpen() || !owed.isCurrent(run);
        return !linkLost;
    };
    if (step(QLatin1String("o120") + name)) {
        while (!file.atEnd()) {
            // Read and sent one at a time. Both line end characters are removed, so "G0 X1\r\n"
            // goes out as "G0 X1" whichever system wrote the file.
            QByteArray line = file.readLine();
            line.replace('\r', QByteArray());
            line.replace('\n', QByteArray());
            if (!step(QString::fromUtf8(line)))
                break;
        }
    }
    // Closes the file opened with "o120". This step can lose the link as well, so the flag is
    // tested again below before success is reported.
    if (!linkLost)
        step(QStringLiteral("o121"));
    if (linkLost) {
        appendMessage(tr("Write file failed"), QLatin1String(FailColour));
        // The reason is added only when the conversation itself has ended; endOf looks it up by
        // the conversation the run was started in.
        if (!owed.isCurrent(run))
            appendMessage(OwedAnswers::endedText(owed.endOf(run.conversation)),
                QLatin1String(FailColour));
    }
    else
        appendMessage(tr("Write file finish"), QLatin1String(SentColour));
    // Runs after success and failure alike, still under the Busy taken above, so that the list
    // shows the programs the box now reports.
    readStatus();
}
