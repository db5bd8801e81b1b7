#pragma once

#include <QObject>
#include <QString>

// A machine of the registry: a display name and a configuration folder below the resource folder.
class QMachine : public QObject {
    Q_OBJECT
public:
    explicit QMachine(QObject* parent = nullptr);
    ~QMachine() override;

    virtual bool load() = 0;

    QString getName() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString getConfig() const { return m_config; }
    void setConfig(const QString& config) { m_config = config; }

private:
    QString m_config;
    QString m_name;
};
