#include "scripting/scratchwidget.h"

#include "core/qserial.h"

ScratchWidget::ScratchWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ScratchWidget"));
    connect(
        &g_QSerial, SIGNAL(sigMessage(int, QString)), this, SLOT(OnSerialMessage(int, QString)));
}

ScratchWidget::~ScratchWidget() = default;

void ScratchWidget::setXmlPanel(XmlPanel* panel) { m_xmlPanel = panel; }

void ScratchWidget::OnSerialMessage(int type, QString message)
{
    Q_UNUSED(type)
    Q_UNUSED(message)
}
