#pragma once

#include <QObject>

class QWidget;

// Keeps the mouse wheel off a control that the user has not clicked or tabbed into: a turn over
// it while a panel is scrolled, or over a box that its page focused as it opened, must never
// move the arm nor change a setting. The wheel is armed by the user's own focus (a click, Tab,
// Backtab, a mnemonic) or a click on the control already focused; a focus the program gives
// (a page or dialog opening, a page switch) leaves it unarmed, and so does losing the focus
// other than to a popup or another window. An unarmed turn is passed on to the enclosing
// scroll area; an armed one the control handles as before.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Gives the control Qt::StrongFocus (the wheel alone no longer focuses it) and guards it.
    // A control that handles the wheel in a filter of its own installs the guard as well, and
    // asks isUnfocusedWheel() there.
    static void install(QWidget* control);

    // True for a wheel event that reaches a watched widget without keyboard focus or unarmed.
    static bool isUnfocusedWheel(QObject* watched, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    // Follows the focus events and clicks that arm and disarm the control's wheel.
    void follow(const QEvent* event);
    // A focus event of the focus lent out and given back as it was: to and from a popup (the
    // control's own list), another window, the menu bar.
    static bool isBorrowed(const QEvent* event);

    bool m_armed = false;
};
