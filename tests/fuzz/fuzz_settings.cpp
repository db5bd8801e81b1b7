// The XML element reader and the two settings files: config.xml and the machine list.
#include "tests/fuzz/fuzzharness.h"

#include "core/machineregistry.h"
#include "core/qmachine.h"
#include "core/xmlconfig.h"
#include "core/xsysconfig.h"

using namespace tinyxml2;

bool fuzzXmlConfig(const QByteArray& input, QString& failure)
{
    const QString path = writeFuzzFile(QStringLiteral("data/fuzz.xml"), input);
    XmlConfig xml(path);
    if (!xml.isLoaded()) {
        if (xml.root()) {
            failure = QStringLiteral("a failed load left a root element");
            return false;
        }
        return true;
    }
    // An empty part stands for the first child of any name.
    if (xml.find(QString()) != xml.root()->FirstChildElement()
        || xml.find(QStringLiteral("."))
            != findElementPath(xml.root()->FirstChildElement(), QString())) {
        failure = QStringLiteral("an empty path part is not the first child");
        return false;
    }
    // Every element that is the first of its name is reached again by the dotted path of
    // names from the root.
    int visited = 0;
    struct Step {
        XMLElement* element;
        QString path;
    };
    QVector<Step> stack { { xml.root(), QString() } };
    while (!stack.isEmpty() && ++visited < 2000) {
        const Step step = stack.takeLast();
        XMLElement* found = step.path.isEmpty() ? xml.root() : xml.find(step.path);
        if (found != step.element) {
            failure = QStringLiteral("path \"%1\" does not find its element").arg(step.path);
            return false;
        }
        for (tinyxml2::XML_Iterator it(step.element->FirstChildElement()); it != xml.end(); ++it) {
            const QString name = QString::fromUtf8(it->Name());
            // Only the first child of a name is reachable by its name, and only names that
            // are whole UTF-8 without a dot form a path.
            if (it.element() == step.element->FirstChildElement(it->Name()) && !name.contains('.')
                && !name.isEmpty() && name.toUtf8() == QByteArray(it->Name()))
                stack.append({ it.element(), step.path.isEmpty() ? name : step.path + '.' + name });
        }
    }
    // Same-name walks end.
    int same = 0;
    for (tinyxml2::XML_Same_Iterator it(xml.root()->FirstChildElement()); it != xml.end(); ++it)
        if (++same > input.size()) {
            failure = QStringLiteral("a same-name walk does not end");
            return false;
        }
    return true;
}

namespace {

bool sameText(QString a, QString b)
{
    // The reader turns every carriage return into a line feed, so a saved one reads back so.
    for (QString* s : { &a, &b }) {
        s->replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s->replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return a == b;
}

QString differingKey(const XSysConfig& a, const XSysConfig& b)
{
    const struct {
        const char* key;
        QString first, second;
    } texts[] = {
        { "Serial.port", a.getSerialPort(), b.getSerialPort() },
        { "language", a.getLanguage(), b.getLanguage() },
        { "windowfont", a.getWindowFont(), b.getWindowFont() },
        { "modbus.ip", a.getModbusIp(), b.getModbusIp() },
        { "modbus.port", a.getModbusPort(), b.getModbusPort() },
        { "modbus.id", a.getModbusId(), b.getModbusId() },
        { "modbus.speed", a.getModbusSpeed(), b.getModbusSpeed() },
        { "modbus.step", a.getModbusStep(), b.getModbusStep() },
        { "drawsettings.speed", QString::number(a.getDrawSpeed(), 'f', 4),
            QString::number(b.getDrawSpeed(), 'f', 4) },
    };
    for (const auto& t : texts)
        if (!sameText(t.first, t.second))
            return QStringLiteral("%1: \"%2\" saved, \"%3\" read back")
                .arg(QLatin1String(t.key), t.first, t.second);
    const struct {
        const char* key;
        int first, second;
    } numbers[] = {
        { "Serial.baudrate", a.getBaudrate(), b.getBaudrate() },
        { "modbus.use", a.getModbusUse(), b.getModbusUse() },
        { "kelvraarc", a.getMachineFamily(), b.getMachineFamily() },
        { "showStart", a.getShowStart(), b.getShowStart() },
        { "showHelp", a.getShowHelp(), b.getShowHelp() },
        { "debug", a.getDebugMode() != 0, b.getDebugMode() != 0 },
    };
    for (const auto& n : numbers)
        if (n.first != n.second)
            return QStringLiteral("%1: %2 saved, %3 read back")
                .arg(QLatin1String(n.key))
                .arg(n.first)
                .arg(n.second);
    return QString();
}

}

bool fuzzSysConfig(const QByteArray& input, QString& failure)
{
    const QString path = fuzzAppDir() + QStringLiteral("/res/config.xml");
    static const QByteArray shipped = readFuzzFile(path);
    writeFuzzFile(QStringLiteral("res/config.xml"), input);
    // Objects of their own: the program's settings stay as loaded for the other harnesses.
    XSysConfig first;
    bool ok = true;
    if (first.load()) {
        XSysConfig second;
        if (!first.save()) {
            // Refused: then the file stays as it was.
            if (readFuzzFile(path) != input) {
                failure = QStringLiteral("a refused save changed the file");
                ok = false;
            }
        } else if (!second.load()) {
            failure = QStringLiteral("saved settings do not load again");
            ok = false;
        } else {
            failure = differingKey(first, second);
            ok = failure.isEmpty();
        }
    }
    writeFuzzFile(QStringLiteral("res/config.xml"), shipped);
    return ok;
}

bool fuzzMachines(const QByteArray& input, QString& failure)
{
    const QString path = writeFuzzFile(QStringLiteral("data/config_m.xml"), input);
    MachineRegistry registry;
    registry.load(path);
    if (registry.currentMachine()) {
        failure = QStringLiteral("a machine is current before one was chosen");
        return false;
    }
    for (auto it = registry.machines().cbegin(); it != registry.machines().cend(); ++it) {
        if (it.value()->getName() != it.key() || registry.findMachine(it.key()) != it.value()) {
            failure = QStringLiteral("machine \"%1\" is registered under another name").arg(it.key());
            return false;
        }
        registry.setCurrentName(it.key());
        // A machine without a name is registered but never current.
        if (registry.currentMachine() != (it.key().isEmpty() ? nullptr : it.value())) {
            failure = QStringLiteral("machine \"%1\" cannot be made current").arg(it.key());
            return false;
        }
    }
    return true;
}
