// Device error codes, the error log and its badge.
#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

#include "mainwindow/errorlogdialog.h"

#include <QLabel>

// Turns the codes in a device's error lines into explained log rows and a count badge.
// buildErrorTable fills m_errorTable through addErrorEntry, findErrorEntry looks a line up in it,
// and logErrorEntry hands a found entry to the log dialog and refreshes the badge. The table must
// be built before a lookup can find anything, and createErrorLog must run before entries are kept.
// The badge needs no such step, as onUpdateErrorNumber creates it on first use.
void MainWindow::buildErrorTable()
{
    // The table stores the finished strings, so its texts stay in the language in force when it
    // was built. A later change of translator reaches them only by building the table again.
    const QString error = tr("Error");
    const QString warning = tr("Warning");
    const QString resend = tr("Check sent characters and resend");
    addErrorEntry(0, QStringLiteral("E100"), error,
        tr("The instruction contains unrecognized characters"), resend);
    addErrorEntry(0, QStringLiteral("E101"), error,
        tr("The instruction is missing a number or the number value cannot be recognized"), resend);
    addErrorEntry(0, QStringLiteral("E102"), error, tr("Undefined instruction format"), resend);
    addErrorEntry(0, QStringLiteral("E103"), error,
        tr("Some instruction parameters are not allowed to be less than 0"), resend);
    addErrorEntry(0, QStringLiteral("E104"), error,
        tr("The executed instruction is not allowed to be disabled"),
        tr("Check the corresponding functional parameters of the mechanical arm and reset"));
    addErrorEntry(
        0, QStringLiteral("E105"), error, tr("Step pulse time of cannot be less than 3"), resend);
    addErrorEntry(0, QStringLiteral("E106"), error,
        tr("Failed to load the mechanical arm parameters in EEPROM during startup, use the default "
           "parameter values"),
        tr("Restart"));
    addErrorEntry(0, QStringLiteral("E107"), error,
        tr("The robot arm is busy and cannot respond to the newly received command"),
        tr("Wait for the movement of the mechanical arm to stop before sending a new command"));
    addErrorEntry(0, QStringLiteral("E108"), error,
        tr("The mechanical arm is in alarm locking state and cannot move"),
        tr("Send $h command back to zero"));
    addErrorEntry(0, QStringLiteral("E109"), error, tr("Zero return is not enabled"),
        tr("After sending $22=1 (enabling zero return function), send $20=1 (enabling soft "
           "limit)"));
    addErrorEntry(0, QStringLiteral("E110"), error,
        tr("The instruction exceeds the maximum byte length that can be stored (the maximum byte "
           "length is 70)"),
        resend);
    addErrorEntry(0, QStringLiteral("E111"), error, tr("G code instruction conflict"), resend);
    addErrorEntry(0, QStringLiteral("E112"), error, tr("Unsupported G code instruction"), resend);
    addErrorEntry(0, QStringLiteral("E113"), error, tr("Motion speed not defined"), resend);
    addErrorEntry(
        0, QStringLiteral("E114"), error, tr("Door trajectory must be in Cartesian mode"), resend);
    addErrorEntry(
        0, QStringLiteral("E115"), error, tr("Arc drawing must be done in Cartesian mode"), resend);
    // The ends of an arc can lie no further apart than its diameter: with a radius of 30 the
    // distance may be at most 60.
    addErrorEntry(0, QStringLiteral("E116"), error, tr("Arc radius error"),
        tr("The distance between the start point and the end point should be less than or equal "
           "to 2 times of the set arc radius value (arc diameter). Modify the parameters and "
           "resend"));
    addErrorEntry(0, QStringLiteral("E117"), error,
        tr("The ijk parameter of the specified arc drawing is incorrect"), resend);
    addErrorEntry(0, QStringLiteral("E118"), error,
        tr("The given location is outside the work area"), tr("Send correct position parameters"));
    // The A codes carry grade 1 and the warning type, the E codes above grade 0 and the error
    // type; a new entry has to keep both in step by hand.
    addErrorEntry(1, QStringLiteral("A100"), warning, tr("Discard an instruction"),
        tr("It does not affect the use of the mechanical arm. To eliminate it, please set $44=0"));
    addErrorEntry(1, QStringLiteral("A101"), warning, tr("Hardware limit alarm"),
        tr("Restart the mechanical arm or Contact after-sales service"));
    addErrorEntry(1, QStringLiteral("A102"), warning, tr("Software limit alarm"),
        tr("Rotate the axis in the opposite direction"));
    addErrorEntry(1, QStringLiteral("A103"), warning,
        tr("The mechanical arm is in motion and stops unexpectedly"),
        tr("Send $h command back to zero"));
    addErrorEntry(1, QStringLiteral("A105"), warning, tr("Unexpected failure of reset action"),
        tr("Motor or sensor fault"));
    addErrorEntry(1, QStringLiteral("A106"), warning,
        tr("Alarm that the shaft cannot move after power on and is in locked state"),
        tr("Send $h zero return command or M50 unlock command"));
}

void MainWindow::addErrorEntry(
    int grade, QString code, QString type, QString explain, QString solution)
{
    ErrorEntry entry;
    entry.grade = grade;
    entry.code = code;
    entry.type = type;
    entry.explain = explain;
    entry.solution = solution;
    // The code is both key and field, so an entry still names itself once it has left the map.
    // Inserting a code again replaces its entry, so a rebuild leaves no duplicates.
    m_errorTable.insert(code, entry);
}

// The pointer leads into m_errorTable itself, so use it or copy the entry before the table is
// changed.
const ErrorEntry* MainWindow::findErrorEntry(const QString& line) const
{
    // Key order puts every A code before the E codes.
    for (auto it = m_errorTable.constBegin(); it != m_errorTable.constEnd(); ++it) {
        // The code may stand anywhere in the line, even inside a longer word. A new code "E1001"
        // would therefore never be found beside "E100", which sorts first and matches the same
        // line.
        if (line.contains(it.key(), Qt::CaseSensitive))
            return &it.value();
    }
    return nullptr;
}

// Without a log dialog the entry is dropped. The badge takes its number from the rows in the
// dialog, so no second counter can drift from it.
void MainWindow::logErrorEntry(ErrorEntry entry)
{
    if (!m_errorLog)
        return;
    m_errorLog->addErrorRow(entry);
    onUpdateErrorNumber(m_errorLog->rowCount());
}

void MainWindow::createErrorLog()
{
    // The window is the parent and deletes the dialog with itself.
    m_errorLog = new ErrorLogDialog(this);
    connect(m_errorLog, SIGNAL(sigUpdateErrorNumber(int)), this, SLOT(onUpdateErrorNumber(int)));
}

void MainWindow::showErrorLog()
{
    if (m_errorLog)
        m_errorLog->show();
}

void MainWindow::onUpdateErrorNumber(int number)
{
    if (!m_errorBadge) {
        m_errorBadge = new QLabel(ui->widgetErrorLog);
        // The size comes before the move below, which reads the label's width; half of 10 as
        // border radius makes the square a circle.
        m_errorBadge->setFixedSize(10, 10);
        m_errorBadge->setAlignment(Qt::AlignCenter);
        m_errorBadge->setStyleSheet(
            QStringLiteral("font-size:6px;background:#FF0000;color:#FFFFFF;border:1px solid "
                           "#FF0000;border-radius:5px;"));
        // Keeps 2 pixels free at the right and top: in a widget 40 wide the badge starts at 40 -
        // 10 - 2 = 28. This is worked out only once, when the badge is created.
        m_errorBadge->move(ui->widgetErrorLog->width() - m_errorBadge->width() - 2, 2);
    }
    if (number == 0) {
        m_errorBadge->hide();
        return;
    }
    // The badge has room for one digit, so 9, 10 and 250 all show as "9".
    m_errorBadge->setText(number <= 9 ? QString::number(number) : QStringLiteral("9"));
    // Needed each time: a new child label of a visible widget starts hidden, and a count of 0 may
    // have hidden this one.
    m_errorBadge->show();
}
