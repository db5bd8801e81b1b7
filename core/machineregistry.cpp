/*
 * Builds one QArm6 for each "machine" element of the list and keeps it under its name until the
 * next load or destruction. The current machine is stored as a name and looked up on every call,
 * so the choice survives a reload if that name is registered again. Pointers handed out earlier do
 * not.
 */
#include "core/machineregistry.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/qarm6.h"
#include "core/xmlconfig.h"

using namespace tinyxml2;

MachineRegistry g_MachineRegistry;

MachineRegistry::MachineRegistry() = default;

MachineRegistry::~MachineRegistry() { clear(); }

void MachineRegistry::clear()
{
    qDeleteAll(m_machines);
    m_machines.clear();
}

void MachineRegistry::load(const QString& listPath)
{
    // Emptied before the file is read, so a list that fails to load leaves no machines from the
    // previous one.
    clear();
    const QString path = listPath.isEmpty() ? getResPath("config_m.xml") : listPath;
    XMLDocument doc(true, PRESERVE_WHITESPACE);
    if (loadXmlFile(doc, path) != XML_SUCCESS) {
        g_AppLog.log(xmlErrorText(doc, path));
        return;
    }
    XMLElement* root = doc.FirstChildElement();
    if (!root) {
        g_AppLog.log(QStringLiteral("config file parse error\uFF1A") + path);
        return;
    }
    for (XMLElement* entry = root->FirstChildElement("machine"); entry;
         entry = entry->NextSiblingElement("machine")) {
        const char* name = entry->Attribute("name");
        const char* config = entry->Attribute("config");
        QArm6* arm = new QArm6();
        arm->setName(name ? QString::fromUtf8(name) : QString());
        arm->setConfig(config ? QString::fromUtf8(config) : QString());
        // A machine whose files do not load is still registered; its load logged why.
        arm->load();
        // The first entry of a name wins; inserting a second would overwrite the pointer and leak
        // the first machine.
        if (m_machines.contains(arm->getName())) {
            delete arm;
            continue;
        }
        m_machines.insert(arm->getName(), arm);
    }
}

QMachine* MachineRegistry::findMachine(const QString& name) const
{
    return m_machines.value(name, nullptr);
}

QMachine* MachineRegistry::currentMachine() const
{
    // No machine is current until one is chosen, even when the list holds one without a name.
    return m_currentName.isEmpty() ? nullptr : findMachine(m_currentName);
}
