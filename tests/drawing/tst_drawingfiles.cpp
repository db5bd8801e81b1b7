/*
 * Checks how the canvas reads and writes its two text formats, comma-separated drawing files and
 * NC programs. A typical test writes its input below a shared temporary folder, loads it into a
 * view made anew for that test, and compares the pen samples read back, the count of skipped
 * lines, the log or the returned message. One test draws with mouse events instead, and others
 * save the canvas and compare the file byte for byte. A German locale is set before the first view
 * exists and stays for the whole run, so number parsing and formatting are exercised under a
 * decimal comma.
 */
#include "drawing/graphicsview.h"
#include "tests/drawing/mouseevents.h"
#include "tests/support/tempappdir.h"

#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// A sample as the tests compare it: canvas position and whether it begins a stroke.
struct Sample {
    QPointF pos;
    bool begins;
    bool operator==(const Sample& o) const { return pos == o.pos && begins == o.begins; }
};
using Samples = QList<Sample>;

// Deleted so that a call which picks this overload does not compile. Lists are compared as
// describe() strings, which show both lists in full when they differ.
char* toString(const Samples&) = delete;

// A stroke start gets a star, so a begun (1, 2) followed by (3, 4) reads "*1,2 3,4", and an empty
// list gives an empty string. The %1 form of arg() formats in the C locale, whatever the default
// QLocale, and with six significant digits, so smaller differences do not show in a comparison.
QString describe(const Samples& samples)
{
    QStringList parts;
    for (const Sample& s : samples)
        parts << QStringLiteral("%1%2,%3").arg(s.begins ? "*" : "").arg(s.pos.x()).arg(s.pos.y());
    return parts.join(' ');
}

}

// Needed for addColumn and QFETCH to carry the type through QVariant. It specialises a Qt template
// and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Samples)

class TestDrawingFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_app;
    std::unique_ptr<GraphicsView> m_view;
    // A deep copy, because the buffer setlocale() returns may be overwritten by the next call.
    QByteArray m_previousLocale;
    int m_file = 0;

    // The counter goes up before it is used, giving in1.txt, in2.txt and so on, so one test can
    // load several files without overwriting an earlier one. The QFile destructor closes and
    // flushes the file before the caller gets the path.
    QString writeFile(const QByteArray& text)
    {
        const QString path = m_app->path() + QStringLiteral("/in%1.txt").arg(++m_file);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }

    // A file that cannot be opened yields an empty array. logDuring() relies on this, since it
    // then counts from offset 0 when no log exists yet.
    QByteArray readFile(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    Samples samples() const
    {
        Samples out;
        for (int i = 0; i < m_view->sampleCount(); ++i) {
            QPointF pos;
            m_view->sampleAt(i, pos);
            out << Sample { pos, m_view->sampleBeginsStroke(i) };
        }
        return out;
    }

    // The program log's lines written while `action` ran, without their time stamps.
    QStringList logDuring(const std::function<void()>& action)
    {
        const QString logPath = m_app->path() + "/data/error.log";
        // The size in bytes before the action marks where its own output starts, so lines that
        // earlier tests logged are left out.
        const int before = readFile(logPath).size();
        action();
        QStringList lines;
        // Lines are returned whole and without the empty piece after the last line end. A caller
        // that does not care how a line begins compares its end, as ncPrograms() does.
        for (const QByteArray& line : readFile(logPath).mid(before).split('\n')) {
            if (!line.isEmpty())
                lines << QString::fromUtf8(line);
        }
        return lines;
    }

private slots:
    void initTestCase()
    {
        // Numbers are read and written with a point under a comma-decimal locale too.
        m_previousLocale = std::setlocale(LC_ALL, nullptr);
        // setlocale() returns null when the locale is not installed. The whole run stops here
        // then, because the tests would otherwise pass under a point locale and prove nothing
        // about the comma.
        QVERIFY2(
            std::setlocale(LC_ALL, "de_DE.UTF-8"), "de_DE.UTF-8 missing: run scripts/setup.sh");
        // The C locale governs the C library functions, while QLocale has its own default, so both
        // are switched.
        QLocale::setDefault(QLocale(QLocale::German));
        m_app = std::make_unique<TempAppDir>();
        QVERIFY(m_app->isValid());
        QDir().mkpath(m_app->path() + "/data");
    }

    void cleanupTestCase() { std::setlocale(LC_ALL, m_previousLocale.constData()); }

    // Runs before every test function and every data row. The fixed size matters to the freehand
    // test: 735 x 505 puts the scene origin at viewport pixel (367, 252), so a press at (100, 100)
    // lands at (-267, -152).
    void init()
    {
        m_view = std::make_unique<GraphicsView>();
        m_view->setDrawMode(true);
        m_view->setFixedSize(735, 505);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    void cleanup() { m_view.reset(); }

    void pendingFreehandStrokeIsSavedAndCommittedOneIsNot()
    {
        QWidget* vp = m_view->viewport();
        pressAt(vp, { 100, 100 });
        dragTo(vp, { 110, 100 });
        dragTo(vp, { 120, 110 });
        const QString path = m_app->path() + "/freehand.txt";
        // Saved while the button is still down, so the stroke is pending and not yet an item of
        // the scene.
        m_view->saveDrawing(path);
        // Three samples give five lines: a pen-up line (5.00) at the first point, the three points
        // with the pen down (0.00), and a pen-up line at the last point.
        QCOMPARE(readFile(path),
            QByteArray("-267.00,-152.00,5.00\n-267.00,-152.00,0.00\n-257.00,-152.00,0.00\n"
                       "-247.00,-142.00,0.00\n-247.00,-142.00,5.00\n"));
        releaseAt(vp, { 120, 110 });
        hoverAt(vp, { 130, 130 }); // the stroke becomes a scene item
        // Only pending strokes are written. After the stroke has become an item the same path is
        // overwritten with nothing.
        m_view->saveDrawing(path);
        QCOMPARE(readFile(path), QByteArray());
    }

    void twoStrokesRoundTripRounded()
    {
        // The g0 lines add no sample, they only make the next g1 begin a stroke. Six lines
        // therefore leave four samples in two strokes.
        m_view->loadNcProgram(writeFile("g0 x1 y1\ng1 x1.234 y2.345\ng1 x3 y-4.5\ng0\n"
                                        "g1 x10.006 y20\ng1 x11 y21\n"));
        const Samples loaded = samples();
        QCOMPARE(loaded.size(), 4);
        const QString first = m_app->path() + "/first.txt";
        m_view->saveDrawing(first);
        const QByteArray text = readFile(first);
        QCOMPARE(text,
            QByteArray("1.23,2.35,5.00\n1.23,2.35,0.00\n3.00,-4.50,0.00\n3.00,-4.50,5.00\n"
                       "10.01,20.00,5.00\n10.01,20.00,0.00\n11.00,21.00,0.00\n11.00,21.00,5.00\n"));
        // Each two-sample stroke takes four entries, as in the saved text, so entry 4 is the
        // travel to the start of the second stroke.
        QCOMPARE(m_view->pendingStrokePoints().at(4).kind, int(PenUpTravel));

        m_view->loadDrawing(first);
        const Samples back = samples();
        const Samples expected { { { 1.23, 2.35 }, true }, { { 3, -4.5 }, false },
            { { 10.01, 20 }, true }, { { 11, 21 }, false } };
        QVERIFY2(back.size() == 4, qPrintable(describe(back)));
        for (int i = 0; i < 4; ++i) {
            // The expected values are the saved ones with two decimals. The tolerance of 1e-4
            // allows for floating-point error but is far below the 0.004 lost in saving 1.234 as
            // 1.23, so an unrounded value would still fail.
            QVERIFY(qAbs(back[i].pos.x() - expected[i].pos.x()) < 1e-4);
            QVERIFY(qAbs(back[i].pos.y() - expected[i].pos.y()) < 1e-4);
            QCOMPARE(back[i].begins, expected[i].begins);
        }
    }

    void drawingFileLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Samples>("expected");
        QTest::addColumn<int>("skipped");
        // Each line is x, y and pen height. The pen goes up at (1, 2), comes down there and begins
        // a stroke, draws to (3, 4) and lifts; the lines with height 5 add no sample.
        QTest::newRow("stroke") << QByteArray("1,2,5\n1,2,0\n3,4,0\n3,4,5\n")
                                << Samples { { { 1, 2 }, true }, { { 3, 4 }, false } } << 0;
        // A stroke begins only where the pen comes down at the point it travelled to. Here it
        // travelled to (1, 2), so (7, 8) is lost and (9, 9) follows without a start mark. The lost
        // line is well formed and is not counted as skipped.
        QTest::newRow("pen-down elsewhere after pen-up is dropped")
            << QByteArray("1,2,5\n7,8,0\n9,9,0\n") << Samples { { { 9, 9 }, false } } << 0;
        QTest::newRow("first line pen-down is lost")
            << QByteArray("1,2,0\n3,4,0\n") << Samples { { { 3, 4 }, false } } << 0;
        QTest::newRow("too many or few fields are skipped and counted, blank lines not")
            << QByteArray("1,2,5\n1,2,0,0\n5,5\n\n1,2,0\n") << Samples { { { 1, 2 }, true } } << 2;
        // A value that is no number skipped its line; it no longer reads as 0.
        QTest::newRow("no numbers") << QByteArray("a,b,5\nx,y,z\n") << Samples {} << 2;
        // Exponents are refused even when the value is harmless: 1e0 would be 1, yet its line is
        // skipped.
        QTest::newRow("nan, infinity, exponents")
            << QByteArray("nan,inf,5\n0,0,-nan\n1e30,1e40,0\n1,1,1e0\n") << Samples {} << 4;
        // The skipped lines are 10X500, the lone sign and 100001, which is just past the limit of
        // 100000. The stroke carries on across them, and a repeated point is kept as a second
        // sample.
        QTest::newRow("values stuck together, a sign alone, out of range")
            << QByteArray("1,2,5\n1,2,0\n10X500,3,0\n-,3,0\n3,4,0\n100001,4,0\n3,4,0\n")
            << Samples { { { 1, 2 }, true }, { { 3, 4 }, false }, { { 3, 4 }, false } } << 3;
        QTest::newRow("blanks around values") << QByteArray(" 1.5 , 2.25,5.00\n1.5,2.25 ,\t0.00\n")
                                              << Samples { { { 1.5, 2.25 }, true } } << 0;
        QTest::newRow("comma locale does not matter")
            << QByteArray("1.5,2.25,5.00\n1.5,2.25,0.00\n") << Samples { { { 1.5, 2.25 }, true } }
            << 0;
        QTest::newRow("carriage returns")
            << QByteArray("1,2,5\r\n1,2,0\r\n") << Samples { { { 1, 2 }, true } } << 0;
        QTest::newRow("empty") << QByteArray() << Samples {} << 0;
    }
    void drawingFileLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(Samples, expected);
        QFETCH(int, skipped);
        // A witness for the clearing: the load has to remove this item before it adds the file's
        // samples.
        QGraphicsItem* before = m_view->scene()->addRect(QRectF(10, 10, 5, 5));
        // Starts at -1 so that a load which never writes the count fails even in the rows that
        // expect 0.
        int counted = -1;
        QVERIFY(m_view->loadDrawing(writeFile(text), &counted).isEmpty());
        QCOMPARE(counted, skipped);
        // The load may have deleted the item, so the pointer is only compared as an address and
        // must not be dereferenced here.
        QVERIFY(!m_view->scene()->items().contains(before)); // cleared first
        QCOMPARE(describe(samples()), describe(expected));
    }

    // Read whole before the canvas is cleared: a file that fails says why and leaves the
    // canvas, its items and its pending strokes, as they were.
    void filesThatFailKeepTheCanvas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("binary") << "binary"
                                << "not a text file";
        QTest::newRow("a picture") << "png"
                                   << "not a text file";
        QTest::newRow("above the limit") << "huge"
                                         << "larger than 16 MB";
        QTest::newRow("a folder") << "folder"
                                  << "cannot be opened";
        QTest::newRow("missing") << "missing"
                                 << "does not exist";
    }
    void filesThatFailKeepTheCanvas()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // Leaves exactly one pending sample, since the g0 adds none. The rectangle is added
        // afterwards because a successful load clears the scene.
        QVERIFY(m_view->loadNcProgram(writeFile("g0 x1 y1\ng1 x2 y2\n")).isEmpty());
        QGraphicsItem* item = m_view->scene()->addRect(QRectF(10, 10, 5, 5));
        // The name's suffix picks the loader below, so both loaders meet each kind of bad file,
        // one after the other on the same canvas. The kind "missing" has no branch and creates
        // nothing.
        for (const char* suffix : { "txt", "nc" }) {
            const QString name = QStringLiteral("bad-%1.%2").arg(kind, QLatin1String(suffix));
            const QString path = m_app->path() + '/' + name;
            if (kind == QLatin1String("binary")) {
                // The length is given because the text holds a NUL, where a conversion from a
                // plain C string would stop and leave only the valid first line.
                QVERIFY(m_app->writeFile(name, QByteArray("1,2,5\n\x00\xff,\x01,\x89PNG\n", 16)));
            } else if (kind == QLatin1String("png")) {
                QVERIFY(m_app->writeFile(
                    name, QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16)));
            } else if (kind == QLatin1String("huge")) {
                QVERIFY(m_app->writeFile(name, "1,2,5\n"));
                // One byte above the limit. The message has to name the size, so the size must be
                // judged before the content is.
                QVERIFY(QFile(path).resize(GraphicsView::MaxDrawingFileBytes + 1));
            } else if (kind == QLatin1String("folder")) {
                QVERIFY(QDir().mkpath(path));
            }
            const QString fault = QLatin1String(suffix) == QLatin1String("nc")
                ? m_view->loadNcProgram(path)
                : m_view->loadDrawing(path);
            QVERIFY2(fault.contains(reason), qPrintable(fault));
            QVERIFY(m_view->scene()->items().contains(item));
            QCOMPARE(m_view->sampleCount(), 1);
        }
    }

    // The log column holds only the ends of the expected lines. Coordinates are modal, but a
    // skipped move must not change them: in the last row "g1 x100001 y5" is refused, so the
    // following "g1 x10" lands at (10, 0) and not at (10, 5).
    void ncPrograms_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Samples>("expected");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<int>("skipped");
        QTest::newRow("line number, identity")
            << QByteArray("n10 g1 x5 y5\n") << Samples { { { 5, 5 }, false } } << QStringList()
            << 0;
        // A word that is missing keeps its last value: "g1 x3" after y2 gives (3, 2), and "g1 y4
        // z9" then gives (3, 4).
        QTest::newRow("modal coordinates, g0 begins a stroke")
            << QByteArray("g1 x1 y2\ng0\ng1 x3\ng1 y4 z9\n")
            << Samples { { { 1, 2 }, false }, { { 3, 2 }, true }, { { 3, 4 }, false } }
            << QStringList() << 0;
        QTest::newRow("capital G1 is read")
            << QByteArray("G1 X2 Y3\n") << Samples { { { 2, 3 }, false } } << QStringList() << 0;
        // The first three numbers say what one unit of the named axis adds to x, y and z, the
        // fourth is an offset along that axis. With x3 y4 the swapped axes give x = 4 + 10 and y =
        // 3 + 20, hence (14, 23).
        QTest::newRow("transform rows")
            << QByteArray("matrix x 0 1 0 10\nmatrix y 1 0 0 20\ng1 x3 y4\n")
            << Samples { { { 14, 23 }, false } } << QStringList() << 0;
        // Shows that a row describes its axis and not a result: two units of z add 2 to x and 2 to
        // y. The second z row replaces the first, so the z that is still 2 no longer shifts the
        // point.
        QTest::newRow("z row and repeated rows")
            << QByteArray("matrix z 1 1 0 0\ng1 z2\nmatrix z 0 0 1 0\ng1 x1\n")
            << Samples { { { 2, 2 }, false }, { { 1, 0 }, false } } << QStringList() << 0;
        // These lines are logged but not counted as skipped, the blank one included. G00 is not
        // taken for g0 either, so the last point begins no stroke.
        QTest::newRow("two-digit words and a blank line")
            << QByteArray("g01 x1\nG00 x2\n\ng1 x7\n") << Samples { { { 7, 0 }, false } }
            << QStringList(
                   { "unresolved GCode g01 x1", "unresolved GCode G00 x2", "unresolved GCode " })
            << 0;
        QTest::newRow("capitalised and short matrix rows")
            << QByteArray("Matrix x 2 0 0 0\nmatrix x 2 0 0\nmatrix w 1 2 3 4\ng1 x1\n")
            << Samples { { { 1, 0 }, false } }
            << QStringList({ "matrix define error", "matrix define error", "matrix define error" })
            << 3;
        QTest::newRow("non-finite matrix rows are refused")
            << QByteArray("matrix x nan 0 0 0\nmatrix y 0 inf 0 0\nmatrix x 0 0 0 1e40\ng1 x1 y1\n")
            << Samples { { { 1, 1 }, false } }
            << QStringList({ "matrix define error", "matrix define error", "matrix define error" })
            << 3;
        // A row of zeros is accepted and flattens x to 0. The row with 3e38 is refused for its
        // exponent, so y keeps its identity row and y10 stays 10.
        QTest::newRow("singular rows, an exponent is no number")
            << QByteArray("matrix x 0 0 0 0\ng1 x5 y1\nmatrix y 0 3e38 0 0\ng1 y10\ng1 y0\n")
            << Samples { { { 0, 1 }, false }, { { 0, 10 }, false }, { { 0, 0 }, false } }
            << QStringList({ "matrix define error" }) << 1;
        // A coordinate word that is no number skips its whole move; other words are ignored.
        QTest::newRow("coordinate words without numbers skip their move")
            << QByteArray("g1 x1 qq y2.5\ng1 x1 yy\ng1 xnan\ng1 x10X500\ng1 z-\n")
            << Samples { { { 1, 2.5 }, false } } << QStringList() << 4;
        QTest::newRow("a line number alone")
            << QByteArray("n5\n") << Samples {} << QStringList() << 0;
        QTest::newRow("empty") << QByteArray() << Samples {} << QStringList() << 0;
        // Numbers past the range that a typed number passes are no numbers.
        QTest::newRow("huge moves and rows are skipped")
            << QByteArray("g1 x1e30 y-1e30\ng1 x100001 y5\nmatrix x 1e38 0 0 0\ng1 x10\n"
                          "g1 x-100000 y0.5\n")
            << Samples { { { 10, 0 }, false }, { { -100000, 0.5 }, false } }
            << QStringList({ "matrix define error" }) << 3;
    }
    void ncPrograms()
    {
        QFETCH(QByteArray, text);
        QFETCH(Samples, expected);
        QFETCH(QStringList, log);
        QFETCH(int, skipped);
        const QString path = writeFile(text);
        int counted = -1;
        QString fault;
        // The result is carried out by reference and checked afterwards, because a failing QVERIFY
        // inside the lambda would only leave the lambda and not the test.
        const QStringList logged
            = logDuring([&] { fault = m_view->loadNcProgram(path, &counted); });
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(counted, skipped);
        QCOMPARE(describe(samples()), describe(expected));
        // Checked before the loop, which indexes both lists with the same counter.
        QCOMPARE(logged.size(), log.size());
        for (int i = 0; i < log.size(); ++i)
            QVERIFY2(logged.at(i).endsWith(log.at(i)), qPrintable(logged.at(i)));
    }

    void hugeAndMissingFiles()
    {
        QByteArray drawing = "9,9,5\n";
        QByteArray program;
        for (int i = 0; i < 100000; ++i) {
            drawing += QByteArray::number(i % 7) + ",0,0\n";
            program += "g1 x" + QByteArray::number(i % 7) + "\n";
        }
        m_view->loadDrawing(writeFile(drawing));
        QCOMPARE(m_view->sampleCount(), 99999); // the first pen-down lies elsewhere
        m_view->loadNcProgram(writeFile(program));
        // The program replaces the 99999 samples of the drawing. None of its own lines is lost,
        // because a g1 needs no pen-up before it.
        QCOMPARE(m_view->sampleCount(), 100000);
        // A file that cannot be read leaves the canvas as it was.
        QVERIFY(m_view->loadDrawing(m_app->path() + "/missing.txt").contains("does not exist"));
        QCOMPARE(m_view->sampleCount(), 100000);
        // A save that cannot be made says so, naming the file and the reason.
        QCOMPARE(m_view->saveDrawing(m_app->path() + "/no/such/folder.txt"),
            "The drawing could not be saved to " + m_app->path()
                + "/no/such/folder.txt: No such file or directory");
        QVERIFY(!QFile::exists(m_app->path() + "/no/such/folder.txt"));
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included here, after the
// class.
QTEST_MAIN(TestDrawingFiles)
#include "tst_drawingfiles.moc"
