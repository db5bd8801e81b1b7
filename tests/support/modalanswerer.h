#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QAbstractButton;
class QWidget;

// Answers the modal dialogs and popup menus that the code under test opens, so that no test
// waits on a person. Create it and queue the answers before the call that blocks; each dialog
// (or popup menu) that appears consumes the next answer. What every dialog showed is recorded.
//
//     ModalAnswerer answerer;
//     answerer.clickButton("btnYes");
//     int result = XMessageBox::question(&page, "Title", "Restart now?");
//     QCOMPARE(answerer.last().text, QString("Restart now?"));
//
// Once the queued answers are used up, any further modal dialog is rejected (done(Rejected))
// and any popup closed, and both are recorded in unexpected(), so a forgotten answer fails the
// test instead of hanging it. The answerer polls only while it lives.
class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    // What one dialog or popup showed when it was answered.
    struct Seen {
        QString className; // meta-object class name, e.g. "XMessageBox", "QMessageBox", "QMenu"
        QString objectName;
        QString title; // a "labelTitle" label's text when there is one, else the window title
        QString text; // QMessageBox::text(), a "labelText" label's text, or the first label's
        QStringList labels; // texts of every visible label, in child order
        QStringList buttons; // texts of the visible buttons (menu: texts of the visible actions)
        QString answer; // what was done to it, for failure messages
    };
    using Action = std::function<void(QWidget* dialog)>;

    explicit ModalAnswerer(QObject* parent = nullptr);
    ~ModalAnswerer() override;

    // Answers for the next dialog, in the order they are queued. A button is found by object
    // name first, then by its text without '&'; a hidden or disabled button is never pressed:
    // the dialog is then rejected and the fault is recorded in errors().
    ModalAnswerer& clickButton(const QString& objectNameOrText);
    ModalAnswerer& clickStandardButton(
        QMessageBox::StandardButton button); // QMessageBox or QDialogButtonBox
    ModalAnswerer& done(int code); // QDialog::done(code)
    ModalAnswerer& accept(); // done(QDialog::Accepted)
    ModalAnswerer& reject(); // done(QDialog::Rejected)
    ModalAnswerer& pressEscape(); // an Escape key press on the dialog's focus widget
    ModalAnswerer& closeWindow(); // QWidget::close(), as the window's close button does
    ModalAnswerer& call(const Action& action); // anything else; the action must end the dialog
    // QFileDialog (also the static getOpenFileName/getSaveFileName on platforms without a
    // native dialog): type this path and accept; a save dialog's overwrite question is the next
    // dialog and takes the next answer. QInputDialog: enter this text and accept.
    ModalAnswerer& chooseFile(const QString& path);
    ModalAnswerer& enterText(const QString& text);
    // Answers for a popup menu (QMenu::exec): trigger the entry with this text, or dismiss it.
    ModalAnswerer& chooseMenuItem(const QString& text);
    ModalAnswerer& dismissMenu();

    // On by default. Off: dialogs and popups beyond the queued answers are left alone (for a
    // test that shows a modal dialog itself while an answerer lives).
    void setRejectUnexpected(bool reject) { m_rejectUnexpected = reject; }

    // Runs on every dialog and popup just before it is answered (also on unexpected ones), for
    // checks that need the dialog open: its overlay, geometry, parent.
    void setInspector(const Action& inspector);

    // How long the current answer waits for its dialog before it counts as timed out (default
    // 5000 ms). A timed-out answer is dropped and recorded in errors().
    void setTimeout(int ms);

    // Waits (pumping events) until every queued answer is used or timed out; for dialogs that
    // open later from a timer or a signal. Answers true when each was used on a dialog without
    // a new error (time-out, missing button) meanwhile.
    bool waitUntilAnswered(int ms = 5000);

    int pending() const { return m_answers.size(); }
    bool allAnswered() const { return m_answers.isEmpty(); }
    const QList<Seen>& seen() const { return m_seen; }
    Seen last() const { return m_seen.isEmpty() ? Seen() : m_seen.last(); }
    const QList<Seen>& unexpected() const { return m_unexpected; }
    const QStringList& errors() const { return m_errors; }

    // Helpers for call(): press a button of a dialog as the user would.
    static QAbstractButton* findButton(QWidget* dialog, const QString& objectNameOrText);
    static bool press(QWidget* dialog, const QString& objectNameOrText);

private:
    enum class Target { Dialog, Popup };
    struct Answer {
        Target target;
        QString description;
        Action action;
    };

    void enqueue(Target target, const QString& description, const Action& action);
    void poll();
    QWidget* currentDialog() const;
    static Seen describe(QWidget* w);
    void finish(QWidget* w, const Action& action);

    QTimer m_timer;
    QList<Answer> m_answers;
    qint64 m_answerSince = 0;
    int m_timeoutMs = 5000;
    Action m_inspector;
    bool m_rejectUnexpected = true;
    QPointer<QWidget> m_acting; // its answer is scheduled but has not run yet
    // Dialogs whose answer is running now. An answer may pump events (a QTRY inside it); the
    // polls in between must not take its dialog for an unexpected one and reject it.
    QList<QPointer<QWidget>> m_answering;
    QList<Seen> m_seen;
    QList<Seen> m_unexpected;
    QStringList m_errors;
};
