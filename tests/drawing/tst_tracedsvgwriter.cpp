/*
 * Checks the text writeTracedSvg makes, mostly from path trees built by hand. document() runs the
 * writer into memory, pathData() cuts the result down to the outline text, and the tests compare
 * that with strings worked out point by point. An outline is closed, so its written start is the
 * end point of its last segment; the expected moves therefore come from the end of a segment list.
 * The last test switches the numeric locale of the whole process and puts it back before it checks
 * anything.
 */
#include "drawing/tracedsvgwriter.h"
#include "pathtree.h"
#include "tracefixtures.h"

#include <QtTest>
#include <clocale>
#include <cstdio>
#include <cstdlib>

using namespace tracefixtures;

// Lets a test row hold a tree. Rows are stored by value, and the shared pointer keeps the nodes
// alive from the data function until the row has run.
Q_DECLARE_METATYPE(std::shared_ptr<PathTree>)

namespace {
// A failing writer comes back as readable text such as "<writer answered 1>", so the comparison
// that follows fails with the code in its message.
QByteArray document(const potrace_path_t* tree, TracedImageInfo info = { 100.0, 50.0 })
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (!memory)
        return QByteArray();
    const int result = writeTracedSvg(memory, tree, info);
    // buffer and size are settled once the stream is closed, so they must not be read earlier.
    // QByteArray copies the bytes, after which the allocated buffer can be freed.
    std::fclose(memory);
    QByteArray text(buffer, int(size));
    std::free(buffer);
    return result == 0 ? text : QByteArray("<writer answered ") + QByteArray::number(result) + '>';
}

// Outlines whose numbers run long: big coordinates, both signs, lines and curves.
PathTree longOutlines()
{
    PathTree tree;
    std::vector<Segment> segments;
    for (int i = 0; i < 40; ++i) {
        // For i = 1 this gives a = 7919 - 100000.4 = -92081.4 and b = 104729 - 70000.6 = 34728.4.
        // The largest product, 39 * 104729, still fits an int.
        const double a = (i * 7919 % 200003) - 100000.4;
        const double b = (i * 104729 % 150001) - 70000.6;
        if (i % 3 == 0)
            segments.push_back(curve(a, b, b, a, a / 3, b * 2));
        else
            segments.push_back(corner(a, -b, b / 7, a));
    }
    potrace_path_t* outer = tree.add(segments);
    // The hole brings a relative move and the next outline an absolute one, so line breaking meets
    // both kinds of start.
    tree.add(square(1, 1, 99999, 88888), outer);
    tree.add(segments);
    return tree;
}
}

class TestTracedSvgWriter : public QObject
{
    Q_OBJECT

private slots:
    void emptyTreeGivesWholeDocumentByteForByte();
    void nullFileAnswersOneAndWritesNothing();
    void pathDataOfHandBuiltTrees_data();
    void pathDataOfHandBuiltTrees();
    void runsShareOneCommandLetter();
    void outlinesOfHolesStartAbsoluteAndWrapAt75();
    void linesStayWithin75AndBreakOnlyWhenTheNextTokenDoesNotFit();
    void headerNumbersUseAPointUnderACommaLocale();
};

void TestTracedSvgWriter::emptyTreeGivesWholeDocumentByteForByte()
{
    const QByteArray expected = "<?xml version=\"1.0\" standalone=\"no\"?>\n"
                                "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\"\n"
                                " \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\n"
                                "<svg version=\"1.0\" xmlns=\"http://www.w3.org/2000/svg\"\n"
                                " width=\"735.000000\" height=\"505.000000\" "
                                "viewBox=\"0 0 735.000000 505.000000\"\n"
                                " preserveAspectRatio=\"xMidYMid meet\">\n"
                                "<metadata>\n"
                                "Outlines traced by Rovana Studio\n"
                                "</metadata>\n"
                                "<g fill=\"#000000\" stroke=\"none\">\n"
                                "<path d=\"\"/>\n"
                                "</g>\n"
                                "</svg>\n";
    QCOMPARE(document(nullptr, { 735.0, 505.0 }), expected);
}

void TestTracedSvgWriter::nullFileAnswersOneAndWritesNothing()
{
    PathTree tree;
    tree.add(square(0, 0, 10, 10));
    QCOMPARE(writeTracedSvg(nullptr, tree.root(), { 10.0, 10.0 }), 1);
}

void TestTracedSvgWriter::pathDataOfHandBuiltTrees_data()
{
    QTest::addColumn<std::shared_ptr<PathTree>>("tree");
    QTest::addColumn<QByteArray>("expected");

    auto curveAndCorner = std::make_shared<PathTree>();
    // The start is the last end point, (10, 20.4), rounded to 10 20. The curve's three points are
    // all taken from that start: (16.5, 20) rounds to 17 20 and gives 7 0. The corner then goes
    // from 17 20 to its vertex, 0 -10, and from the vertex to its end, -7 10.
    curveAndCorner->add(
        { curve(12.4, 20.6, 14, 22, 16.5, 20), corner(16.5, 10, 10.0, 20.4) });
    QTest::newRow("curve then corner") << curveAndCorner
                                       << QByteArray("M10 20 c2 1 4 2 7 0 l0 -10 -7 10z");

    auto ring = std::make_shared<PathTree>();
    potrace_path_t* outer = ring->add(square(0, 0, 10, 10));
    // The hole starts at its last end point (3, 3). Its move counts from (0, 10), where the outer
    // outline closed, which gives m3 -7.
    ring->add({ corner(3, 7, 7, 7), corner(7, 3, 3, 3) }, outer);
    QTest::newRow("square with a hole")
        << ring << QByteArray("M0 10 l0 -10 10 0 0 10 -10 0z m3 -7 l0 4 4 0 0 -4 -4 0z");

    // Letters alternate as the segment kind changes, and start again in the next outline.
    auto mixed = std::make_shared<PathTree>();
    mixed->add({ corner(0, 0, 4, 0), curve(5, 0, 6, 1, 6, 2), corner(6, 6, 0, 6) });
    // The first line breaks after 66 characters of path data. With the 9 of <path d=" that makes
    // 75, so the next number starts a new line.
    mixed->add({ curve(10, 10, 11, 10, 12, 12), curve(13, 14, 14, 14, 16, 16) });
    QTest::newRow("letters follow the segment kind")
        << mixed << QByteArray("M0 6 l0 -6 4 0 c1 0 2 1 2 2 l0 4 -6 0z M16 16 c-6 -6 -5 -6 -4 -4 1\n"
                               "2 2 2 4 4z");

    // Each coordinate is rounded before differences are taken: 0.6 and 1.4 both round to 1.
    auto rounding = std::make_shared<PathTree>();
    // Halves go towards positive infinity, not away from zero: 2.5 becomes 3 but -2.5 becomes -2.
    rounding->add({ corner(2.5, -2.5, 0, 0) });
    rounding->add({ corner(-2.6, 2.49, 0, 0) });
    rounding->add({ corner(-2.5, 2.5, 0, 0) });
    // Subtracting first would give 1.4 - 0.6 = 0.8, which rounds to 1 where 0 is expected.
    rounding->add({ corner(1.4, -0.5, 0.6, 0) });
    QTest::newRow("halves round up")
        << rounding << QByteArray("M0 0 l3 -2 -3 2z M0 0 l-3 2 3 -2z M0 0 l-2 3 2 -3z M1 0 l0 0 0 0z");
}

void TestTracedSvgWriter::pathDataOfHandBuiltTrees()
{
    QFETCH(std::shared_ptr<PathTree>, tree);
    QFETCH(QByteArray, expected);
    QCOMPARE(pathData(document(tree->root())), expected);
}

void TestTracedSvgWriter::runsShareOneCommandLetter()
{
    PathTree corners;
    std::vector<Segment> staircase;
    for (int i = 0; i < 12; ++i)
        staircase.push_back(corner(i, i + 1, i + 1, i + 1));
    corners.add(staircase);
    // A line break stands in place of a space, so this undoes the wrapping before letters and
    // words are counted.
    const QByteArray lines = pathData(document(corners.root())).replace('\n', ' ');
    QCOMPARE(lines.count('l'), 1);
    QVERIFY2(lines.startsWith("M12 12 l-12 -11 1 0 0 1 1 0 "), lines.constData());
    // Two words for the move, then 12 corners with two points of two numbers each.
    QCOMPARE(lines.split(' ').size(), 2 + 24 * 2);

    PathTree curves;
    std::vector<Segment> wave;
    for (int i = 0; i < 5; ++i)
        wave.push_back(curve(i, 0, i + 1, 2, i + 1, 1));
    curves.add(wave);
    const QByteArray waves = pathData(document(curves.root())).replace('\n', ' ');
    QCOMPARE(waves.count('c'), 1);
    QCOMPARE(waves, QByteArray("M5 1 c-5 -1 -4 1 -4 0 0 -1 1 1 1 0 0 -1 1 1 1 0 0 -1 1 1 1 0 "
                               "0 -1 1 1 1 0z"));
}

void TestTracedSvgWriter::outlinesOfHolesStartAbsoluteAndWrapAt75()
{
    // Outline A with holes H1 and H2, an island I inside H1, and a second outline B: written as
    // A, its holes (relative moves), the island (absolute), then B.
    PathTree tree;
    potrace_path_t* a = tree.add(square(0, 0, 40, 40));
    potrace_path_t* h1 = tree.add(square(5, 5, 15, 15), a);
    tree.add(square(20, 20, 30, 30), a);
    tree.add(square(8, 8, 12, 12), h1);
    tree.add(square(50, 0, 60, 10));
    // The first hole starts at (5, 15), so its move from (0, 40) is 5 -25. The second starts at
    // (20, 30) and counts from the first hole's start, giving 15 15. The line breaks inside that
    // pair, because 73 characters plus a space and "15" would make 76.
    QCOMPARE(pathData(document(tree.root())),
        QByteArray("M0 40 l0 -40 40 0 0 40 -40 0z m5 -25 l0 -10 10 0 0 10 -10 0z m15\n"
                   "15 l0 -10 10 0 0 10 -10 0z M8 12 l0 -4 4 0 0 4 -4 0z M50 10 l0 -10 10 0 0\n"
                   "10 -10 0z"));
}

void TestTracedSvgWriter::linesStayWithin75AndBreakOnlyWhenTheNextTokenDoesNotFit()
{
    const PathTree tree = longOutlines();
    const QByteArray svg = document(tree.root());
    const int start = svg.indexOf("<path d=\"");
    const int end = svg.indexOf("\"/>", start);
    QVERIFY(start > 0 && end > start);
    const QList<QByteArray> lines = svg.mid(start, end - start).split('\n');
    QVERIFY2(lines.size() > 20, "the outlines should need many lines");
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // The closing z is joined to the last number without being counted, so a line that ends in
        // it may be one longer.
        const int allowed = line.endsWith('z') ? 76 : 75;
        QVERIFY2(line.size() <= allowed, line.constData());
        QVERIFY2(!line.startsWith(' ') && !line.endsWith(' '), line.constData());
        if (i + 1 < lines.size()) {
            const int next = lines[i + 1].indexOf(' ') < 0 ? lines[i + 1].size()
                                                           : lines[i + 1].indexOf(' ');
            // The 1 is the space that would have joined the next token to this line.
            QVERIFY2(line.size() + 1 + next > 75, "a line was broken before a token that fit");
        }
    }
    // The closing quote and "/>" follow the last token on its line.
    QVERIFY(svg.mid(end - 1, 4) == "z\"/>");
}

void TestTracedSvgWriter::headerNumbersUseAPointUnderACommaLocale()
{
    // Copied into a QByteArray because a later setlocale call may overwrite the string it
    // returned.
    const QByteArray saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        QFAIL("the locale de_DE.UTF-8 is not available; scripts/setup.sh generates it");
    char probe[32];
    std::snprintf(probe, sizeof probe, "%f", 1.5);
    PathTree tree;
    tree.add(square(0.5, 0, 735.5, 505));
    const QByteArray svg = document(tree.root(), { 735.5, 505.0 });
    // Restored before the checks, since a failing QCOMPARE leaves the function and would pass the
    // comma locale on. The probe shows that the comma really was in force while the document was
    // written.
    std::setlocale(LC_NUMERIC, saved.constData());

    QCOMPARE(QByteArray(probe), QByteArray("1,500000"));
    QVERIFY2(svg.contains(" width=\"735.500000\" height=\"505.000000\" "
                          "viewBox=\"0 0 735.500000 505.000000\"\n"),
        svg.constData());
    QCOMPARE(pathData(svg), QByteArray("M1 505 l0 -505 735 0 0 505 -735 0z"));
}

QTEST_GUILESS_MAIN(TestTracedSvgWriter)
#include "tst_tracedsvgwriter.moc"
