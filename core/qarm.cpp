/*
 * Reads an arm's link table and its named triggers from Base.xml in the configuration folder, and
 * keeps the arm's state and run mode. load() fills both tables, so the lookups have the file's
 * data only after it has succeeded. The lookups answer with a null pointer or an empty string when
 * nothing matches. The two switch methods store the new value and then signal the change, and the
 * run mode also decides which panel file panelXmlPath() names.
 */
#include "core/qarm.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/xmlconfig.h"

#include <QDebug>
#include <cmath>

using namespace tinyxml2;

namespace {

QString attributeText(const XMLElement* element, const char* name)
{
    // Attribute() gives null when the attribute is absent; that becomes an empty string here, so
    // callers need no null check.
    const char* text = element->Attribute(name);
    return text ? QString::fromUtf8(text) : QString();
}

// A missing, unreadable or non-finite value reads as 0: the link table and the trigger values
// feed arithmetic that must stay finite.
float attributeFloat(const XMLElement* element, const char* name)
{
    float value = 0;
    if (element->QueryFloatAttribute(name, &value) != XML_SUCCESS || !std::isfinite(value))
        return 0;
    return value;
}

// Ignores case, so a row written <P> counts as "p". The section names in load() go through
// FirstChildElement(), which does match case.
bool isNamed(const XMLElement* element, const char* name)
{
    return QString::fromUtf8(element->Name()).compare(QLatin1String(name), Qt::CaseInsensitive)
        == 0;
}

}

QArm::QArm(QObject* parent)
    : QMachine(parent)
{
}

QArm::~QArm() = default;

bool QArm::load()
{
    // Cleared before the file is read, so a failed load leaves no rows rather than those of an
    // earlier one.
    m_dhParams.clear();
    const QString path = baseXmlPath();
    XMLDocument doc(true, PRESERVE_WHITESPACE);
    if (loadXmlFile(doc, path) != XML_SUCCESS) {
        g_AppLog.log(xmlErrorText(doc, path));
        return false;
    }
    XMLElement* root = doc.FirstChildElement();
    // A document holding only a comment, for instance, parses without error yet has no root
    // element.
    if (!root) {
        g_AppLog.log(QStringLiteral("config file parse error\uFF1A") + path);
        return false;
    }

    // Both sections are optional: without "param" or "trigger" the load still succeeds. Rows keep
    // their file order, which is the index dhParam() takes.
    if (XMLElement* table = root->FirstChildElement("param")) {
        for (XMLElement* row = table->FirstChildElement(); row; row = row->NextSiblingElement()) {
            if (!isNamed(row, "p"))
                continue;
            addDhParam(attributeFloat(row, "alpha"), attributeFloat(row, "a"),
                attributeFloat(row, "d"), attributeFloat(row, "theta"));
        }
    }

    if (XMLElement* list = root->FirstChildElement("trigger")) {
        for (XMLElement* t = list->FirstChildElement(); t; t = t->NextSiblingElement()) {
            if (!isNamed(t, "t"))
                continue;
            ArmTrigger trigger;
            // The translated name becomes the key in m_triggers, so findTrigger() and keyGcode()
            // must be given names as translated at load time, not the file's text.
            trigger.name = tr(attributeText(t, "name").toUtf8().constData());
            trigger.keytype = attributeText(t, "keytype");
            for (XMLElement* k = t->FirstChildElement(); k; k = k->NextSiblingElement()) {
                if (!isNamed(k, "key"))
                    continue;
                TriggerKey key;
                key.name = tr(attributeText(k, "name").toUtf8().constData());
                key.value = attributeFloat(k, "value");
                key.gcode = attributeText(k, "gcode");
                trigger.keys.append(key);
            }
            // The first trigger of a name wins; a later one with the same name is dropped along
            // with its keys.
            if (!m_triggers.contains(trigger.name))
                m_triggers.insert(trigger.name, trigger);
        }
    }
    return true;
}

bool QArm::moveTo(float, float, float, int, const OwedAnswers::Run&) { return false; }

int QArm::onReply(const QString&) { return 0; }

void QArm::SwitchState(int state)
{
    if (state == m_state)
        return;
    const int previous = m_state;
    qDebug() << "SwitchState" << previous << state;
    // Stored before the signal, so a directly connected slot already reads the new state; if it
    // asks for that same state again, the check above ends the call.
    m_state = state;
    emit stateChanged(previous, state);
}

void QArm::SwitchRunMode(int mode)
{
    // A value that is neither joint nor Cartesian mode is ignored without a signal, as is the mode
    // already set.
    if ((mode != ArmJointMode && mode != ArmCartesianMode) || mode == m_runMode)
        return;
    const int previous = m_runMode;
    qDebug() << "SwitchRunMode" << previous << mode;
    m_runMode = mode;
    emit changeMode(previous, mode);
}

// With six rows, 0 to 5 are valid and 6 gives null. The pointer leads into m_dhParams itself, so
// don't keep it across load() or addDhParam().
const DhParam* QArm::dhParam(int i) const
{
    if (i < 0 || i >= m_dhParams.size())
        return nullptr;
    return &m_dhParams.at(i);
}

void QArm::addDhParam(float alpha, float a, float d, float theta)
{
    DhParam row;
    row.alpha = alpha;
    row.a = a;
    row.d = d;
    row.theta = theta;
    m_dhParams.append(row);
}

const ArmTrigger* QArm::findTrigger(const QString& name) const
{
    auto it = m_triggers.constFind(name);
    return it == m_triggers.constEnd() ? nullptr : &it.value();
}

// An empty result may mean an unknown trigger, one that is not a list, an unknown key, or a key
// without a "gcode" attribute. Among keys of the same name the first in file order answers.
QString QArm::keyGcode(const QString& triggerName, const QString& keyName) const
{
    const ArmTrigger* trigger = findTrigger(triggerName);
    if (!trigger || !trigger->isList())
        return QString();
    for (const TriggerKey& key : trigger->keys) {
        if (key.name == keyName)
            return key.gcode;
    }
    return QString();
}

QString QArm::triggerKeyType(const QString& triggerName) const
{
    const ArmTrigger* trigger = findTrigger(triggerName);
    return trigger ? trigger->keytype : QString();
}

QString QArm::baseXmlPath() const { return getResPath(getConfig() + "/Base.xml"); }

QString QArm::angleXmlPath() const { return getResPath(getConfig() + "/Angle.xml"); }

QString QArm::cartesianXmlPath() const { return getResPath(getConfig() + "/Cartesian.xml"); }

QString QArm::resetXmlPath() const { return getResPath(getConfig() + "/reset.xml"); }

// Follows the current run mode, so ask again after SwitchRunMode(); a mode that is neither of the
// two gives an empty path.
QString QArm::panelXmlPath() const
{
    if (m_runMode == ArmJointMode)
        return angleXmlPath();
    if (m_runMode == ArmCartesianMode)
        return cartesianXmlPath();
    return QString();
}
