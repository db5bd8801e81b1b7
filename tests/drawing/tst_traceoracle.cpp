// Compares the tracer with the potrace program on the same bitmaps, renders its files back with
// rsvg-convert and checks them with xmllint.

#include "drawing/brightness.h"
#include "drawing/edgedection.h"
#include "drawing/imagetracer.h"
#include "drawing/legacytrace.h"
#include "drawing/makebitmap.h"
#include "tracefixtures.h"

#include <QFontInfo>
#include <QPainter>
#include <QProcess>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tracefixtures;

namespace {
// A file that cannot be opened looks the same as an empty one, so the callers check separately
// that there is something to compare.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a program with an argument list; an empty string when it ran and ended with 0,
// otherwise what went wrong.
QString run(const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return program + " is not installed (scripts/setup.sh installs it)";
    QProcess process;
    process.start(program, arguments);
    // This is also false when the program could not be started, not just after the 60 seconds.
    if (!process.waitForFinished(60000)) {
        // Killed and waited for, so that the QProcess is not destroyed while its program still
        // runs.
        process.kill();
        process.waitForFinished(5000);
        return program + " did not finish";
    }
    // The exit code means something only after a normal exit, so the status is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + " failed: " + QString::fromLocal8Bit(process.readAllStandardError());
    return QString();
}

QImage onPainter(const QSize& size, const std::function<void(QPainter&)>& draw)
{
    QImage picture(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without the fill the drawing would lie on random data.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

QImage ring()
{
    // The black area is 60 x 60 less a 20 x 20 hole, 3200 pixels, so a tolerance of 0.01 lets 32
    // of them differ.
    QImage picture = greyPicture(120, 100, 255);
    fillRect(picture, QRect(20, 15, 60, 60), 0);
    fillRect(picture, QRect(40, 35, 20, 20), 255);
    return picture;
}

QImage lShape()
{
    // The foot at the bottom makes top and bottom differ, so rows written in the wrong order show.
    // The width of 90 is no multiple of 8, which brings padding bits into the bitmap rows.
    QImage picture = greyPicture(90, 110, 255);
    fillRect(picture, QRect(10, 8, 18, 90), 0);
    fillRect(picture, QRect(10, 80, 70, 18), 0);
    return picture;
}

QImage text()
{
    return onPainter(QSize(260, 70), [](QPainter& painter) {
        QFont font("DejaVu Sans");
        // A size in pixels does not depend on the screen's resolution, as one in points would.
        font.setPixelSize(40);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 260, 70), Qt::AlignCenter, "Rovana g42");
    });
}

QImage blobs()
{
    return onPainter(QSize(200, 150), [](QPainter& painter) {
        // The fixed seed gives the same picture on each call, which the two blob rows and the test
        // of the older routines share.
        QRandomGenerator random(20261214);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 14; ++i) {
            // The upper bound is excluded, so the levels run from 0 to 69, all dark against the
            // white ground.
            const int level = random.bounded(0, 70);
            painter.setBrush(QColor(level, level, level));
            painter.drawEllipse(QPointF(random.bounded(200), random.bounded(150)),
                random.bounded(4, 30), random.bounded(4, 24));
        }
    });
}

// Smooth shading with a few objects on it, like a photograph.
QImage photograph()
{
    return onPainter(QSize(180, 140), [](QPainter& painter) {
        // The level falls from 240 at (60, 40) to about 45 in the far corner, which is 156 of the
        // 160 pixels away. The dark ellipse and the light rectangle add sharp edges to this slow
        // change.
        QRadialGradient light(QPointF(60, 40), 160);
        light.setColorAt(0, QColor(240, 240, 240));
        light.setColorAt(1, QColor(40, 40, 40));
        painter.fillRect(QRect(0, 0, 180, 140), light);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 20, 20));
        painter.drawEllipse(QPointF(120, 90), 30, 22);
        painter.setBrush(QColor(250, 250, 250));
        painter.drawRect(QRectF(20, 80, 40, 35));
    });
}

std::unique_ptr<QImage> filtered(const QImage& picture, int mode)
{
    // Repeats the filter that ImageTracer applies for the same mode, so that the test can make the
    // bitmap for the potrace program itself. The numbers must stay in step with traceToSvg, or the
    // two programs trace different bitmaps.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    switch (mode) {
    case 0:
        return EdgeDection().apply(&grey);
    case 1:
        return MakeBitmap().apply(&grey);
    default:
        return Brightness().apply(&grey);
    }
}
}

class TestTraceOracle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pathDataEqualsThePotraceProgram_data();
    void pathDataEqualsThePotraceProgram();
    void olderRoutinesTraceLikeTheProgramWithTurdSizeZero();
    void portableBitmapWritersAgree();

private:
    // Shared by all tests of the run, so file names have to differ between tests and rows.
    QTemporaryDir m_dir;
};

void TestTraceOracle::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFont font("DejaVu Sans");
    // QFontInfo tells which font is really used; Qt would otherwise replace a missing one without
    // failing. A failure here keeps all the tests from running.
    QVERIFY2(QFontInfo(font).family() == "DejaVu Sans", "the font DejaVu Sans is not installed");
}

void TestTraceOracle::pathDataEqualsThePotraceProgram_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("mode");
    // Share of the traced pixels that the rendered file may miss or add.
    QTest::addColumn<double>("tolerance");
    // Shapes made of rectangles are held to 1 percent. The rows with curves, letters or edge lines
    // get 7 to 15, since potrace smooths outlines and so shifts pixels along them.
    QTest::newRow("ring") << ring() << 2 << 0.01;
    QTest::newRow("L shape") << lShape() << 2 << 0.01;
    QTest::newRow("text in DejaVu Sans") << text() << 2 << 0.15;
    QTest::newRow("random blobs") << blobs() << 2 << 0.07;
    QTest::newRow("random blobs, MakeBitmap") << blobs() << 1 << 0.12;
    QTest::newRow("photograph after EdgeDection") << photograph() << 0 << 0.15;
}

void TestTraceOracle::pathDataEqualsThePotraceProgram()
{
    QFETCH(QImage, picture);
    QFETCH(int, mode);
    QFETCH(double, tolerance);
    // "random blobs, MakeBitmap" becomes random_blobs_MakeBitmap. No hyphen is left in a name, so
    // the "-potrace" files cannot clash with another row's.
    const QString name = QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "_");
    const QString ours = m_dir.filePath(name + ".svg");
    const QString bitmapPath = m_dir.filePath(name + ".pbm");
    const QString theirs = m_dir.filePath(name + "-potrace.svg");
    const QString rendered = m_dir.filePath(name + ".png");

    ImageTracer tracer;
    QVERIFY(tracer.setImage(&picture));
    QVERIFY(tracer.traceToSvg(ours, mode));

    // The program reads the rows of a portable bitmap bottom-up; written last row first, it
    // sees the same bitmap as the library did.
    const auto result = filtered(picture, mode);
    QVERIFY(result);
    const PotraceBitmap bitmap = imageToPotraceBitmap(result.get());
    QVERIFY(writePortableBitmap(bitmap.get(), QFile::encodeName(bitmapPath).constData()));
    // --flat puts all outlines into one path element and -u 1 gives whole pixel coordinates, which
    // is the form our writer uses. Without them the texts could not be equal.
    const QString failure = run("potrace", { "-s", "--flat", "-u", "1", bitmapPath, "-o", theirs });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const QByteArray data = pathData(readAll(ours));
    // Two empty texts would compare equal, so this comes first.
    QVERIFY2(data.count('M') > 0, "nothing was traced");
    QCOMPARE(data, pathData(readAll(theirs)));

    const QString wellFormed = run("xmllint", { "--noout", ours });
    QVERIFY2(wellFormed.isEmpty(), qPrintable(wellFormed));

    // Rendered upright, the outlines cover the traced pixels.
    const QString drawn = run("rsvg-convert", { "-o", rendered, ours });
    QVERIFY2(drawn.isEmpty(), qPrintable(drawn));
    // Nothing is drawn behind the outlines, so the alpha value tells whether a pixel is covered,
    // with half coverage as the limit.
    const QImage back = QImage(rendered).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(back.size(), picture.size());
    int traced = 0;
    int differing = 0;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) {
            const bool black = result->constScanLine(y)[x] == 0;
            const bool covered = qAlpha(back.pixel(x, y)) >= 128;
            traced += black;
            differing += black != covered;
        }
    // With nothing traced and nothing drawn, the check below would pass as 0 <= 0.
    QVERIFY(traced > 0);
    QVERIFY2(differing <= tolerance * traced,
        qPrintable(QString("%1 of %2 traced pixels differ in the rendering").arg(differing).arg(traced)));
}

void TestTraceOracle::olderRoutinesTraceLikeTheProgramWithTurdSizeZero()
{
    const QString picturePath = m_dir.filePath("older.png");
    QVERIFY(blobs().save(picturePath));
    const QString svg = m_dir.filePath("older.svg");
    const QString bitmapPath = m_dir.filePath("older.pbm");
    const QString theirs = m_dir.filePath("older-potrace.svg");
    QVERIFY(traceSampleToSvgAndBitmap(picturePath, svg, bitmapPath));
    const QString failure
        = run("potrace", { "-s", "--flat", "-u", "1", "-t", "0", bitmapPath, "-o", theirs });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QByteArray data = pathData(readAll(svg));
    QVERIFY(data.count('M') > 0);
    QCOMPARE(data, pathData(readAll(theirs)));

    const QString again = m_dir.filePath("older-again.svg");
    QVERIFY(legacyTraceImage(QImage(picturePath), again));
    // Both older entry points, the one taking a file and the one taking an image, must write the
    // same bytes.
    QCOMPARE(readAll(again), readAll(svg));
    // An image without pixels is refused before an output file is made.
    QVERIFY(!legacyTraceImage(QImage(), m_dir.filePath("none.svg")));
    QVERIFY(!QFile::exists(m_dir.filePath("none.svg")));
    QVERIFY(!traceSampleToSvgAndBitmap(m_dir.filePath("missing.png"), svg, bitmapPath));

    // The operator text holds the same outlines: one "m" per move, one fill per outline group
    // (each group starts with an absolute move in the SVG).
    const QString operators = m_dir.filePath("older.txt");
    QVERIFY(traceSampleToOperators(picturePath, operators));
    const QStringList lines = QString::fromLatin1(readAll(operators)).split('\n', Qt::SkipEmptyParts);
    // Allows decimals and an exponent. The match must be as long as the word, so a decimal comma
    // or trailing text is caught below.
    const QRegularExpression number("-?\\d+(\\.\\d+)?(e[-+]\\d+)?");
    int moves = 0;
    int fills = 0;
    for (const QString& line : lines) {
        const QStringList words = line.split(' ');
        if (line == "0 setgray fill") {
            ++fills;
            continue;
        }
        const QString op = words.last();
        // A move or line is two numbers and its letter, three words; a curve is six numbers and
        // its letter, seven.
        QVERIFY2((op == "m" || op == "l") ? words.size() == 3 : (op == "c" && words.size() == 7),
            qPrintable(line));
        for (int i = 0; i + 1 < words.size(); ++i)
            QVERIFY2(number.match(words[i]).capturedLength() == words[i].size(), qPrintable(line));
        moves += op == "m";
    }
    QCOMPARE(moves, data.count('M') + data.count('m'));
    // A hole, written with "m" in the SVG, shares the fill of its outer outline; a fill of its own
    // would paint it black.
    QCOMPARE(fills, data.count('M'));
    // Outlines after the last fill would never be painted.
    QVERIFY(lines.last() == "0 setgray fill");
    QVERIFY(!traceSampleToOperators(m_dir.filePath("missing.png"), operators));
}

void TestTraceOracle::portableBitmapWritersAgree()
{
    const QImage picture = lShape();
    const PotraceBitmap bitmap = imageToPotraceBitmap(&picture);
    const QString first = m_dir.filePath("first.pbm");
    const QString second = m_dir.filePath("second.pbm");
    QVERIFY(writePortableBitmap(bitmap.get(), QFile::encodeName(first).constData()));
    QVERIFY(writePortableBitmapFile(bitmap.get(), second));
    const QByteArray bytes = readAll(first);
    QCOMPARE(readAll(second), bytes);
    // 90 pixels a row are 12 bytes; the first row written is the picture's last (white).
    QVERIFY(bytes.startsWith("P4\n90 110\n"));
    // The header takes 3 + 7 = 10 bytes, and 110 rows of 12 bytes follow.
    QCOMPARE(bytes.size(), 10 + 12 * 110);
    // A black pixel is a 1 bit, the leftmost pixel in the highest bit, and padding is 0. In the
    // foot row below, columns 8 and 9 are white and 10 to 15 black, so its second byte is
    // 00111111, or 3f.
    QCOMPARE(bytes.mid(10, 12), QByteArray(12, '\0'));
    // Row 80 of the picture (the foot, columns 10 to 79) is the 30th written.
    QCOMPARE(bytes.mid(10 + 12 * 29, 12).toHex(), QByteArray("003fffffffffffffffff0000"));
    // "-", which many programs take for standard output, is refused as a file name.
    QVERIFY(!writePortableBitmap(bitmap.get(), "-"));
    QVERIFY(!writePortableBitmap(nullptr, QFile::encodeName(first).constData()));
    QVERIFY(!writePortableBitmapFile(bitmap.get(), m_dir.filePath("missing/second.pbm")));
}

// Drawing text needs a GUI application object, which this main creates.
QTEST_MAIN(TestTraceOracle)
#include "tst_traceoracle.moc"
