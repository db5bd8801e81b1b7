#include "params/paramdialog.h"

#include "core/qserial.h"

ParamDialog::ParamDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ParamDialog"));
    connect(
        &g_QSerial, SIGNAL(sigMessage(int, QString)), this, SLOT(OnSerialMessage(int, QString)));
}

ParamDialog::~ParamDialog() = default;

void ParamDialog::OnSerialMessage(int type, QString message)
{
    Q_UNUSED(type)
    Q_UNUSED(message)
}
