/*
 * Feeds SVG path data to the generator and compares the G-code it writes, line by line, with exact
 * text. init() picks and clears an output file for the coming test or row; generate() runs a new
 * generator on it and reads the file back, so the tests judge what reached the disk. The record
 * tests print single commands without a file, and the flattening tests call flattenCubic()
 * directly to reach the unrounded points. Tests that call generate() more than once overwrite the
 * same file.
 */
#include "drawing/gcodegenerator.h"

#include <QtTest>

#include <clocale>
#include <cmath>
#include <locale>

using namespace Gcode;

namespace {

// Splitting "a\nb\n" leaves an empty piece after the last newline, which is dropped, so an empty
// file gives an empty list. A file that can't be opened gives one marker line instead, so a check
// for "no lines" fails when nothing was written at all.
QByteArrayList lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { "<file missing>" };
    QByteArrayList result = file.readAll().split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

struct Run {
    bool answer;
    QByteArrayList lines;
};

} // namespace

// Lets the shared pointer travel through the test table, which stores its cells by meta type.
Q_DECLARE_METATYPE(Gcode::CommandPtr)

class TestGcodeGenerator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void recordsPrint_data();
    void recordsPrint();
    void writesTheEightLineExample();
    void samplePaths_data();
    void samplePaths();
    void cubicCurvesGetCommentAndFlattenedLines();
    void liftOnlyBeforeATravel();
    void emptyFlaggedAndFailingCases();
    void flatteningStepRule();
    void flatteningStaysBoundedOnHugeCurves();
    void overflowingPointsAreNotWritten();
    void commaDecimalLocaleKeepsThePoint();
    void fileNameIsUtf8();

private:
    Run generate(const QByteArray& data, QTransform transform = QTransform(), int flag = 0);
    QTemporaryDir m_dir;
    QString m_file;
};

void TestGcodeGenerator::init()
{
    QVERIFY(m_dir.isValid());
    // Tests without rows have no tag and share one file name, hence the removal below. Spaces are
    // replaced in the file name alone: "straight cubic" gives run-straight_cubic.gcode.
    m_file = m_dir.filePath(QString("run-%1.gcode").arg(QTest::currentDataTag()).replace(' ', '_'));
    QFile::remove(m_file);
}

// The flag must be set before the call. The file is not removed first, so a second call within one
// test meets the output of the one before; the flagged case needs that.
Run TestGcodeGenerator::generate(const QByteArray& data, QTransform transform, int flag)
{
    GcodeGenerator generator;
    generator.setFlag(flag);
    Run run;
    run.answer = generator.generate(data.constData(), m_file.toUtf8().constData(), transform);
    run.lines = lines(m_file);
    return run;
}

void TestGcodeGenerator::recordsPrint_data()
{
    QTest::addColumn<CommandPtr>("record");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("description");
    // Coordinates print with six significant digits, so 123.4567 becomes 123.457; the next row
    // shows the exponent form for large and small values.
    QTest::newRow("line") << CommandPtr(std::make_shared<GcodeLineTo>(123.4567f, 45.5f, 0)) << 0
                          << QByteArray("G01 X123.457 Y45.5 Z0") << QByteArray("line 123.457,45.5,0");
    QTest::newRow("move") << CommandPtr(std::make_shared<GcodeMoveTo>(1e6f, 0.00001f, 5)) << 2
                          << QByteArray("G00 X1e+06 Y1e-05 Z5") << QByteArray("move 1e+06,1e-05,5");
    QTest::newRow("arc ccw") << CommandPtr(std::make_shared<GcodeArcTo>(5, 0, 0, 0, false, 10, 0, 0)) << 1
                             << QByteArray("G02 X10 Y0 I5 J0")
                             << QByteArray("arc center :  5,0  start  0,0  isCw  0  end Point  10,0,0");
    QTest::newRow("arc cw") << CommandPtr(std::make_shared<GcodeArcTo>(5, 0, 0, 0, true, 10, 0, 0)) << 1
                            << QByteArray("G03 X10 Y0 I5 J0")
                            << QByteArray("arc center :  5,0  start  0,0  isCw  1  end Point  10,0,0");
    QTest::newRow("comment") << CommandPtr(std::make_shared<GcodeComment>("cubic 0 0  ")) << 3
                             << QByteArray("(cubic 0 0  )") << QByteArray("(cubic 0 0  )");
}

void TestGcodeGenerator::recordsPrint()
{
    QFETCH(CommandPtr, record);
    QFETCH(int, type);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, description);
    QCOMPARE(record->type(), type);
    QCOMPARE(record->toGcode(), line);
    QCOMPARE(record->describe(), description);
}

void TestGcodeGenerator::writesTheEightLineExample()
{
    // A move writes a travel at Z5 and a lowering at Z0. The second move first lifts the pen where
    // the drawing ended, at 30,40. That makes 2 + 2 + 1 + 2 + 1 = 8 lines.
    const Run run = generate("M10 20 L30 20 L30 40 M50 50 L60 50");
    QVERIFY(run.answer);
    QCOMPARE(run.lines, QByteArrayList({ "G00 X10 Y20 Z5", "G00 X10 Y20 Z0", "G01 X30 Y20 Z0",
                            "G01 X30 Y40 Z0", "G01 X30 Y40 Z5", "G00 X50 Y50 Z5", "G00 X50 Y50 Z0",
                            "G01 X60 Y50 Z0" }));
}

void TestGcodeGenerator::samplePaths_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("H V Z not drawn") << QByteArray("M0 0 H10 V10 Z") << QTransform()
                                     << QByteArrayList({ "G00 X0 Y0 Z5", "G00 X0 Y0 Z0" });
    // Evenly spaced control points have no bend, so the curve becomes a single line to its end;
    // the comment with its four points is still written.
    QTest::newRow("straight cubic") << QByteArray("M0 0 C1 0 2 0 3 0") << QTransform()
                                    << QByteArrayList({ "G00 X0 Y0 Z5", "G00 X0 Y0 Z0",
                                           "(cubic 0 0   1 0   2 0   3 0  )", "G01 X3 Y0 Z0" });
    QTest::newRow("relative lines") << QByteArray("m10 10 l5 0 0 5") << QTransform()
                                    << QByteArrayList({ "G00 X10 Y10 Z5", "G00 X10 Y10 Z0",
                                           "G01 X15 Y10 Z0", "G01 X15 Y15 Z0" });
    QTest::newRow("scaled") << QByteArray("M1 1 L2 1") << QTransform::fromScale(2, 2)
                            << QByteArrayList({ "G00 X2 Y2 Z5", "G00 X2 Y2 Z0", "G01 X4 Y2 Z0" });
    QTest::newRow("million") << QByteArray("M1000000 0.5") << QTransform()
                             << QByteArrayList({ "G00 X1e+06 Y0.5 Z5", "G00 X1e+06 Y0.5 Z0" });
    // The dropped commands leave neither a line nor a lift: the L that follows comes straight
    // after the lowering.
    QTest::newRow("Q S T A dropped") << QByteArray("M0 0 Q1 1 2 2 S1 1 3 3 T4 4 A1 1 0 0 0 5 5 L6 6")
                                     << QTransform()
                                     << QByteArrayList({ "G00 X0 Y0 Z5", "G00 X0 Y0 Z0", "G01 X6 Y6 Z0" });
    // The pen is lifted at 1,1, carried to 2,2 and lowered there, although nothing more is drawn.
    QTest::newRow("ends with a move") << QByteArray("M0 0 L1 1 M2 2") << QTransform()
                                      << QByteArrayList({ "G00 X0 Y0 Z5", "G00 X0 Y0 Z0", "G01 X1 Y1 Z0",
                                             "G01 X1 Y1 Z5", "G00 X2 Y2 Z5", "G00 X2 Y2 Z0" });
}

void TestGcodeGenerator::samplePaths()
{
    QFETCH(QByteArray, data);
    QFETCH(QTransform, transform);
    QFETCH(QByteArrayList, expected);
    const Run run = generate(data, transform);
    QVERIFY(run.answer);
    QCOMPARE(run.lines, expected);
}

void TestGcodeGenerator::cubicCurvesGetCommentAndFlattenedLines()
{
    Run run = generate("M0 0 C0 1 1 1 1 0");
    // Two lines for the move, one comment, then ten points inside the curve and its end.
    QCOMPARE(run.lines.size(), 2 + 1 + 11);
    QCOMPARE(run.lines[2], QByteArray("(cubic 0 0   0 1   1 1   1 0  )"));
    QCOMPARE(run.lines[3], QByteArray("G01 X0.0264534 Y0.263011 Z0"));
    QCOMPARE(run.lines.last(), QByteArray("G01 X1 Y0 Z0"));

    // The traced example: relative cubic, lines and a close path that draws nothing.
    run = generate("M10 20 c2 1 4 2 7 0 l0 -10 -7 10z");
    // The control points count from the curve's start: 12,21, 14,22 and 17,20. The sharper bend,
    // (1, -3), gives dd = 6 * sqrt(10) = 18.97 and a step of 0.0649, hence 15 inner points and the
    // end. The first is x = 10 + 6t + t^3 = 10.3899.
    QCOMPARE(run.lines.size(), 2 + 1 + 16 + 2);
    QCOMPARE(run.lines.mid(0, 3), QByteArrayList({ "G00 X10 Y20 Z5", "G00 X10 Y20 Z0",
                                      "(cubic 10 20   12 21   14 22   17 20  )" }));
    QCOMPARE(run.lines[3], QByteArray("G01 X10.3899 Y20.194 Z0"));
    QCOMPARE(run.lines.mid(18), QByteArrayList({ "G01 X17 Y20 Z0", "G01 X17 Y10 Z0", "G01 X10 Y20 Z0" }));
}

void TestGcodeGenerator::liftOnlyBeforeATravel()
{
    const Run run = generate("M0 0 L1 0 C1 1 2 1 2 0 L3 0 M5 5 L6 6 M7 7 M8 8 L9 9");
    QByteArrayList lifts;
    for (int i = 0; i < run.lines.size(); ++i) {
        // Z5 on a G01 marks a lift; travels at the same height are G00.
        if (run.lines[i].startsWith("G01") && run.lines[i].endsWith("Z5")) {
            lifts << run.lines[i];
            QVERIFY2(i + 1 < run.lines.size() && run.lines[i + 1].startsWith("G00")
                    && run.lines[i + 1].endsWith("Z5"),
                "a lift must be followed by a travel");
        }
    }
    // No lift between the line and the curve, nor after the curve's lines (the next command is
    // a line), nor between two travels, nor at the end.
    QCOMPARE(lifts, QByteArrayList({ "G01 X3 Y0 Z5", "G01 X6 Y6 Z5" }));
    QCOMPARE(run.lines.last(), QByteArray("G01 X9 Y9 Z0"));
    const int curve = run.lines.indexOf("(cubic 1 0   1 1   2 1   2 0  )");
    QCOMPARE(run.lines[curve - 1], QByteArray("G01 X1 Y0 Z0"));
}

void TestGcodeGenerator::emptyFlaggedAndFailingCases()
{
    const Run empty = generate("");
    QVERIFY(empty.answer);
    QVERIFY(empty.lines.isEmpty());
    QVERIFY(QFile::exists(m_file));
    QVERIFY(generate("#M0 0 L1 1").lines.isEmpty());
    QVERIFY(generate("H5 V5 z").lines.isEmpty());

    // A non-zero flag empties even a file that held lines.
    QVERIFY(!generate("M0 0 L1 1").lines.isEmpty());
    // Works on the file the line above has just filled, so the size of 0 proves that it was
    // truncated.
    const Run flagged = generate("M0 0 L1 1", QTransform(), 1);
    QVERIFY(flagged.answer);
    QVERIFY(flagged.lines.isEmpty());
    QCOMPARE(QFileInfo(m_file).size(), 0);

    GcodeGenerator generator;
    // The earlier runs left this file behind; without the removal the check that null data creates
    // none would fail.
    QFile::remove(m_file);
    QVERIFY(!generator.generate(nullptr, m_file.toUtf8().constData(), QTransform()));
    QVERIFY(!QFile::exists(m_file));

    // A file that cannot be written answers false, with its name and the reason.
    const QString unwritable = m_dir.filePath("missing/run.gcode");
    QString failure;
    QVERIFY(
        !generator.generate("M0 0 L1 1", unwritable.toUtf8().constData(), QTransform(), &failure));
    // The message carries the bare file name, not the folder, followed by the system's reason.
    QCOMPARE(failure, QStringLiteral("run.gcode: No such file or directory"));
    QVERIFY(!QFile::exists(unwritable));
}

void TestGcodeGenerator::flatteningStepRule()
{
    GcodeGenerator g;
    // dd = 6 * sqrt(2) * sqrt(2)... = 8.48528, step = sqrt(0.08 / dd) = 0.0970984.
    const auto arch = g.flattenCubic(0, 0, 0, 1, 1, 1, 1, 0, 0.01f);
    QCOMPARE(arch.size(), size_t(11));
    const float step = std::sqrt(0.08f / (6 * std::sqrt(2.0f)));
    QCOMPARE(step, 0.0970984f);
    float t = step;
    // The parameter is summed step by step in float, as repeated addition rounds differently from
    // i * step. The start point is 0,0, so its term is missing from both formulas.
    for (size_t i = 0; i + 1 < arch.size(); ++i, t += step) {
        const float u = 1 - t;
        QCOMPARE(arch[i]->x, 3 * u * t * t + t * t * t);
        QCOMPARE(arch[i]->y, 3 * u * u * t + 3 * u * t * t);
        QCOMPARE(arch[i]->z, 0.0f);
    }
    QCOMPARE(arch.back()->x, 1.0f);
    QCOMPARE(arch.back()->y, 0.0f);

    // dd below 8 * tolerance: one line to the end point.
    const auto nearlyStraight = g.flattenCubic(0, 0, 1, 0.002f, 2, 0, 3, 0, 0.01f);
    // The larger bend is 0.004, so dd = 0.024, below 0.08; the step would be about 1.8, past the
    // end of the curve.
    QCOMPARE(nearlyStraight.size(), size_t(1));
    QCOMPARE(nearlyStraight[0]->toGcode(), QByteArray("G01 X3 Y0 Z0"));

    const auto point = g.flattenCubic(4, 4, 4, 4, 4, 4, 4, 4, 0.01f);
    QCOMPARE(point.size(), size_t(1));
    QCOMPARE(point[0]->toGcode(), QByteArray("G01 X4 Y4 Z0"));

    // The end point is exact even when the parameter sum lands near 1.
    const auto big = g.flattenCubic(0, 0, 100, 300, -200, 300, 100.25f, 0.125f, 0.01f);
    QVERIFY(big.size() > 50);
    QCOMPARE(big.back()->x, 100.25f);
    QCOMPARE(big.back()->y, 0.125f);
}

void TestGcodeGenerator::flatteningStaysBoundedOnHugeCurves()
{
    GcodeGenerator g;
    // Squares of these values exceed a float, and doubling the last two does so as well. The step
    // rule alone would then give no usable count, so the segment limit has to hold; the extra 1 is
    // the end point.
    for (float c : { 1e30f, 3e38f, -3.4e38f }) {
        const auto lines = g.flattenCubic(0, 0, c, c, -c, c, 1, 1, 0.01f);
        QVERIFY(lines.size() <= size_t(GcodeGenerator::kMaxFlattenSegments) + 1);
        for (const auto& line : lines)
            QVERIFY2(std::isfinite(line->x) && std::isfinite(line->y), line->toGcode().constData());
        QCOMPARE(lines.back()->toGcode(), QByteArray("G01 X1 Y1 Z0"));
    }
    const Run run = generate("M0 0 C1e30 1e30 -1e30 1e30 1 1");
    QVERIFY(run.answer);
    QCOMPARE(run.lines.last(), QByteArray("G01 X1 Y1 Z0"));
}

void TestGcodeGenerator::overflowingPointsAreNotWritten()
{
    // Relative steps that sum beyond a float give points no pen can reach: they are dropped
    // rather than written as "inf".
    const Run run = generate("m3e38 0 3e38 0 m3e38 1 c1 1 2 2 3 3 l1 1 M1 1 L2 2");
    QVERIFY(run.answer);
    QCOMPARE(run.lines, QByteArrayList({ "G00 X3e+38 Y0 Z5", "G00 X3e+38 Y0 Z0", "G00 X1 Y1 Z5",
                            "G00 X1 Y1 Z0", "G01 X2 Y2 Z0" }));
}

void TestGcodeGenerator::commaDecimalLocaleKeepsThePoint()
{
    // Copied at once, because the text setlocale() returns may be overwritten by the next call.
    const QByteArray previous = std::setlocale(LC_ALL, nullptr);
    const std::locale previousCpp;
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"),
        "the locale de_DE.UTF-8 is missing; scripts/setup.sh generates it");
    std::locale::global(std::locale("de_DE.UTF-8"));
    const Run run = generate("M1.5 2.25 L0.125 1e-05 C1 1 2 2 123.4567 1.2e6");
    // Both locales are restored before the comparisons, as a failed one returns at once and would
    // leave the comma to later tests. The C++ one goes first: setting a named global locale also
    // sets the C locale.
    std::locale::global(previousCpp);
    std::setlocale(LC_ALL, previous.constData());
    QCOMPARE(run.lines.mid(0, 4), QByteArrayList({ "G00 X1.5 Y2.25 Z5", "G00 X1.5 Y2.25 Z0",
                                      "G01 X0.125 Y1e-05 Z0",
                                      "(cubic 0.125 1e-05   1 1   2 2   123.457 1.2e+06  )" }));
    QCOMPARE(run.lines.last(), QByteArray("G01 X123.457 Y1.2e+06 Z0"));
}

void TestGcodeGenerator::fileNameIsUtf8()
{
    const QString name = m_dir.filePath(QString::fromUtf8("zeichnung-äöü-图.gcode"));
    GcodeGenerator generator;
    QVERIFY(generator.generate("M1 2", name.toUtf8().constData(), QTransform()));
    QCOMPARE(lines(name), QByteArrayList({ "G00 X1 Y2 Z5", "G00 X1 Y2 Z0" }));
}

QTEST_GUILESS_MAIN(TestGcodeGenerator)
#include "tst_gcodegenerator.moc"
