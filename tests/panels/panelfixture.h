#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "tests/support/linkechoes.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"

class XmlPanel;

// The set-up every panel test shares: a temporary app folder holding the shipped resources,
// the settings loaded from it, and the one serial link opened on a simulated device, so that
// every line a control sends reaches a real port and comes back as its type-3 echo.
class PanelBench : public QObject
{
    Q_OBJECT
public:
    PanelBench();
    ~PanelBench() override;

    // Opens the link; false with a reason in error().
    bool start();
    QString error() const { return m_error; }

    // Lines echoed by the link since the last clear(), in order.
    QStringList sent;
    // Waits until the device has read every line the link wrote (those of the test before
    // included: the device reads on a thread of its own), then forgets the echoes.
    void clear();

    // Writes a panel file below the app folder and answers its path.
    QString writePanel(const QString& name, const QString& xml);
    // A panel file whose root holds the given groups (and whatever else is passed).
    QString writeGroups(const QString& name, const QString& body);

    // Rewrites config.xml with this family and these mode prefixes and loads it.
    bool loadSettings(int family, const QString& angle = "M21", const QString& cartesian = "M20");

    // Registers the shipped machines and makes this one current, with a home pose taken
    // from a first idle status report and the given run mode.
    bool makeCurrentArm(const QString& name, float homeX, float homeZ, int runMode);

    TempAppDir& app() { return m_app; }
    SimDevice& device() { return m_device; }

private:
    TempAppDir m_app;
    SimDevice m_device;
    LinkEchoes m_echoes { m_device };
    QString m_error;
};

// A fresh jog panel (top level, shown offscreen) built from a file.
XmlPanel* makePanel(const QString& path);

class QWidget;

// Delivers one wheel turn over a widget the way the application delivers one from the mouse:
// a widget on the way up that takes focus by the wheel takes it first; then the widget under
// the pointer gets the event and, while the event comes back ignored, each parent in turn up to
// the window. Answers the widget that accepted it, or null.
QWidget* turnWheel(QWidget* target, int delta);

// Makes the control's window active and gives the control the keyboard focus, as a click or a
// Tab would; false when it did not take the focus.
bool focusControl(QWidget* control);
