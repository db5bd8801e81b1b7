#include "panels/controlboxwidget.h"

// The box page takes no device lines: it talks to the box through its own requests.
ControlBoxWidget::ControlBoxWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ControlBoxWidget"));
}

ControlBoxWidget::~ControlBoxWidget() = default;
