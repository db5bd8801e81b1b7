// The virtual robot page: starts, restarts or stops the Modbus virtual robot with the page's
// values; Save also has them written to the settings file at the next save.
#include "params/paramdialog.h"

#include "core/qserial.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

void ParamDialog::connectVirtualPage()
{
    connect(ui.comboxIOAEnable, &QComboBox::currentTextChanged, this,
        [this](const QString&) { onIOAEnableChanged(); });
    connect(ui.btnIOASave, &QPushButton::clicked, this, [this] { onBtnIOASave(true); });
    connect(ui.btnIOAApply, &QPushButton::clicked, this, [this] { onBtnIOASave(false); });
    connect(ui.btnIOAreset, &QPushButton::clicked, this, [this] {
        for (QLineEdit* edit : { ui.lineEditIOAip, ui.lineEditIOAport, ui.lineEditIOAID,
                 ui.lineEditIOASpeed, ui.lineEditIOAStep })
            edit->setText(edit->placeholderText());
    });
}

void ParamDialog::onIOAEnableChanged()
{
    const int index = ui.comboxIOAEnable->currentIndex();
    ui.widgetIOAEnable->setEnabled(index != 0);
    // The virtual robot holds the developer mode off while it is chosen.
    ui.comboxbaseDebug->setEnabled(index == 0);
    if (index != 0) {
        ui.comboxbaseDebug->setCurrentIndex(0);
        ui.widgetDebug->hide();
    }
}

void ParamDialog::onBtnIOASave(bool save)
{
    g_SysConfig.setSaveModbus(save);
    g_SysConfig.setModbusUse(ui.comboxIOAEnable->currentIndex());
    g_SysConfig.setModbusIp(ui.lineEditIOAip->text().trimmed());
    g_SysConfig.setModbusPort(ui.lineEditIOAport->text().trimmed());
    g_SysConfig.setModbusId(ui.lineEditIOAID->text().trimmed());
    g_SysConfig.setModbusSpeed(ui.lineEditIOASpeed->text().trimmed());
    g_SysConfig.setModbusStep(ui.lineEditIOAStep->text().trimmed());

    const int use = g_SysConfig.getModbusUse();
    const ModbusStart started = g_QSerial.startModbus(g_SysConfig.getModbusIp(),
        g_SysConfig.getModbusPort().toInt(), g_SysConfig.getModbusId().toInt(), use,
        g_SysConfig.getModbusSpeed().toInt(), g_SysConfig.getModbusStep().toInt());
    emit sigUpdateUseModbus();
    if (use == 1)
        g_QSerial.close();

    // A refused address or port leaves the server off: that is no success.
    if (started == ModbusStart::Refused) {
        XMessageBox::warning(this, tr("Message"),
            tr("The virtual robot was not started: it cannot listen on this address or port. "
               "Enter an IP address (empty for 127.0.0.1, 0.0.0.0 for every interface)."));
        return;
    }
    QString text = save ? tr("Saved successfully") : tr("Apply successfully");
    if (started == ModbusStart::Retrying)
        text += QLatin1Char('\n')
            + tr("The port cannot be listened on yet; the virtual robot tries again every 3 "
                 "seconds.");
    XMessageBox::information(this, tr("Message"), text);
}
