/*
 * Polls every 10 ms for an active popup or modal dialog and works off a queue of answers against
 * it. A queueing method only wraps its deed in a lambda and returns; poll() later pairs the head
 * of the queue with a matching widget, records what it showed and hands both to finish(), which
 * runs the lambda from a zero timer. This happens inside the event loop that the open dialog
 * itself spins, so answers have to be queued before the blocking call. m_acting and m_answering
 * carry a widget's state between polls: first its answer is scheduled, then it is running.
 */
#include "tests/support/modalanswerer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

QString plainText(QString text)
{
    // "&Yes" and "Yes" name the same button; "&&" is a literal ampersand.
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    // The doubled ampersands have to be parked before this removal, or they would vanish with the
    // mnemonics: "Save && &Quit" becomes "Save \x01 &Quit", then "Save \x01 Quit", and ends as
    // "Save & Quit".
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Null is allowed and gives false, so callers can pass what QApplication returns unchecked.
bool isOpenDialog(QWidget* w)
{
    return w && w->isWindow() && w->isVisible()
        && (w->isModal() || w->windowModality() != Qt::NonModal);
}

// Only a QDialog can carry the result code; for another kind of window the code is dropped and
// close() has to do.
void endDialog(QWidget* w, int code)
{
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->done(code);
    else
        w->close();
}

} // namespace

ModalAnswerer::ModalAnswerer(QObject* parent)
    : QObject(parent)
{
    m_answerSince = QDateTime::currentMSecsSinceEpoch();
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::enqueue(Target target, const QString& description, const Action& action)
{
    // The waiting time belongs to the head of the queue alone. An answer queued behind others must
    // not restart it; its own time begins when poll() removes the one before it.
    if (m_answers.isEmpty())
        m_answerSince = QDateTime::currentMSecsSinceEpoch();
    m_answers.append({ target, description, action });
}

ModalAnswerer& ModalAnswerer::clickButton(const QString& objectNameOrText)
{
    // The lambda keeps its own copy of the string and looks the button up when it runs, because
    // the dialog does not exist yet when the answer is queued.
    enqueue(Target::Dialog, QStringLiteral("click \"%1\"").arg(objectNameOrText),
        [this, objectNameOrText](QWidget* dialog) {
            if (!press(dialog, objectNameOrText)) {
                // The second lookup only serves the message: press() returns false both for a
                // missing button and for one that can't be pressed, while findButton() also
                // returns hidden or disabled ones.
                QAbstractButton* button = findButton(dialog, objectNameOrText);
                m_errors << QStringLiteral("%1 \"%2\": button \"%3\" %4; dialog rejected")
                                .arg(QString::fromLatin1(dialog->metaObject()->className()),
                                    describe(dialog).text, objectNameOrText,
                                    button ? QStringLiteral("not visible or disabled")
                                           : QStringLiteral("not found"));
                // The call under test is still blocked in this dialog, so it is ended even though
                // the answer failed; the entry in m_errors is what tells the test.
                endDialog(dialog, QDialog::Rejected);
            }
        });
    return *this;
}

ModalAnswerer& ModalAnswerer::clickStandardButton(QMessageBox::StandardButton which)
{
    enqueue(Target::Dialog, QStringLiteral("click standard button 0x%1").arg(int(which), 0, 16),
        [this, which](QWidget* dialog) {
            QAbstractButton* button = nullptr;
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                button = box->button(which);
            if (!button) {
                // Dialogs that hold a QDialogButtonBox are covered too: both Qt enums give the
                // same button the same number (Yes is 0x4000 in each), which is what makes the
                // cast below valid.
                const auto boxes = dialog->findChildren<QDialogButtonBox*>();
                for (QDialogButtonBox* bb : boxes) {
                    if ((button = bb->button(QDialogButtonBox::StandardButton(int(which)))))
                        break;
                }
            }
            if (button && button->isVisible() && button->isEnabled()) {
                button->click();
                return;
            }
            m_errors << QStringLiteral("%1: standard button 0x%2 not available; dialog rejected")
                            .arg(QString::fromLatin1(dialog->metaObject()->className()))
                            .arg(int(which), 0, 16);
            endDialog(dialog, QDialog::Rejected);
        });
    return *this;
}

ModalAnswerer& ModalAnswerer::done(int code)
{
    enqueue(Target::Dialog, QStringLiteral("done(%1)").arg(code),
        [code](QWidget* dialog) { endDialog(dialog, code); });
    return *this;
}

ModalAnswerer& ModalAnswerer::accept() { return done(QDialog::Accepted); }

ModalAnswerer& ModalAnswerer::reject() { return done(QDialog::Rejected); }

ModalAnswerer& ModalAnswerer::pressEscape()
{
    enqueue(Target::Dialog, QStringLiteral("Escape"), [](QWidget* dialog) {
        QWidget* focus = dialog->focusWidget();
        // The key goes to the focused child so that it takes the route of a real key press, by
        // which a child may consume Escape before the dialog sees it. Without such a child the
        // dialog gets it directly.
        QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, Qt::Key_Escape);
    });
    return *this;
}

ModalAnswerer& ModalAnswerer::closeWindow()
{
    // Unlike done(), close() sends a close event, so the dialog's own handling of it takes part.
    enqueue(
        Target::Dialog, QStringLiteral("close window"), [](QWidget* dialog) { dialog->close(); });
    return *this;
}

ModalAnswerer& ModalAnswerer::call(const Action& action)
{
    enqueue(Target::Dialog, QStringLiteral("custom action"), action);
    return *this;
}

ModalAnswerer& ModalAnswerer::chooseFile(const QString& path)
{
    enqueue(
        Target::Dialog, QStringLiteral("choose file \"%1\"").arg(path), [this, path](QWidget* w) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                // selectFile() leaves a focused name field alone, so type the path as a user would.
                if (auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    nameEdit->setText(path);
                else
                    dialog->selectFile(path);
                // accept() is protected in QFileDialog but public in QDialog; the cast gets past
                // the access check and the virtual call still lands in QFileDialog. It may block
                // here on an overwrite question, which a later poll answers from the queue.
                static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own checks still run
                // A dialog that is still open after accept() did not take the path, so it is
                // rejected to release the caller.
                if (dialog->isVisible()) {
                    m_errors << QStringLiteral("file dialog refused \"%1\"; rejected").arg(path);
                    dialog->reject();
                }
                return;
            }
            m_errors << QStringLiteral("%1 is no file dialog; rejected")
                            .arg(QString::fromLatin1(w->metaObject()->className()));
            endDialog(w, QDialog::Rejected);
        });
    return *this;
}

ModalAnswerer& ModalAnswerer::enterText(const QString& text)
{
    enqueue(Target::Dialog, QStringLiteral("enter \"%1\"").arg(text), [this, text](QWidget* w) {
        if (auto* dialog = qobject_cast<QInputDialog*>(w)) {
            dialog->setTextValue(text);
            dialog->accept();
            return;
        }
        m_errors << QStringLiteral("%1 is no input dialog; rejected")
                        .arg(QString::fromLatin1(w->metaObject()->className()));
        endDialog(w, QDialog::Rejected);
    });
    return *this;
}

ModalAnswerer& ModalAnswerer::chooseMenuItem(const QString& text)
{
    enqueue(Target::Popup, QStringLiteral("menu item \"%1\"").arg(text), [this, text](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (menu) {
            const auto actions = menu->actions();
            for (QAction* action : actions) {
                // The entry's text is compared without its mnemonic, so an entry "&Copy" is chosen
                // with "Copy". A popup that is no QMenu, or a menu without a usable match, falls
                // through to the error below and is closed.
                if (action->isVisible() && action->isEnabled() && !action->isSeparator()
                    && plainText(action->text()) == text) {
                    // The keyboard path ends QMenu::exec with this action, as a click would.
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
        }
        m_errors << QStringLiteral("popup %1: no enabled entry \"%2\"; closed")
                        .arg(QString::fromLatin1(w->metaObject()->className()), text);
        w->close();
    });
    return *this;
}

ModalAnswerer& ModalAnswerer::dismissMenu()
{
    enqueue(Target::Popup, QStringLiteral("dismiss menu"), [](QWidget* w) { w->close(); });
    return *this;
}

void ModalAnswerer::setInspector(const Action& inspector) { m_inspector = inspector; }

void ModalAnswerer::setTimeout(int ms) { m_timeoutMs = ms; }

bool ModalAnswerer::waitUntilAnswered(int ms)
{
    // Errors from before the wait don't count against it; only a growth of the list makes the
    // result false.
    const int errorsBefore = m_errors.size();
    QElapsedTimer clock;
    clock.start();
    // poll() takes an answer off the queue before its action has run, so an empty queue alone is
    // not enough: m_acting covers the gap until the zero timer fires.
    while ((!m_answers.isEmpty() || m_acting) && clock.elapsed() < ms)
        QTest::qWait(10);
    return m_answers.isEmpty() && !m_acting && m_errors.size() == errorsBefore;
}

QAbstractButton* ModalAnswerer::findButton(QWidget* dialog, const QString& objectNameOrText)
{
    if (!dialog)
        return nullptr;
    if (auto* byName = dialog->findChild<QAbstractButton*>(objectNameOrText))
        return byName;
    const auto buttons = dialog->findChildren<QAbstractButton*>();
    // Several buttons may share a text, for example on different pages of a dialog. A visible one
    // wins; a hidden one is kept only so that the caller can tell "not visible" from "not found".
    QAbstractButton* hiddenMatch = nullptr;
    for (QAbstractButton* button : buttons) {
        if (plainText(button->text()) != objectNameOrText)
            continue;
        if (button->isVisible())
            return button;
        if (!hiddenMatch)
            hiddenMatch = button;
    }
    return hiddenMatch;
}

bool ModalAnswerer::press(QWidget* dialog, const QString& objectNameOrText)
{
    QAbstractButton* button = findButton(dialog, objectNameOrText);
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

QWidget* ModalAnswerer::currentDialog() const
{
    QWidget* modal = QApplication::activeModalWidget();
    if (isOpenDialog(modal))
        return modal;
    // Some platforms do not report a modal widget until it is activated; fall back to the
    // newest visible modal window.
    const auto windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if (isOpenDialog(*it))
            return *it;
    }
    return nullptr;
}

ModalAnswerer::Seen ModalAnswerer::describe(QWidget* w)
{
    Seen seen;
    seen.className = QString::fromLatin1(w->metaObject()->className());
    seen.objectName = w->objectName();
    seen.title = w->windowTitle();
    if (auto* titleLabel = w->findChild<QLabel*>(QStringLiteral("labelTitle"))) {
        if (!titleLabel->text().isEmpty())
            seen.title = titleLabel->text();
    }
    const auto labels = w->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->isVisible() && !label->text().isEmpty())
            seen.labels << label->text();
    }
    if (auto* box = qobject_cast<QMessageBox*>(w))
        seen.text = box->text();
    else if (auto* textLabel = w->findChild<QLabel*>(QStringLiteral("labelText")))
        seen.text = textLabel->text();
    else if (!seen.labels.isEmpty())
        seen.text = seen.labels.first();
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        // For a menu this replaces the window title read above.
        seen.title = menu->title();
        const auto actions = menu->actions();
        for (QAction* action : actions) {
            if (action->isVisible() && !action->isSeparator())
                seen.buttons << plainText(action->text());
        }
    } else {
        const auto buttons = w->findChildren<QAbstractButton*>();
        for (QAbstractButton* button : buttons) {
            if (button->isVisible())
                seen.buttons << plainText(button->text());
        }
    }
    return seen;
}

void ModalAnswerer::poll()
{
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* dialog = currentDialog();
    if (m_acting && (m_acting == popup || m_acting == dialog))
        return; // its answer is scheduled and has not run yet
    // A dialog whose answer is running is neither answered again nor rejected; a menu or a
    // dialog that its answer opens is handled as usual.
    auto answering = [this](QWidget* w) {
        for (const QPointer<QWidget>& busy : qAsConst(m_answering)) {
            if (busy && busy == w)
                return true;
        }
        return false;
    };

    if (!m_answers.isEmpty()) {
        const Answer& head = m_answers.first();
        // Only a widget of the kind the head asks for will do. While a popup answer is at the
        // head, an open dialog is left alone, neither answered nor rejected, until that answer is
        // used or times out.
        QWidget* target = head.target == Target::Popup ? popup : dialog;
        if (target && answering(target))
            return;
        if (target && target->isVisible()) {
            // The answer is moved out as a value; head refers into the list and must not be used
            // after this.
            const Answer answer = m_answers.takeFirst();
            m_answerSince = QDateTime::currentMSecsSinceEpoch();
            // Described before the action is scheduled, since the widget may be hidden or deleted
            // once it has run.
            Seen seen = describe(target);
            seen.answer = answer.description;
            m_seen << seen;
            finish(target, answer.action);
            return;
        }
        // Each answer gets the full time-out in turn: with 5000 ms and three answers for dialogs
        // that don't come, the last is dropped after a little over 15000 ms. The message is built
        // before removeFirst() because it reads head.
        if (QDateTime::currentMSecsSinceEpoch() - m_answerSince > m_timeoutMs) {
            m_errors << QStringLiteral("no %1 appeared within %2 ms to answer with %3")
                            .arg(head.target == Target::Popup ? QStringLiteral("popup")
                                                              : QStringLiteral("dialog"))
                            .arg(m_timeoutMs)
                            .arg(head.description);
            m_answers.removeFirst();
            m_answerSince = QDateTime::currentMSecsSinceEpoch();
        }
        return;
    }

    // Nothing queued: end whatever blocks, so a missing answer fails the test instead of
    // hanging it.
    QWidget* stray = popup ? popup : dialog;
    if (!stray || !m_rejectUnexpected || answering(stray))
        return;
    Seen seen = describe(stray);
    seen.answer
        = popup ? QStringLiteral("closed (unexpected)") : QStringLiteral("rejected (unexpected)");
    m_unexpected << seen;
    // The captured popup pointer serves only as a flag for the kind; the widget to end is the
    // argument, which finish() has checked to be still there.
    finish(stray, [popup](QWidget* w) {
        if (popup)
            w->close();
        else
            endDialog(w, QDialog::Rejected);
    });
}

void ModalAnswerer::finish(QWidget* w, const Action& action)
{
    // Run the answer from its own zero timer, not inside this poll: an answer that opens a
    // further dialog blocks in a nested loop where only a poll timer that is not active in the
    // current call stack can fire.
    m_acting = w;
    // The widget may be deleted before the timer fires or while the inspector or the action runs;
    // the QPointer then turns null. With this object as the timer's context, nothing runs once the
    // answerer is gone.
    QPointer<QWidget> target(w);
    QTimer::singleShot(0, this, [this, target, action]() {
        // Cleared before the action starts, so that waitUntilAnswered() and poll() see the answer
        // as no longer pending; from here m_answering protects the widget.
        m_acting.clear();
        if (!target)
            return;
        if (m_inspector)
            m_inspector(target);
        // Checked again because the inspector may itself have closed or deleted the widget.
        if (target && target->isVisible()) {
            m_answering.append(target);
            action(target);
            m_answering.removeAll(target);
            // Drops the entries whose widgets were deleted meanwhile, so the list doesn't collect
            // null pointers.
            m_answering.removeAll(nullptr);
        }
    });
}
