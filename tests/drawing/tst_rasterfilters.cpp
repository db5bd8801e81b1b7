/*
 * Checks the picture filters on tiny images whose expected pixels can be worked out by hand. The
 * tests build a picture, run a filter or one of the static MakeBitmap steps on it, and compare
 * either rows of text, with '#' for black and '.' for white, or exact grey levels. The filters
 * answer a new picture, or nothing on failure, whereas lowpass, highpass and threshold change the
 * picture they are given and return whether they could. The tests share no state, so their order
 * does not matter.
 */
#include "drawing/brightness.h"
#include "drawing/edgedection.h"
#include "drawing/makebitmap.h"
#include "tracefixtures.h"

#include <QtTest>

using namespace tracefixtures;

// Qt Test runs a slot once for each row that its namesake ending in _data has supplied. A QVERIFY
// or QCOMPARE that fails returns from the slot, so a null check can stand guard before a result is
// dereferenced.
class TestRasterFilters : public QObject
{
    Q_OBJECT

private slots:
    void nullInputGivesNullFromEveryFilter();
    void baseFilterAllocatesPictureOfInputShape();
    void brightnessSplitsBetween76And77_data();
    void brightnessSplitsBetween76And77();
    void uniformPictures_data();
    void uniformPictures();
    void edgeDectionOfPicturesBelowThreePixelsIsAllWhite_data();
    void edgeDectionOfPicturesBelowThreePixelsIsAllWhite();
    void edgeDectionShapes_data();
    void edgeDectionShapes();
    void edgeDectionDecidesTheCentrePixel_data();
    void edgeDectionDecidesTheCentrePixel();
    void filtersConvertPicturesOfOtherDepths();
    void makeBitmapKeepsThinLineAndSquare_data();
    void makeBitmapKeepsThinLineAndSquare();
    void lowpassAndHighpassLevels_data();
    void lowpassAndHighpassLevels();
    void thresholdCutsAt114Point75();
    void makeBitmapStepsRefuseEmptyPictures();
};

void TestRasterFilters::nullInputGivesNullFromEveryFilter()
{
    const QImage nullImage;
    const Filter base(0.0, 0.0);
    const Brightness brightness;
    const EdgeDection edges;
    const MakeBitmap make;
    for (const Filter* filter : { &base, static_cast<const Filter*>(&brightness),
             static_cast<const Filter*>(&edges), static_cast<const Filter*>(&make) }) {
        // A missing picture and a picture without pixels are separate cases: the first has no
        // object that could be asked for its size.
        QVERIFY(!filter->apply(nullptr));
        QVERIFY(!filter->apply(&nullImage));
    }
    QVERIFY(!EdgeDection::detectEdges(nullptr, 0.1, 0.65));
    const QImage noRows(5, 0, QImage::Format_Grayscale8);
    QVERIFY(!make.apply(&noRows));
}

void TestRasterFilters::baseFilterAllocatesPictureOfInputShape()
{
    const QImage input(7, 3, QImage::Format_RGB32);
    const auto result = Filter(0.0, 0.0).apply(&input);
    QVERIFY(result);
    QCOMPARE(result->size(), QSize(7, 3));
    QCOMPARE(result->format(), QImage::Format_RGB32);
    QVERIFY(result.get() != &input);
}

void TestRasterFilters::brightnessSplitsBetween76And77_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("expected");
    QTest::newRow("black") << 0 << 0;
    QTest::newRow("76 is dark") << 76 << 0;
    QTest::newRow("77 is light") << 77 << 255;
    QTest::newRow("mid grey") << 128 << 255;
    QTest::newRow("254") << 254 << 255;
    QTest::newRow("white, upper bound never applies") << 255 << 255;
}

void TestRasterFilters::brightnessSplitsBetween76And77()
{
    QFETCH(int, level);
    QFETCH(int, expected);
    // A single pixel: the filter needs no minimum size.
    const QImage one = greyPicture(1, 1, level);
    const auto result = Brightness().apply(&one);
    QVERIFY(result);
    QCOMPARE(result->format(), QImage::Format_Grayscale8);
    QCOMPARE(int(result->constScanLine(0)[0]), expected);
}

void TestRasterFilters::uniformPictures_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("brightness");
    for (int level : { 0, 40, 76, 77, 200, 255 })
        QTest::newRow(qPrintable(QString::number(level))) << level << (level <= 76 ? 0 : 255);
}

void TestRasterFilters::uniformPictures()
{
    QFETCH(int, level);
    QFETCH(int, brightness);
    const QImage picture = greyPicture(9, 7, level);
    const QStringList white = sameRows(7, QString(9, '.'));
    const QStringList black = sameRows(7, QString(9, '#'));

    const auto edges = EdgeDection().apply(&picture);
    QVERIFY(edges);
    QCOMPARE(blackWhiteRows(*edges), white);
    const auto made = MakeBitmap().apply(&picture);
    QVERIFY(made);
    // Even level 0 comes out white: MakeBitmap responds to local contrast, not to darkness as
    // such, so a wholly black picture has nothing to keep.
    QCOMPARE(blackWhiteRows(*made), white);
    const auto split = Brightness().apply(&picture);
    QVERIFY(split);
    QCOMPARE(blackWhiteRows(*split), brightness == 0 ? black : white);
}

void TestRasterFilters::edgeDectionOfPicturesBelowThreePixelsIsAllWhite_data()
{
    // A pixel is decided from its eight neighbours, so a side of one or two pixels leaves none to
    // decide. The long thin sizes show that one short side is enough.
    QTest::addColumn<QSize>("size");
    QTest::newRow("1 x 1") << QSize(1, 1);
    QTest::newRow("2 x 2") << QSize(2, 2);
    QTest::newRow("2 wide") << QSize(2, 12);
    QTest::newRow("2 high") << QSize(12, 2);
    QTest::newRow("1 wide") << QSize(1, 12);
}

void TestRasterFilters::edgeDectionOfPicturesBelowThreePixelsIsAllWhite()
{
    QFETCH(QSize, size);
    // A checkerboard would be all edges if any pixel were inside the border.
    QImage picture(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.scanLine(y)[x] = (x + y) % 2 ? 255 : 0;
    const auto result = EdgeDection().apply(&picture);
    QVERIFY(result);
    QCOMPARE(result->size(), size);
    QCOMPARE(blackWhiteRows(*result), sameRows(size.height(), QString(size.width(), '.')));
}

void TestRasterFilters::edgeDectionShapes_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QStringList>("expected");

    QImage square = greyPicture(10, 10, 255);
    // The square covers columns and rows 3 to 6. Pixels from 2 to 7 have a 3 x 3 neighbourhood
    // that crosses its outline, except the four at 4 and 5, whose neighbourhoods are wholly dark;
    // that gives the ring and its 2 x 2 hole.
    fillRect(square, QRect(3, 3, 4, 4), 0);
    QTest::newRow("4 x 4 square gives a ring two pixels wide")
        << square
        << QStringList { "..........", "..........", "..######..", "..######..", "..##..##..",
               "..##..##..", "..######..", "..######..", "..........", ".........." };

    QImage dot = greyPicture(5, 5, 255);
    dot.scanLine(2)[2] = 0;
    QTest::newRow("single dark pixel gives its eight neighbours")
        << dot << QStringList { ".....", ".###.", ".#.#.", ".###.", "....." };

    QImage step = greyPicture(6, 6, 255);
    // Rows 0 to 2 are dark, so the step lies between rows 2 and 3 and both see it. Columns 0 and 5
    // belong to the border and stay white.
    fillRect(step, QRect(0, 0, 6, 3), 0);
    QTest::newRow("horizontal edge gives the two rows beside it")
        << step << QStringList { "......", "......", ".####.", ".####.", "......", "......" };
}

void TestRasterFilters::edgeDectionShapes()
{
    QFETCH(QImage, picture);
    QFETCH(QStringList, expected);
    const auto result = EdgeDection().apply(&picture);
    QVERIFY(result);
    QCOMPARE(blackWhiteRows(*result), expected);
}

// The rows bracket cuts at 0.1 and 0.65 of 255, that is 25.5 and 165.75. A magnitude under the
// lower cut is dropped; one between the cuts also needs a neighbour whose grey level lies above
// the upper one. The last row depends on this too: its magnitude is 99 + 41 = 140, and the 200 on
// its left is the bright neighbour.
void TestRasterFilters::edgeDectionDecidesTheCentrePixel_data()
{
    // 3 x 3 pictures: only the centre lies inside the border. With corners s and the lower
    // middle v the gradient points up (Gx 0, Gy -2v), so the magnitude is 2v and it is compared
    // with the levels above and below.
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("edge");
    auto vertical = [](int s, int v) { return pictureOf({ { s, 0, s }, { 0, 0, 0 }, { s, v, s } }); };
    QTest::newRow("magnitude 24 is below the low threshold") << vertical(170, 12) << false;
    QTest::newRow("magnitude 26 with a neighbour above 165") << vertical(170, 13) << true;
    QTest::newRow("magnitude 26, neighbours at 165 are not above it") << vertical(165, 13) << false;
    QTest::newRow("magnitude 164 without a bright neighbour") << vertical(0, 82) << false;
    QTest::newRow("magnitude 166 reaches the high threshold") << vertical(0, 83) << true;
    // Gy is 4 x 250 - 4 x 200 = 200, over the upper cut, yet the level 250 above the centre is
    // greater. The comparison is made with grey levels, not with the magnitudes of the neighbours.
    QTest::newRow("magnitude 200 below the grey level above it")
        << pictureOf({ { 250, 250, 250 }, { 250, 250, 250 }, { 200, 200, 200 } }) << false;
    // Gx -99, Gy -41: t = 424, a diagonal (45 degrees) because the bound is 414. Along the
    // diagonal both levels are 0; along the row the left level 200 would exceed the magnitude 140.
    QTest::newRow("tangent 424 is diagonal")
        << pictureOf({ { 0, 0, 0 }, { 200, 0, 130 }, { 0, 0, 41 } }) << true;
}

void TestRasterFilters::edgeDectionDecidesTheCentrePixel()
{
    QFETCH(QImage, picture);
    QFETCH(bool, edge);
    const auto result = EdgeDection().apply(&picture);
    QVERIFY(result);
    QCOMPARE(blackWhiteRows(*result)[1], QString(edge ? ".#." : "..."));
    QCOMPARE(blackWhiteRows(*result)[0], QString("..."));
}

void TestRasterFilters::filtersConvertPicturesOfOtherDepths()
{
    // A one-bit picture has fewer bytes per row than pixels; the filters must not read past them.
    QImage mono(70, 6, QImage::Format_Mono);
    // Index 0 is black in the default colour table of a one-bit image. A row of 70 such pixels
    // takes 12 bytes with padding, where a grey row needs at least 70.
    mono.fill(0);
    const auto split = Brightness().apply(&mono);
    QVERIFY(split);
    QCOMPARE(blackWhiteRows(*split), sameRows(6, QString(70, '#')));
    const auto edges = EdgeDection().apply(&mono);
    QVERIFY(edges);
    QCOMPARE(blackWhiteRows(*edges), sameRows(6, QString(70, '.')));

    QImage colour(4, 4, QImage::Format_ARGB32);
    colour.fill(QColor(20, 20, 20));
    QCOMPARE(blackWhiteRows(*Brightness().apply(&colour)), sameRows(4, "####"));
    // The single steps work in place and do not convert, so a picture of another format is
    // refused.
    QImage notGrey(3, 3, QImage::Format_RGB32);
    QVERIFY(!MakeBitmap::lowpass(&notGrey, 4.0));
}

void TestRasterFilters::makeBitmapKeepsThinLineAndSquare_data()
{
    QTest::addColumn<QRect>("dark");
    QTest::newRow("line one pixel wide") << QRect(8, 2, 1, 12);
    QTest::newRow("8 x 8 square") << QRect(4, 4, 8, 8);
}

void TestRasterFilters::makeBitmapKeepsThinLineAndSquare()
{
    QFETCH(QRect, dark);
    QImage picture = greyPicture(16, 16, 255);
    fillRect(picture, dark, 0);
    // MakeBitmap converts its input itself.
    const QImage colour = picture.convertToFormat(QImage::Format_RGB32);
    const auto result = MakeBitmap().apply(&colour);
    QVERIFY(result);
    QCOMPARE(result->format(), QImage::Format_Grayscale8);
    // The expected result is the input itself: even a line one pixel wide may neither vanish nor
    // thicken.
    QCOMPARE(blackWhiteRows(*result), blackWhiteRows(picture));
}

void TestRasterFilters::lowpassAndHighpassLevels_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<double>("lambda");
    QTest::addColumn<QImage>("low");
    // Each high level is the input minus the low level plus 128, limited to 255. In the narrow
    // blur 0 - 50 + 128 gives 78; for the white pixel 255 - 41 + 128 = 342 becomes 255.
    QTest::addColumn<QImage>("high");
    QTest::newRow("white pixel") << pictureOf({ { 255 } }) << 4.0 << pictureOf({ { 41 } })
                                 << pictureOf({ { 255 } });
    // The backward pass makes the row lean: 29 29 26, not symmetric.
    QTest::newRow("bright middle") << pictureOf({ { 0, 255, 0 } }) << 4.0
                                   << pictureOf({ { 29, 29, 26 } })
                                   << pictureOf({ { 99, 255, 102 } });
    // The input is symmetric but 119 and 120 are not equal, so this row tells the order of the two
    // passes apart.
    QTest::newRow("white square, rows before columns")
        << pictureOf({ { 255, 255 }, { 255, 255 } }) << 4.0
        << pictureOf({ { 130, 119 }, { 120, 109 } }) << pictureOf({ { 253, 255 }, { 255, 255 } });
    QTest::newRow("narrow blur") << pictureOf({ { 255, 0, 0, 0, 0 } }) << 1.0
                                 << pictureOf({ { 165, 50, 10, 1, 0 } })
                                 << pictureOf({ { 218, 78, 118, 127, 128 } });
}

void TestRasterFilters::lowpassAndHighpassLevels()
{
    QFETCH(QImage, picture);
    QFETCH(double, lambda);
    QFETCH(QImage, low);
    QFETCH(QImage, high);
    QImage blurred = picture.copy();
    QVERIFY(MakeBitmap::lowpass(&blurred, lambda));
    QCOMPARE(blurred, low);
    QImage sharpened = picture.copy();
    QVERIFY(MakeBitmap::highpass(&sharpened, lambda));
    QCOMPARE(sharpened, high);
}

void TestRasterFilters::thresholdCutsAt114Point75()
{
    QImage picture = pictureOf({ { 0, 114, 115, 255 } });
    // 0.45 of 255 is 114.75, so 114 falls to 0 and 115 rises to 255.
    QVERIFY(MakeBitmap::threshold(&picture, 0.45));
    QCOMPARE(picture, pictureOf({ { 0, 0, 255, 255 } }));
}

void TestRasterFilters::makeBitmapStepsRefuseEmptyPictures()
{
    QImage empty;
    QVERIFY(!MakeBitmap::lowpass(&empty, 4.0));
    QVERIFY(!MakeBitmap::highpass(&empty, 4.0));
    QVERIFY(!MakeBitmap::highpass(nullptr, 4.0));
    QVERIFY(!MakeBitmap::threshold(&empty, 0.45));
    QVERIFY(!MakeBitmap::threshold(nullptr, 0.45));
}

// QImage needs no window system, so an application without a GUI is enough. The moc output is
// included below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestRasterFilters)
#include "tst_rasterfilters.moc"
