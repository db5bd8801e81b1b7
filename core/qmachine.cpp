/*
 * Passes the parent to QObject and defines the virtual destructor.
 */
#include "core/qmachine.h"

QMachine::QMachine(QObject* parent)
    : QObject(parent)
{
}

QMachine::~QMachine() = default;
