#pragma once

class QWidget;

namespace WindowKeys {

// Whether a window takes Alt+letter for itself, so that the main window lends it none of its
// shortcuts on that key: a visible, enabled button, labelled field, group box or tab whose
// mnemonic is the letter (a file dialog's "&Save"), a menu entry with it, or an action or
// shortcut bound to Alt+letter in that window. letter is a Qt::Key from Qt::Key_A to Qt::Key_Z.
bool claimsAltKey(const QWidget* window, int letter);

} // namespace WindowKeys
