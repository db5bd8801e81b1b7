#include "core/xsysconfig.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/checkedsave.h"
#include "core/usertextfile.h"
#include "core/xmlconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

using namespace tinyxml2;

XSysConfig g_SysConfig;

namespace {

QString textOf(XMLElement* element)
{
    const char* text = element->GetText();
    return text ? QString::fromUtf8(text) : QString();
}

// Reads a key's text into a field only when its element is present.
bool readText(const XmlConfig& xml, const char* key, QString& field)
{
    XMLElement* element = xml.find(key);
    if (!element)
        return false;
    field = textOf(element);
    return true;
}

QString textOr(const XmlConfig& xml, const char* key, const QString& fallback)
{
    XMLElement* element = xml.find(key);
    return element ? textOf(element) : fallback;
}

void readSwitch(const XmlConfig& xml, const char* key, bool& field)
{
    XMLElement* element = xml.find(key);
    if (!element)
        return;
    const char* enable = element->Attribute("enable");
    field = enable && QString::fromUtf8(enable).toInt(nullptr, 10) != 0;
}

// The first child of that name under the parent, appended when missing.
XMLElement* childOf(XMLDocument& doc, XMLNode* parent, const char* name)
{
    XMLElement* element = parent->FirstChildElement(name);
    if (element)
        return element;
    element = doc.NewElement(name);
    if (!element)
        return nullptr;
    return parent->InsertEndChild(element) ? element : nullptr;
}

// The fault for the person at the "damaged" box. Translatable as every text shown is, though no
// catalogue can be chosen before the settings are read.
QString faultText(const XmlFault& fault, const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (fault.kind) {
    case XmlFault::Kind::None:
        return QString();
    case XmlFault::Kind::Missing:
        return QObject::tr("%1 does not exist.").arg(file);
    case XmlFault::Kind::NotAFile:
        return QObject::tr("%1 is not a regular file (a pipe, a device or a socket); it was not "
                           "opened.")
            .arg(file);
    case XmlFault::Kind::Folder:
        return QObject::tr("%1 is a folder, not a file.").arg(file);
    case XmlFault::Kind::Unreadable:
        return QObject::tr("%1 cannot be read: %2").arg(file, fault.reason);
    case XmlFault::Kind::Empty:
        return QObject::tr("%1 is empty.").arg(file);
    case XmlFault::Kind::NotWellFormed:
        return QObject::tr("%1 is not well-formed XML: the reader stopped at line %2.")
            .arg(file, QString::number(fault.line));
    case XmlFault::Kind::EndsEarly:
        // The reader's line alone (often the root element's) would send the person to the top
        // of a file whose damage is at its end.
        return QObject::tr("%1 ends early, at line %2: what opens at line %3 is not closed, as "
                           "in a file cut short.")
            .arg(file, QString::number(fault.lastLine), QString::number(fault.line));
    case XmlFault::Kind::NoElement:
        return QObject::tr("%1 holds no XML element.").arg(file);
    }
    return QString();
}

// What helps, for the same box. The build of ./run.sh copies the shipped file only where none
// is (cmake/CopyAppFiles.cmake): whatever stands at the path stays until the person moves it.
QString helpText(XmlFault::Kind kind)
{
    switch (kind) {
    case XmlFault::Kind::None:
        return QString();
    case XmlFault::Kind::Missing:
        return QObject::tr(
            "Run ./run.sh again: it puts the shipped settings file back where it is missing.");
    default:
        return QObject::tr("To start with the shipped settings, move it aside (rename it, for "
                           "example) and run ./run.sh again: it puts the shipped settings file "
                           "in its place. The program deletes nothing of yours.");
    }
}

}

XSysConfig::XSysConfig() = default;
XSysConfig::~XSysConfig() = default;

XSysConfig::RestartChange::RestartChange(XSysConfig& config)
    : m_config(config)
    , m_outer(config.m_restartChange)
    , m_language(config.m_language)
    , m_family(config.m_family)
{
    config.m_restartChange = this;
}

XSysConfig::RestartChange::~RestartChange() { m_config.m_restartChange = m_outer; }

bool XSysConfig::dropRestartChange()
{
    if (!m_restartChange)
        return false;
    m_language = m_restartChange->m_language;
    m_family = m_restartChange->m_family;
    return true;
}

bool XSysConfig::load()
{
    m_path = getResPath("config.xml");
    XmlConfig xml(m_path);
    m_loadFault = faultText(xml.fault(), m_path);
    m_loadHelp = helpText(xml.fault().kind);
    if (!xml.isLoaded())
        return false;

    readText(xml, "Serial.port", m_serialPort);
    m_baudrate = textOr(xml, "Serial.baudrate", "0").toInt(nullptr, 10);
    m_drawSpeed = textOr(xml, "drawsettings.speed", "0").toFloat();
    readText(xml, "gcode.query", m_gcodeQuery);
    readText(xml, "gcode.start", m_gcodeStart);
    readText(xml, "gcode.stop", m_gcodeStop);
    readText(xml, "gcode.reset", m_gcodeReset);
    readText(xml, "gcode.angle", m_gcodeAngle);
    readText(xml, "gcode.cartesian", m_gcodeCartesian);
    readText(xml, "gcode.calibration_start", m_gcodeCalibrationStart);
    readText(xml, "gcode.calibration_finish", m_gcodeCalibrationFinish);
    readSwitch(xml, "blockly", m_blockly);
    readSwitch(xml, "unity", m_unity);
    readSwitch(xml, "leapmotion", m_leapmotion);
    m_leapInterval = textOr(xml, "leapmotion.interval", "1000").toInt(nullptr, 10);
    if (m_leapInterval < 1000)
        m_leapInterval = 1000;
    readText(xml, "leapmotion.grab", m_leapGrab);
    readText(xml, "leapmotion.release", m_leapRelease);
    m_language = textOr(xml, "language", "1");
    m_windowFont = textOr(xml, "windowfont", QString());
    if (m_windowFont.isEmpty())
        m_windowFont = m_language == QLatin1String("1") ? "Arial" : "Microsoft YaHei";
    m_saveModbus = true;
    readSwitch(xml, "python", m_python);
    readSwitch(xml, "gcodeitem", m_gcodeItem);
    readSwitch(xml, "controlbox", m_controlBox);
    readSwitch(xml, "scratchitem", m_scratchItem);
    readText(xml, "modbus.ip", m_modbusIp);
    readText(xml, "modbus.port", m_modbusPort);
    readText(xml, "modbus.id", m_modbusId);
    readText(xml, "modbus.speed", m_modbusSpeed);
    readText(xml, "modbus.step", m_modbusStep);
    QString use;
    if (readText(xml, "modbus.use", use))
        m_modbusUse = use.toInt(nullptr, 10);

    m_is3Axis = m_is4Axis = m_is6Axis = false;
    m_family = textOr(xml, "kelvraarc", "6").toInt(nullptr, 10);
    if (m_family != Family3Axis && m_family != Family4Axis)
        m_family = Family6Axis;
    m_is3Axis = m_family == Family3Axis;
    m_is4Axis = m_family == Family4Axis;
    m_is6Axis = m_family == Family6Axis;

    m_showStart = false;
    QString flag;
    if (readText(xml, "showStart", flag))
        m_showStart = flag.toInt(nullptr, 10) != 0;
    m_showHelp = false;
    if (readText(xml, "showHelp", flag))
        m_showHelp = flag.toInt(nullptr, 10) != 0;
    m_debug = 0;
    if (readText(xml, "debug", flag))
        m_debug = flag.toInt(nullptr, 10);
    m_webDebugPort = textOr(xml, "webdebugport", QString()).trimmed();
    return true;
}

bool XSysConfig::save()
{
    m_saveFault.clear();
    m_saveDamaged = false;
    // Logged, and kept for the message that tells the user the settings were not saved.
    const auto failed = [this](const QString& why) {
        m_saveFault = why;
        g_AppLog.log(why);
        return false;
    };
    XMLDocument doc(true, PRESERVE_WHITESPACE);
    if (loadXmlFile(doc, m_path) != XML_SUCCESS) {
        g_AppLog.log(xmlErrorText(doc, m_path));
        doc.Clear();
    }

    XMLElement* root = doc.FirstChildElement();
    if (!root) {
        root = doc.NewElement("config");
        if (!root || !doc.InsertEndChild(root))
            return failed(QStringLiteral("config xml elmt create failed."));
    }

    struct Value {
        const char* parent; // nullptr: directly under the root
        const char* name;
        QString text;
    };
    QList<Value> values;
    if (m_saveModbus) {
        values << Value { "modbus", "use", QString::number(m_modbusUse) }
               << Value { "modbus", "ip", m_modbusIp } << Value { "modbus", "port", m_modbusPort }
               << Value { "modbus", "id", m_modbusId } << Value { "modbus", "speed", m_modbusSpeed }
               << Value { "modbus", "step", m_modbusStep };
    }
    values << Value { "Serial", "port", m_serialPort }
           << Value { "Serial", "baudrate", QString::number(m_baudrate) }
           << Value { "drawsettings", "speed", QString::number(m_drawSpeed, 'f', 4) }
           << Value { nullptr, "language", m_language }
           << Value { nullptr, "windowfont", m_windowFont }
           << Value { nullptr, "kelvraarc", QString::number(m_family) }
           << Value { nullptr, "showStart", m_showStart ? "1" : "0" }
           << Value { nullptr, "showHelp", m_showHelp ? "1" : "0" }
           << Value { nullptr, "debug", m_debug != 0 ? "1" : "0" };

    for (const Value& value : values) {
        XMLNode* parent = root;
        if (value.parent) {
            parent = childOf(doc, root, value.parent);
            if (!parent)
                return failed(QString::fromUtf8(value.parent) + " xml elmt create failed.");
        }
        XMLElement* element = childOf(doc, parent, value.name);
        if (!element)
            return failed(QString::fromUtf8(value.name) + " xml elmt create failed.");
        const QByteArray utf8 = value.text.toUtf8();
        element->SetText(utf8.constData());
    }

    XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    // The reader tolerates some damage that it cannot read back once printed (stray text
    // beside the root element): such a file is left as it was rather than made unreadable.
    XMLDocument check(true, PRESERVE_WHITESPACE);
    if (check.Parse(printer.CStr()) != XML_SUCCESS) {
        return failed("config save failed: the saved settings would not load again ("
            + QString::fromUtf8(check.ErrorStr()) + ")");
    }
    // Written to a temporary file and renamed, so a crash or a full disk keeps the old file.
    CheckedSave file(m_path);
    // A locked-down install may leave the file writable in a folder that is not: there the
    // file can only be rewritten in place. Anywhere else the temporary file stays the rule.
    const QFileInfo info(m_path);
    file.setDirectWriteFallback(
        info.exists() && info.isWritable() && !QFileInfo(info.absolutePath()).isWritable());
    // A pipe or a device in the file's place, through a link too, is neither opened (the exit
    // would wait on it) nor replaced; the gate logs it.
    if (!file.saveWhole(
            QByteArray(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0))) {
        m_saveDamaged = file.damaged();
        return failed(QStringLiteral("config save failed: ")
            + (file.verdict() == UserTextFile::Verdict::NotAFile
                    ? UserTextFile::notAFileLogLine(m_path)
                    : m_path + QStringLiteral(": ") + file.failure()));
    }
    return true;
}
