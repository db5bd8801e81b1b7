// Independent checks of the path parser and the flattening against svgelements, which reads the
// same path data and evaluates the curves on its own.
#include "drawing/gcodegenerator.h"
#include "gcodelines.h"

#include <QtTest>

#include <cmath>
#include <sstream>

namespace {

// Sent to the script as its sampling density and used again for the chord error in the flattening
// test; both must use the same value or the tolerance no longer fits the points.
constexpr int kDenseSamples = 1000;

// The common form in which both readings are compared. Coordinates are absolute, with two numbers
// for M and L and six for C; the start of a segment is not stored. The oracle alone fills dense,
// so segments from ours() leave it empty.
struct Segment {
    char kind;
    std::vector<double> numbers; // end (M, L) or control 1, control 2, end (C)
    std::vector<QPointF> dense;  // svgelements' points of a cubic curve
};
using Segments = std::vector<Segment>;

// Random well-formed path data of M, L, H, V, C and their relative forms with repeated groups
// and the separators SVG allows (none before a minus sign).
QByteArray randomPath(QRandomGenerator& rng, const char* letters)
{
    // Relative values lie between -30 and 30 and absolute ones between 0 and 400, printed with
    // zero to three decimals.
    auto number = [&](bool relative) {
        const double v = relative ? rng.generateDouble() * 60 - 30 : rng.generateDouble() * 400;
        return QByteArray::number(v, 'f', rng.bounded(4));
    };
    QByteArray data;
    auto add = [&](const QByteArray& n) {
        static const char* separators[] = { " ", ",", " , ", "\n" };
        // A minus sign may follow the previous number directly and does so half the time. Other
        // numbers need a separator, or 12 and 3 would run together as 123.
        if (!data.isEmpty() && (!n.startsWith('-') || rng.bounded(2)))
            data += separators[rng.bounded(4)];
        data += n;
    };
    data += rng.bounded(2) ? "M" : "m";
    add(number(false));
    add(number(false));
    const int commands = 4 + rng.bounded(6);
    for (int c = 0; c < commands; ++c) {
        const char letter = letters[rng.bounded(int(strlen(letters)))];
        const bool relative = letter >= 'a';
        const char upper = char(std::toupper(letter));
        // Numbers per group: three points for C, one coordinate for H or V, one point for the
        // rest.
        const int count = upper == 'C' ? 6 : upper == 'H' || upper == 'V' ? 1 : 2;
        data += rng.bounded(2) ? " " : "";
        data += letter;
        const int groups = upper == 'M' ? 1 + rng.bounded(2) : 1 + rng.bounded(3);
        // The groups follow one another without repeating the letter: three groups of c give 18
        // numbers, and a second pair after M is an implied line.
        for (int g = 0; g < groups * count; ++g)
            add(number(relative || (upper == 'M' && g >= 2 && letter == 'm')));
    }
    return data;
}

// Sends one path per line and reads back one JSON array per line, so results keep the order of the
// paths. On failure it sets error and answers an empty list.
std::vector<Segments> oracle(const QByteArrayList& paths, QString* error)
{
    QProcess python;
    // Debian's interpreter: python3-svgelements installs for it, not for one found first on PATH.
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(ROVANA_SOURCE_DIR "/tests/drawing/svgoracle.py"), QString::number(kDenseSamples) });
    if (!python.waitForStarted(10000)) {
        *error = "python did not start";
        return {};
    }
    // A path may contain newlines, which would split it in two, so they become spaces first and
    // only then do the joining tabs become newlines. The reverse order would wipe out the breaks
    // between paths. This relies on paths without tabs.
    python.write(paths.join('\t').replace('\n', ' ').replace('\t', '\n') + '\n');
    // Tells the script that the input has ended.
    python.closeWriteChannel();
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    std::vector<Segments> result;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        Segments segments;
        for (const QJsonValue& s : QJsonDocument::fromJson(line).array()) {
            const QJsonArray a = s.toArray();
            // Each segment is an array with its letter first, followed by plain numbers and, where
            // given, a nested array of dense points as x, y, x, y.
            Segment seg { a[0].toString().at(0).toLatin1(), {}, {} };
            for (int i = 1; i < a.size(); ++i) {
                if (a[i].isArray()) {
                    const QJsonArray d = a[i].toArray();
                    for (int k = 0; k + 1 < d.size(); k += 2)
                        seg.dense.emplace_back(d[k].toDouble(), d[k + 1].toDouble());
                } else {
                    seg.numbers.push_back(a[i].toDouble());
                }
            }
            segments.push_back(seg);
        }
        result.push_back(segments);
    }
    return result;
}

// Our reading in the oracle's terms: H and V become lines from the current point.
Segments ours(const QByteArray& data)
{
    std::istringstream in(data.toStdString());
    Segments result;
    float cx = 0, cy = 0;
    for (const SVGParser::CommandPtr& c : SVGParser::toAbsolute(SVGParser::parse(in))) {
        // After toAbsolute the expected commands have the odd codes 1, 3, 5, 7 and 11. H sets just
        // x and V just y, so the other coordinate comes from the running point.
        switch (c->type()) {
        case 1: result.push_back({ 'M', { c->x, c->y }, {} }); cx = c->x; cy = c->y; break;
        case 3: result.push_back({ 'L', { c->x, c->y }, {} }); cx = c->x; cy = c->y; break;
        case 5: result.push_back({ 'L', { c->x, cy }, {} }); cx = c->x; break;
        case 7: result.push_back({ 'L', { cx, c->y }, {} }); cy = c->y; break;
        case 11: {
            const auto& b = static_cast<const SVGParser::SVGCubicCurveTo&>(*c);
            result.push_back({ 'C', { b.x1, b.y1, b.x2, b.y2, b.x, b.y }, {} });
            cx = b.x;
            cy = b.y;
            break;
        }
        // An unknown command keeps its place as '?', so the comparison fails at that command
        // instead of silently shifting the ones after it.
        default: result.push_back({ '?', {}, {} }); break;
        }
    }
    return result;
}

// Projects p onto the line and clamps the foot to the segment. For a = (0, 0), b = (10, 0) and p =
// (13, 4), t is 1.3, clamped to 1, and the distance is 5. When a equals b, t is 0 and the distance
// to that point results.
double segmentDistance(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

double polylineDistance(QPointF p, const std::vector<QPointF>& line)
{
    // A single point has no segment to measure against, so its own distance counts. An empty line
    // answers 1e300, which exceeds any tolerance used here.
    double best = line.size() == 1 ? std::hypot(p.x() - line[0].x(), p.y() - line[0].y()) : 1e300;
    for (size_t i = 1; i < line.size(); ++i)
        best = std::min(best, segmentDistance(p, line[i - 1], line[i]));
    return best;
}

// A cubic curve as the G-code file gives it: the comment's four points and the polyline from
// its start through the lines that follow, up to the one that reaches its end.
struct FileCurve {
    // Eight numbers: start, control 1, control 2 and end, as x and y in turn.
    std::vector<double> points;
    std::vector<QPointF> polyline;
};

// A cubic comment opens a curve and the moves after it extend its polyline; moves outside a curve
// are ignored. A line that is not drawing G-code sets error and gives up all curves.
std::vector<FileCurve> readCurves(const QByteArrayList& lines, QString* error)
{
    std::vector<FileCurve> curves;
    bool collecting = false;
    for (const QByteArray& line : lines) {
        if (!isDrawingGcodeLine(line)) {
            *error = "unexpected line " + QString::fromLatin1(line);
            return {};
        }
        if (line.startsWith("(cubic")) {
            FileCurve c;
            // Cuts off the seven characters of "(cubic " and the closing parenthesis, leaving the
            // numbers.
            for (const QByteArray& n : line.mid(7, line.size() - 8).simplified().split(' '))
                c.points.push_back(n.toDouble());
            c.polyline.emplace_back(c.points[0], c.points[1]);
            curves.push_back(c);
            collecting = true;
        } else if (collecting) {
            const QByteArrayList words = line.split(' ');
            // The first character of each word is the axis letter and is dropped before
            // conversion.
            const QPointF p(words[1].mid(1).toDouble(), words[2].mid(1).toDouble());
            curves.back().polyline.push_back(p);
            collecting = p != QPointF(curves.back().points[6], curves.back().points[7]);
        }
    }
    return curves;
}

// Six printed significant digits round a coordinate by up to half its sixth digit.
double printRounding(double magnitude)
{
    // For 234.567 the logarithm rounds down to 2, so the result is 0.5 * 10^-3 = 0.0005, half of
    // the third decimal. Below 1 the bound is that of six decimals.
    return magnitude < 1 ? 5e-7 : 0.5 * std::pow(10.0, std::floor(std::log10(magnitude)) - 5);
}

} // namespace

// Asks svgelements once for all paths, then runs two checks on the answers: the parsed points, and
// the lines the G-code generator writes. Both pair m_paths[p] with m_oracle[p], so the lists must
// keep the same length and order.
class TestPathOracle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void absolutePointsMatchSvgelements();
    void flattenedCurvesStayWithinTolerance();

private:
    QByteArrayList m_paths;
    std::vector<Segments> m_oracle;
};

void TestPathOracle::initTestCase()
{
    // Left out on purpose, as svgelements reads them otherwise: S and T (reflected control
    // points), arc flags by truncation, the current point after a close path, a stray character.
    m_paths = { "M10 20 30 40", "m10 20 30 40", "M0,0h10v10l-10,0", "m 10 10 c 0 0 5 0 5 5 l 5 0",
        "M10 20 c2 1 4 2 7 0 l0 -10 -7 10", "M 0 0 L 10 0 l 5 5", "M0 0 C0 1 1 1 1 0",
        "M1.5-2.25L-3e1,4.5e-1-1.25.5", "m1 1 2 2 3 3 M4 4 5 5 h1 2 v3 4 c1 1 2 2 3 3 4 4 5 5 6 6" };
    // A fixed seed gives the same paths on each run, so a failure can be repeated.
    QRandomGenerator rng(20261214);
    for (int i = 0; i < 10; ++i)
        m_paths << randomPath(rng, "MmLlHhVvCcCcLl");
    // These have no H or V, so the flattening test, which skips paths with those, still gets
    // plenty of curves. The repeated C and c make curves more likely.
    for (int i = 0; i < 12; ++i)
        m_paths << randomPath(rng, "MmLlCcCc");
    QString error;
    m_oracle = oracle(m_paths, &error);
    // Protects the indexing into m_oracle below: when this fails in initTestCase, Qt Test does not
    // run the other slots.
    QVERIFY2(m_oracle.size() == size_t(m_paths.size()),
        qPrintable("svgelements (python3-svgelements) gave no answer: " + error));
}

void TestPathOracle::absolutePointsMatchSvgelements()
{
    for (int p = 0; p < m_paths.size(); ++p) {
        const Segments mine = ours(m_paths[p]);
        const Segments& theirs = m_oracle[size_t(p)];
        QVERIFY2(mine.size() == theirs.size(),
            qPrintable(QString("%1 commands, svgelements %2 for: %3")
                           .arg(mine.size()).arg(theirs.size()).arg(QString(m_paths[p]))));
        // Largest coordinate met so far, starting at 1 so that the tolerance never shrinks to
        // zero. At magnitude 400 the fifth command is allowed 2 * 5 * 400 * 1.2e-7 = 0.00048.
        double magnitude = 1;
        for (size_t i = 0; i < mine.size(); ++i) {
            QCOMPARE(mine[i].kind, theirs[i].kind);
            QCOMPARE(mine[i].numbers.size(), theirs[i].numbers.size());
            for (double v : theirs[i].numbers)
                magnitude = std::max(magnitude, std::fabs(v));
            // Each relative step rounds the current point once more.
            const double tolerance = 2 * (i + 1) * magnitude * 1.2e-7;
            for (size_t k = 0; k < mine[i].numbers.size(); ++k) {
                QVERIFY2(std::fabs(mine[i].numbers[k] - theirs[i].numbers[k]) <= tolerance,
                    qPrintable(QString("command %1 number %2: %3, svgelements %4 in: %5")
                                   .arg(i).arg(k).arg(mine[i].numbers[k]).arg(theirs[i].numbers[k])
                                   .arg(QString(m_paths[p]))));
            }
        }
    }
}

void TestPathOracle::flattenedCurvesStayWithinTolerance()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int checkedCurves = 0;
    for (int p = 0; p < m_paths.size(); ++p) {
        // The generator draws no H and V (nor close paths), so a curve after them starts at
        // the last drawn point, not where svgelements starts it.
        if (QString(m_paths[p]).contains(QRegularExpression("[HhVv]")))
            continue;
        const QString file = dir.filePath(QString("path%1.gcode").arg(p));
        // The identity transform keeps the file in path coordinates, so it can be compared with
        // the oracle directly.
        QVERIFY(GcodeGenerator().generate(m_paths[p].constData(), file.toUtf8().constData(), QTransform()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArrayList lines = f.readAll().split('\n');
        // Splitting after the final newline leaves one empty piece. Taking it off also proves that
        // the last line is complete.
        QCOMPARE(lines.takeLast(), QByteArray());
        QString error;
        const std::vector<FileCurve> curves = readCurves(lines, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        std::vector<const Segment*> cubics;
        for (const Segment& s : m_oracle[size_t(p)])
            if (s.kind == 'C')
                cubics.push_back(&s);
        // Curves are paired by position, so the counts must agree before any are compared.
        QCOMPARE(curves.size(), cubics.size());
        for (size_t c = 0; c < curves.size(); ++c) {
            const FileCurve& mine = curves[c];
            const Segment& theirs = *cubics[c];
            double magnitude = 1;
            for (double v : mine.points)
                magnitude = std::max(magnitude, std::fabs(v));
            // Bound of the chord error of svgelements' own dense polyline.
            const auto& n = theirs.numbers;
            // The numbers of a segment leave out its start, so that comes from the first dense
            // point.
            const QPointF p0 = theirs.dense.front(), p1(n[0], n[1]), p2(n[2], n[3]), p3(n[4], n[5]);
            const QPointF s1 = p0 - 2 * p1 + p2, s2 = p1 - 2 * p2 + p3;
            // Six times the larger second difference bounds the curve's second derivative. A chord
            // over a parameter step h strays at most h * h * dd / 8, so dd = 800 with 1000 steps
            // adds 0.0001.
            const double dd = 6 * std::max(std::hypot(s1.x(), s1.y()), std::hypot(s2.x(), s2.y()));
            const double slack = 2 * printRounding(magnitude) + magnitude * 2.4e-7
                + dd / 8 / (kDenseSamples * kDenseSamples);
            // The flattening itself may stray by 0.01; slack covers printing, rounding and the
            // oracle's own chords.
            const double tolerance = 0.01 + slack;
            // The file's points begin with the start, hence the offset of two against the oracle's
            // six numbers.
            for (int k = 0; k < 6; ++k)
                QVERIFY(std::fabs(mine.points[size_t(k + 2)] - n[size_t(k)]) <= slack);
            // Shows that the lines reached the curve's end and that readCurves did not run out of
            // lines first.
            QCOMPARE(mine.polyline.back(), QPointF(mine.points[6], mine.points[7]));
            // Both directions are needed. This one puts the generated points on the curve, but two
            // correct points could still span a bend; the next loop finds that by measuring each
            // dense point against the lines.
            for (const QPointF& q : mine.polyline) {
                const double d = polylineDistance(q, theirs.dense);
                QVERIFY2(d <= slack + 1e-6, qPrintable(QString("generated point (%1, %2) lies %3 off the curve in: %4")
                                                       .arg(q.x()).arg(q.y()).arg(d).arg(QString(m_paths[p]))));
            }
            for (const QPointF& q : theirs.dense) {
                const double d = polylineDistance(q, mine.polyline);
                QVERIFY2(d <= tolerance, qPrintable(QString("curve point (%1, %2) lies %3 from the lines in: %4")
                                                       .arg(q.x()).arg(q.y()).arg(d).arg(QString(m_paths[p]))));
            }
            ++checkedCurves;
        }
    }
    // Keeps the test from passing on next to nothing, since paths with H or V are skipped above.
    QVERIFY(checkedCurves > 30);
    qInfo("%d curves checked against svgelements", checkedCurves);
}

// A core application is enough, as the tests use files and a child process but no window system.
QTEST_GUILESS_MAIN(TestPathOracle)
#include "tst_pathoracle.moc"
