#include "panels/wheelguard.h"

#include <QEvent>
#include <QWidget>

void WheelGuard::install(QWidget* control)
{
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelGuard(control));
}

bool WheelGuard::isUnfocusedWheel(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    return !static_cast<QWidget*>(watched)->hasFocus();
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!isUnfocusedWheel(watched, event))
        return false;
    // Ignored and consumed: the application hands the turn to the parent, the scroll area.
    event->ignore();
    return true;
}
