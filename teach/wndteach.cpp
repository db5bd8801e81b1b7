#include "teach/wndteach.h"

#include "core/qserial.h"

WndTeach::WndTeach(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WndTeach"));
    connect(
        &g_QSerial, SIGNAL(sigMessage(int, QString)), this, SLOT(OnSerialMessage(int, QString)));
}

WndTeach::~WndTeach() = default;

void WndTeach::setXmlPanel(XmlPanel* panel) { m_xmlPanel = panel; }

void WndTeach::requestStop() { m_playState = 2; }

void WndTeach::OnSerialMessage(int type, QString message)
{
    Q_UNUSED(type)
    Q_UNUSED(message)
}
