#include "panels/engineermode.h"

#include "core/qserial.h"

engineermode::engineermode(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("engineermode"));
    connect(&g_QSerial, SIGNAL(sigMessage(int, QString)), this, SLOT(OnSerialMessage(int, QString)));
}

engineermode::~engineermode() = default;

void engineermode::setXmlPanel(XmlPanel* panel)
{
    m_xmlPanel = panel;
}

void engineermode::appendConsoleLine(const char* text, const char* colour)
{
    Q_UNUSED(text)
    Q_UNUSED(colour)
}

void engineermode::OnSerialMessage(int type, QString message)
{
    Q_UNUSED(type)
    Q_UNUSED(message)
}
