/*
 * Shows the link's traffic in a console, passes typed commands on through sigCommand, and feeds
 * received lines to the arm model. A line from g_QSerial enters at OnSerialMessage, may refresh
 * the jog panel, and is then filtered, masked, stamped and put in m_queued; the batch timer later
 * moves the whole queue into the text browser. Link notices take the same path but empty the queue
 * at once, so the order of lines holds. The jog panel is only borrowed: it joins the right column
 * while the page is shown and is released in the destructor.
 */
#include "panels/engineermode.h"

#include "core/secretmask.h"

#include "core/applog.h"
#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/textlines.h"
#include "panels/xmlpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Words that mark a received line as a failure in the console.
const char* const ErrorWords[] = { "Locked", "limit triggered", "error", "OUT OF WORKSPACE", "fail",
    "Soft limit", "Undefined" };

// Setting lines whose value is a secret: the box's WIFI password in the box panel's form
// ("o162<value>") and in the settings dialog's form ("O163=<value>"), and the Bluetooth
// pairing code of the settings dialog ("O151=<value>").
QArm6* currentArm() { return dynamic_cast<QArm6*>(g_MachineRegistry.currentMachine()); }

// Two decimals even for round values: 12.5 becomes "12.50".
QString fixed2(float value) { return QString::asprintf("%0.2f", double(value)); }

// Six significant digits without trailing zeros: 12.5 stays "12.5", while 1234567 becomes
// "1.23457e+06".
QString general(float value) { return QString::number(double(value), 'g', 6); }

}

const char* const engineermode::Mask = SecretMask;

engineermode::engineermode(QWidget* parent)
    : QWidget(parent)
{
    // Must come first: the connections below dereference the widgets it creates.
    buildForm();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAutoFillBackground(true);

    connect(editCMD, &QLineEdit::returnPressed, this, &engineermode::OnButtonSendCommand);
    connect(buttonSend, &QPushButton::clicked, this, &engineermode::OnButtonSendCommand);
    consoleInfo->document()->setMaximumBlockCount(MaxConsoleLines);
    consoleInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        consoleInfo, &QWidget::customContextMenuRequested, this, &engineermode::slot_ConsoleMenu);
    // The page owns this action and each context menu only borrows it, so it survives the deletion
    // of the menu.
    m_clearAction = new QAction(tr("Clear"), this);
    connect(m_clearAction, &QAction::triggered, this, &engineermode::slot_ClearConsole);
    // The slot asks the link whether the line being delivered is secret, an answer that fits the
    // line only while the slot runs inside the emission. A queued connection would ask too late.
    connect(&g_QSerial, &QSerial::sigMessage, this, &engineermode::OnSerialMessage);
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(BatchMs);
    connect(&m_batchTimer, &QTimer::timeout, this, &engineermode::showQueuedLines);
    // The filter sits on the row, not on the field: a key release that the field leaves unaccepted
    // travels on to its parent, where the filter sees it.
    commandline->installEventFilter(this);
    historyIndex = commandHistory.size();
}

engineermode::~engineermode()
{
    // The shared jog panel belongs to the main window and outlives the page: hand it back
    // before the column is destroyed, also when it was replaced while shown.
    for (XmlPanel* panel :
        wdg_debug_control->findChildren<XmlPanel*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hiding the page leaves the panel a child of the column although it has left the layout,
        // hence the search among the children.
        verticalLayout->removeWidget(panel);
        panel->setParent(nullptr);
    }
}

// Builds two columns: the console above the command row at the left, and at the right a column
// that stays empty until showEvent puts the jog panel in it.
void engineermode::buildForm()
{
    setObjectName(QStringLiteral("engineermode"));
    resize(669, 369);
    setWindowTitle(tr("engineermode"));

    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(10);
    verticalLayout_2->setContentsMargins(10, 10, 0, 0);
    horizontalLayout->addLayout(verticalLayout_2);

    consoleInfo = new QTextBrowser(this);
    consoleInfo->setObjectName(QStringLiteral("consoleInfo"));
    consoleInfo->setReadOnly(true);
    consoleInfo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_2->addWidget(consoleInfo);

    commandline = new QWidget(this);
    commandline->setObjectName(QStringLiteral("commandline"));
    commandline->setStyleSheet(QString());
    verticalLayout_2->addWidget(commandline);

    horizontalLayout_2 = new QHBoxLayout(commandline);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);

    editCMD = new QLineEdit(commandline);
    editCMD->setObjectName(QStringLiteral("editCMD"));
    editCMD->setMinimumHeight(28);
    horizontalLayout_2->addWidget(editCMD);

    buttonSend = new QPushButton(tr("Send"), commandline);
    buttonSend->setObjectName(QStringLiteral("buttonSend"));
    buttonSend->setFixedSize(60, 28);
    horizontalLayout_2->addWidget(buttonSend);

    checkBoxPosition = new QCheckBox(tr("Palindrome of shielding position"), commandline);
    checkBoxPosition->setObjectName(QStringLiteral("checkBoxPosition"));
    // The echo filter of queueConsoleLine is therefore on from the start.
    checkBoxPosition->setChecked(true);
    checkBoxPosition->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    horizontalLayout_2->addWidget(checkBoxPosition);

    wdg_debug_control = new QWidget(this);
    wdg_debug_control->setObjectName(QStringLiteral("wdg_debug_control"));
    wdg_debug_control->setMinimumSize(265, 0);
    // Equal minimum and maximum widths pin the column at 265 pixels; 16777215 is Qt's own "no
    // limit" for the height.
    wdg_debug_control->setMaximumSize(265, 16777215);
    horizontalLayout->addWidget(wdg_debug_control);

    verticalLayout = new QVBoxLayout(wdg_debug_control);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
}

// Only stores the pointer; the panel enters the column at the next showEvent.
void engineermode::setXmlPanel(XmlPanel* panel) { m_xmlPanel = panel; }

// Null before a panel is set and also after the panel was destroyed, since QPointer clears itself.
XmlPanel* engineermode::xmlPanel() const { return m_xmlPanel; }

// Adding the panel to the layout also makes it a child of the column, which takes it back from any
// other parent it had meanwhile.
void engineermode::showEvent(QShowEvent* event)
{
    if (m_xmlPanel)
        verticalLayout->addWidget(m_xmlPanel);
    QWidget::showEvent(event);
}

// Drops only the layout's entry. The panel keeps the column as its parent until another layout
// adopts it or the destructor lets it go.
void engineermode::hideEvent(QHideEvent* event)
{
    if (m_xmlPanel)
        verticalLayout->removeWidget(m_xmlPanel);
    QWidget::hideEvent(event);
}

// Emits the trimmed line and updates the history; the console shows the command only when the link
// reports it as sent. Sending after a recall cuts the entries newer than the recalled one: with A,
// B, C and two presses of Up the index is 1, so C is dropped, and sending D leaves A, B, D. A line
// equal to the last entry is not stored twice.
void engineermode::OnButtonSendCommand()
{
    const QString line = editCMD->text().trimmed();
    if (line.isEmpty())
        return;
    emit sigCommand(line);
    if (historyIndex >= 0 && historyIndex < commandHistory.size()) {
        while (commandHistory.size() > historyIndex + 1)
            commandHistory.removeLast();
    }
    if (commandHistory.isEmpty() || commandHistory.last() != line)
        commandHistory.append(line);
    editCMD->clear();
    // An index equal to the size means nothing is recalled: the next Up lands on the newest entry,
    // and the next send cuts nothing.
    historyIndex = commandHistory.size();
}

bool engineermode::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == commandline && event->type() == QEvent::KeyRelease
        && !commandHistory.isEmpty()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            historyIndex += key == Qt::Key_Up ? -1 : 1;
            // Stops at both ends: Up on the oldest entry stays there, and Down past the newest
            // shows the newest again instead of an empty field.
            historyIndex = qBound(0, historyIndex, commandHistory.size() - 1);
            editCMD->setText(commandHistory.at(historyIndex));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void engineermode::OnSerialMessage(int type, QString message)
{
    switch (type) {
    case SerialOpened:
    case SerialClosed:
        appendConsoleLine(message.toUtf8().constData(), "#DD6D67");
        return;
    case SerialWriteError:
        // Closing first tells every receiver that the link is gone; its own notice lands above.
        g_QSerial.close();
        appendConsoleLine(message.toUtf8().constData(), "#DD6D67");
        return;
    case SerialSent:
        queueConsoleLine(message, "#3C3F4F");
        return;
    case SerialReceived:
        break;
    default:
        return;
    }

    const QString line = message.trimmed();
    QArm6* arm = currentArm();
    // The arm sees the raw line before the echo filter and the mask, so a status report hidden
    // from the console still moves the jog panel. Both updates are called because each one checks
    // the run mode itself, and at most one of them writes.
    if (arm && arm->onReply(line) == 2) {
        updateJointPose();
        updateCartesianPose();
        g_AppLog.debug("io: %d %d", arm->ioValue(0), arm->ioValue(1));
    }
    const char* colour = "#E6AA46";
    // A case-sensitive search anywhere in the line: "fail" also catches "failed".
    for (const char* word : ErrorWords) {
        if (line.contains(QLatin1String(word))) {
            colour = "#DD6D67";
            break;
        }
    }
    // The link knows which line answers a secret query (the box's WIFI password, the pairing
    // code); that line is shown as the mask.
    if (g_QSerial.isDeliveringSecret()) {
        queueConsoleLine(QString::fromLatin1(Mask), colour);
        return;
    }
    queueConsoleLine(line, colour);
}

// Writes only in run mode 0. The field order differs from the joint order: joints 4 to 6 go to px,
// py, pz, joints 0 to 2 to pa, pb, pc, and joint 3 to the rail.
void engineermode::updateJointPose()
{
    QArm6* arm = currentArm();
    if (!arm || !m_xmlPanel || arm->getRunMode() != 0)
        return;
    showReportedPose({ arm->joint(4), arm->joint(5), arm->joint(6), arm->joint(0), arm->joint(1),
                         arm->joint(2) },
        arm->joint(3));
}

// The counterpart for run mode 1; the rail still comes from joint 3.
void engineermode::updateCartesianPose()
{
    QArm6* arm = currentArm();
    if (!arm || !m_xmlPanel || arm->getRunMode() != 1)
        return;
    showReportedPose({ arm->cartesian(0), arm->cartesian(1), arm->cartesian(2), arm->cartesian(3),
                         arm->cartesian(4), arm->cartesian(5) },
        arm->joint(3));
}

// The callers must have checked m_xmlPanel, which is dereferenced here unchecked.
void engineermode::showReportedPose(const std::array<float, 6>& pose, float rail)
{
    static const char* const keys[6] = { "px", "py", "pz", "pa", "pb", "pc" };
    for (int i = 0; i < 6; ++i)
        m_xmlPanel->showReportedValue(QLatin1String(keys[i]), fixed2(pose[i]));
    m_xmlPanel->showReportedValue(QStringLiteral("slideEdit"), general(rail));
}

QString engineermode::maskSecrets(const QString& text)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::maskSecrets(text);
}

bool engineermode::isSecretQuery(const QString& line) { return QSerial::isSecretQuery(line); }

// The text is read as UTF-8. The echo filter applies here too, so a hidden line is dropped while
// the lines already waiting are still shown.
void engineermode::appendConsoleLine(const char* text, const char* colour)
{
    queueConsoleLine(QString::fromUtf8(text), colour);
    showQueuedLines();
}

void engineermode::queueConsoleLine(const QString& text, const char* colour)
{
    // Drops lines holding both angle brackets, such as "<Idle>", and lines with a question mark.
    // They reach neither the console nor the application log.
    if (checkBoxPosition->isChecked()) {
        const bool echo = text.contains(QLatin1Char('<')) && text.contains(QLatin1Char('>'));
        if (echo || text.contains(QLatin1Char('?')))
            return;
    }
    // Masked before the first use, so log and console both get the masked text.
    const QString line = maskSecrets(text);
    g_AppLog.debug("%s", line.toUtf8().constData());
    const QString stamp = QTime::currentTime().toString(QStringLiteral("[hh:mm:ss.zzz]:"));
    if (m_queued.size() == MaxConsoleLines)
        m_queued.removeFirst();
    m_queued.append(
        { stamp + QLatin1Char(' ') + TextLines::shown(line), QString::fromLatin1(colour) });
    // A running timer is not restarted: the interval counts from the first waiting line, so a
    // steady stream cannot keep postponing the batch.
    if (!m_batchTimer.isActive())
        m_batchTimer.start();
}

void engineermode::showQueuedLines()
{
    // Needed when appendConsoleLine calls directly; a pending timeout would otherwise fire for an
    // empty queue.
    m_batchTimer.stop();
    if (m_queued.isEmpty())
        return;
    // As QTextEdit::append does: a console scrolled to its end follows the new lines.
    QScrollBar* bar = consoleInfo->verticalScrollBar();
    // Read before the insertion, which raises the maximum and would make a console at its end look
    // scrolled up.
    const bool atEnd = bar->value() >= bar->maximum();
    QTextDocument* document = consoleInfo->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // Inserted as text with its colour: nothing from the device is read as markup.
    cursor.beginEditBlock();
    // An empty document already has one block, which the first line fills; a new block there would
    // leave a blank line on top.
    for (const ConsoleLine& line : qAsConst(m_queued)) {
        QTextCharFormat format;
        format.setForeground(QColor(line.colour));
        if (!document->isEmpty())
            cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(line.text, format);
    }
    cursor.endEditBlock();
    m_queued.clear();
    if (atEnd)
        bar->setValue(bar->maximum());
}

void engineermode::slot_ConsoleMenu(const QPoint& pos)
{
    Q_UNUSED(pos)
    QMenu* menu = consoleInfo->createStandardContextMenu();
    // exec blocks until the menu closes, so the menu, which the caller owns, can be deleted right
    // after it.
    menu->addAction(m_clearAction);
    menu->exec(QCursor::pos());
    delete menu;
}

void engineermode::slot_ClearConsole()
{
    // Without this, lines still waiting would appear in the console just after it was cleared.
    m_queued.clear();
    consoleInfo->setText(QString());
}
