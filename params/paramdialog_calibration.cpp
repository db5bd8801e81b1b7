// The Calibration page of the settings dialog and the dialog's keyboard jog.
#include "params/paramdialog.h"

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

QString moveLine(const QString& axis, const QString& value)
{
    return QStringLiteral("M21 G90 G00 %1%2 F2000.00").arg(axis, value);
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
        // Return and Enter name the angle, edited or not: editingFinished, which follows at
        // once, then sends it.
        QLineEdit* field = ui.lineeditMoveNumber[j];
        connect(field, &QLineEdit::returnPressed, field, [field] { field->setModified(true); });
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
    g_QSerial.send(QStringLiteral("M40"));
    const bool sixthAxis = ui.comboBox6AixCalibration->currentIndex() > 0;
    ui.widgetCalibration->setEnabled(true);
    ui.comboBox6AixCalibration->setEnabled(false);
    ui.widget6AxisCalibration->setEnabled(sixthAxis);
    if (sixthAxis)
        g_QSerial.send(QStringLiteral("M42"));
}

void ParamDialog::finishCalibration()
{
    g_QSerial.send(QStringLiteral("M41"));
    ui.widgetCalibration->setEnabled(false);
    ui.comboBox6AixCalibration->setEnabled(true);
    ui.widget6AxisCalibration->setEnabled(false);
    if (ui.comboBox6AixCalibration->currentIndex() > 0)
        g_QSerial.send(QStringLiteral("M43"));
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
    g_QSerial.send(moveLine(field->property("move").toString(), next));
}

void ParamDialog::onLineeditMoveFinished()
{
    // Leaving a field (a click elsewhere, Tab, another page, closing the dialog) moves the joint
    // only to an angle the user typed since the page last sent or showed that field's angle:
    // the fields are never read from the arm, so a mere look would turn the joint.
    auto* field = qobject_cast<QLineEdit*>(sender());
    if (!field || !field->isModified())
        return;
    QString angle;
    if (!FieldText::numberForWire(this, numberField(field), &angle))
        return;
    field->setModified(false);
    g_QSerial.send(moveLine(field->property("move").toString(), angle));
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
