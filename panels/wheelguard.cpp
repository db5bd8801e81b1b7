#include "panels/wheelguard.h"

#include <QApplication>
#include <QFocusEvent>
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
    if (!static_cast<QWidget*>(watched)->hasFocus())
        return true;
    const auto* guard = watched->findChild<WheelGuard*>(QString(), Qt::FindDirectChildrenOnly);
    return !guard || !guard->m_armed;
}

bool WheelGuard::isBorrowed(const QEvent* event)
{
    switch (static_cast<const QFocusEvent*>(event)->reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::MenuBarFocusReason:
        return true;
    default:
        // A combo box hands the focus to its open list's view in code.
        return event->type() == QEvent::FocusOut && QApplication::activePopupWidget();
    }
}

void WheelGuard::follow(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        switch (static_cast<const QFocusEvent*>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_armed = true;
            break;
        default:
            if (!isBorrowed(event))
                m_armed = false;
            break;
        }
        break;
    case QEvent::FocusOut:
        if (!isBorrowed(event))
            m_armed = false;
        break;
    // A click into a control that the page focused: the user has chosen it now.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_armed = true;
        break;
    // Shown again (the dialog reopened, its page switched back), it is focused by the program.
    case QEvent::Hide:
        m_armed = false;
        break;
    default:
        break;
    }
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    follow(event);
    if (!isUnfocusedWheel(watched, event))
        return false;
    // Ignored and consumed: the application hands the turn to the parent, the scroll area.
    event->ignore();
    return true;
}
