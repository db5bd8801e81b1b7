#pragma once

class QWidget;

namespace WindowKeys {

// Whether a window takes Alt+letter for itself, so that the main window lends it none of its
// shortcuts on that key: a visible, enabled button, labelled field, group box or tab whose
// mnemonic is the letter (a file dialog's "&Save"), a menu entry with it, or an action or
// shortcut bound to Alt+letter in that window. letter is a Qt::Key from Qt::Key_A to Qt::Key_Z.
bool claimsAltKey(const QWidget* window, int letter);

// The window whose keys a widget gets. A popup (a field's completer list, a combo's list, a
// menu) takes the keys while it shows, for the window it belongs to: the one it shows over,
// which stays the active window.
const QWidget* keysWindow(const QWidget* widget);

// The window that takes Alt+letter where widget has the keys: its own window when that binds
// the chord; for a popup that does not (a completer's list binds nothing), the window the popup
// belongs to when that one does. Null when neither does.
const QWidget* altKeyTaker(const QWidget* widget, int letter);

} // namespace WindowKeys
