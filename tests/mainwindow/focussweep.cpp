/*
 * Plays a user who only looks around a window, by clicking focus, Tab, wheel and page switches,
 * and finds out which lines this makes the program send to the device. Actions run through step(),
 * which names the one under way, so that the handler on the serial link can charge each outgoing
 * line to it. walk() chains the focus, wheel and page rounds. check() then sends a mark, waits
 * until the device has it, and reports the commands received before it with the step that wrote
 * them. Queries and lines a step declared as documented are let through.
 */
#include "tests/mainwindow/focussweep.h"

#include "core/owedanswers.h"
#include "core/qserial.h"
#include "tests/support/testwaits.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

// The sweep's own line: a question (it ends in "?"), so that it is owed no answer and pays none,
// and the device is told to keep silent about it. Not the status query, whose report would
// rewrite the jog panel.
const QByteArray Mark = "(focus sweep)?";

// A part of a compound control (a combo box's or spin box's own line edit): the control stands
// for it.
bool isInnerPart(const QWidget* widget)
{
    // The window itself is not tested, so a dialog's controls are not taken for parts of whatever
    // the dialog belongs to.
    for (const QWidget* p = widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    }
    return false;
}

// What a user meets: shown, enabled, in the root's window. Guarded: a step may delete a widget
// that a later step would touch.
QList<QPointer<QWidget>> shownUnder(QWidget* root)
{
    // The list is a snapshot: widgets that a step creates later are not in it, and root itself is
    // not either.
    QList<QPointer<QWidget>> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->isVisible() && w->isEnabled() && w->window() == root->window() && !isInnerPart(w))
            out << w;
    }
    return out;
}

// The same guard for a typed list. An entry turns null when its object is deleted, so callers test
// it again before each use.
template <class T> QList<QPointer<T>> guarded(const QList<T*>& widgets)
{
    QList<QPointer<T>> out;
    for (T* w : widgets)
        out << w;
    return out;
}

// Widgets that keep a Tab key for themselves (an editor types it, a table moves its cell): the
// walk passes over them as the user would with the mouse, never types into them.
bool keepsTab(const QWidget* widget)
{
    // A read-only editor has nothing typed into it, so it is left to the real Tab key.
    if (auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->tabChangesFocus() && !edit->isReadOnly();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->tabChangesFocus() && !edit->isReadOnly();
    if (auto* view = qobject_cast<const QAbstractItemView*>(widget))
        return view->tabKeyNavigation();
    // The web engine's own widget.
    return qstrcmp(widget->metaObject()->className(), "RenderWidgetHostViewQtDelegateWidget") == 0;
}

// StrongFocus and WheelFocus contain the TabFocus bit, so such controls count as well.
bool takesTab(const QWidget* widget, const QWidget* window)
{
    return widget->window() == window && widget->isVisible() && widget->isEnabled()
        && (widget->focusPolicy() & Qt::TabFocus) && !isInnerPart(widget);
}

// The next control that Tab reaches after from, passing over from's own children.
QWidget* nextTabStop(QWidget* from)
{
    QWidget* window = from->window();
    // The focus chain is a ring: coming back to from means that no other control takes Tab, and
    // the result is null.
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (takesTab(w, window) && !from->isAncestorOf(w))
            return w;
    }
    return nullptr;
}

// The value a wheel turn would change, to tell the user's scroll from a changed setting.
QVariant valueOf(const QWidget* widget)
{
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentIndex();
    if (auto* slider = qobject_cast<const QAbstractSlider*>(widget))
        return slider->value();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->text();
    if (auto* bar = qobject_cast<const QTabBar*>(widget))
        return bar->currentIndex();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    // An invalid value equals itself, so a widget of another kind, a viewport for instance, never
    // counts as changed.
    return QVariant();
}

// Focus given to a widget with a proxy lands on the proxy, which may have one of its own.
// Comparisons with the application's focus widget need the end of that chain.
QWidget* focusTarget(QWidget* widget)
{
    QWidget* w = widget;
    while (w->focusProxy())
        w = w->focusProxy();
    return w;
}

} // namespace

// Counting starts behind the lines the device already has, so nothing sent before the sweep is
// charged to it. m_checked is an index into the device's list, so that list must not be cleared
// while the sweep is in use.
FocusSweep::FocusSweep(SimDevice& device, ModalAnswerer& answerer)
    : m_device(device)
    , m_answerer(answerer)
    , m_checked(device.receivedLines().size())
{
    m_device.setReply(Mark, SimReply::silence());
    // The direct connection runs the handler inside the emit, while m_current still names the
    // step. A queued one could run after step() has cleared the name.
    connect(
        &g_QSerial, &QSerial::sigMessage, this,
        [this](int type, const QString& text) {
            if (type == SerialSent && text.toUtf8() != Mark) {
                // Whether the line is documented is settled now, because step() empties the list
                // when it ends.
                m_sent.append({ m_current, text.toUtf8(), m_documented.contains(text) });
            } else if (type == SerialOpened || type == SerialClosed) {
                // Opening or closing the port ends the conversation, and any run with it.
                m_sent.append({ m_current, "<port: " + text.toUtf8() + '>', false });
            }
        },
        Qt::DirectConnection);
}

FocusSweep::~FocusSweep() = default;

// The named lines are settled before the owed answers are asked about: "$$" and "$v" in either
// case pass, while "!", "~" and "%" count as commands. Any other line is a query if it owes no
// answer. An empty line is not a query.
bool FocusSweep::isQuery(const QByteArray& line)
{
    const QString text = QString::fromUtf8(line).trimmed();
    if (text == QLatin1String("$$") || text.compare(QLatin1String("$v"), Qt::CaseInsensitive) == 0)
        return true;
    if (text == QLatin1String("!") || text == QLatin1String("~") || text == QLatin1String("%"))
        return false;
    return !text.isEmpty() && OwedAnswers::answersOwed(text) == 0;
}

// Builds a path of up to three named ancestors, skipping unnamed ones and Qt's internal "qt_"
// names. A QToolButton "BtnRun" in an unnamed box on "page" in "Main" becomes "Main/page/BtnRun
// (QToolButton)".
QString FocusSweep::nameOf(const QWidget* widget)
{
    const QString cls = QString::fromLatin1(widget->metaObject()->className());
    QStringList parts { (widget->objectName().isEmpty() ? cls : widget->objectName())
        + QStringLiteral(" (") + cls + QLatin1Char(')') };
    int named = 0;
    for (const QWidget* p = widget->parentWidget(); p && named < 3; p = p->parentWidget()) {
        const QString name = p->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) {
            parts.prepend(name);
            ++named;
        }
        if (p->isWindow())
            break;
    }
    return parts.join(QLatin1Char('/'));
}

// Keyboard focus exists only in the active window, so the focus and Tab rounds need this to have
// succeeded. False means the window did not become active within the bound.
bool FocusSweep::activate(QWidget* window)
{
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window, WaitBoundMs);
}

// Steps must not be nested: the inner one would clear the name and the documented lines of the
// outer. The sizes taken before the action separate what this step sent and opened from earlier
// entries.
void FocusSweep::step(
    const QString& name, const std::function<void()>& action, const QStringList& documented)
{
    m_current = name;
    m_documented = documented;
    const int sentBefore = m_sent.size();
    const int dialogsBefore = m_answerer.unexpected().size();
    action();
    // Whatever the step queued (a posted event, a zero timer) runs now.
    QCoreApplication::processEvents();
    // The second pass serves events that handlers of the first one posted in turn.
    QCoreApplication::processEvents();
    ++m_steps;
    QStringList lines;
    for (int i = sentBefore; i < m_sent.size(); ++i)
        lines << QString::fromUtf8(m_sent.at(i).line);
    if (!lines.isEmpty())
        qDebug().noquote() << "step" << name << "sent" << lines.join(QStringLiteral(" | "));
    const QList<ModalAnswerer::Seen>& seen = m_answerer.unexpected();
    for (int i = dialogsBefore; i < seen.size(); ++i) {
        const QString dialog = name + QStringLiteral(": opened ") + seen.at(i).className
            + QStringLiteral(" \"") + seen.at(i).text + QLatin1Char('"');
        qDebug().noquote() << "step" << dialog;
        // Dialogs are collected only for the sweep's own steps; those of a caller's step are just
        // logged.
        if (m_own)
            m_lookDialogs << dialog;
    }
    m_current.clear();
    m_documented.clear();
}

// Names no documented lines of its own for the step.
void FocusSweep::own(const QString& name, const std::function<void()>& action)
{
    m_own = true;
    step(name, action);
    m_own = false;
}

void FocusSweep::focusEach(QWidget* root)
{
    for (const QPointer<QWidget>& w : shownUnder(root)) {
        // Checked again here, since an earlier step may have hidden, disabled or deleted the
        // widget after the list was made.
        if (!w || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::ClickFocus))
            continue;
        own(QStringLiteral("focus by mouse on ") + nameOf(w),
            [&] { w->setFocus(Qt::MouseFocusReason); });
        // Counted only if the focus really arrived, on the widget or at the end of its proxy
        // chain.
        if (w && QApplication::focusWidget() == focusTarget(w))
            ++m_focused;
    }
}

void FocusSweep::wheelOver(QWidget* widget, int delta)
{
    QWidget* window = widget->window();
    // Where the pointer stands: the widget's middle, and whatever is on top there.
    const QPoint inWindow = widget->mapTo(window, widget->rect().center());
    QWidget* target = window->childAt(inWindow);
    // Something else covers the middle, or nothing is there: a user's wheel would not reach this
    // widget, so no event is sent and none is counted.
    if (!target || (target != widget && !widget->isAncestorOf(target)))
        return;
    // The turn has to meet a control without focus. The focus may also sit on a child, such as a
    // spin box's line edit, or on a proxy.
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == widget || widget->isAncestorOf(focus) || focus == focusTarget(widget)))
        focus->clearFocus();
    const QVariant before = valueOf(widget);
    const QPointF local = target->mapFrom(window, inWindow);
    // A delta of 120 is one notch of an ordinary wheel; positive turns it away from the user.
    QWheelEvent wheel(local, target->mapToGlobal(local.toPoint()), QPoint(), QPoint(0, delta),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // As the window system delivers it: a spontaneous event, offered to the parents in turn
    // while nobody takes it, and giving the focus to a control that takes it by the wheel.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // sendEvent() would reset the spontaneous flag, so notify() is called directly.
    qApp->notify(target, &wheel);
    ++m_wheeled;
    const QVariant after = valueOf(widget);
    // A moved scroll bar is only scrolling; any other difference is a changed setting. A combo box
    // going from index 2 to 3 is recorded as its name with ": 2 -> 3".
    if (before != after && !qobject_cast<QScrollBar*>(widget)) {
        const QString change = nameOf(widget) + QStringLiteral(": ") + before.toString()
            + QStringLiteral(" -> ") + after.toString();
        qDebug().noquote() << "wheel without focus changed" << change;
        m_wheelChanges << change;
    }
}

void FocusSweep::wheelEach(QWidget* root)
{
    for (const QPointer<QWidget>& w : shownUnder(root)) {
        if (!w)
            continue;
        QWidget* over = w;
        // A scroll area takes its wheel events on the viewport. Widgets that are neither scroll
        // areas nor of a kind valueOf() can read are passed over.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w.data()))
            over = area->viewport();
        else if (!qobject_cast<QComboBox*>(w.data()) && !qobject_cast<QAbstractSlider*>(w.data())
            && !qobject_cast<QAbstractSpinBox*>(w.data()) && !qobject_cast<QLineEdit*>(w.data())
            && !qobject_cast<QTabBar*>(w.data()))
            continue;
        if (qobject_cast<QScrollBar*>(w.data()) || m_noWheel.contains(w))
            continue;
        // Both directions are needed: a combo box at index 0 cannot go up, so only the downward
        // turn would show a change.
        for (int delta : { 120, -120 }) {
            QPointer<QWidget> guard(over);
            own(QStringLiteral("wheel %1 over ").arg(delta > 0 ? "up" : "down") + nameOf(w), [&] {
                if (guard && guard->isVisible())
                    wheelOver(guard, delta);
            });
        }
    }
}

// For a control the caller picks: neither its kind nor m_noWheel is looked at, unlike in
// wheelEach().
void FocusSweep::wheelWithoutFocus(QWidget* control)
{
    for (int delta : { 120, -120 }) {
        own(QStringLiteral("wheel %1 over ").arg(delta > 0 ? "up" : "down") + nameOf(control),
            [&] { wheelOver(control, delta); });
    }
}

void FocusSweep::pagesOf(QWidget* root, const QSet<QWidget*>& skip)
{
    for (const QPointer<QStackedWidget>& stack : guarded(root->findChildren<QStackedWidget*>())) {
        if (!stack || !stack->isVisible() || !stack->isEnabled())
            continue;
        // A stack inside another stack is left to the recursive call for the page that holds it.
        bool nested = false;
        for (QWidget* p = stack->parentWidget(); p && p != root; p = p->parentWidget())
            nested = nested || qobject_cast<QStackedWidget*>(p);
        if (nested)
            continue;
        const int was = stack->currentIndex();
        // A skipped stack is never turned; only what lies inside its current page is visited.
        if (skip.contains(stack)) {
            if (QWidget* page = stack->currentWidget())
                pagesOf(page, skip);
            continue;
        }
        // A tab widget's pages turn through its tabs, as a click on one does.
        auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
        const QString name = nameOf(tabs ? static_cast<QWidget*>(tabs) : stack.data());
        auto turn = [&](int index) {
            if (tabs)
                tabs->setCurrentIndex(index);
            else
                stack->setCurrentIndex(index);
        };
        for (int i = 0; stack && i < stack->count(); ++i) {
            QWidget* page = stack->widget(i);
            // The focus and wheel rounds over the starting page belong to walk() or to the loop
            // one level up, so they are not repeated here.
            if (i == was) {
                pagesOf(page, skip);
                continue;
            }
            own(QStringLiteral("page %1 (%2) of ").arg(i).arg(page->objectName()) + name,
                [&] { turn(i); });
            // The turn may be refused, or may delete the stack; a page that did not come up is
            // left out.
            if (!stack || stack->currentIndex() != i || !page->isVisible())
                continue;
            focusEach(page);
            wheelEach(page);
            pagesOf(page, skip);
        }
        if (stack)
            own(QStringLiteral("page %1 again of ").arg(was) + name, [&] { turn(was); });
    }
    // Tab bars of their own: a tab is a page switch too.
    for (const QPointer<QTabBar>& bar : guarded(root->findChildren<QTabBar*>())) {
        // A tab widget's own bar is passed over, since its pages were turned through the stack
        // above.
        if (!bar || !bar->isVisible() || !bar->isEnabled()
            || qobject_cast<QTabWidget*>(bar->parentWidget()))
            continue;
        const int was = bar->currentIndex();
        for (int i = 0; bar && i < bar->count(); ++i) {
            if (i != was)
                own(QStringLiteral("tab %1 of ").arg(i) + nameOf(bar),
                    [&] { bar->setCurrentIndex(i); });
        }
        if (bar)
            own(QStringLiteral("tab %1 again of ").arg(was) + nameOf(bar),
                [&] { bar->setCurrentIndex(was); });
    }
}

// What is showing comes first, because pagesOf() runs these two rounds only on pages it turns to
// itself.
void FocusSweep::walk(QWidget* root, const QSet<QWidget*>& skip)
{
    focusEach(root);
    wheelEach(root);
    pagesOf(root, skip);
}

void FocusSweep::tabRound(QWidget* window)
{
    QWidget* start = nullptr;
    int stops = 0;
    for (const QPointer<QWidget>& w : shownUnder(window)) {
        if (takesTab(w, window)) {
            start = start ? start : w.data();
            ++stops;
        }
    }
    if (!start)
        return;
    own(QStringLiteral("Tab into ") + nameOf(start), [&] { start->setFocus(Qt::TabFocusReason); });
    // Where the focus really landed, which differs from start if that has a proxy; the round is
    // closed when it returns here.
    const QPointer<QWidget> first = QApplication::focusWidget();
    int presses = 0;
    bool round = false;
    // The bound ends a walk caught in a loop that never meets the first control again: 5 stops
    // allow 20 steps.
    for (int i = 0; i < 2 * stops + 10; ++i, ++presses) {
        QWidget* from = QApplication::focusWidget();
        // The focus is gone or has moved to another window, so the round cannot be followed
        // further.
        if (!from || from->window() != window)
            break;
        if (keepsTab(from)) {
            QWidget* next = nextTabStop(from);
            if (!next)
                break;
            own(QStringLiteral("Tab past ") + nameOf(from) + QStringLiteral(" to ") + nameOf(next),
                [&] { next->setFocus(Qt::TabFocusReason); });
        } else {
            own(QStringLiteral("Tab from ") + nameOf(from),
                [&] { QTest::keyClick(from, Qt::Key_Tab); });
        }
        if (QApplication::focusWidget() == first) {
            round = true;
            // The break skips the loop's own increment, so the closing step is counted here: with
            // three stops the loop ends at i = 2 and reports 3.
            ++presses;
            break;
        }
    }
    // An open round is only logged, not reported as a fault.
    qDebug().noquote() << QStringLiteral("Tab round in %1: %2 steps over %3 stops, %4")
                              .arg(nameOf(window))
                              .arg(presses)
                              .arg(stops)
                              .arg(round ? "back at the start" : "not back at the start");
}

QStringList FocusSweep::check()
{
    QStringList faults;
    const QString port = g_QSerial.getPortName();
    // Without the device on the link a mark could not come back, so everything recorded is
    // reported at once, queries and documented lines included, and then dropped.
    if (!g_QSerial.isOpen() || port != m_device.portPath()) {
        faults << QStringLiteral("the link left the device's port (now \"%1\", %2)")
                      .arg(port, g_QSerial.isOpen() ? "open" : "closed");
        for (const Sent& s : qAsConst(m_sent))
            faults << s.step + QStringLiteral(": ") + QString::fromUtf8(s.line);
        m_sent.clear();
        return faults;
    }
    // Every line written before the mark reached the device before it.
    const int echoed = m_sent.size();
    // Marks of earlier checks stay in the device's list, so the wait is given the number expected
    // by now.
    ++m_marks;
    g_QSerial.send(QString::fromLatin1(Mark));
    if (!received(m_device, Mark, m_marks)) {
        faults << QStringLiteral("the device never received the sweep's mark");
        return faults;
    }
    const QList<QByteArray> lines = m_device.receivedLines();
    const int end = lines.indexOf(Mark, m_checked);
    // Entries added while the mark was awaited stay behind for the next check.
    QList<Sent> sent = m_sent.mid(0, echoed);
    m_sent = m_sent.mid(echoed);
    for (const Sent& s : qAsConst(sent)) {
        // Port changes are not lines the device receives, so the comparison below would miss them.
        if (s.line.startsWith("<port: "))
            faults << s.step + QStringLiteral(": ") + QString::fromUtf8(s.line);
    }
    for (int i = m_checked; i < end; ++i) {
        const QByteArray& line = lines.at(i);
        if (line == Mark || isQuery(line))
            continue;
        // The step whose line it was: the first one that wrote it and is not yet claimed.
        QString who = QStringLiteral("(no step wrote it)");
        bool documented = false;
        // Matching is by text and in order, and each entry is used once: if steps A and B both
        // sent "M3S0", the first arrival goes to A and the second to B.
        for (int k = 0; k < sent.size(); ++k) {
            if (sent.at(k).line == line) {
                who = sent.at(k).step;
                documented = sent.at(k).documented;
                sent.removeAt(k);
                break;
            }
        }
        // A line without a matching entry stays undocumented and is reported too.
        if (!documented)
            faults << who + QStringLiteral(": ") + QString::fromUtf8(line);
    }
    // The next check starts behind this mark, so its search cannot find the same one again.
    m_checked = end + 1;
    return faults;
}
