#include "core/xmlconfig.h"

#include "core/applog.h"
#include "core/usertextfile.h"

#include <QFile>
#include <QStringList>

using namespace tinyxml2;

namespace {

// Above this a file is far larger than any of the program's (a few kilobytes): it is not read
// again to tell a cut, and keeps the reader's line.
constexpr qint64 MaxCutProbeBytes = 4 << 20;

struct Verdict {
    XMLError error;
    int line;
    QByteArray text;
    bool operator==(const Verdict& other) const
    {
        return error == other.error && line == other.line && text == other.text;
    }
    bool operator!=(const Verdict& other) const { return !(*this == other); }
};

Verdict verdictOf(const XMLDocument& doc)
{
    return { doc.ErrorID(), doc.ErrorLineNum(), QByteArray(doc.Error() ? doc.ErrorStr() : "") };
}

Verdict parseVerdict(const XMLDocument& like, const QByteArray& content)
{
    XMLDocument doc(like.ProcessEntities(), like.WhitespaceMode());
    doc.Parse(content.constData(), size_t(content.size()));
    return verdictOf(doc);
}

// Markup from the first character on (after a byte-order mark and white space): text that is
// no XML at all (a settings file of another kind, a binary) is not a cut file.
bool startsWithMarkup(const QByteArray& content)
{
    int at = content.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < content.size() && QByteArray(" \t\r\n").contains(content[at]))
        ++at;
    return at < content.size() && content[at] == '<';
}

// The last line that holds anything but white space.
int lastLineOf(const QByteArray& content)
{
    int end = content.size();
    while (end > 0 && QByteArray(" \t\r\n").contains(content[end - 1]))
        --end;
    return int(content.left(end).count('\n')) + 1;
}

// Where a file cut short ends, and where what it leaves open begins.
struct Cut {
    int lastLine = 0; // 0: not a cut
    int openLine = 0;
};

// The reader stops inside a cut end tag ("</le") at the tag's own line, which may be far from
// the element the tag would close; with the cut tag taken away and a whole element in its place,
// the reader names where that element opens. Anything else left open keeps the reader's line.
int openLineOf(const XMLDocument& doc, const QByteArray& content)
{
    const int endTag = content.lastIndexOf("</");
    if (endTag < 0 || content.indexOf('>', endTag) >= 0 || content.indexOf('<', endTag + 2) >= 0)
        return doc.ErrorLineNum();
    const Verdict probe = parseVerdict(doc, content.left(endTag) + "<x/>");
    return probe.error != XML_SUCCESS ? probe.line : doc.ErrorLineNum();
}

// For a file that failed to parse: its last line when the reader ran into the end with XML
// still open (a file cut short), else 0 (the reader stopped before the end, on the fault's own
// line). A reader that stops before the end gives the same verdict whatever follows the end;
// one that ran into it gives another once the text goes on. Each continuation closes one thing
// the reader can be inside (text, a dangling "<" or "</", a tag's name, an attribute's name,
// its "=", a quoted value, a comment, a CDATA section, a declaration or a DOCTYPE) and is
// followed by an element that is refused on a line past the file's end.
Cut cutOf(const XMLDocument& doc, const QString& path)
{
    static const char* const Continuations[]
        = { "", "x>", ">", "=\"\">", "\"\">", "\">", "'>", "-->", "]]>", "?>" };
    static const QByteArray Refused = "\n<x y=z>";
    // Opened again only if still a regular file, as loadXmlFile opens it.
    if (UserTextFile::check(path).verdict != UserTextFile::Verdict::Read)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxCutProbeBytes)
        return {};
    const QByteArray content = file.readAll();
    const Verdict read = verdictOf(doc);
    // The file as read now must give the verdict of the load: it may have changed since.
    if (!startsWithMarkup(content) || parseVerdict(doc, content) != read)
        return {};
    for (const char* continuation : Continuations) {
        if (parseVerdict(doc, content + continuation + Refused) != read)
            return { lastLineOf(content), openLineOf(doc, content) };
    }
    return {};
}

QString errorText(const XMLDocument& doc, const QString& path, const Cut& cut)
{
    // A failed load without the library's error is one that loadXmlFile refused unopened.
    if (!doc.Error())
        return UserTextFile::notAFileLogLine(path);
    QString text = QString::fromUtf8(doc.ErrorStr());
    // Where a cut file ends comes first, then where what it leaves open begins.
    if (cut.lastLine > 0) {
        return QStringLiteral("%1 ends early, at line %2: what opens at line %3 is not closed, "
                              "as in a file cut short (%4)")
            .arg(path, QString::number(cut.lastLine), QString::number(cut.openLine), text);
    }
    // The library names the file only when it cannot open it; a parse error should too.
    if (!text.contains(path))
        text += " file=" + path;
    return text;
}

}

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
    return errorText(doc, path, doc.Error() ? cutOf(doc, path) : Cut());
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
    default: {
        const Cut cut = cutOf(doc, path);
        fault.line = cut.lastLine > 0 ? cut.openLine : doc.ErrorLineNum();
        fault.lastLine = cut.lastLine;
        fault.kind = cut.lastLine > 0 ? XmlFault::Kind::EndsEarly : XmlFault::Kind::NotWellFormed;
        return fault;
    }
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
        g_AppLog.log(errorText(m_doc, m_path, Cut { m_fault.lastLine, m_fault.line }));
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
