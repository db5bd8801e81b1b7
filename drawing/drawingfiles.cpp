// The canvas's drawing files and nc programs: pending strokes written as "x,y,z" lines, read
// back, and text move programs with their own transform read as strokes.
#include "drawing/graphicsview.h"

#include "core/applog.h"
#include "core/checkedsave.h"
#include "core/qarm6.h"
#include "core/usertextfile.h"
#include "geometry/cmat34.h"
#include "panels/fieldtext.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

namespace {

constexpr float kPenUpZ = 5;

// A value read from a file passes the test that a typed number passes: a plain decimal number
// within a range far wider than any canvas or arm, so that it stays a finite float through
// every transform. Anything else (a word, an exponent, "nan") is no value.
const FieldText::NumberRange FileValues { -100000, 100000 };

bool fileNumber(const QString& text, float& value)
{
    double read = 0;
    if (FieldText::judgeNumber(text, FileValues, nullptr, &read)
        != FieldText::NumberVerdict::Number)
        return false;
    value = float(read);
    return true;
}

// Two decimals, never "-0.00": a value that rounds to zero reads back as 0 and must be written
// as the same text again.
QByteArray fixed2(float value)
{
    QByteArray text = QString::asprintf("%0.2f", double(value)).toLatin1();
    if (text == "-0.00")
        text = "0.00";
    return text;
}

bool readRow(const QString& line, const char* axis, float v[4])
{
    const QString head = QStringLiteral("matrix %1 ").arg(QLatin1String(axis));
    if (!line.startsWith(head))
        return false;
    // Four numbers after any white space, and nothing after them.
    const QStringList numbers
        = line.mid(head.size())
              .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (numbers.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!fileNumber(numbers.at(i), v[i]))
            return false;
    }
    return true;
}

bool isCoordinateWord(const QString& word)
{
    return word.startsWith(QLatin1Char('x')) || word.startsWith(QLatin1Char('y'))
        || word.startsWith(QLatin1Char('z'));
}

bool isLineNumber(const QString& word)
{
    static const QRegularExpression form(QStringLiteral("^n\\s*[+-]?\\d"));
    return form.match(word).hasMatch();
}

}

bool GraphicsView::leadingNumber(const QString& text, float& value)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const float read = m.captured(0).trimmed().toFloat(&ok); // C locale whatever the user's
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

void GraphicsView::strokesToPoints()
{
    strokePoints.clear();
    for (int i = 0; i < samples.size(); ++i) {
        const QPointF s = samples.at(i).pos;
        if (strokePoints.isEmpty()) {
            strokePoints.append(DrawPoint(s.x(), s.y(), kPenUpZ, PenLift));
            strokePoints.append(DrawPoint(s.x(), s.y(), 0, PenDown));
        }
        if (i + 1 == samples.size())
            break;
        const StrokeSample& n = samples.at(i + 1);
        if (n.bNewStroke) {
            strokePoints.append(DrawPoint(s.x(), s.y(), kPenUpZ, PenLift));
            strokePoints.append(DrawPoint(n.pos.x(), n.pos.y(), kPenUpZ, PenUpTravel));
            strokePoints.append(DrawPoint(n.pos.x(), n.pos.y(), 0, PenDown));
        } else {
            strokePoints.append(DrawPoint(n.pos.x(), n.pos.y(), 0, PenDownDraw));
        }
    }
    if (!samples.isEmpty()) {
        const QPointF last = samples.last().pos;
        strokePoints.append(DrawPoint(last.x(), last.y(), kPenUpZ, PenLift));
    }
}

QString GraphicsView::saveDrawing(QString path)
{
    strokesToPoints();
    QByteArray text;
    for (const DrawPoint& p : qAsConst(strokePoints))
        text += fixed2(p.targetX) + ',' + fixed2(p.targetY) + ',' + fixed2(p.targetZ) + '\n';
    const QString failure = CheckedSave::save(path, text);
    return failure.isEmpty() ? QString()
                             : tr("The drawing could not be saved to %1: %2").arg(path, failure);
}

QString GraphicsView::readTextFile(const QString& path, QString* text)
{
    const UserTextFile::Result read = UserTextFile::read(path, MaxDrawingFileBytes);
    if (read.verdict != UserTextFile::Verdict::Read)
        return UserTextFile::message(read, path, MaxDrawingFileBytes);
    *text = read.text;
    return QString();
}

QString GraphicsView::loadDrawing(QString path, int* skippedLines)
{
    // Read whole before the canvas is cleared: a file that fails leaves the canvas as it was.
    QString text;
    const QString fault = readTextFile(path, &text);
    if (!fault.isEmpty())
        return fault;
    clearScene();
    int skipped = 0;
    float lastX = 9999, lastY = 9999, lastZ = 9999;
    {
        QTextStream in(&text);
        QString line;
        while (in.readLineInto(&line)) {
            if (line.trimmed().isEmpty())
                continue;
            // A line of other than three numbers is skipped whole and counted: it changes
            // nothing, and none of its fields is read as 0.
            const QStringList parts = line.split(QLatin1Char(','));
            float v[3] = { 0, 0, 0 };
            bool read = parts.size() == 3;
            for (int i = 0; read && i < 3; ++i)
                read = fileNumber(parts.at(i), v[i]);
            if (!read) {
                ++skipped;
                continue;
            }
            if (v[2] <= 0) {
                if (lastZ > 0) {
                    if (v[0] == lastX && v[1] == lastY)
                        samples.append({ now(), QPointF(v[0], v[1]), true });
                } else {
                    samples.append({ now(), QPointF(v[0], v[1]), false });
                }
            }
            lastX = v[0];
            lastY = v[1];
            lastZ = v[2];
        }
    }
    viewport()->update();
    if (skippedLines)
        *skippedLines = skipped;
    return QString();
}

QString GraphicsView::loadNcProgram(QString path, int* skippedLines)
{
    QString text;
    const QString fault = readTextFile(path, &text);
    if (!fault.isEmpty())
        return fault;
    clearScene();
    int skipped = 0;
    CMat34 transform;
    transform.setIdentity();
    float x = 0, y = 0, z = 0;
    QString previousMove;
    {
        QTextStream in(&text);
        QString raw;
        while (in.readLineInto(&raw)) {
            const QString line = raw.trimmed();
            QStringList words = line.toLower().split(QLatin1Char(' '));
            if (isLineNumber(words.first()))
                words.removeFirst();
            if (words.isEmpty())
                continue;
            const QString& first = words.first();
            if (first == QLatin1String("matrix")) {
                float v[4];
                if (readRow(line, "x", v)) {
                    transform.R.c0 = CVec3(v[0], v[1], v[2]);
                    transform.t.x = v[3];
                } else if (readRow(line, "y", v)) {
                    transform.R.c1 = CVec3(v[0], v[1], v[2]);
                    transform.t.y = v[3];
                } else if (readRow(line, "z", v)) {
                    transform.R.c2 = CVec3(v[0], v[1], v[2]);
                    transform.t.z = v[3];
                } else {
                    // The moves after it keep the transform they had.
                    g_AppLog.log(QStringLiteral("matrix define error"));
                    ++skipped;
                }
            } else if (first == QLatin1String("g0") || first == QLatin1String("g1")) {
                // A coordinate word that is no number skips the whole move: its other
                // coordinates would put the pen somewhere nobody wrote.
                // "x12.5" and the like: the letter, then a number and nothing else.
                float next[3] = { x, y, z };
                bool read = true;
                for (int i = 1; read && i < words.size(); ++i) {
                    const QString& word = words.at(i);
                    if (isCoordinateWord(word))
                        read = fileNumber(word.mid(1), next[word.at(0).unicode() - 'x']);
                }
                if (!read) {
                    ++skipped;
                    continue;
                }
                x = next[0];
                y = next[1];
                z = next[2];
                const CVec3 to = applyDrawingTransform(transform, CVec3(x, y, z));
                if (first == QLatin1String("g1") && std::isfinite(to.x) && std::isfinite(to.y))
                    samples.append(
                        { now(), QPointF(to.x, to.y), previousMove == QLatin1String("g0") });
                previousMove = first;
            } else {
                g_AppLog.log(QStringLiteral("unresolved GCode ") + line);
            }
        }
    }
    viewport()->update();
    if (skippedLines)
        *skippedLines = skipped;
    return QString();
}
