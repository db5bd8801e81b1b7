/*
 * Drives ImageTracer from a held picture to the SVG file and checks each stage between: the
 * potrace bitmap's bit layout, the outlines traced from it and the path data written. The pictures
 * are small drawings whose outlines can be counted by hand, plus extreme sizes and broken files.
 * Functions ending in _data supply the rows on which the slot of the same name then runs. In the
 * trace calls mode 0 is EdgeDection, 1 is MakeBitmap and 2 is Brightness, and other values must
 * fail. The slots share one temporary directory, so file names must stay distinct wherever a test
 * asserts that no file exists.
 */
#include "drawing/imagetracer.h"
#include "drawing/legacytrace.h"
#include "drawing/makebitmap.h"
#include "drawing/tracedsvgwriter.h"
#include "tracefixtures.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tracefixtures;

namespace {
// Taken from the library's own type, because the word is an unsigned long on some platforms and
// its width differs between them.
constexpr int WordBits = int(sizeof(potrace_word) * CHAR_BIT);
// Potrace stores the leftmost pixel of a word in its highest bit, so column x of a word is TopBit
// >> x.
constexpr potrace_word TopBit = potrace_word(1) << (WordBits - 1);

// A file that cannot be opened reads as empty, so callers must compare against real content to
// notice a missing file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// White with a black rectangle and a light grey one, which Brightness leaves white.
QImage twoRectangles()
{
    // The rectangles touch neither each other (columns 4 to 17 and 26 to 41) nor the border, so
    // each gives its own outlines and they can be counted.
    QImage picture = greyPicture(48, 32, 255);
    fillRect(picture, QRect(4, 4, 14, 20), 0);
    fillRect(picture, QRect(26, 8, 16, 16), 100);
    return picture;
}

// Any level other than 255 must be a set bit. With reversed, picture row y is looked up at height
// - 1 - y, so row 2 of 20 is bitmap row 17. The picture must have one byte per pixel, and its size
// sets the area that is compared.
bool bitsEqualPicture(const potrace_bitmap_t* bitmap, const QImage& picture, bool reversed)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int row = reversed ? picture.height() - 1 - y : y;
            if (potracePixel(bitmap, x, row) != (picture.constScanLine(y)[x] != 255))
                return false;
        }
    return true;
}
}

class TestImageTracer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void bitmapLayoutFollowsTheLibraryWord_data();
    void bitmapLayoutFollowsTheLibraryWord();
    void everyLevelBelowWhiteIsTraced();
    void failuresAnswerFalseAndCreateNoFile_data();
    void failuresAnswerFalseAndCreateNoFile();
    void failedTraceKeepsAnExistingFile();
    void allWhiteResultGivesEmptyPathData_data();
    void allWhiteResultGivesEmptyPathData();
    void tracesWithDifferentModesAreIndependent();
    void setImageCopiesAndRefusesNull();
    void outputNamesAreUtf8();
    void loadTakesTheFormatFromTheFile_data();
    void loadTakesTheFormatFromTheFile();
    void extremeSizes_data();
    void extremeSizes();
    void everyImageFormatTraces();
    void unallocatableBuffersAnswerFalse();
    void makeBitmapAndTheOlderBitmapRows();
    void renderToSizeFitsTheHeldImage();

private:
    // Lives as long as the test object, so files from earlier slots and rows are still there when
    // later ones run.
    QTemporaryDir m_dir;
};

// Qt Test calls this before each test function and each data row, so an unusable directory is
// reported here and not as a puzzling trace failure.
void TestImageTracer::init()
{
    QVERIFY(m_dir.isValid());
}

// The word column is an index into the whole map: row times words per row, plus the word within
// the row. The bits column is the value of that word when the given pixel is the sole black one.
void TestImageTracer::bitmapLayoutFollowsTheLibraryWord_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("word");
    QTest::addColumn<potrace_word>("bits");
    // Six columns more than one word holds, so each row takes two words; with 64-bit words the
    // width is 70.
    const int twoWords = WordBits + 6;
    QTest::newRow("first pixel is the top bit") << QSize(40, 3) << QPoint(0, 0) << 0 << TopBit;
    QTest::newRow("column 39 of row 2 is in the last word of row 2")
        << QSize(40, 3) << QPoint(39, 2) << 2 << (TopBit >> 39);
    QTest::newRow("last column of the first word")
        << QSize(twoWords, 3) << QPoint(WordBits - 1, 0) << 0 << potrace_word(1);
    // Row 1 at two words per row, second word: 1 * 2 + 1 = 3.
    QTest::newRow("first column of the second word")
        << QSize(twoWords, 3) << QPoint(WordBits, 1) << 3 << TopBit;
    // Row 2, second word: 2 * 2 + 1 = 5. The column is WordBits + 5, so the bit lies five places
    // below the top one.
    QTest::newRow("last pixel") << QSize(twoWords, 3) << QPoint(twoWords - 1, 2) << 5
                                << (TopBit >> 5);
}

void TestImageTracer::bitmapLayoutFollowsTheLibraryWord()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, pixel);
    QFETCH(int, word);
    QFETCH(potrace_word, bits);
    QImage picture = greyPicture(size.width(), size.height(), 255);
    picture.scanLine(pixel.y())[pixel.x()] = 0;
    const PotraceBitmap bitmap = imageToPotraceBitmap(&picture);
    QVERIFY(bitmap);
    QCOMPARE(bitmap->w, size.width());
    QCOMPARE(bitmap->h, size.height());
    QCOMPARE(bitmap->dy, size.width() > WordBits ? 2 : 1);
    // Compares the whole map, padding bits included, so a stray bit to the right of the picture
    // fails as well as a misplaced pixel.
    for (int i = 0; i < bitmap->dy * bitmap->h; ++i)
        QCOMPARE(bitmap->map[i], i == word ? bits : potrace_word(0));
}

void TestImageTracer::everyLevelBelowWhiteIsTraced()
{
    const QImage levels = pictureOf({ { 0, 128, 254, 255 } });
    const PotraceBitmap row = imageToPotraceBitmap(&levels);
    QVERIFY(row);
    // Levels 0, 128 and 254 set the top three bits and 255 leaves the fourth clear. The test for
    // black is "not 255", not a threshold in mid-grey.
    QCOMPARE(row->map[0], TopBit | TopBit >> 1 | TopBit >> 2);
    QVERIFY(!imageToPotraceBitmap(nullptr));
    const QImage nullImage;
    QVERIFY(!imageToPotraceBitmap(&nullImage));

    // A patch of level 254 is an outline of its own.
    QImage picture = greyPicture(30, 30, 255);
    fillRect(picture, QRect(10, 5, 10, 12), 254);
    const PotraceBitmap bitmap = imageToPotraceBitmap(&picture);
    const PotraceState state = traceBitmap(bitmap.get());
    QVERIFY(state && state->plist);
    // The patch is 10 by 12 pixels, hence 120. No next entry in the list means nothing else was
    // outlined.
    QCOMPARE(state->plist->area, 120);
    QVERIFY(!state->plist->next);
}

void TestImageTracer::failuresAnswerFalseAndCreateNoFile_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("null held image") << QImage() << 2 << "out.svg";
    // Qt makes a null image from a zero size, so this row ends up like the one above by another
    // route.
    QTest::newRow("0 x 0 image") << QImage(0, 0, QImage::Format_Grayscale8) << 2 << "out.svg";
    QTest::newRow("mode 7") << twoRectangles() << 7 << "out.svg";
    QTest::newRow("mode 3") << twoRectangles() << 3 << "out.svg";
    QTest::newRow("mode -1") << twoRectangles() << -1 << "out.svg";
    QTest::newRow("folder that does not exist") << twoRectangles() << 2 << "missing/out.svg";
}

void TestImageTracer::failuresAnswerFalseAndCreateNoFile()
{
    QFETCH(QImage, picture);
    QFETCH(int, mode);
    QFETCH(QString, relativePath);
    ImageTracer tracer;
    // The result is not checked, because it differs between rows: a null picture is refused, which
    // leaves the tracer without an image, while the other rows must get past this call and fail in
    // the trace.
    tracer.setImage(&picture);
    // The row's tag keeps the names apart, so a file from one row cannot be taken for that of
    // another. In the last row the tag joins the folder name, giving "folder that does not
    // exist-missing/out.svg".
    const QString path = m_dir.filePath(QTest::currentDataTag() + QString("-") + relativePath);
    QVERIFY(!tracer.traceToSvg(path, mode));
    QVERIFY(!tracer.traceToSvg(path, QSize(100, 100), mode));
    QVERIFY2(!QFile::exists(path), "a failed trace left a file");
}

void TestImageTracer::failedTraceKeepsAnExistingFile()
{
    const QString path = m_dir.filePath("kept.svg");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("earlier drawing");
    // Closing flushes the text to disk before the trace and the comparison look at the file.
    file.close();
    const QImage picture = twoRectangles();
    ImageTracer tracer;
    QVERIFY(tracer.setImage(&picture));
    // The unknown mode must be rejected before the target is opened for writing, or the earlier
    // content would be truncated. The valid trace afterwards shows that the same path can still be
    // replaced.
    QVERIFY(!tracer.traceToSvg(path, 7));
    QCOMPARE(readAll(path), QByteArray("earlier drawing"));
    QVERIFY(tracer.traceToSvg(path, 2));
    QVERIFY(readAll(path).startsWith("<?xml"));
}

// Each mode gets a picture from which its filter leaves nothing dark. Level 77 is dark to the eye
// but already counts as light for Brightness.
void TestImageTracer::allWhiteResultGivesEmptyPathData_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("level");
    QTest::newRow("EdgeDection of a uniform picture") << 0 << 0;
    QTest::newRow("MakeBitmap of a uniform picture") << 1 << 30;
    QTest::newRow("Brightness of a light picture") << 2 << 77;
}

void TestImageTracer::allWhiteResultGivesEmptyPathData()
{
    QFETCH(int, mode);
    QFETCH(int, level);
    const QImage picture = greyPicture(30, 20, level);
    ImageTracer tracer;
    QVERIFY(tracer.setImage(&picture));
    const QString path = m_dir.filePath(QString("white%1.svg").arg(mode));
    QVERIFY(tracer.traceToSvg(path, mode));
    const QByteArray svg = readAll(path);
    // A trace without outlines is still a success: the path element stays in the file with empty
    // data. The whole SVG is printed when this fails.
    QVERIFY2(svg.contains("<path d=\"\"/>\n"), svg.constData());
    QVERIFY(svg.contains(" width=\"30.000000\" height=\"20.000000\" viewBox=\"0 0 30.000000 20.000000\""));
    QVERIFY(svg.endsWith("</g>\n</svg>\n"));
}

void TestImageTracer::tracesWithDifferentModesAreIndependent()
{
    const QImage picture = twoRectangles();
    ImageTracer tracer;
    QVERIFY(tracer.setImage(&picture));
    const QString first = m_dir.filePath("brightness.svg");
    const QString second = m_dir.filePath("edges.svg");
    const QString again = m_dir.filePath("brightness-again.svg");
    QVERIFY(tracer.traceToSvg(first, 2));
    QVERIFY(tracer.traceToSvg(second, 0));
    // The size passed here must not influence the result: the file is compared byte for byte with
    // the first one below. Running after the edge trace, it also shows that one mode leaves
    // nothing behind for the next.
    QVERIFY(tracer.traceToSvg(again, QSize(1, 1), 2));
    QCOMPARE(tracer.image(), picture);

    // Brightness keeps only the black rectangle; the edges of both rectangles are rings.
    const QByteArray solid = pathData(readAll(first));
    const QByteArray edges = pathData(readAll(second));
    QCOMPARE(solid.count('M'), 1);
    QCOMPARE(solid.count('m'), 0);
    // A ring is an outer outline opened by M and a hole opened by m, so two rings give two of
    // each. A solid rectangle has no hole and gives a single M.
    QCOMPARE(edges.count('M'), 2);
    QCOMPARE(edges.count('m'), 2);
    QCOMPARE(readAll(again), readAll(first));
}

void TestImageTracer::setImageCopiesAndRefusesNull()
{
    ImageTracer tracer;
    QVERIFY(tracer.image().isNull());
    QImage picture = twoRectangles();
    QVERIFY(tracer.setImage(&picture));
    // Painting over the caller's picture after handing it in must not show in the tracer.
    picture.fill(Qt::black);
    QCOMPARE(tracer.image(), twoRectangles());
    const QImage nullImage;
    QVERIFY(!tracer.setImage(nullptr));
    QVERIFY(!tracer.setImage(&nullImage));
    // Both refused calls leave the earlier picture in place instead of clearing it.
    QCOMPARE(tracer.image(), twoRectangles());
}

void TestImageTracer::outputNamesAreUtf8()
{
    const QImage picture = twoRectangles();
    ImageTracer tracer;
    QVERIFY(tracer.setImage(&picture));
    const QString folder = m_dir.filePath("Zeichnungen äö");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/Skizze 草图.svg";
    QVERIFY(tracer.traceToSvg(path, 2));
    // Asks the system with raw UTF-8 bytes. QFile would encode the name by Qt's own rules and so
    // could not reveal a different encoding on disk.
    QVERIFY2(access(path.toUtf8().constData(), F_OK) == 0, "the file name is not in UTF-8");
}

// Names and contents disagree on purpose, so a loader that went by the suffix would fail the rows
// with a wrong or absent one.
void TestImageTracer::loadTakesTheFormatFromTheFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loads");
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    twoRectangles().save(&buffer, "PNG");
    QByteArray bmp;
    QBuffer bmpBuffer(&bmp);
    bmpBuffer.open(QIODevice::WriteOnly);
    twoRectangles().save(&bmpBuffer, "BMP");

    QTest::newRow("png") << png << "picture.png" << true;
    QTest::newRow("png named jpg") << png << "picture.jpg" << true;
    QTest::newRow("bmp without suffix") << bmp << "picture" << true;
    QTest::newRow("text named png") << QByteArray("not a picture\n") << "text.png" << false;
    QTest::newRow("empty file") << QByteArray() << "empty.bmp" << false;
    // The PNG signature and the header chunk take 33 bytes, so 40 bytes give the picture's size
    // but no pixels.
    QTest::newRow("png header only") << png.left(40) << "header.png" << false;
    QTest::newRow("bmp cut short") << bmp.left(bmp.size() / 3) << "short.bmp" << false;
    QTest::newRow("missing file") << QByteArray("<missing>") << "missing.png" << false;
}

void TestImageTracer::loadTakesTheFormatFromTheFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(bool, loads);
    const QString path = m_dir.filePath(name);
    // The marker row creates no file at all, unlike the empty content, which creates one of zero
    // bytes. The file closes at the end of the block, before it is loaded.
    if (content != "<missing>") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    ImageTracer tracer;
    QCOMPARE(tracer.load(path), loads);
    QCOMPARE(tracer.image().isNull(), !loads);
    // The decoder may choose another pixel format, so both sides are compared as greyscale.
    if (loads)
        QCOMPARE(tracer.image().convertToFormat(QImage::Format_Grayscale8), twoRectangles());

    // loadFile hands back a tracer even when loading fails; that tracer holds no picture, so its
    // trace must answer false and create nothing.
    const ImageTracer loaded = ImageTracer::loadFile(path);
    const QString svg = m_dir.filePath(name + ".svg");
    QCOMPARE(loaded.traceToSvg(svg, 0), loads);
    QCOMPARE(QFile::exists(svg), loads);
}

// The outlined column tells whether path data is expected; the trace itself must succeed in each
// row.
void TestImageTracer::extremeSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("outlined");
    // Turd size 2 drops a single pixel.
    QTest::newRow("1 x 1 black") << QSize(1, 1) << 2 << QImage::Format_Grayscale8 << 0 << false;
    // One pixel wide but 20000 pixels in area, far above the turd size, so the outline stays.
    QTest::newRow("1 x 20000 black") << QSize(1, 20000) << 2 << QImage::Format_Grayscale8 << 0
                                     << true;
    QTest::newRow("1 x 20000 edges") << QSize(1, 20000) << 0 << QImage::Format_Grayscale8 << 0
                                     << false;
    QTest::newRow("20000 x 1 MakeBitmap") << QSize(20000, 1) << 1 << QImage::Format_Grayscale8
                                          << 0 << false;
    // The grey pixels alone take 400 MB, and white throughout they leave no outline.
    QTest::newRow("20000 x 20000 white") << QSize(20000, 20000) << 2 << QImage::Format_Grayscale8 << 255
                                         << false;
}

void TestImageTracer::extremeSizes()
{
    QFETCH(QSize, size);
    QFETCH(int, mode);
    QFETCH(QImage::Format, format);
    QFETCH(int, level);
    QFETCH(bool, outlined);
    QImage picture(size, format);
    // Catches a failed allocation of the test's own picture, which would otherwise look like a
    // refusal by the tracer.
    QVERIFY(!picture.isNull());
    if (format == QImage::Format_Mono) {
        picture.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
        picture.fill(level == 255 ? 1 : 0);
    } else {
        picture.fill(uint(level));
    }
    QCOMPARE(picture.pixelColor(0, 0), QColor(level, level, level));
    ImageTracer tracer;
    QVERIFY(tracer.setImage(&picture));
    // Gives up the test's reference to the pixels, so the trace depends on what the tracer holds.
    picture = QImage();
    // Two rows share the size 1 x 20000, so the second overwrites the first's file. They expect
    // opposite outcomes, so a file left unreplaced would be noticed.
    const QString path = m_dir.filePath(QString("size%1x%2.svg").arg(size.width()).arg(size.height()));
    QVERIFY(tracer.traceToSvg(path, mode));
    const QByteArray svg = readAll(path);
    QVERIFY(svg.contains(QString(" width=\"%1.000000\" height=\"%2.000000\"")
                             .arg(size.width())
                             .arg(size.height())
                             .toLatin1()));
    QCOMPARE(!pathData(svg).isEmpty(), outlined);
}

void TestImageTracer::everyImageFormatTraces()
{
    QImage source(24, 24, QImage::Format_ARGB32);
    source.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // picture is converted.
    QPainter(&source).fillRect(6, 6, 12, 12, Qt::black);
    for (int f = QImage::Format_Mono; f < QImage::NImageFormats; ++f) {
        const auto format = QImage::Format(f);
        const QImage picture = source.convertToFormat(format);
        // Formats Qt cannot convert to give a null image and are passed over.
        if (picture.isNull())
            continue;
        ImageTracer tracer;
        QVERIFY(tracer.setImage(&picture));
        for (int mode : { 0, 1, 2 }) {
            const QString path = m_dir.filePath(QString("format%1-%2.svg").arg(f).arg(mode));
            QVERIFY2(tracer.traceToSvg(path, mode), qPrintable(QString("format %1").arg(f)));
            // An alpha-only picture has no dark pixels to find.
            if (format != QImage::Format_Alpha8)
                QVERIFY2(!pathData(readAll(path)).isEmpty(),
                    qPrintable(QString("format %1, mode %2 found no outline").arg(f).arg(mode)));
        }
    }
}

void TestImageTracer::unallocatableBuffersAnswerFalse()
{
    // A 20000 x 20000 one-bit picture needs 50 MB; its grey copy and filter result 400 MB each.
    // In a child whose address space leaves 150 MB free, those buffers cannot be allocated.
    QImage picture(20000, 20000, QImage::Format_Mono);
    QVERIFY(!picture.isNull());
    picture.setColorTable({ qRgb(0, 0, 0), qRgb(255, 255, 255) });
    picture.fill(1);
    ImageTracer tracer;
    QVERIFY(tracer.setImage(&picture));
    picture = QImage();
    const QString path = m_dir.filePath("unallocatable.svg");
    // Encoded before the fork, so that the child needs no memory for it once its limit is in
    // force.
    const QByteArray nativePath = QFile::encodeName(path);

    // The limit is set in a child process because a lowered hard limit cannot normally be raised
    // again and would starve the tests that follow.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        long pages = 0;
        // The first field of statm is the process's total size in pages; times the page size it
        // gives the address space already in use.
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlim_t used = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
        const rlimit limit { used + (150u << 20), used + (150u << 20) };
        // Without a page count the limit would be wrong, so this counts as a failed setup, code 3,
        // and not as a result of the trace.
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(3);
        const bool traced = tracer.traceToSvg(path, 2);
        // Code 0 means false and no file, 1 means the trace answered true, 2 means it left a file.
        // _exit skips destructors and exit handlers, so the child neither removes the shared
        // directory nor reports test results.
        _exit(traced ? 1 : (access(nativePath.constData(), F_OK) == 0 ? 2 : 0));
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // Not a normal exit means a signal ended the child, for example the abort after an uncaught
    // std::bad_alloc.
    QVERIFY2(WIFEXITED(status), "the trace crashed when its buffers could not be allocated");
    QVERIFY2(WEXITSTATUS(status) != 3, "could not limit the child's address space");
    QVERIFY2(WEXITSTATUS(status) != 1, "the trace answered true without its buffers");
    QVERIFY2(WEXITSTATUS(status) != 2, "a failed trace left a file");
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestImageTracer::makeBitmapAndTheOlderBitmapRows()
{
    // Not symmetric top to bottom, so that reversed rows show.
    QImage picture = greyPicture(24, 20, 255);
    fillRect(picture, QRect(3, 2, 8, 8), 0);
    fillRect(picture, QRect(14, 12, 6, 3), 90);
    const auto filtered = MakeBitmap().apply(&picture);
    QVERIFY(filtered);
    const QImage expected = *filtered;
    // Guards the test itself: if the filtered picture equalled its mirror image, the row order
    // checks below could not fail.
    QVERIFY(expected.mirrored(false, true) != expected);

    const PotraceBitmap bitmap = ImageTracer::makeBitmap(&picture, 0.45, 4.0);
    QVERIFY(bitmap);
    // The two functions hold the same pixels in opposite row order: makeBitmap has the picture's
    // top row at row 0, legacyMakeBitmap has it at the last row.
    QVERIFY(bitsEqualPicture(bitmap.get(), expected, false));
    const PotraceBitmap older = legacyMakeBitmap(picture);
    QVERIFY(older);
    QVERIFY(bitsEqualPicture(older.get(), expected, true));
    QVERIFY(!ImageTracer::makeBitmap(nullptr, 0.45, 4.0));
    const QImage nullImage;
    QVERIFY(!ImageTracer::makeBitmap(&nullImage, 0.45, 4.0));
    QVERIFY(!legacyMakeBitmap(nullImage));
}

void TestImageTracer::renderToSizeFitsTheHeldImage()
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ImageTracer tracer;
    QVERIFY(tracer.renderToSize(QSize(100, 100)).isNull());
    QVERIFY(tracer.setImage(&picture));
    // Fitting 200 x 100 into a width of 100 halves it to 100 x 50, so the drawing covers rows 0 to
    // 49 of the result.
    const QImage rendered = tracer.renderToSize(QSize(100, 100));
    QCOMPARE(rendered.size(), QSize(100, 100));
    QCOMPARE(rendered.format(), QImage::Format_RGB32);
    // Scaled to the requested width, drawn from the top: the lower half stays white.
    QCOMPARE(rendered.pixelColor(50, 25), QColor(Qt::black));
    QCOMPARE(rendered.pixelColor(50, 75), QColor(Qt::white));
    // A picture that fits is not scaled.
    QImage small(20, 10, QImage::Format_Grayscale8);
    small.fill(0);
    QVERIFY(tracer.setImage(&small));
    const QImage kept = tracer.renderToSize(QSize(100, 50));
    QCOMPARE(kept.format(), QImage::Format_Grayscale8);
    // Column 19 of row 9 is the last pixel of the 20 x 10 picture and column 20 is the first
    // outside it, so scaling or shifting by one pixel would show.
    QCOMPARE(kept.pixelColor(19, 9), QColor(Qt::black));
    QCOMPARE(kept.pixelColor(20, 9), QColor(Qt::white));
    QVERIFY(tracer.renderToSize(QSize(0, 10)).isNull());
}

QTEST_GUILESS_MAIN(TestImageTracer)
#include "tst_imagetracer.moc"
