#include "core/xmlconfig.h"

#include "core/applog.h"
#include "core/usertextfile.h"

#include <QFile>
#include <QStringList>

using namespace tinyxml2;

XMLError loadXmlFile(XMLDocument& doc, const QString& path)
{
    // Opening a named pipe waits for a writer, and the start with it; a device reads without
    // end. Neither is opened: the caller treats it as a damaged file.
    if (UserTextFile::check(path).verdict == UserTextFile::Verdict::NotAFile) {
        doc.Clear();
        return XML_ERROR_FILE_COULD_NOT_BE_OPENED;
    }
    return doc.LoadFile(QFile::encodeName(path).constData());
}

QString xmlErrorText(const XMLDocument& doc, const QString& path)
{
    // A failed load without the library's error is one that loadXmlFile refused unopened.
    if (!doc.Error())
        return UserTextFile::notAFileLogLine(path);
    // The library names the file only when it cannot open it; a parse error should too.
    QString text = QString::fromUtf8(doc.ErrorStr());
    if (!text.contains(path))
        text += " file=" + path;
    return text;
}

XmlFault xmlFault(const XMLDocument& doc, XMLError error, const QString& path)
{
    XmlFault fault;
    if (error == XML_SUCCESS) {
        if (!doc.FirstChildElement())
            fault.kind = XmlFault::Kind::NoElement;
        return fault;
    }
    // The kind of thing at the path first: the library says "cannot open" for most of them.
    const UserTextFile::Result found = UserTextFile::check(path);
    switch (found.verdict) {
    case UserTextFile::Verdict::Missing:
        fault.kind = XmlFault::Kind::Missing;
        return fault;
    case UserTextFile::Verdict::NotAFile:
        fault.kind = XmlFault::Kind::NotAFile;
        return fault;
    case UserTextFile::Verdict::NotOpened: // check refuses nothing else unopened
        fault.kind = XmlFault::Kind::Folder;
        return fault;
    default:
        break;
    }
    switch (error) {
    case XML_ERROR_FILE_NOT_FOUND:
    case XML_ERROR_FILE_COULD_NOT_BE_OPENED:
    case XML_ERROR_FILE_READ_ERROR: {
        fault.kind = XmlFault::Kind::Unreadable;
        // The library keeps no reason; a regular file opens again without waiting to give one.
        QFile file(path);
        fault.reason
            = file.open(QIODevice::ReadOnly) ? QStringLiteral("read error") : file.errorString();
        return fault;
    }
    case XML_ERROR_EMPTY_DOCUMENT:
        fault.kind = XmlFault::Kind::Empty;
        return fault;
    default:
        fault.kind = XmlFault::Kind::NotWellFormed;
        fault.line = doc.ErrorLineNum();
        return fault;
    }
}

XMLElement* findElementPath(const XML_Iterator& start, const QString& path)
{
    const QStringList parts = path.split('.', Qt::KeepEmptyParts, Qt::CaseSensitive);
    XMLElement* current = start.element();
    for (const QString& part : parts) {
        if (!current)
            return nullptr;
        if (part.isEmpty())
            current = current->FirstChildElement();
        else
            current = current->FirstChildElement(part.toUtf8().constData());
    }
    return current;
}

XmlConfig::XmlConfig(const QString& path)
    : m_path(path)
    , m_doc(true, PRESERVE_WHITESPACE)
{
    m_loaded = load();
}

XmlConfig::~XmlConfig()
{
    m_doc.Clear();
}

bool XmlConfig::load()
{
    m_root = nullptr;
    const XMLError error = loadXmlFile(m_doc, m_path);
    m_fault = xmlFault(m_doc, error, m_path);
    if (error != XML_SUCCESS) {
        g_AppLog.log(xmlErrorText(m_doc, m_path));
        return false;
    }
    XMLElement* root = m_doc.FirstChildElement();
    if (!root) {
        g_AppLog.log("config file parse error:" + m_path);
        return false;
    }
    m_root = root;
    return true;
}

XMLElement* XmlConfig::find(const QString& path) const
{
    return findElementPath(XML_Iterator(m_root), path);
}
