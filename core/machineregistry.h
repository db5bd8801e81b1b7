#pragma once

#include <QMap>
#include <QString>

class QMachine;

// The machines of config_m.xml by name, and the name of the current one. Owns its machines.
class MachineRegistry {
public:
    MachineRegistry();
    ~MachineRegistry();
    MachineRegistry(const MachineRegistry&) = delete;
    MachineRegistry& operator=(const MachineRegistry&) = delete;

    // Fills the registry from the machine list; an empty path means the shipped
    // "config_m.xml" of the resource folder. Failures leave it empty, with a log line.
    void load(const QString& path = QString());

    QMachine* findMachine(const QString& name) const;
    // Every registered machine is a QArm6; null until a registered name is made current.
    QMachine* currentMachine() const;
    void setCurrentName(const QString& name) { m_currentName = name; }
    QString getCurrentName() const { return m_currentName; }

    // By name, in ascending name order.
    const QMap<QString, QMachine*>& machines() const { return m_machines; }

private:
    void clear();

    QString m_currentName;
    QMap<QString, QMachine*> m_machines;
};

extern MachineRegistry g_MachineRegistry;
