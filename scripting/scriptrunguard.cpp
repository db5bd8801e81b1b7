/*
 * Keeps one process-wide owner name behind a mutex, where an empty name means the guard is free.
 */
#include "scripting/scriptrunguard.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex s_lock;
QString s_owner;
}

bool ScriptRunGuard::tryAcquire(const QString& owner)
{
    // Held across both test and store, so two threads cannot both find the guard free.
    QMutexLocker lock(&s_lock);
    if (!s_owner.isEmpty())
        return false;
    // Storing an empty name would leave the guard looking free.
    s_owner = owner.isEmpty() ? QStringLiteral("script") : owner;
    return true;
}

void ScriptRunGuard::release(const QString& owner)
{
    QMutexLocker lock(&s_lock);
    if (s_owner == owner)
        s_owner.clear();
}

QString ScriptRunGuard::holder()
{
    // The answer may be outdated once the lock is gone.
    QMutexLocker lock(&s_lock);
    return s_owner;
}

QString ScriptRunGuard::refusalMessage()
{
    return QCoreApplication::translate(
        "ScriptRunGuard", "Another script is running. Stop it before starting a new one.");
}
