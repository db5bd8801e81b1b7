#pragma once

// A user who only looks: the focus walked through every control of a window (by the mouse and by
// Tab), every tab and stacked page switched, the mouse wheel turned over every control that has
// no focus, the dialog closed; no key typed, no button clicked. Each step is named after the
// widget it touched, and what the link wrote during it is kept under that name, so that a line
// the device received names the widget that sent it.
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class FocusSweep : public QObject {
public:
    // device: what the link writes to; answerer: the one that meets the dialogs a step opens.
    // Made after the test's last clearReceived() on the device: the sweep reads on from the
    // device's record as it stands.
    FocusSweep(SimDevice& device, ModalAnswerer& answerer);
    ~FocusSweep() override;

    // One step of the user's: runs action, lets the program react, and keeps what the link wrote
    // meanwhile and the dialogs that came up. Lines in documented are the step's own (a page
    // that asks for its values on show) and no fault.
    void step(const QString& name, const std::function<void()>& action,
        const QStringList& documented = {});

    // Everything under root that a user meets without typing or clicking: the focus by mouse on
    // each control, the wheel over each unfocused one, then every stacked page and tab in turn,
    // each walked the same way. skip: stacked widgets switched by the caller (the settings
    // dialog's pages, which its own buttons switch).
    void walk(QWidget* root, const QSet<QWidget*>& skip = {});
    // Controls whose fault under the wheel is known and checked on its own: the walk gives them
    // the focus but turns no wheel over them, so that the rest of the walk goes on as it should.
    void leaveWheelAlone(QWidget* widget) { m_noWheel.insert(widget); }
    // The wheel turned up and down over the control while it has no focus.
    void wheelWithoutFocus(QWidget* control);
    // Tab from the first control of the window's focus chain round to it again.
    void tabRound(QWidget* window);
    // The window becomes the active one, so that the focus moves within it and leaves it.
    static bool activate(QWidget* window);

    // Reads what the device received up to a marker line of the sweep's own, and turns every
    // line since the last check that is neither a query nor documented into a fault naming the
    // step whose line it was. Empty when the device got nothing else.
    QStringList check();

    // Dialogs that the sweep's own looking opened (focus, Tab, wheel, page switches), and
    // controls whose value the wheel changed without focus.
    const QStringList& lookDialogs() const { return m_lookDialogs; }
    const QStringList& wheelChanges() const { return m_wheelChanges; }
    int steps() const { return m_steps; }
    int focused() const { return m_focused; }
    int wheeled() const { return m_wheeled; }

    // A question the device answers with its values or a report, and that changes nothing: the
    // status query, the settings listing, the identification, the controller box's reads.
    static bool isQuery(const QByteArray& line);
    // The widget as a failure message names it: its name (or class) under its named parents.
    static QString nameOf(const QWidget* widget);

private:
    struct Sent {
        QString step;
        QByteArray line;
        bool documented = false;
    };

    // A step of the sweep's own looking.
    void own(const QString& name, const std::function<void()>& action);
    void focusEach(QWidget* root);
    void wheelEach(QWidget* root);
    void pagesOf(QWidget* root, const QSet<QWidget*>& skip);
    void wheelOver(QWidget* widget, int delta);

    QSet<QWidget*> m_noWheel;
    SimDevice& m_device;
    ModalAnswerer& m_answerer;
    QString m_current; // the step under way
    QStringList m_documented;
    QList<Sent> m_sent; // since the last check
    int m_marks = 0;
    int m_checked = 0; // lines of the device's record already checked
    QStringList m_lookDialogs;
    bool m_own = false;
    QStringList m_wheelChanges;
    int m_steps = 0;
    int m_focused = 0;
    int m_wheeled = 0;
};
