/*
 * Sends hand-built mouse events to a widget, each with the button state a real gesture would
 * carry. The press, drag, hover and release helpers all go through sendMouse, and nothing is
 * remembered between calls, so a test has to keep the order of a gesture itself.
 */
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Sends one mouse event with the buttons held during it, which QTest's helpers do not carry
// for moves.
inline void sendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
    Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held, modifiers);
    // Delivery is synchronous, so the event can live on the stack and the handlers have run on
    // return.
    QApplication::sendEvent(target, &event);
}

inline void pressAt(QWidget* target, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(target, QEvent::MouseButtonPress, pos, button, button);
}

inline void dragTo(QWidget* target, QPoint pos, Qt::MouseButtons held = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(target, QEvent::MouseMove, pos, Qt::NoButton, held, modifiers);
}

inline void hoverAt(QWidget* target, QPoint pos)
{
    sendMouse(target, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

inline void releaseAt(QWidget* target, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(target, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}
