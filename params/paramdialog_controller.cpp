// The controller page: the controller box's settings, asked for on entering the page and written
// back by Save as one burst of code lines.
#include "params/paramdialog.h"

#include "core/applog.h"
#include "core/qserial.h"
#include "core/xmessagebox.h"
#include "panels/fieldtext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

const int No = 0x10000;

} // namespace

void ParamDialog::connectControllerPage()
{
    connect(ui.stackedWidget, SIGNAL(currentChanged(int)), this,
        SLOT(onStackedWidgetCurrentChanged(int)));
    connect(ui.comboxBoxMode, SIGNAL(currentIndexChanged(int)), this,
        SLOT(onComboxBoxModeCurrentIndex(int)));
    // An input's trigger row is editable only while the input is switched on.
    const std::pair<QComboBox*, QWidget*> rows[]
        = { { ui.comboBoxA0, ui.widgetA0 }, { ui.comboBoxA1, ui.widgetA1 },
              { ui.comboBoxD0, ui.widgetD0 }, { ui.comboBoxD1, ui.widgetD1 } };
    for (const auto& row : rows) {
        QComboBox* combo = row.first;
        QWidget* widget = row.second;
        connect(combo, &QComboBox::currentTextChanged, this,
            [combo, widget](const QString&) { widget->setEnabled(combo->currentIndex() != 0); });
    }
    connect(ui.btnBoxSave, &QPushButton::clicked, this, [this] { saveControlBox(); });
    connect(ui.btnBoxReset, &QPushButton::clicked, this,
        [] { g_QSerial.send(QStringLiteral("O173")); });
}

void ParamDialog::onStackedWidgetCurrentChanged(int index)
{
    Q_UNUSED(index)
    if (ui.stackedWidget->currentWidget() == ui.page_2)
        getCurrentControlParam();
}

void ParamDialog::onComboxBoxModeCurrentIndex(int index)
{
    ui.stackedWidgetControlMode->setCurrentIndex(index);
}

void ParamDialog::getCurrentControlParam()
{
    g_AppLog.logf("getCurrentControlParam");
    const bool detected = ui.controlboxVersion->text() != notConnectedText
        && ui.labelbaseControlVersion->text() != notConnectedText;
    if (!detected
        && XMessageBox::information(this, tr("Message"),
               tr("The controller is not detected. Please check whether the controller is "
                  "connected correctly."))
            == No)
        return;

    for (QComboBox* combo :
        { ui.comboBoxFileA0, ui.comboBoxFileA1, ui.comboBoxFileD0, ui.comboBoxFileD1 })
        combo->clear();
    // The file list first, so that the files named by "o134" are already in the combos.
    g_QSerial.send(QStringLiteral("o110=?"));
    onPageParamUpdateOrSave(ui.page_2, QStringLiteral("?"), true);
    g_QSerial.send(QStringLiteral("o134=?"));
    g_QSerial.send(QStringLiteral("o133=?"));
    g_QSerial.send(QStringLiteral("o132=?"));
}

void ParamDialog::saveControlBox()
{
    auto indexes = [](QComboBox* const(&combos)[4]) {
        QStringList values;
        for (QComboBox* combo : combos)
            values << QString::number(combo->currentIndex());
        return values;
    };
    auto keyed
        = [](QWidget* widget, const QString& value) { g_QSerial.send(widget->toolTip() + value); };
    // The fields of the chosen mode: names and passwords go out as typed, numbers once they
    // are whole numbers of their range.
    const int mode = ui.comboxBoxMode->currentIndex();
    QList<QLineEdit*> typed;
    if (mode == 1)
        typed = { ui.lineEditAddres };
    else if (mode == 2)
        typed = { ui.lineEditBTName, ui.lineEditBTCode };
    else if (mode == 3)
        typed = { ui.lineEditWifiName, ui.lineEditWifiPassword };
    QStringList checked;
    if (!checkedTexts(typed, &checked))
        return;
    // Whole numbers as the box writes them: "007" goes as 7.
    auto number = [&](QLineEdit* edit) {
        return QString::number(checked.value(typed.indexOf(edit)).toLongLong());
    };
    QComboBox* const switches[4] = { ui.comboBoxA0, ui.comboBoxA1, ui.comboBoxD0, ui.comboBoxD1 };
    QComboBox* const levels[4] = { ui.comboBoxTriggerA0, ui.comboBoxTriggerA1, ui.comboBoxTriggerD0,
        ui.comboBoxTriggerD1 };
    QComboBox* const files[4]
        = { ui.comboBoxFileA0, ui.comboBoxFileA1, ui.comboBoxFileD0, ui.comboBoxFileD1 };
    QStringList fileNames;
    for (QComboBox* combo : files)
        fileNames << combo->currentText();

    g_QSerial.send(QStringLiteral("%1=%2")
                       .arg(ui.comboxBoxStart->toolTip())
                       .arg(ui.comboxBoxStart->currentIndex()));
    // Rows that are switched off go out too, with their voltage and file.
    g_QSerial.send(QStringLiteral("O132=") + indexes(switches).join(QLatin1Char(',')));
    g_QSerial.send(QStringLiteral("O133=") + indexes(levels).join(QLatin1Char(',')));
    g_QSerial.send(QStringLiteral("O134=") + fileNames.join(QLatin1Char(',')));
    switch (mode) {
    case 1: // RS485
        keyed(ui.comboBoxBaudrate, QString::number(ui.comboBoxBaudrate->currentIndex()));
        keyed(ui.comboBoxAgreement, QString::number(ui.comboBoxAgreement->currentIndex()));
        keyed(ui.lineEditAddres, number(ui.lineEditAddres));
        break;
    case 2: // BT
        keyed(ui.lineEditBTName, ui.lineEditBTName->text());
        keyed(ui.lineEditBTCode, number(ui.lineEditBTCode));
        break;
    case 3: // WIFI
        keyed(ui.lineEditWifiName, ui.lineEditWifiName->text());
        keyed(ui.lineEditWifiPassword, ui.lineEditWifiPassword->text());
        break;
    default: // None, UART, BLE: no fields of their own
        break;
    }
    keyed(ui.comboxBoxMode, QString::number(ui.comboxBoxMode->currentIndex()));
}
