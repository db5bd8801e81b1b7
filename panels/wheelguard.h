#pragma once

#include <QObject>

class QWidget;

// Keeps the mouse wheel off a jog control that the user has not clicked or tabbed into: a turn
// over it while the panel is scrolled must never move the arm. Without keyboard focus the wheel
// is passed on to the enclosing scroll area; with focus the control handles it as before.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Gives the control Qt::StrongFocus (the wheel alone no longer focuses it) and guards it.
    static void install(QWidget* control);

    // True for a wheel event that reaches a watched widget without keyboard focus.
    static bool isUnfocusedWheel(QObject* watched, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
