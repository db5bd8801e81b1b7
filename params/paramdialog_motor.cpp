// The Motor setting and Motion space pages of the settings dialog.
#include "params/paramdialog.h"

#include "core/qserial.h"
#include "panels/fieldtext.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Defaults of page axes 1 .. 7, the same for every family, as the arm stores them.
const char* const PulseDefaults[7]
    = { "38.482", "113.100", "40.000", "32.000", "22.712", "11.356", "211.111" };
const char* const SpeedDefaults[7]
    = { "2000.000", "2500.000", "2000.000", "3000.000", "1500.000", "2000.000", "2000.000" };
const char* const AccelerationDefaults[7]
    = { "150.000", "150.000", "50.000", "80.000", "80.000", "50.000", "500.000" };

} // namespace

void ParamDialog::setupMotorPages()
{
    const struct {
        QPushButton* save;
        QPushButton* restore;
        QLineEdit** fields;
        const char* const* defaults;
    } groups[] = {
        { ui.btnSaveMotorPulse, ui.btnMotorPulse, ui.motorPulseEdit, PulseDefaults },
        { ui.btnSaveMotorSpeed, ui.btnMotorSpeed, ui.motorSpeedEdit, SpeedDefaults },
        { ui.btnSaveMotorAcceleration, ui.btnMotorAcceleration, ui.motorAccelerationEdit,
            AccelerationDefaults },
    };
    for (const auto& g : groups) {
        QLineEdit** fields = g.fields;
        const char* const* defaults = g.defaults;
        connect(g.save, &QPushButton::clicked, this, [this, fields] { saveMotorGroup(fields); });
        // The defaults go to the arm at once, without a question.
        connect(g.restore, &QPushButton::clicked, this, [this, fields, defaults] {
            for (int a = 0; a < 7; ++a)
                fields[a]->setText(QLatin1String(defaults[a]));
            saveMotorGroup(fields);
        });
    }
    connect(ui.btnLimitSave, &QPushButton::clicked, this,
        [this] { onPageParamUpdateOrSave(ui.page_5, QString(), false); });
}

void ParamDialog::saveMotorGroup(QLineEdit* const fields[7])
{
    // Every axis of the group, hidden ones too, in page-axis order.
    QStringList values;
    if (!checkedTexts(QList<QLineEdit*>(fields, fields + 7), &values))
        return;
    for (int a = 0; a < 7; ++a)
        g_QSerial.send(fields[a]->toolTip() + values.at(a));
}
