/*
 * Prepares what panel tests need: a temporary copy of the shipped resources, loaded settings, a
 * current arm and the global serial link opened on a simulated device. Lines a panel sends travel
 * through that link and are collected from its echoes in sent. start() must succeed before lines
 * can be checked, and clear() separates one test from the next. The free functions build a panel
 * and imitate how the mouse wheel and the keyboard focus reach its controls.
 */
#include "tests/panels/panelfixture.h"

#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWheelEvent>
#include <QWidget>

PanelBench::PanelBench()
    : m_app(TempAppDir::ShippedResources)
{
    // The bench is the context object, so the connection ends with it and the global link does not
    // call into a destroyed bench.
    connect(&g_QSerial, &QSerial::sigMessage, this, [this](int type, const QString& text) {
        if (type == SerialSent)
            sent.append(text);
    });
}

void PanelBench::clear()
{
    // A line the device never read only gives a warning; the echoes are dropped all the same, and
    // the next test starts with an empty list.
    if (m_device.isRunning() && !m_echoes.allRead())
        qWarning("a line the link wrote never reached the device");
    sent.clear();
    // The bench has no page that writes the arm's reports into the fields: each test starts
    // with the arm standing where the panel shows.
    g_QSerial.poseWatch().reset();
}

PanelBench::~PanelBench()
{
    // The link is closed while the device still exists, and only then does the device hang up.
    g_QSerial.close();
    m_device.hangUp();
}

bool PanelBench::start()
{
    if (!g_SysConfig.load()) {
        m_error = QStringLiteral("the shipped config.xml did not load");
        return false;
    }
    if (!m_device.start()) {
        m_error = m_device.errorString();
        return false;
    }
    qputenv("ROVANA_EXTRA_PORTS", m_device.portPath().toUtf8());
    g_QSerial.init();
    if (!g_QSerial.open(m_device.portPath(), 115200)) {
        m_error = QStringLiteral("the link did not open the simulated device");
        return false;
    }
    return true;
}

QString PanelBench::writePanel(const QString& name, const QString& xml)
{
    const QString relative = QStringLiteral("res/panels/") + name;
    m_app.writeFile(relative, xml.toUtf8());
    return m_app.path() + QLatin1Char('/') + relative;
}

QString PanelBench::writeGroups(const QString& name, const QString& body)
{
    return writePanel(name,
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<panel>\n") + body
            + QStringLiteral("\n</panel>\n"));
}

// The patterns match whatever value an element holds, so the function can be called again with
// other settings. Only the copy in the temporary folder is rewritten.
bool PanelBench::loadSettings(int family, const QString& angle, const QString& cartesian)
{
    QString xml = QString::fromUtf8(m_app.readFile(QStringLiteral("res/config.xml")));
    xml.replace(QRegularExpression(QStringLiteral("<kelvraarc>[^<]*</kelvraarc>")),
        QStringLiteral("<kelvraarc>%1</kelvraarc>").arg(family));
    xml.replace(QRegularExpression(QStringLiteral("<angle>[^<]*</angle>")),
        QStringLiteral("<angle>%1</angle>").arg(angle));
    xml.replace(QRegularExpression(QStringLiteral("<cartesian>[^<]*</cartesian>")),
        QStringLiteral("<cartesian>%1</cartesian>").arg(cartesian));
    m_app.writeFile(QStringLiteral("res/config.xml"), xml.toUtf8());
    return g_SysConfig.load();
}

bool PanelBench::makeCurrentArm(const QString& name, float homeX, float homeZ, int runMode)
{
    // A fresh registry: the home pose is taken only while it is still 0.
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(name);
    // Gives null when there is no current machine or it is of another type, and the caller gets
    // false.
    auto* arm = dynamic_cast<QArm6*>(g_MachineRegistry.currentMachine());
    if (!arm)
        return false;
    // Must be set before the report is handed over, as the home pose is taken from the first
    // status.
    QArm6::setFirstStatusPending(true);
    arm->onReply(QStringLiteral("<Idle,J:0,0,0,0,0,0,0,P:%1,0,%2,0,0,0,I:0,O:0,M:%3>")
                     .arg(homeX)
                     .arg(homeZ)
                     .arg(runMode));
    arm->SwitchRunMode(runMode);
    // The comparison is exact although the pose went through text. arg() prints six significant
    // digits: 198.67 comes back unchanged, but 198.6789 is sent as 198.679 and makes this false.
    return arm->getHomeX() == homeX && arm->getHomeZ() == homeZ && arm->getRunMode() == runMode;
}

XmlPanel* makePanel(const QString& path)
{
    // The panel has no parent, so the caller has to delete it.
    auto* panel = new XmlPanel;
    panel->loadPanelFile(path);
    panel->show();
    return panel;
}

QWidget* turnWheel(QWidget* target, int delta)
{
    QPoint local = target->rect().center();
    for (QWidget* w = target; w; w = w->parentWidget()) {
        // WheelFocus shares bits with the tab and click policies. Comparing the whole mask keeps
        // controls that take focus only by Tab or click from matching.
        if (w->isEnabled() && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
        // A widget that already has the focus ends the search, so its parents cannot take the
        // focus from it.
        if (w->isWindow() || w->hasFocus())
            break;
    }
    for (QWidget* w = target; w; w = w->parentWidget()) {
        QWheelEvent event(QPointF(local), QPointF(w->mapToGlobal(local)), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // A new event counts as accepted, so it is marked ignored first; otherwise a handler that
        // leaves it alone would seem to have taken it.
        event.ignore();
        const bool handled = QCoreApplication::sendEvent(w, &event);
        if (handled && event.isAccepted())
            return w;
        if (w->isWindow())
            break;
        // The point is relative to the widget, so moving up to the parent adds the widget's own
        // position.
        local += w->pos();
    }
    return nullptr;
}

bool focusControl(QWidget* control)
{
    QWidget* window = control->window();
    window->show();
    // hasFocus() is true only in the active window, so the window is activated before the control
    // is given the focus.
    QApplication::setActiveWindow(window);
    // Taken afresh, as a click takes it: the focus that activating the window gave the first
    // control does not arm its wheel.
    if (control->hasFocus())
        control->clearFocus();
    control->setFocus(Qt::MouseFocusReason);
    return control->hasFocus();
}
