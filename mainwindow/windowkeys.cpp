#include "mainwindow/windowkeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>
#include <QWidget>

namespace {

bool live(const QWidget* widget) { return widget->isVisible() && widget->isEnabled(); }

// A shortcut of a widget's own (not its window's) acts only while the focus is there.
bool inContext(Qt::ShortcutContext context, const QWidget* owner)
{
    const QWidget* focus = QApplication::focusWidget();
    switch (context) {
    case Qt::WidgetShortcut:
        return focus == owner;
    case Qt::WidgetWithChildrenShortcut:
        return focus && (focus == owner || owner->isAncestorOf(focus));
    default:
        return true;
    }
}

// The Alt+letter that this widget binds in its window (Qt grabs each of these as a shortcut).
bool bindsChord(const QWidget* widget, const QKeySequence& chord)
{
    auto names = [&chord](const QString& text) { return QKeySequence::mnemonic(text) == chord; };
    // A button's shortcut is its text's mnemonic unless one was set on purpose.
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->shortcut() == chord;
    // A label's mnemonic acts only for a label that names a field.
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->buddy() && names(label->text());
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return names(group->title());
    if (auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabEnabled(i) && names(tabs->tabText(i)))
                return true;
        }
    }
    return false;
}

bool actionsBindChord(const QWidget* widget, const QKeySequence& chord)
{
    // A menu takes its entries' mnemonics with Alt as well as without.
    const bool menu = qobject_cast<const QMenu*>(widget) || qobject_cast<const QMenuBar*>(widget);
    const QList<QAction*> actions = widget->actions();
    for (const QAction* action : actions) {
        if (!action->isEnabled() || !action->isVisible())
            continue;
        if (action->shortcuts().contains(chord) && inContext(action->shortcutContext(), widget))
            return true;
        if (menu && QKeySequence::mnemonic(action->text()) == chord)
            return true;
    }
    return false;
}

} // namespace

bool WindowKeys::claimsAltKey(const QWidget* window, int letter)
{
    if (!window)
        return false;
    const QKeySequence chord(int(Qt::AltModifier) | letter);
    QList<const QWidget*> widgets { window };
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (const QWidget* child : children)
        widgets << child;
    for (const QWidget* widget : widgets) {
        // A window inside this one (a dialog's own dialog, a menu) binds its keys for itself.
        if (widget->window() != window)
            continue;
        if (live(widget) && (bindsChord(widget, chord) || actionsBindChord(widget, chord)))
            return true;
    }
    const QList<QShortcut*> shortcuts = window->findChildren<QShortcut*>();
    for (const QShortcut* shortcut : shortcuts) {
        const QWidget* owner = shortcut->parentWidget();
        if (shortcut->isEnabled() && shortcut->key() == chord && owner && owner->window() == window
            && live(owner) && inContext(shortcut->context(), owner))
            return true;
    }
    return false;
}

const QWidget* WindowKeys::keysWindow(const QWidget* widget)
{
    const QWidget* window = widget->window();
    if (window->windowType() == Qt::Popup) {
        if (const QWidget* active = QApplication::activeWindow())
            return active;
    }
    return window;
}

const QWidget* WindowKeys::altKeyTaker(const QWidget* widget, int letter)
{
    const QWidget* own = widget->window();
    if (claimsAltKey(own, letter))
        return own;
    const QWidget* owner = keysWindow(widget);
    return owner != own && claimsAltKey(owner, letter) ? owner : nullptr;
}
