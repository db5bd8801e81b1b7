#include "scripting/gcodewidget.h"

#include <QFileInfo>

// The sender waits for its own replies, so the page takes no device lines.
GcodeWidget::GcodeWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GcodeWidget"));
}

GcodeWidget::~GcodeWidget() = default;

void GcodeWidget::setFile(QString path) { m_programName = QFileInfo(path).baseName(); }

void GcodeWidget::stop() { m_stop = true; }
