#pragma once

#include <QString>
#include <tinyxml2.h>

namespace tinyxml2 {

// A position in a sequence of sibling elements; null is the end position.
class XML_Iterator
{
public:
    XML_Iterator(XMLElement* element = nullptr)
        : m_element(element)
    {
    }
    virtual ~XML_Iterator() = default;

    virtual XML_Iterator& operator=(XMLElement* element)
    {
        m_element = element;
        return *this;
    }
    // Next sibling element of any name. Not allowed at the end position.
    virtual XML_Iterator& operator++()
    {
        m_element = m_element->NextSiblingElement();
        return *this;
    }
    virtual bool operator==(const XML_Iterator& other) const { return m_element == other.m_element; }
    virtual bool operator!=(const XML_Iterator& other) const { return !(*this == other); }

    XMLElement* operator->() const { return m_element; }
    XMLElement* element() const { return m_element; }

    static XMLElement* nullNode() { return nullptr; }

protected:
    XMLElement* m_element;
};

// Walks the following siblings that carry the same name as the current element.
class XML_Same_Iterator : public XML_Iterator
{
public:
    XML_Same_Iterator(XMLElement* element = nullptr)
        : XML_Iterator(element)
    {
    }
    ~XML_Same_Iterator() override = default;

    XML_Iterator& operator++() override
    {
        m_element = m_element->NextSiblingElement(m_element->Name());
        return *this;
    }
};

}

// Walks a dotted path of element names below the iterator's element: each part is the first
// child of that name; an empty part is the first child of any name.
tinyxml2::XMLElement* findElementPath(const tinyxml2::XML_Iterator& start, const QString& path);

// Why one of the program's XML files did not load, as far as the reader can tell: enough for a
// person to know what to mend in the file.
struct XmlFault {
    enum class Kind {
        None, // it loaded
        Missing, // nothing at the path
        NotAFile, // a named pipe, a device or a socket (also behind a link); it was not opened
        Folder,
        Unreadable, // there, but it cannot be opened or read
        Empty, // no element, nor anything else, in it
        NotWellFormed, // line is where the reader stopped
        // The reader ran into the end with XML still open, as in a file cut short: line is
        // where what is left open begins (for a cut end tag, the element it would close),
        // lastLine the file's last line.
        EndsEarly,
        NoElement, // well-formed, but without a root element
    };
    Kind kind = Kind::None;
    int line = 0;
    int lastLine = 0; // EndsEarly: the last line that holds anything but white space
    QString reason; // Unreadable: the system's word
};

// The fault of a load that answered error (XML_SUCCESS with no root element is NoElement).
// A parse error reads the file again to tell a file cut short (EndsEarly) from a fault before
// its end.
XmlFault xmlFault(const tinyxml2::XMLDocument& doc, tinyxml2::XMLError error, const QString& path);

// Read-only front to one of the program's XML files, parsed once at construction.
class XmlConfig
{
public:
    explicit XmlConfig(const QString& path);
    ~XmlConfig();
    XmlConfig(const XmlConfig&) = delete;
    XmlConfig& operator=(const XmlConfig&) = delete;

    bool load();
    bool isLoaded() const { return m_loaded; }
    // Why the last load failed; kind None after a load that succeeded.
    const XmlFault& fault() const { return m_fault; }
    tinyxml2::XMLElement* root() const { return m_root; }
    tinyxml2::XMLElement* find(const QString& path) const;
    tinyxml2::XMLElement* end() const { return tinyxml2::XML_Iterator::nullNode(); }

private:
    bool m_loaded = false;
    QString m_path;
    XmlFault m_fault;
    tinyxml2::XMLDocument m_doc;
    tinyxml2::XMLElement* m_root = nullptr;
};

// Reads a whole XML file into a document. File names are handed over as UTF-8 (the system's
// file-name encoding), so paths with non-ASCII characters open on Linux. Every XML file of the
// program is read through here: what is not a regular file (a named pipe, a device, a socket,
// also behind a link) is refused unopened, with XML_ERROR_FILE_COULD_NOT_BE_OPENED and no error
// in the document.
tinyxml2::XMLError loadXmlFile(tinyxml2::XMLDocument& doc, const QString& path);

// The error text for a failed load (the library's, or the refusal of loadXmlFile), always
// naming the file; for a file cut short, where it ends first.
QString xmlErrorText(const tinyxml2::XMLDocument& doc, const QString& path);
