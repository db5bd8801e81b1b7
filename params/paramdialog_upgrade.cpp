// Firmware upgrade of the controller box (esptool) and of the arm (avrdude): the newest firmware
// file of its folder is written by an outside flasher while the link's port is closed.
#include "params/paramdialog.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/groupprocess.h"
#include "core/qserial.h"
#include "core/usertextfile.h"
#include "core/waitingwidget.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "params/firmwareupgrade.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// The pauses of a run let the port's close and reopen reach every listener.
void pauseWithEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A message box with plain text (a flasher's output, a folder's path), as tall as its text,
// which the fixed message box would cut off.
void showPlainMessage(QWidget* dialog, const QString& text)
{
    QPointer<XMessageBox> box = new XMessageBox(dialog, ParamDialog::tr("Message"), text,
        QMessageBox::standardIcon(QMessageBox::Information), false);
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("labelText"))) {
        label->setTextFormat(Qt::PlainText);
        const int extra = label->heightForWidth(label->width()) - label->height();
        if (extra > 0) {
            label->resize(label->width(), label->height() + extra);
            for (QPushButton* b : box->findChildren<QPushButton*>())
                b->move(b->x(), b->y() + extra);
            box->resize(box->width(), box->height() + extra);
        }
    }
    box->exec();
    delete box.data();
}

// The refusals both runs share, in this order: no firmware file, a firmware name on what is no
// regular file, then no port to flash on. The first says where the file is looked for and by
// which name, so that the user can put it there.
bool fileAndPort(QWidget* dialog, const QString& folder, const QString& suffix, const QString& file,
    QString* port)
{
    if (file.isEmpty()) {
        showPlainMessage(dialog,
            ParamDialog::tr("Sorry, There are no upgrade files") + QLatin1Char('\n')
                + ParamDialog::tr("Put the firmware file into %1: the newest file whose name "
                                  "ends in \"%2\" is written.")
                      .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)), suffix));
        return false;
    }
    // A pipe named like firmware would hold the copy below, or the flasher, in its open.
    const QString notAFile = UserTextFile::notAFile(file);
    if (!notAFile.isEmpty()) {
        showPlainMessage(dialog, notAFile);
        return false;
    }
    *port = g_QSerial.getPortName();
    if (port->isEmpty()) {
        XMessageBox::warning(
            dialog, ParamDialog::tr("Message"), ParamDialog::tr("No devices available"));
        return false;
    }
    return true;
}

// Longest piece of flasher output echoed to the debug output per arrival.
const int EchoLimit = 512;

} // namespace

void ParamDialog::connectUpgrade()
{
    connect(ui.btnControlBoxUpdate, SIGNAL(clicked()), this, SLOT(onBtnControlUpdate()));
    connect(ui.btnbaseControlUpdate, SIGNAL(clicked()), this, SLOT(onBtnControlUpdate()));
    connect(ui.btnbaseRovanaUpdate, SIGNAL(clicked()), this, SLOT(onBtnRovanaHexUpdate()));
    connect(ui.btnRovanaUpdate, SIGNAL(clicked()), this, SLOT(onBtnRovanaHexUpdate()));
}

void ParamDialog::resetUpgradeArea()
{
    setUpgradeProgress(0);
    for (QLabel* label : { ui.labelUpgradeMessage, ui.labelBoxBinFile, ui.labelUpgradeMessage_2,
             ui.labelBoxBinFile_2 })
        label->clear();
}

void ParamDialog::setUpgradeMessage(const QString& text)
{
    ui.labelUpgradeMessage->setText(text);
    ui.labelUpgradeMessage_2->setText(text);
}

void ParamDialog::setUpgradeProgress(int value)
{
    // A value outside 0 .. 100 leaves a bar as it was; a bar repaints at once, also while the
    // run blocks the event loop.
    ui.progressBarUpgrade->setValue(value);
    ui.progressBarUpgrade_2->setValue(value);
}

void ParamDialog::onBtnControlUpdate()
{
    if (upgradeInProgress)
        return;
    resetUpgradeArea();
    const QString folder = FirmwareUpgrade::controlBoxFolder();
    const QString file = FirmwareUpgrade::newestFile(folder, QStringLiteral("*.bin"));
    QString port;
    if (fileAndPort(this, folder, QStringLiteral(".bin"), file, &port))
        runFlasher(false, file, port);
}

void ParamDialog::onBtnRovanaHexUpdate()
{
    if (upgradeInProgress)
        return;
    if (ui.labelbaseControlVersion->text() != notConnectedText) {
        XMessageBox::information(this, tr("Message"),
            tr("Please disconnect the multi-function controller and then upgrade"));
        return;
    }
    resetUpgradeArea();
    // The Basics page's family entry decides, also for a run started on the Manipulator page.
    const QString folder = FirmwareUpgrade::armFolder(ui.comboxbaseRovana->currentText());
    const QString file = FirmwareUpgrade::newestFile(folder, QStringLiteral("*.hex"));
    QString port;
    if (!fileAndPort(this, folder, QStringLiteral(".hex"), file, &port))
        return;
    if (!QFileInfo::exists(getResPath(QLatin1String(FirmwareUpgrade::AvrdudePath)))
        || !QFileInfo::exists(file)) {
        XMessageBox::information(this, tr("Message"), tr("Sorry, There are no upgrade files"));
        return;
    }
    runFlasher(true, file, port);
}

void ParamDialog::runFlasher(bool arm, const QString& file, const QString& port)
{
    // avrdude would read a colon of the firmware path as the end of the file name: such a file
    // goes to it as a copy under a safe name, made before anything of the link is touched.
    QTemporaryDir copyDir;
    QString flashed = file;
    if (arm && !FirmwareUpgrade::fitsAvrdudeArgument(file)) {
        flashed = copyDir.path() + QStringLiteral("/firmware.hex");
        // QFile::copy renames its temporary file into place only once every block and the
        // flush went in: the flasher never gets a cut copy.
        if (!copyDir.isValid() || !FirmwareUpgrade::fitsAvrdudeArgument(flashed)
            || !QFile::copy(file, flashed)) {
            g_AppLog.logf("firmware file name holds ':' and could not be copied");
            XMessageBox::information(this, tr("Message"),
                tr("The flasher cannot read a file name holding \":\", and no copy of the file "
                   "could be made. Rename the firmware file."));
            return;
        }
    }

    QPushButton* const buttons[2] = { arm ? ui.btnbaseRovanaUpdate : ui.btnbaseControlUpdate,
        arm ? ui.btnRovanaUpdate : ui.btnControlBoxUpdate };
    auto enableButtons = [&buttons] {
        for (QPushButton* b : buttons)
            b->setEnabled(true);
    };

    auto overlay = std::make_unique<WaitingWidget>(this, tr("Upgrading, please wait"));
    overlay->setGeometry(rect());
    overlay->show();

    // Shown before the port closes, and the flag held for the whole run: the port events of the
    // run must not close the dialog, whichever page started it.
    upgradeInProgress = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear { upgradeInProgress };
    ui.widgetUpgrade->show();
    ui.widgetUpgrade_2->show();
    for (QPushButton* b : buttons)
        b->setEnabled(false);
    const QString baseName = QFileInfo(file).baseName();
    ui.labelBoxBinFile->setText(baseName);
    ui.labelBoxBinFile_2->setText(baseName);

    g_QSerial.close();
    pauseWithEvents(500);

    GroupProcess process;
    hexMarks = 0;
    upgradeErrorOutput.clear();
    const QString device = FirmwareUpgrade::devicePath(port);
    if (arm) {
        process.setStandardOutputFile(QProcess::nullDevice());
        connect(&process, &QProcess::readyReadStandardError, this, &ParamDialog::onHexUpgradeError);
        g_AppLog.logf("start update Hex");
        process.start(getResPath(QLatin1String(FirmwareUpgrade::AvrdudePath)),
            FirmwareUpgrade::avrdudeArguments(device, flashed));
    } else {
        connect(&process, &QProcess::readyReadStandardOutput, this, &ParamDialog::onUpgradeOutput);
        connect(&process, &QProcess::readyReadStandardError, this, &ParamDialog::onUpgradeError);
        process.start(getResPath(QLatin1String(FirmwareUpgrade::EsptoolPath)),
            FirmwareUpgrade::esptoolArguments(device, file));
    }

    const int limit = FirmwareUpgrade::waitLimitMs();
    if (!process.waitForStarted(limit)) {
        g_AppLog.logf("Upgrade program startup error! %s", qPrintable(process.errorString()));
        setUpgradeMessage(tr("Upgrade program startup error!"));
        enableButtons();
        pauseWithEvents(500);
        g_QSerial.open(port, g_SysConfig.getBaudrate());
        overlay->close();
        return;
    }

    g_AppLog.logf(arm ? "Upgrading" : "wait process");
    setUpgradeMessage(tr("Upgrading"));
    // A flasher that overruns the wait is stopped here, before the port is opened again.
    const FirmwareUpgrade::FlasherEnd end = FirmwareUpgrade::waitForFlasher(process, limit);
    // Output still in the pipes after the end belongs to the run.
    if (arm)
        onHexUpgradeOutputOf(process);
    else
        onUpgradeOutputOf(process);
    disconnect(&process, nullptr, this, nullptr);
    g_AppLog.logf("update Hex Finished");
    // Ended by itself with code 0 and, for the arm, every progress mark written.
    const bool succeeded = end == FirmwareUpgrade::FlasherEnd::Succeeded
        && (!arm || ui.progressBarUpgrade->value() >= 100);
    const QString reason = succeeded ? QString() : failureReason(end, process, limit);
    const QString failed = tr("Error in upgrade process!");
    // The label shows what fits of the reason on one line; its tool tip and the message box
    // below show all of it.
    QString line = succeeded ? tr("Upgrade Complete") : failed;
    if (!reason.isEmpty())
        line += QLatin1Char(' ') + QString(reason).replace(QLatin1Char('\n'), QLatin1Char(' '));
    setUpgradeMessage(line);
    ui.labelUpgradeMessage->setToolTip(reason);
    ui.labelUpgradeMessage_2->setToolTip(reason);
    pauseWithEvents(500);
    g_AppLog.logf(
        "update Hex Finished %d, exit code %d", ui.progressBarUpgrade->value(), process.exitCode());
    if (!reason.isEmpty())
        g_AppLog.logf("flasher: %s",
            qPrintable(QString(reason).replace(QLatin1Char('\n'), QLatin1String(" / "))));
    if (succeeded) {
        if (arm)
            setUpgradeProgress(100);
    } else {
        showPlainMessage(this, reason.isEmpty() ? failed : failed + QLatin1Char('\n') + reason);
    }
    g_AppLog.logf("topWidget close");
    overlay->close();
    g_AppLog.logf("Serial Open");
    g_QSerial.open(port, g_SysConfig.getBaudrate());
    enableButtons();
    if (!arm) {
        // The box restarts with the new firmware: ask it for its settings again.
        QTimer::singleShot(1000, this, SLOT(getCurrentControlParam()));
    }
}

QString ParamDialog::failureReason(
    FirmwareUpgrade::FlasherEnd end, const QProcess& process, int limitMs) const
{
    using FirmwareUpgrade::FlasherEnd;
    QString reason = FirmwareUpgrade::flasherReason(upgradeErrorOutput);
    QString ending;
    if (end == FlasherEnd::Overran)
        ending = tr("The flasher did not finish within %1 s and was stopped.")
                     .arg(QString::number(limitMs / 1000.0));
    else if (process.exitStatus() == QProcess::CrashExit)
        ending = tr("The flasher was stopped by the system.");
    else if (reason.isEmpty() && process.exitCode() != 0)
        ending = tr("The flasher ended with exit code %1.").arg(process.exitCode());
    else if (reason.isEmpty())
        ending = tr("The flasher did not write the whole file.");
    if (!ending.isEmpty())
        reason += (reason.isEmpty() ? QString() : QStringLiteral("\n")) + ending;
    return reason;
}

void ParamDialog::onUpgradeOutput()
{
    if (auto* process = qobject_cast<QProcess*>(sender()))
        onUpgradeOutputOf(*process);
}

void ParamDialog::onUpgradeOutputOf(QProcess& process)
{
    const int percent = FirmwareUpgrade::esptoolProgress(process.readAllStandardOutput());
    if (percent >= 0)
        setUpgradeProgress(percent);
    const QByteArray error = process.readAllStandardError();
    if (!error.isEmpty())
        takeUpgradeError(error);
}

void ParamDialog::onUpgradeError()
{
    auto* process = qobject_cast<QProcess*>(sender());
    if (process)
        takeUpgradeError(process->readAllStandardError());
}

void ParamDialog::takeUpgradeError(const QByteArray& piece)
{
    // The whole reason so far, not only its last piece: a flasher may write it in parts.
    FirmwareUpgrade::keepTail(upgradeErrorOutput, piece);
    const QString text = QString::fromUtf8(upgradeErrorOutput).trimmed();
    setUpgradeMessage(tr("Error in upgrade process!")
        + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    ui.labelUpgradeMessage->setToolTip(text);
    ui.labelUpgradeMessage_2->setToolTip(text);
    ui.btnbaseControlUpdate->setEnabled(true);
    ui.btnControlBoxUpdate->setEnabled(true);
}

void ParamDialog::onHexUpgradeError()
{
    if (auto* process = qobject_cast<QProcess*>(sender()))
        onHexUpgradeOutputOf(*process);
}

void ParamDialog::onHexUpgradeOutputOf(QProcess& process)
{
    const QByteArray piece = process.readAllStandardError();
    if (piece.isEmpty())
        return;
    // The marks of the whole run so far; counted as they come, so that a flasher that prints
    // megabytes is not scanned again at every arrival. Only the end of the text is kept, for
    // the reason of a failure.
    hexMarks += piece.count('#');
    FirmwareUpgrade::keepTail(upgradeErrorOutput, piece);
    qDebug().noquote() << QString::fromUtf8(piece.left(EchoLimit));
    setUpgradeProgress(hexMarks);
}
