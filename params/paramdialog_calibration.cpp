// The Calibration page of the settings dialog and the dialog's keyboard jog.
#include "params/paramdialog.h"

#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qserial.h"
#include "panels/fieldtext.h"
#include "core/webaddress.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "panels/panelformat.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

const int No = 0x10000;

// The angle a calibration field last sent or was shown with by the page; none after Return.
const char* const ShownAngle = "shownAngle";

QString moveLine(const QString& axis, const QString& value)
{
    return QStringLiteral("M21 G90 G00 %1%2 F2000.00").arg(axis, value);
}

// Sends a line of the page's that moves the arm (or resets its angles) outside the jog panel.
// The arm is marked as having taken a command, as for homing: once the line's "ok" comes the
// window's busy poll asks for the arm's status until it stands, and the pose of those reports
// reaches the jog panel's fields, so that the panel's next jog carries the joints moved here
// rather than turning them back to the angles it showed before.
void sendMove(const QString& line)
{
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    // A drawing run paces itself on the arm's state; its follow is its own. Marked before the
    // line goes out: in virtual-robot mode its "ok" comes inside send().
    if (arm && g_QSerial.isOpen() && arm->getState() != ArmMoveSent)
        arm->SwitchState(ArmCommandSent);
    g_QSerial.send(line);
}

} // namespace

void ParamDialog::setupCalibrationPage()
{
    const char* const axes[6] = { "X", "Y", "Z", "A", "B", "C" };
    for (int j = 0; j < 6; ++j) {
        ui.lineeditMoveNumber[j]->setProperty("move", QLatin1String(axes[j]));
        connect(ui.btnMovePlus[j], SIGNAL(clicked()), this, SLOT(onBtnMoveRovanaClicked()));
        connect(ui.btnMoveMinus[j], SIGNAL(clicked()), this, SLOT(onBtnMoveRovanaClicked()));
        connect(ui.lineeditMoveNumber[j], SIGNAL(editingFinished()), this,
            SLOT(onLineeditMoveFinished()));
        QLineEdit* field = ui.lineeditMoveNumber[j];
        field->setProperty(ShownAngle, field->text().trimmed());
        // Return and Enter name the angle, edited or not, whatever the page sent before:
        // editingFinished, which follows at once, then sends it.
        connect(field, &QLineEdit::returnPressed, field, [field] {
            field->setModified(true);
            field->setProperty(ShownAngle, QVariant());
        });
    }
    for (QPushButton* preset : { ui.btnStep_1, ui.btnStep_2, ui.btnStep_10 })
        connect(preset, &QPushButton::clicked, this,
            [this, preset] { ui.lineeditMoveStep->setText(preset->text()); });
    connect(ui.btnCalibrationStart, &QPushButton::clicked, this, &ParamDialog::startCalibration);
    connect(
        ui.btnCalibrationFinished, &QPushButton::clicked, this, &ParamDialog::finishCalibration);
}

void ParamDialog::startCalibration()
{
    // The help page exists only in Chinese; without an address the question shows no link.
    const QString help
        = g_SysConfig.isChinese() ? webAddress(WebPage::Calibration, true).toString() : QString();
    if (XMessageBox::questionWithLink(this, tr("Question"),
            tr("Whether to calibrate the robot?(the posture of the robot will change after "
               "reset, so operate with caution)"),
            tr("How to calibrate?"), help)
        == No)
        return;
    sendMove(QStringLiteral("M40"));
    const bool sixthAxis = ui.comboBox6AixCalibration->currentIndex() > 0;
    ui.widgetCalibration->setEnabled(true);
    ui.comboBox6AixCalibration->setEnabled(false);
    ui.widget6AxisCalibration->setEnabled(sixthAxis);
    if (sixthAxis)
        sendMove(QStringLiteral("M42"));
}

void ParamDialog::finishCalibration()
{
    sendMove(QStringLiteral("M41"));
    ui.widgetCalibration->setEnabled(false);
    ui.comboBox6AixCalibration->setEnabled(true);
    ui.widget6AxisCalibration->setEnabled(false);
    if (ui.comboBox6AixCalibration->currentIndex() > 0)
        sendMove(QStringLiteral("M43"));
}

QLineEdit* ParamDialog::moveFieldOf(const QObject* button) const
{
    for (int j = 0; j < 6; ++j) {
        if (button == ui.btnMovePlus[j] || button == ui.btnMoveMinus[j])
            return ui.lineeditMoveNumber[j];
    }
    return nullptr;
}

void ParamDialog::onBtnMoveRovanaClicked()
{
    auto* button = qobject_cast<QAbstractButton*>(sender());
    QLineEdit* field = button ? moveFieldOf(button) : nullptr;
    if (!field)
        return;
    // A step or an angle that is no number moves nothing: it would count as 0.
    double step = 0;
    if (!FieldText::numberForWire(this, numberField(ui.lineeditMoveStep), nullptr, &step))
        return;
    // Minus buttons are the ones whose name carries "_".
    const bool minus = button->objectName().contains(QLatin1Char('_'));
    QString next;
    if (!FieldText::steppedNumber(this, numberField(field), minus ? -step : step, &next))
        return;
    field->setText(next);
    sendJointMove(field, next);
}

void ParamDialog::onLineeditMoveFinished()
{
    // Leaving a field (a click elsewhere, Tab, another page, closing the dialog) moves the joint
    // only to an angle the user typed there that differs from the angle the page last sent or
    // showed: the fields are never read from the arm (which the main window may have jogged
    // since), so a look, or an edit put back, would turn the joint to an angle nobody asked for.
    auto* field = qobject_cast<QLineEdit*>(sender());
    if (!field || !field->isModified())
        return;
    const QVariant shown = field->property(ShownAngle);
    if (shown.isValid() && shown.toString() == field->text().trimmed()) {
        field->setModified(false);
        return;
    }
    QString angle;
    if (!FieldText::numberForWire(this, numberField(field), &angle))
        return;
    field->setModified(false);
    sendJointMove(field, angle);
}

void ParamDialog::sendJointMove(QLineEdit* field, const QString& angle)
{
    field->setProperty(ShownAngle, angle);
    sendMove(moveLine(field->property("move").toString(), angle));
    // The arm takes its lines in order, so the next jog from the panel, queued behind this
    // move, finds the joint at this angle: the panel carries it at once rather than only from
    // the first status report, a second after the answer.
    for (int j = 0; j < 6; ++j) {
        if (ui.lineeditMoveNumber[j] == field)
            emit jointTargetSent(j, angle);
    }
}

void ParamDialog::keyPressEvent(QKeyEvent* event)
{
    // Nothing is handed on to QDialog: Escape must not close the dialog, nor Return press a
    // default button, on any page.
    if (!ui.widgetCalibration->isEnabled())
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool alt
        = modifiers == Qt::AltModifier || modifiers == (Qt::AltModifier | Qt::KeypadModifier);
    const int row = event->key() - Qt::Key_1;
    if (row >= 0 && row < 6) {
        QPushButton* button = alt ? ui.btnMoveMinus[row] : ui.btnMovePlus[row];
        // A row hidden for the family is an axis the arm lacks: its key does nothing.
        if (button->isVisibleTo(ui.page_6))
            button->click();
        return;
    }
    if (alt)
        return;
    // Wider than the text's int, so that Up on the largest int cannot overflow.
    const qint64 step = ui.lineeditMoveStep->text().toInt();
    if (event->key() == Qt::Key_Up)
        ui.lineeditMoveStep->setText(QString::number(step + 1));
    else if (event->key() == Qt::Key_Down && step - 1 > 0)
        ui.lineeditMoveStep->setText(QString::number(step - 1));
}
