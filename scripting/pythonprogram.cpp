#include "scripting/pythonprogram.h"

#include "core/qserial.h"

Pythonprogram::Pythonprogram(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Pythonprogram"));
    connect(
        &g_QSerial, SIGNAL(sigMessage(int, QString)), this, SLOT(OnSerialMessage(int, QString)));
}

Pythonprogram::~Pythonprogram() = default;

void Pythonprogram::stopScript() { m_stopRequested = true; }

void Pythonprogram::OnSerialMessage(int type, QString message)
{
    Q_UNUSED(type)
    Q_UNUSED(message)
}
