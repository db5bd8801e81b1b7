/*
 * Turns drawing points into device command lines and device replies into arm state. On the way
 * out, a point gets its pen height, passes the drawing transform, goes through inverse kinematics
 * unless the run mode is Cartesian, and fills the up or down template. On the way in, onReply
 * sorts a line, the state rule advances the arm's state, and a full report refreshes joints, pose,
 * I/O and run mode. Both directions share that state: moveTo refuses unless it is idle, and
 * replies bring it back to idle. Load the drawing element before moving, since the templates start
 * out empty.
 */
#include "core/qarm6.h"

#include "core/applog.h"
#include "core/qserial.h"
#include "core/xmlconfig.h"
#include "core/xsysconfig.h"
#include "geometry/armkinematics.h"

#include <QDebug>
#include <climits>
#include <cmath>

using namespace tinyxml2;

namespace {

// Shared by all arms in the process; takeFirstStatus clears it after it has found three position
// values, so an unusable report leaves it set.
bool g_firstStatusPending = true;

// A missing, unreadable or non-finite attribute counts as 0, so the transform never takes in a NaN
// or infinity.
float attributeFloat(const XMLElement* element, const char* name)
{
    float value = 0;
    if (element->QueryFloatAttribute(name, &value) != XML_SUCCESS || !std::isfinite(value))
        return 0;
    return value;
}

// Device numbers: unreadable, overflowing or not-a-number text reads as 0, so no NaN or
// infinity reaches the jog panel or the drawing mapping.
float readNumber(const QString& text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok && std::isfinite(value) ? value : 0.0f;
}

// Truncates toward zero; values beyond the int range are pinned to it instead of overflowing.
int truncateToInt(float value)
{
    // Compared as double because INT_MAX has no exact float value. A NaN would slip past both
    // limits, so callers pass finite numbers, as readNumber returns. Example: -2.7 gives -2.
    const double t = std::trunc(double(value));
    if (t >= double(INT_MAX))
        return INT_MAX;
    if (t <= double(INT_MIN))
        return INT_MIN;
    return int(t);
}

// The text after a field's first colon, up to a further colon; null when it has none.
bool valueAfterColon(const QString& field, QString* value)
{
    if (!field.contains(':'))
        return false;
    *value = field.split(':').at(1);
    return true;
}

// Either literal text, copied as it stands, or one complete printf conversion that consumes one
// double.
struct TemplateChunk {
    QString text;
    bool conversion = false;
};

// Splits a template into literal text and single floating-point conversions. Answers false on
// any other conversion, a '*' width, an over-long width or precision, or more than three
// conversions.
bool splitTemplate(const QString& pattern, QList<TemplateChunk>* chunks)
{
    // Collects text, with "%%" already reduced to "%", until a conversion or the end flushes it.
    // "X%.2f Y%.2f" yields "X", "%.2f", " Y", "%.2f".
    QString literal;
    int conversions = 0;
    const int n = pattern.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        if (c != '%') {
            literal += c;
            continue;
        }
        if (i + 1 < n && pattern.at(i + 1) == '%') {
            literal += '%';
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n && QStringLiteral("-+ #0").contains(pattern.at(j)))
            ++j;
        int digits = 0;
        // The ASCII check matters because isDigit also accepts other scripts' digits, which printf
        // does not understand.
        while (j < n && pattern.at(j).isDigit() && pattern.at(j).unicode() < 128) {
            ++j;
            ++digits;
        }
        if (digits > 3)
            return false;
        if (j < n && pattern.at(j) == '.') {
            ++j;
            digits = 0;
            while (j < n && pattern.at(j).isDigit() && pattern.at(j).unicode() < 128) {
                ++j;
                ++digits;
            }
            if (digits > 3)
                return false;
        }
        if (j < n && pattern.at(j) == 'l')
            ++j;
        // A lone "%" at the end runs j up to n and is refused here, as are "%d", "%s" and "%*f".
        if (j >= n || !QStringLiteral("fFeEgGaA").contains(pattern.at(j)))
            return false;
        // Three is the size of the value array in formatMoveTemplate; a fourth conversion would
        // index past it.
        if (++conversions > 3)
            return false;
        if (!literal.isEmpty()) {
            chunks->append({ literal, false });
            literal.clear();
        }
        chunks->append({ pattern.mid(i, j - i + 1), true });
        // Continues at the conversion letter; the loop's own increment then steps past it.
        i = j;
    }
    if (!literal.isEmpty())
        chunks->append({ literal, false });
    return true;
}

}

bool isValidMoveTemplate(const QString& pattern)
{
    QList<TemplateChunk> chunks;
    return splitTemplate(pattern, &chunks);
}

// Conversions take v0, v1 and v2 in order of appearance; unused values are ignored, and a refused
// template gives a null string. Each conversion is formatted by itself, so literal text never
// reaches printf.
QString formatMoveTemplate(const QString& pattern, double v0, double v1, double v2)
{
    QList<TemplateChunk> chunks;
    if (!splitTemplate(pattern, &chunks))
        return QString();
    const double values[3] = { v0, v1, v2 };
    int next = 0;
    QString line;
    for (const TemplateChunk& chunk : chunks) {
        if (chunk.conversion)
            line += QString::asprintf(chunk.text.toLatin1().constData(), values[next++]);
        else
            line += chunk.text;
    }
    return line;
}

CVec3 applyDrawingTransform(const CMat34& m, const CVec3& p)
{
    return CVec3(m.R.c0.x * p.x + m.R.c1.x * p.y + m.R.c2.x * p.z + m.t.x,
        m.R.c0.y * p.x + m.R.c1.y * p.y + m.R.c2.y * p.z + m.t.y,
        m.R.c0.z * p.x + m.R.c1.z * p.y + m.R.c2.z * p.z + m.t.z);
}

QArm6::QArm6(QObject* parent)
    : QArm(parent)
{
    // Until a drawing element is read, points pass through unchanged.
    m_drawTransform.setIdentity();
}

QArm6::~QArm6() = default;

bool QArm6::isFirstStatusPending() { return g_firstStatusPending; }

void QArm6::setFirstStatusPending(bool pending) { g_firstStatusPending = pending; }

bool QArm6::load()
{
    const bool loaded = QArm::load();
    if (loaded)
        loadDrawing();
    return loaded;
}

// Without a readable file or a drawing element, the earlier settings stay in force.
void QArm6::loadDrawing()
{
    XmlConfig xml(cartesianXmlPath());
    if (!xml.isLoaded())
        return;
    XMLElement* drawing = xml.find("drawing");
    if (!drawing)
        return;

    m_drawTransform.setIdentity();
    // Each a-row of the file fills a column of R, so the mapped x is a11*x + a21*y + a31*z + a14.
    // Swapping rows and columns here would transpose the rotation.
    m_drawTransform.R.c0 = CVec3(attributeFloat(drawing, "a11"), attributeFloat(drawing, "a12"),
        attributeFloat(drawing, "a13"));
    m_drawTransform.R.c1 = CVec3(attributeFloat(drawing, "a21"), attributeFloat(drawing, "a22"),
        attributeFloat(drawing, "a23"));
    m_drawTransform.R.c2 = CVec3(attributeFloat(drawing, "a31"), attributeFloat(drawing, "a32"),
        attributeFloat(drawing, "a33"));
    m_drawTransform.t = CVec3(attributeFloat(drawing, "a14"), attributeFloat(drawing, "a24"),
        attributeFloat(drawing, "a34"));

    // An absent child leaves the member as it was and answers false; a child that is present but
    // empty clears it.
    auto childText = [drawing](const char* name, QString* member) {
        XMLElement* child = drawing->FirstChildElement(name);
        if (!child)
            return false;
        const char* text = child->GetText();
        *member = text ? QString::fromUtf8(text) : QString();
        return true;
    };
    // A template that could read more than the three numbers it is given is not used.
    auto templateText = [&](const char* name, QString* member) {
        QString text;
        if (!childText(name, &text))
            return;
        if (!isValidMoveTemplate(text)) {
            g_AppLog.log(QStringLiteral("drawing template refused (only up to three float "
                                        "conversions allowed): %1 in %2")
                             .arg(text, cartesianXmlPath()));
            // A refused template replaces the previous one with empty text instead of leaving the
            // old one active.
            text.clear();
        }
        *member = text;
    };
    templateText("up-code", &m_upCode);
    templateText("down-code", &m_downCode);
    QString penUp;
    if (childText("pen-up", &penUp))
        m_penUp = readNumber(penUp);
    childText("before-up", &m_beforeUp);
    childText("after-down", &m_afterDown);
}

bool QArm6::moveTo(float x, float y, float z, int kind, const OwedAnswers::Run& run)
{
    if (getState() != ArmIdle)
        return false;
    // Any positive height stands for a lifted pen and takes the configured height, before the
    // transform. With a pen-up of 5, z = 0.1 becomes 5, while 0 and negative heights are kept.
    if (z > 0)
        z = m_penUp;
    const CVec3 target = applyDrawingTransform(m_drawTransform, CVec3(x, y, z));
    const bool penUpMove = kind == PenLift || kind == PenUpTravel;
    // The feed suffix holds no "%", so a down template that was accepted stays valid with it.
    const QString pattern = penUpMove ? m_upCode : m_downCode + " F" + QString::number(m_feed);

    QString line;
    if (getRunMode() == ArmCartesianMode) {
        line = formatMoveTemplate(pattern, target.x, target.y, target.z);
    } else {
        // The out-of-limit marker (1000, or 1090 in the joint-2 slot) goes out as it comes.
        ArmKinematics kinematics;
        // Set up anew for each move from the current link table; the target orientation is zero,
        // and the template receives the first three joint values.
        kinematics.setup(dhParams());
        const auto joints = kinematics.inverse(target.x, target.y, target.z, 0, 0, 0);
        line = formatMoveTemplate(pattern, joints[0], joints[1], joints[2]);
    }

    // The state changes before the line goes out: in virtual-robot mode the made-up "ok"
    // arrives inside send() and must find the move already marked as sent.
    SwitchState(ArmMoveSent);
    g_QSerial.send(line, run, &m_lastMoveLine);
    return true;
}

// An "ok" arrives here as an empty word. It turns a sent command into running and ends a sent
// move, which falls to the default branch. A running command ignores it and waits for a report
// whose first field is "Idle".
void QArm6::applyStateRule(const QString& stateWord)
{
    switch (getState()) {
    case ArmCommandSent:
        if (stateWord.isEmpty())
            SwitchState(ArmRunning);
        break;
    case ArmRunning:
        if (stateWord == QLatin1String("Idle"))
            SwitchState(ArmIdle);
        break;
    default:
        SwitchState(ArmIdle);
        break;
    }
}

int QArm6::onReply(const QString& line)
{
    // Tested first: a line containing "ok" is not examined further, even if it also looks like a
    // report.
    if (line.contains(QLatin1String("ok"))) {
        applyStateRule(QString());
        return 0;
    }
    if (line.contains(QLatin1String("Pelmor Robot")))
        g_QSerial.send(QStringLiteral("?"));
    // Runs ahead of the field count, so a report that is later answered with 1 can still supply
    // the home position.
    if (g_firstStatusPending
        && (line.contains(QLatin1String("<Idle")) || line.contains(QLatin1String("<Alarm"))))
        takeFirstStatus(line);
    if (line.startsWith('<') && line.endsWith('>') && line.size() >= 2
        && !line.contains(QLatin1String("<Home"))) {
        const QStringList fields = line.mid(1, line.size() - 2).split(',', Qt::KeepEmptyParts);
        qDebug() << fields;
        // The 17 fields are the state, seven joints, six Cartesian values, two I/O values and the
        // run mode. takeStatusReport indexes them without checks and relies on this count.
        if (fields.size() != 17)
            return 1;
        takeStatusReport(fields);
        return 2;
    }
    return 0;
}

void QArm6::takeFirstStatus(const QString& line)
{
    const QStringList parts = line.split(':');
    if (parts.size() < 3)
        return;
    // The text after the second colon holds the Cartesian values:
    // "<Idle,A:1,2,3,4,5,6,7,C:10,20,30,..." gives a home of 10, 20, 30.
    const QStringList values = parts.at(2).split(',');
    if (values.size() < 3)
        return;
    float* home[3] = { &m_homeX, &m_homeY, &m_homeZ };
    for (int i = 0; i < 3; ++i) {
        // A coordinate that is already nonzero is kept, even after the pending flag has been set
        // again.
        if (*home[i] == 0.0f)
            *home[i] = readNumber(values.at(i).trimmed());
    }
    g_firstStatusPending = false;
}

void QArm6::takeStatusReport(const QStringList& fields)
{
    // The signals go out before the values change, so receivers still see the last report.
    applyStateRule(fields.at(0));
    QString text;
    if (valueAfterColon(fields.at(16), &text)) {
        // Only 0 and 1 are modes; anything else (an overflowing number too) changes nothing.
        const float mode = readNumber(text);
        // The open bounds match the truncation that follows: -0.5 becomes 0 and 1.9 becomes 1,
        // while -1 and 2 are left out.
        if (mode > -1.0f && mode < 2.0f)
            SwitchRunMode(truncateToInt(mode));
    }

    // The first value of a group carries the group's label. Without a colon the old value stays,
    // whereas the unlabelled fields after it are overwritten regardless.
    if (valueAfterColon(fields.at(1), &text))
        m_joints[0] = readNumber(text);
    for (int i = 1; i < 7; ++i)
        m_joints[i] = readNumber(fields.at(i + 1));

    if (valueAfterColon(fields.at(8), &text))
        m_cartesian[0] = readNumber(text);
    // Index i reads field i + 8, so entries 1 to 5 come from fields 9 to 13.
    for (int i = 1; i < 6; ++i)
        m_cartesian[i] = readNumber(fields.at(i + 8));
    if (g_SysConfig.is4Axis()) {
        // The four-axis firmware reports its rotation values in the other order.
        m_cartesian[3] = readNumber(fields.at(13));
        m_cartesian[5] = readNumber(fields.at(11));
    }

    if (valueAfterColon(fields.at(14), &text))
        m_io[0] = truncateToInt(readNumber(text));
    if (valueAfterColon(fields.at(15), &text))
        m_io[1] = truncateToInt(readNumber(text));
}

// An index outside the array reads as 0 here and in the two getters below.
float QArm6::joint(int i) const { return i >= 0 && i < 7 ? m_joints[i] : 0.0f; }

float QArm6::cartesian(int i) const { return i >= 0 && i < 6 ? m_cartesian[i] : 0.0f; }

int QArm6::ioValue(int i) const { return i >= 0 && i < 2 ? m_io[i] : 0; }

// Replaces the z translation instead of adding to it; a later loadDrawing that finds the drawing
// element overwrites it with a34.
void QArm6::setDrawOffsetZ(float z) { m_drawTransform.t.z = z; }
