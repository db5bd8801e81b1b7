#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// The interface languages a user can choose, each named in its own script.
class AppLanguage : public QObject
{
    Q_OBJECT
public:
    AppLanguage();
    ~AppLanguage() override;

    QString name(int id) const;
    int id(const QString& name) const;

    QMap<int, QString> languages;
};

extern AppLanguage g_AppLanguage;
