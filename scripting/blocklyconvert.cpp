#include "blocklyconvert.h"

#include "core/machineregistry.h"
#include "core/qmachine.h"
#include "core/usertextfile.h"
#include "teach/pointfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QIODevice>
#include <QStringList>
#include <QVector>

#include <cstdlib>

namespace {

const char* const Context = "BlocklySpliter";

QString translated(const QString& text)
{
    return QCoreApplication::translate(Context, text.toUtf8().constData());
}

// File texts go into element content: escaped, and characters that XML 1.0 cannot carry even
// escaped (control characters, U+FFFE, U+FFFF) replaced, so that the page's parser always
// accepts the document.
void appendText(QString& out, const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        switch (u) {
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '&':
            out += QLatin1String("&amp;");
            break;
        default:
            if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF)
                out += QChar(QChar::ReplacementCharacter);
            else
                out += c;
        }
    }
}

void appendNumberInput(QString& out, const QString& name, const QString& number)
{
    out += QStringLiteral("<value name=\"");
    out += name;
    out += QStringLiteral("\">   <shadow type = \"math_number\" id=\"");
    out += BlocklyPointConverter::makeBlockId();
    out += QStringLiteral("\">     <field name = \"NUM\">");
    appendText(out, number);
    out += QStringLiteral("</field>   </shadow> </value>");
}

// A pause as the Delay block shows it: single precision, six significant digits, no trailing
// zeros, a two-digit exponent when one is needed. The reader took it in seconds, as the teaching
// page does (an old file's milliseconds included).
QString delayNumber(float seconds) { return QString::number(double(seconds), 'g', 6); }

enum class Tool { None, Gripper, SuctionCup };
enum class Rail { None, Slider, Conveyor };

// Words a teaching page writes under the English or the Chinese interface; any other word
// (Japanese, Korean, misspelt) counts as none, so no half block is written for it.
Tool toolOf(const QString& field)
{
    const QString word = translated(field);
    if (word == QLatin1String("Gripper") || word == QStringLiteral("夹子"))
        return Tool::Gripper;
    if (word == QLatin1String("SuctionCup") || word == QStringLiteral("吸盘"))
        return Tool::SuctionCup;
    return Tool::None;
}

Rail railOf(const QString& field)
{
    const QString word = translated(field);
    if (word == QLatin1String("Slider") || word == QStringLiteral("滑轨"))
        return Rail::Slider;
    if (word == QLatin1String("Conveyor") || word == QStringLiteral("传送带"))
        return Rail::Conveyor;
    return Rail::None;
}

bool isOn(const QString& field)
{
    const QString word = translated(field);
    return word == QLatin1String("On") || word == QStringLiteral("开");
}

const char* railLocation(const QString& part)
{
    if (part.toLower() == QLatin1String("relative") || part == QStringLiteral("相对位置"))
        return "relative";
    if (part.toLower() == QLatin1String("absolute") || part == QStringLiteral("绝对位置"))
        return "absolute";
    return nullptr;
}

// Opens one point's blocks: the point block up to its link, the Delay block, and the tool and
// rail blocks hanging inside it. Answers what must close them, innermost first.
QString openPoint(QString& out, const QStringList& f, const TeachPoint& point)
{
    out += f.at(14) == QLatin1String("0") ? QStringLiteral("<block type=\"TurnTo\" id=\"")
                                          : QStringLiteral("<block type=\"MoveTo\" id=\"");
    out += BlocklyPointConverter::makeBlockId();
    out += QStringLiteral("\">");
    static const char* const Motions[] = { QT_TRANSLATE_NOOP("BlocklySpliter", "MOVJ"),
        QT_TRANSLATE_NOOP("BlocklySpliter", "MOVL"), QT_TRANSLATE_NOOP("BlocklySpliter", "JUMP") };
    const QString& code = f.at(0);
    if (code.size() == 1 && code.at(0) >= QLatin1Char('0') && code.at(0) <= QLatin1Char('2')) {
        out += QStringLiteral("<field name=\"motion\">");
        appendText(out, QCoreApplication::translate(Context, Motions[code.at(0).unicode() - '0']));
        out += QStringLiteral("</field>");
    }
    out += QStringLiteral("<field name=\"location\">absolute</field>");
    static const QString Axes[] = { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
        QStringLiteral("rx"), QStringLiteral("ry"), QStringLiteral("rz"), QStringLiteral("f") };
    for (int i = 0; i < 7; ++i)
        appendNumberInput(out, Axes[i], f.at(2 + i));
    out += QStringLiteral("<next>");

    out += QStringLiteral("<block type=\"Delay\" id=\"");
    out += BlocklyPointConverter::makeBlockId();
    out += QStringLiteral("\">2");
    appendNumberInput(out, QStringLiteral("t"), delayNumber(point.values[7]));

    QString closing;
    const Tool tool = toolOf(f.at(10));
    if (tool != Tool::None) {
        const QLatin1String type(tool == Tool::Gripper ? "Gripper" : "SuctionCup");
        out += QStringLiteral("<next><block type=\"");
        out += type;
        out += QStringLiteral("\" id=\"");
        out += BlocklyPointConverter::makeBlockId();
        out += QStringLiteral("\"><field name=\"");
        out += type;
        out += isOn(f.at(11)) ? QStringLiteral("\">On</field>") : QStringLiteral("\">Off</field>");
        closing += QStringLiteral("</block></next>");
    }

    const Rail rail = railOf(f.at(12));
    if (rail != Rail::None) {
        // A short value list reads its missing parts as empty.
        const QStringList parts = f.at(13).split(QLatin1Char('|'));
        out += rail == Rail::Slider ? QStringLiteral("<next><block type=\"SliderMoveTo\" id=\"")
                                    : QStringLiteral("<next><block type=\"ConveyorMoveTo\" id=\"");
        out += BlocklyPointConverter::makeBlockId();
        out += QStringLiteral("\">");
        if (rail == Rail::Conveyor) {
            if (const char* location = railLocation(parts.value(0))) {
                out += QStringLiteral("<field name=\"location\">");
                out += QLatin1String(location);
                out += QStringLiteral("</field>");
            }
        }
        appendNumberInput(out, QStringLiteral("d"), parts.value(1));
        appendNumberInput(out, QStringLiteral("f"), parts.value(2));
        closing.prepend(QStringLiteral("</block></next>"));
    }

    // The Delay block, the point block's link, the point block.
    closing += QStringLiteral("</block></next></block>");
    return closing;
}

// Why the reading refused the file, or (Read) the first line that is no point; empty when the
// whole file reads.
QString refusalOf(const PointFile::Reading& reading)
{
    switch (reading.verdict) {
    case PointFile::Verdict::Read:
    case PointFile::Verdict::Stopped:
        break;
    case PointFile::Verdict::WrongMachine:
        return QCoreApplication::translate(
            "BlocklySpliter", "The point file was taught on another machine. It was not opened.");
    case PointFile::Verdict::WrongVersion:
        return QCoreApplication::translate("BlocklySpliter",
            "The point file is of a version this program does not read. It was not opened.");
    case PointFile::Verdict::CutShort:
        return QCoreApplication::translate("BlocklySpliter",
            "The point file ends in the middle of line %1: it may be cut short. It was not "
            "opened.")
            .arg(reading.line);
    case PointFile::Verdict::NoPointLine:
        return QCoreApplication::translate(
            "BlocklySpliter", "The file holds no line of a point file. It was not opened.");
    }
    const PointFile::LineFault& fault = reading.firstUnreadable;
    if (reading.unreadable == 0)
        return QString();
    if (fault.fields == 15 && fault.field >= 0)
        return QCoreApplication::translate("BlocklySpliter",
            "Line %1 of the point file cannot be read: field %2 of 15 holds no value a "
            "point takes. It was not opened.")
            .arg(fault.line)
            .arg(fault.field + 1);
    return QCoreApplication::translate("BlocklySpliter",
        "Line %1 of the point file is no point: it holds %2 fields, a point holds 15. It "
        "was not opened.")
        .arg(fault.line)
        .arg(fault.fields);
}

} // namespace

QString BlocklyPointConverter::pointFileToXml(const QString& path, QString* refusal)
{
    if (refusal)
        refusal->clear();
    const UserTextFile::Result read = UserTextFile::read(path, MaxFileBytes);
    if (read.verdict != UserTextFile::Verdict::Read)
        return QString();
    return pointTextToXml(read.text, refusal);
}

QString BlocklyPointConverter::pointTextToXml(const QString& text, QString* refusal)
{
    if (refusal)
        refusal->clear();
    QString xml = QStringLiteral("<xml>");
    if (!appendPoints(text, xml, refusal))
        return QString();
    xml += QStringLiteral("</xml>");
    return xml;
}

QString BlocklyPointConverter::pointLinesToBlocks(QIODevice& file, QString* refusal)
{
    if (refusal)
        refusal->clear();
    QString blocks;
    if (!appendPoints(QString::fromUtf8(file.readAll()), blocks, refusal))
        return QString();
    return blocks;
}

// Every point nests the following points of its stack inside its Delay block, so each stack is
// built in one pass: the openings in file order, then the closings in reverse. No recursion,
// however long the file, and no copy of the text.
bool BlocklyPointConverter::appendPoints(const QString& text, QString& out, QString* refusal)
{
    const int start = out.size();
    QVector<QString> closings;
    closings.reserve(StackPoints);
    const auto closeStack = [&closings, &out] {
        for (int i = closings.size() - 1; i >= 0; --i) {
            out += closings.at(i);
            if (i > 0)
                out += QStringLiteral("</next>");
        }
        closings.clear();
    };
    // The page's machine, as the teaching page compares it; none loaded: not compared.
    const QMachine* machine = g_MachineRegistry.currentMachine();
    const PointFile::Reading reading
        = PointFile::read(text, machine ? machine->getName() : QString(),
            [&](const QStringList& fields, TeachPoint& point, int) {
                if (closings.size() == StackPoints)
                    closeStack();
                if (!closings.isEmpty())
                    out += QStringLiteral("<next>");
                closings.append(openPoint(out, fields, point));
                return PointFile::Take::Taken;
            });
    closeStack();
    const QString why = refusalOf(reading);
    if (why.isEmpty())
        return true;
    out.truncate(start);
    if (refusal)
        *refusal = why;
    return false;
}

// Reseeded from the clock before every id, as the page has always received them: ids made
// within one millisecond are equal, and the page accepts that. The same seed gives the same
// id, so within one millisecond the last one is handed out again without reseeding.
QString BlocklyPointConverter::makeBlockId()
{
    static const char Alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local quint32 lastSeed = 0;
    thread_local QString lastId;
    const quint32 seed = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch());
    if (seed == lastSeed && !lastId.isEmpty())
        return lastId;
    std::srand(seed);
    QString id(30, Qt::Uninitialized);
    for (int i = 0; i < 30; ++i)
        id[i] = QLatin1Char(Alphabet[std::rand() % 62]);
    lastSeed = seed;
    lastId = id;
    return id;
}
