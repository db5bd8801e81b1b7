#pragma once

#include "core/pictures.h"

#include <QIcon>
#include <QLatin1String>
#include <QSize>
#include <QToolButton>

// A page tool-strip button: the icon named under ":/res/images/8x/", its text under it.
inline QToolButton* pageToolButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(Pictures::icon(QStringLiteral(":/res/images/8x/") + QLatin1String(icon)));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return button;
}
