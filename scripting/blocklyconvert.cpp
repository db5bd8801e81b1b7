#include "blocklyconvert.h"

#include <QIODevice>

// Placeholder until the converter lands: no point file converts yet.
QString BlocklyPointConverter::pointFileToXml(const QString&)
{
    return QString();
}

QString BlocklyPointConverter::pointLinesToBlocks(QIODevice&)
{
    return QString();
}

QString BlocklyPointConverter::makeBlockId()
{
    return QString();
}
