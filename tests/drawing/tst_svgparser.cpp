/*
 * Checks an SVG path-data parser mostly from text to text: strings go through parse, the resulting
 * commands are printed back and the bytes are compared. Bad input is not reported separately but
 * ends the list, so the expected text shows how much was kept. Other tests turn relative commands
 * into absolute ones, which means carrying the current point from command to command, and check
 * which objects the result shares with its input. Number formatting is pinned down exactly, also
 * while a locale with a decimal comma is active.
 */
#include "drawing/classicstream.h"
#include "drawing/svgparser.h"

#include <QtTest>

#include <clocale>
#include <locale>
#include <sstream>

using namespace SVGParser;

namespace {

// toStdString keeps the full length, so NUL bytes inside the data reach the parser instead of
// cutting the text short.
CommandList parseText(const QByteArray& data)
{
    std::istringstream in(data.toStdString());
    return parse(in);
}

// The commands' path-data texts joined by "|", so a whole result compares as one string.
QByteArray joined(const CommandList& commands)
{
    QByteArrayList texts;
    for (const CommandPtr& c : commands)
        texts << c->toString();
    return texts.join('|');
}

// Switches the C and C++ locales to a comma-decimal one for the life of the object, the way
// QCoreApplication takes the C locale from the user's environment.
class CommaLocale
{
public:
    CommaLocale() : m_cpp(std::locale())
    {
        // setlocale may reuse the buffer it returns, so the name is copied before the next call
        // can overwrite it.
        m_c = std::setlocale(LC_ALL, nullptr);
        // If the locale is missing, setlocale returns null and changes nothing. Constructing
        // std::locale with that name would throw, hence the test before it.
        m_ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (m_ok)
            std::locale::global(std::locale("de_DE.UTF-8"));
    }
    // A failing test macro returns from the test function, so restoring in the destructor covers
    // that path too. The C locale is put back last, because setting a named global C++ locale also
    // sets the C one and would overwrite it.
    ~CommaLocale()
    {
        std::locale::global(m_cpp);
        std::setlocale(LC_ALL, m_c.constData());
    }
    bool isActive() const { return m_ok; }

private:
    std::locale m_cpp;
    QByteArray m_c;
    bool m_ok = false;
};

} // namespace

// Lets Qt Test store a CommandPtr in a data column. It has to stand at global scope and before the
// first such use.
Q_DECLARE_METATYPE(SVGParser::CommandPtr)

class TestSvgParser : public QObject
{
    Q_OBJECT

private slots:
    void letterCodesCountsAndAbsoluteness_data();
    void letterCodesCountsAndAbsoluteness();
    void parsesPathData_data();
    void parsesPathData();
    void convertsToAbsolute_data();
    void convertsToAbsolute();
    void absoluteInputsAreSharedNotCopied();
    void printedForms_data();
    void printedForms();
    void numbersPrintWithClassicStreamDefaults_data();
    void numbersPrintWithClassicStreamDefaults();
    void commaDecimalLocaleChangesNeitherReadingNorPrinting();
    void badInputEndsWithoutCrash();
    void listPrintsCommandsWithoutSeparator();
};

// A letter's code is twice its place in the list, plus one for upper case: Q is at place 4, so q
// is 8 and Q is 9. Closing the path has the single code 18 for both cases, and unknown characters
// get -1. The letters and the counts have to stay in the same order.
void TestSvgParser::letterCodesCountsAndAbsoluteness_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("absolute");
    const char* letters = "MLHVQCSTA";
    const int counts[] = { 2, 2, 1, 1, 4, 6, 4, 2, 7 };
    for (int i = 0; letters[i]; ++i) {
        const char upper = letters[i];
        const char lower = char(upper - 'A' + 'a');
        QTest::addRow("%c", upper) << upper << 2 * i + 1 << counts[i] << true;
        QTest::addRow("%c", lower) << lower << 2 * i << counts[i] << false;
    }
    QTest::newRow("Z") << 'Z' << 18 << 0 << false;
    QTest::newRow("z") << 'z' << 18 << 0 << false;
    for (char stray : { '#', 'B', 'e', 'E', 'x', '1', '.', '-', ' ', '\0', '\xff' })
        QTest::addRow("stray 0x%02x", int(uchar(stray))) << stray << -1 << 0 << false;
}

void TestSvgParser::letterCodesCountsAndAbsoluteness()
{
    QFETCH(char, letter);
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(bool, absolute);
    QCOMPARE(commandType(letter), type);
    QCOMPARE(argumentCount(type), count);
    if (type != -1)
        QCOMPARE(isAbsolute(type), absolute);
}

// The numbers after a letter are split into groups of its argument count; a complete group becomes
// a command and an incomplete remainder is dropped. After M or m the second and later groups
// become lines of the same kind, so M10 20 30 40 gives M10,20 and L30,40.
void TestSvgParser::parsesPathData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("commands");
    QTest::newRow("move then implicit line") << QByteArray("M10 20 30 40") << QByteArray("M10,20|L30,40");
    QTest::newRow("relative move then line") << QByteArray("m10 20 30 40") << QByteArray("m10,20|l30,40");
    QTest::newRow("incomplete line group") << QByteArray("M 10 20 L 30") << QByteArray("M10,20");
    QTest::newRow("incomplete move") << QByteArray("M 10") << QByteArray("");
    QTest::newRow("numbers before first letter") << QByteArray("5 6 L 10 20") << QByteArray("L10,20");
    QTest::newRow("close path ignores numbers") << QByteArray("z 5 6") << QByteArray("z");
    QTest::newRow("upper Z prints z") << QByteArray("M1 2Z") << QByteArray("M1,2|z");
    QTest::newRow("arc flags") << QByteArray("A 5 5 0 1 0 10 10") << QByteArray("A5,5 0 1,0 10,10");
    // A flag is cut to a whole number and counts as set only if that is 1: here 1.7 gives 1 and 2
    // gives 0, and in the next row 0.9 and -1 both give 0.
    QTest::newRow("arc flags truncated") << QByteArray("A 5 5 0 1.7 2 10 10") << QByteArray("A5,5 0 1,0 10,10");
    QTest::newRow("arc flags 0.9 and -1") << QByteArray("a1 2 3 0.9 -1 4 5") << QByteArray("a1,2 3 0,0 4,5");
    // Flags need separators: 0110 is read as one number, which leaves five values where an arc
    // needs seven.
    QTest::newRow("arc flags run together") << QByteArray("A 5 5 0110 10 10") << QByteArray("");
    QTest::newRow("stray character ends") << QByteArray("M 10 20 # L 30 40") << QByteArray("M10,20");
    // Parsing stops at the question mark, but the pairs 1 1 and 2 2 are already complete and stay;
    // the single 3 is dropped.
    QTest::newRow("stray keeps last letter's groups") << QByteArray("M0 0 L1 1 2 2 3 ?4 4") << QByteArray("M0,0|L1,1|L2,2");
    QTest::newRow("sign starts a number") << QByteArray("L10-5") << QByteArray("L10,-5");
    QTest::newRow("second point starts a number") << QByteArray("L1.5.5") << QByteArray("L1.5,0.5");
    QTest::newRow("exponent") << QByteArray("L1e2 0") << QByteArray("L100,0");
    QTest::newRow("letter ends a number") << QByteArray("M10L20 30") << QByteArray("L20,30");
    QTest::newRow("commas and white space") << QByteArray("\tM\r\n1,\v2\f,3 , 4") << QByteArray("M1,2|L3,4");
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("separators only") << QByteArray(" ,\t\n,, ") << QByteArray("");
    QTest::newRow("all letters, repeated groups")
        << QByteArray("M1 2 3 4 L5 6 7 8 H9 10 V11 12 Q1 2 3 4 5 6 7 8 C1 2 3 4 5 6 1 2 3 4 5 6 "
                      "S1 2 3 4 5 6 7 8 T1 2 3 4 A1 2 3 1 0 4 5 6 7 8 0 1 9 10 Z")
        << QByteArray("M1,2|L3,4|L5,6|L7,8|H9|H10|V11|V12|Q1,2 3,4|Q5,6 7,8|C1,2 3,4 5,6|"
                      "C1,2 3,4 5,6|S1,2 3,4|S5,6 7,8|T1,2|T3,4|A1,2 3 1,0 4,5|A6,7 8 0,1 9,10|z");
    QTest::newRow("all letters relative")
        << QByteArray("m1 2 3 4l5 6h9v11q1 2 3 4c1 2 3 4 5 6s1 2 3 4t1 2a1 2 3 1 1 4 5z")
        << QByteArray("m1,2|l3,4|l5,6|h9|v11|q1,2 3,4|c1,2 3,4 5,6|s1,2 3,4|t1,2|a1,2 3 1,1 4,5|z");
    // The length is passed because the literal contains a NUL byte, at which the constructor would
    // otherwise stop.
    QTest::newRow("NUL byte ends") << QByteArray("M1 2\0L3 4", 9) << QByteArray("M1,2");
    // The largest float is about 3.4e38. A number that cannot be read ends the whole data, so the
    // well-formed L6 7 after it is lost as well.
    QTest::newRow("too large for a float ends") << QByteArray("M1 2 L1e39 5 L6 7") << QByteArray("M1,2");
    QTest::newRow("lone sign ends") << QByteArray("M1 2 L - 3 4") << QByteArray("M1,2");
}

void TestSvgParser::parsesPathData()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, commands);
    QCOMPARE(joined(parseText(data)), commands);
}

void TestSvgParser::convertsToAbsolute_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("commands");
    // The current point goes from 0,0 to 10,0 and then 10,10, since h and v each change one
    // coordinate and keep the other. From there l-10,0 lands on 0,10.
    QTest::newRow("h v l z") << QByteArray("M0,0h10v10l-10,0z") << QByteArray("M0,0|H10|V10|L0,10|z");
    // The three pairs of a cubic are relative to the point where the command starts, 10,10, and
    // not to one another. Only afterwards does the current point move to 15,15, from which the
    // line reaches 20,15.
    QTest::newRow("relative cubic") << QByteArray("m 10 10 c 0 0 5 0 5 5 l 5 0")
                                    << QByteArray("M10,10|C10,10 15,10 15,15|L20,15");
    QTest::newRow("relative after absolute") << QByteArray("M 0 0 L 10 0 l 5 5") << QByteArray("M0,0|L10,0|L15,5");
    // Smooth commands keep their form: no control point is reflected.
    QTest::newRow("q s t a")
        << QByteArray("M1 1 q1 1 2 2 s1 1 2 2 t1 1 a5 5 30 1 0 1 1")
        << QByteArray("M1,1|Q2,2 3,3|S4,4 5,5|T6,6|A5,5 30 1,0 7,7");
    // Absolute commands are followed by relative ones that expose the current point. A curve has
    // to leave its last pair there, not a control point: after Q0 0 2 2 the line l1 1 ends at 3,3.
    QTest::newRow("absolute forms set the current point")
        << QByteArray("M1 1 H5 v1 V9 h1 Q0 0 2 2 l1 1 S0 0 3 3 l1 1 T4 4 l1 1 A1 1 0 0 0 5 5 l1 1 C0 0 0 0 6 6 l1 1")
        << QByteArray("M1,1|H5|V2|V9|H6|Q0,0 2,2|L3,3|S0,0 3,3|L4,4|T4,4|L5,5|A1,1 0 0,0 5,5|L6,6|C0,0 0,0 6,6|L7,7");
    QTest::newRow("close path leaves the current point")
        << QByteArray("M1 1 l1 0 z l1 0") << QByteArray("M1,1|L2,1|z|L3,1");
    QTest::newRow("relative start") << QByteArray("m10 10 l5 0 0 5") << QByteArray("M10,10|L15,10|L15,15");
}

void TestSvgParser::convertsToAbsolute()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, commands);
    // The second conversion keeps the same contract.
    for (const auto convert : { &toAbsolute, &absolutize }) {
        const CommandList absolute = convert(parseText(data));
        QCOMPARE(joined(absolute), commands);
        for (const CommandPtr& c : absolute) {
            QVERIFY2(c->type() == 18 || c->type() % 2 == 1, c->toString().constData());
            QVERIFY(c->type() == 18 || c->absolute);
        }
    }
}

void TestSvgParser::absoluteInputsAreSharedNotCopied()
{
    const CommandList input = parseText("M1 1 L2 2 H3 V4 Q1 1 2 2 S1 1 2 2 T3 3 A1 1 0 0 0 4 4 z "
                                        "C1 1 2 2 3 3 l1 1");
    for (const auto convert : { &toAbsolute, &absolutize }) {
        const CommandList output = convert(input);
        QCOMPARE(output.size(), input.size());
        // The input ends with C and l, so this is the index of the absolute cubic: 9 in a list of
        // 11.
        const size_t cubic = input.size() - 2;
        for (size_t i = 0; i < cubic; ++i) {
            QVERIFY2(output[i].get() == input[i].get(), input[i]->toString().constData());
            // One owner is the input list, the other this pass's output. That output is destroyed
            // at the end of the pass, so the count is two again for the second function.
            QCOMPARE(output[i].use_count(), 2L);
        }
        // An absolute cubic and every relative command are new objects; the input stays as it
        // was.
        QVERIFY(output[cubic].get() != input[cubic].get());
        QVERIFY(output[cubic + 1].get() != input[cubic + 1].get());
        QCOMPARE(input[cubic + 1]->toString(), QByteArray("l1,1"));
        QCOMPARE(output[cubic + 1]->toString(), QByteArray("L4,4"));
    }
    // The identity answers the very same objects.
    const CommandList same = identity(input);
    QCOMPARE(same.size(), input.size());
    for (size_t i = 0; i < input.size(); ++i)
        QVERIFY(same[i].get() == input[i].get());
}

void TestSvgParser::printedForms_data()
{
    QTest::addColumn<CommandPtr>("command");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("description");
    // The pointers are converted to CommandPtr explicitly because a value in a row has to have
    // exactly the type of its column, not that of a pointer to the derived class.
    QTest::newRow("move") << CommandPtr(std::make_shared<SVGMoveTo>(1.5f, -2, true))
                          << QByteArray("M1.5,-2") << QByteArray("Move to (absolute) to 1.5x-2");
    QTest::newRow("line") << CommandPtr(std::make_shared<SVGLineTo>(10, 20.5f, true))
                          << QByteArray("L10,20.5") << QByteArray("Line to (absolute) 10x20.5");
    QTest::newRow("hline") << CommandPtr(std::make_shared<SVGHLineTo>(3, false))
                           << QByteArray("h3") << QByteArray("Horizontal Line (relative) 3px");
    QTest::newRow("vline") << CommandPtr(std::make_shared<SVGVLineTo>(4, true))
                           << QByteArray("V4") << QByteArray("Vertical Line (absolute) 4px");
    QTest::newRow("quadratic") << CommandPtr(std::make_shared<SVGQuadraticCurveTo>(1, 2, 3, 4, false))
                               << QByteArray("q1,2 3,4")
                               << QByteArray("quadratic curve (relative) control QPointF: 1,2 to 3x4");
    QTest::newRow("cubic") << CommandPtr(std::make_shared<SVGCubicCurveTo>(1, 2, 3, 4, 5, 6, true))
                           << QByteArray("C1,2 3,4 5,6")
                           << QByteArray("Cubic Curve (absolute) control points: 1,2 3,4 to 5x6");
    QTest::newRow("smooth quadratic") << CommandPtr(std::make_shared<SVGSmoothQuadraticCurveTo>(7, 8, false))
                                      << QByteArray("t7,8") << QByteArray("Smooth quadratic curve (relative) to 7x8");
    QTest::newRow("smooth cubic") << CommandPtr(std::make_shared<SVGSmoothCubicCurveTo>(1, 2, 3, 4, true))
                                  << QByteArray("S1,2 3,4")
                                  << QByteArray("Smooth cubic curve to (absolute) control QPointF: 1,2 to 3x4");
    QTest::newRow("arc") << CommandPtr(std::make_shared<SVGArcTo>(5, 5, 0, true, false, 10, 10, false))
                         << QByteArray("a5,5 0 1,0 10,10")
                         << QByteArray("Arc (relativex-radii: 5 y-radii: 5 x-rotation: 0 large-arc: 1 sweep: 0 to: 10x10");
    QTest::newRow("close relative") << CommandPtr(std::make_shared<SVGClosePath>(false))
                                    << QByteArray("z") << QByteArray("Close path");
    QTest::newRow("close absolute") << CommandPtr(std::make_shared<SVGClosePath>(true))
                                    << QByteArray("Z") << QByteArray("Close path");
}

void TestSvgParser::printedForms()
{
    QFETCH(CommandPtr, command);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, description);
    QCOMPARE(command->toString(), text);
    QCOMPARE(command->describe(), description);
}

void TestSvgParser::numbersPrintWithClassicStreamDefaults_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("5") << 5.0f << QByteArray("H5");
    QTest::newRow("0") << 0.0f << QByteArray("H0");
    QTest::newRow("0.25") << 0.25f << QByteArray("H0.25");
    QTest::newRow("1.2e+06") << 1200000.0f << QByteArray("H1.2e+06");
    QTest::newRow("1e+06") << 1000000.0f << QByteArray("H1e+06");
    QTest::newRow("999999") << 999999.0f << QByteArray("H999999");
    QTest::newRow("1e-05") << 0.00001f << QByteArray("H1e-05");
    QTest::newRow("0.0001") << 0.0001f << QByteArray("H0.0001");
    QTest::newRow("123.457") << 123.4567f << QByteArray("H123.457");
    QTest::newRow("-1234567") << -1234567.0f << QByteArray("H-1.23457e+06");
    QTest::newRow("3e+38") << 3e38f << QByteArray("H3e+38");
}

void TestSvgParser::numbersPrintWithClassicStreamDefaults()
{
    QFETCH(float, value);
    QFETCH(QByteArray, text);
    QCOMPARE(SVGHLineTo(value, true).toString(), text);
}

void TestSvgParser::commaDecimalLocaleChangesNeitherReadingNorPrinting()
{
    // This has to come first: a stream takes the global locale when it is constructed, so the one
    // inside parseText starts out with a decimal comma.
    CommaLocale comma;
    QVERIFY2(comma.isActive(), "the locale de_DE.UTF-8 is missing; scripts/setup.sh generates it");
    QCOMPARE(joined(parseText("M1.5 2.25 C0.5,1e-05 3 4 1.2e6 123.4567")),
        QByteArray("M1.5,2.25|C0.5,1e-05 3,4 1.2e+06,123.457"));
    // A stream that carries the user's locale is read with a point all the same and keeps its
    // locale afterwards.
    std::istringstream in("L0.75 8");
    in.imbue(std::locale("de_DE.UTF-8"));
    QCOMPARE(joined(parse(in)), QByteArray("L0.75,8"));
    QCOMPARE(in.getloc().name(), std::string("de_DE.UTF-8"));
    QCOMPARE(SVGArcTo(0.5f, 1, 2.5f, true, true, 3, 4, true).describe(),
        QByteArray("Arc (absolutex-radii: 0.5 y-radii: 1 x-rotation: 2.5 large-arc: 1 sweep: 1 to: 3x4"));
}

void TestSvgParser::badInputEndsWithoutCrash()
{
    // A megabyte of digits is one number too large for a float: it ends the data.
    QCOMPARE(joined(parseText("M0 0 L" + QByteArray(1 << 20, '7') + " 1")), QByteArray("M0,0"));
    QCOMPARE(parseText(QByteArray(1 << 20, '\0')).size(), size_t(0));

    QByteArray repeated("M0 0");
    for (int i = 0; i < 100000; ++i)
        repeated += " 1 2";
    // The first pair belongs to M and the 100000 added pairs become lines, hence 100001 commands.
    const CommandList many = parseText(repeated);
    QCOMPARE(many.size(), size_t(100001));
    QCOMPARE(many.back()->toString(), QByteArray("L1,2"));
    QCOMPARE(toAbsolute(many).back()->toString(), QByteArray("L1,2"));

    QByteArray letters;
    for (int i = 0; i < 100000; ++i)
        letters += "z";
    QCOMPARE(parseText(letters).size(), size_t(100000));
}

void TestSvgParser::listPrintsCommandsWithoutSeparator()
{
    std::ostringstream out;
    // The command letters already mark where one command ends and the next begins, so the text can
    // be parsed again without a separator.
    out << parseText("M0 0 l1.5 2 z");
    QCOMPARE(out.str(), std::string("M0,0l1.5,2z"));

    // A command printed into a text being built prints through a stream of its own.
    ClassicStream outer;
    // The list returned by parseText lives until the end of the whole statement, so the reference
    // to its first command stays valid while it is printed. The 4.25 after it shows that the outer
    // text continues undisturbed.
    outer << 1.5f << ' ' << *parseText("L2.5 3").front() << ' ' << 4.25f;
    QCOMPARE(outer.bytes(), QByteArray("1.5 L2.5,3 4.25"));
}

// No application object is created, so Qt does not take the C locale from the environment before
// the tests run.
QTEST_APPLESS_MAIN(TestSvgParser)
#include "tst_svgparser.moc"
