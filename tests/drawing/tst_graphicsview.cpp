/*
 * Drives a real GraphicsView with mouse events, a hand-set clock and a serial port whose answers
 * are made up, and checks its strokes, its items and the lines a run sends. A drawing passes from
 * the scene to a G-code file, from there to a list of points, and on to the arm one point per
 * accepted tick. The port's messages return through a handler that logs what was sent and hands
 * the replies to the arm, which m_forwardOk can cut off. The application folder, arm and port
 * serve the whole class; init() makes a new view and resets the speed, arm state, clock and log
 * before each test.
 */
#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "drawing/graphicsview.h"
#include "tests/drawing/armfixture.h"
#include "tests/drawing/mouseevents.h"
#include "tests/support/pipeopens.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"

#include <QGraphicsPathItem>
#include <QGraphicsSvgItem>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QLabel>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

using ArmFixture::kBase;
using ArmFixture::kCartesian;

// The first number after P, 200, is the home X that initTestCase() checks; the mapping tests
// expect the same 200 at the home pixel.
const QString kHomeReport = "<Idle,J:0,0,0,0,0,0,0,P:200,0,150,0,0,0,I:0,O:0,M:1>";

// Pen-up lines go out at a fixed height of 12.00 and carry no feed rate, whatever Z the point
// holds.
QString upLine(float x, float y) { return QString::asprintf("G00 X%0.2f Y%0.2f Z12.00", x, y); }

// The text expected on the port for a point: lifts and travels take the pen-up form, other kinds
// their own Z and a feed of 500.
QString lineFor(const DrawPoint& p)
{
    if (p.kind == PenLift || p.kind == PenUpTravel)
        return upLine(p.targetX, p.targetY);
    return QString::asprintf("G01 X%0.2f Y%0.2f Z%0.2f F500", p.targetX, p.targetY, p.targetZ);
}

// Measured in the arm's coordinates and including Z, so that a plain lowering has a length too. At
// speed 1 the pacing tests use the result as milliseconds.
float distance(const DrawPoint& a, const DrawPoint& b)
{
    return std::sqrt((a.targetX - b.targetX) * (a.targetX - b.targetX)
        + (a.targetY - b.targetY) * (a.targetY - b.targetY)
        + (a.targetZ - b.targetZ) * (a.targetZ - b.targetZ));
}

bool isDark(const QImage& image, QPoint p) { return qGray(image.pixel(p)) < 100; }

// The scene's items that are not the selection tool's.
QList<QGraphicsItem*> userItems(GraphicsView& view)
{
    QList<QGraphicsItem*> items;
    for (QGraphicsItem* item : view.scene()->items()) {
        if (!view.graphicTool().isToolItem(item))
            items << item;
    }
    return items;
}

}

// Holds the set-up shared by the tests and the helpers that start a run and move its clock.
// QVERIFY inside a helper leaves just the helper, so the calling test goes on, already marked as
// failed.
class TestGraphicsView : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_app;
    SimDevice m_device;
    // Borrowed from the machine registry and set once in initTestCase(); it is not deleted here.
    QArm6* m_arm = nullptr;
    std::unique_ptr<GraphicsView> m_view;
    // Lines the port reported as sent, in order; init() empties it.
    QStringList m_sent;
    bool m_forwardOk = true; // the command page's part: replies reach the arm
    QDateTime m_now;

    // Rewrites the configuration file and loads it again. Call it before the run starts, as the
    // speed-zero test does.
    void setSpeed(const QByteArray& speed)
    {
        m_app->writeFile("res/config.xml",
            "<config><drawsettings><speed>" + speed + "</speed></drawsettings></config>");
        QVERIFY(g_SysConfig.load());
    }

    // The same file is overwritten by each call. It is flushed and closed when the local QFile
    // goes out of scope, before the caller can load it.
    QString writeGcode(const QByteArray& text)
    {
        const QString path = m_app->path() + "/hand.gcode";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }

    // A run over one black rectangle, started with the clock at m_now.
    void startRectangleRun()
    {
        m_view->scene()->addRect(QRectF(300, 200, 60, 40), Qt::NoPen, Qt::black);
        m_view->startRun();
        // The stop test reads the point at index 3, so a run needs at least four.
        QVERIFY(m_view->points().size() >= 4);
    }

    // The time counts from the start of the test, not from the previous tick. OnTick() is called
    // by hand, so no test has to wait in real time.
    void tick(qint64 afterStartMs)
    {
        m_now = m_start.addMSecs(afterStartMs);
        m_view->OnTick();
    }
    QDateTime m_start;

private slots:
    void initTestCase()
    {
        QApplication::setFont(QFont("DejaVu Sans", 10));
        m_app = std::make_unique<TempAppDir>();
        QVERIFY(m_app->isValid());
        // The machine files have to be in place before the registry loads; the name in
        // config_m.xml is the one chosen below.
        m_app->writeFile("res/arm/Base.xml", kBase);
        m_app->writeFile("res/arm/Cartesian.xml", kCartesian);
        m_app->writeFile("res/config_m.xml", "<list><machine name='Kelvary' config='arm'/></list>");
        g_MachineRegistry.load();
        g_MachineRegistry.setCurrentName("Kelvary");
        m_arm = qobject_cast<QArm6*>(g_MachineRegistry.currentMachine());
        // A failure in initTestCase() skips all tests, so they can use m_arm without checking it.
        QVERIFY(m_arm);
        m_arm->SwitchRunMode(ArmCartesianMode);
        // The report has to arrive while the first status is still pending, to be taken as the one
        // that sets home.
        QArm6::setFirstStatusPending(true);
        m_arm->onReply(kHomeReport);
        QCOMPARE(m_arm->getHomeX(), 200.0f);

        // Virtual-robot mode answers every line with a made-up "ok"; the pseudo-terminal only
        // keeps the port open, which the run checks on every tick.
        g_QSerial.startModbus("127.0.0.1", 0, 1, 1, 1, 1);
        QVERIFY2(m_device.start(), qPrintable(m_device.errorString()));
        // Put into the environment ahead of init(), so the extra port is known when the serial
        // side starts.
        qputenv("ROVANA_EXTRA_PORTS", m_device.portPath().toUtf8());
        g_QSerial.init();
        // Keeps news of ports appearing or vanishing on the test machine out of the tests.
        g_QSerial.portEnumerator()->blockSignals(true);
        // Stands in for the command page. The arm takes the next point only after an "ok" has
        // reached it here, so clearing m_forwardOk leaves it busy after the next line sent.
        connect(&g_QSerial, &QSerial::sigMessage, this, [this](int type, const QString& text) {
            if (type == SerialSent)
                m_sent << text;
            else if (type == SerialReceived && m_forwardOk)
                m_arm->onReply(text.trimmed());
        });
    }

    void cleanupTestCase()
    {
        // The view goes before the port, since a run looks at the port on every tick.
        m_view.reset();
        g_QSerial.close();
        g_QSerial.shutdown();
    }

    void init()
    {
        setSpeed("1");
        // The port is normally still open from the test before; this covers a test that failed
        // between closing and reopening it.
        if (!g_QSerial.isOpen())
            QVERIFY(g_QSerial.open(m_device.portPath(), 115200));
        // Tests that hold back an "ok" leave the arm waiting for it, and it would refuse the next
        // test's first point.
        m_arm->SwitchState(ArmIdle);
        m_view = std::make_unique<GraphicsView>();
        m_view->setDrawMode(true);
        // The centre is then (367, 252) by whole-number halving; the stroke tests subtract it from
        // the mouse position.
        m_view->setFixedSize(735, 505);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_start = QDateTime::currentDateTime();
        m_now = m_start;
        // The function is asked for the time at each use, so a change to m_now takes effect
        // without setting the clock again.
        m_view->setClock([this] { return m_now; });
        m_sent.clear();
        m_forwardOk = true;
    }

    // Some tests return with a run still going; dropping the view keeps it from ticking into the
    // next one.
    void cleanup() { m_view.reset(); }

    // --- freehand strokes ---

    void strokeIsCommittedByPlainMoveOrNextPress()
    {
        QWidget* vp = m_view->viewport();
        pressAt(vp, { 100, 100 });
        dragTo(vp, { 110, 100 });
        dragTo(vp, { 120, 110 });
        // The press and the two drags count as one sample each, and none of them is a scene item
        // yet.
        QCOMPARE(m_view->sampleCount(), 3);
        QVERIFY(userItems(*m_view).isEmpty());
        releaseAt(vp, { 120, 110 });
        // A move without a button ends the stroke: its samples become one path item and the
        // pending list is empty.
        hoverAt(vp, { 130, 130 });
        QCOMPARE(m_view->sampleCount(), 0);

        QList<QGraphicsPathItem*> paths;
        for (QGraphicsItem* item : m_view->scene()->items()) {
            if (auto* p = qgraphicsitem_cast<QGraphicsPathItem*>(item))
                paths << p;
        }
        QCOMPARE(paths.size(), 1);
        const QPainterPath path = paths.first()->path();
        QCOMPARE(path.elementCount(), 3);
        // The item holds scene positions, equal to the mouse positions here, while pending samples
        // are kept relative to the centre.
        QCOMPARE(QPointF(path.elementAt(0)), QPointF(100, 100));
        QCOMPARE(QPointF(path.elementAt(2)), QPointF(120, 110));
        QCOMPARE(paths.first()->pen().width(), 3);

        // A press commits what is pending and starts a new stroke.
        pressAt(vp, { 200, 200 });
        dragTo(vp, { 210, 200 });
        pressAt(vp, { 300, 300 });
        QCOMPARE(m_view->sampleCount(), 1);
        QPointF first;
        QVERIFY(m_view->sampleAt(0, first));
        // That is (-67, 48). The earlier stroke from 200,200 is no longer pending, so index 0 is
        // the new press.
        QCOMPARE(first, QPointF(300 - 367, 300 - 252));
        // An index past the end answers false and also resets the output point to 0,0.
        QVERIFY(!m_view->sampleAt(1, first));
        QCOMPARE(first, QPointF(0, 0));
    }

    void leavingAndReturningSplitsTheStroke()
    {
        QWidget* vp = m_view->viewport();
        pressAt(vp, { 100, 100 });
        dragTo(vp, { 200, 100 });
        dragTo(vp, { -10, 100 });
        dragTo(vp, { -30, 50 });
        QCOMPARE(m_view->sampleCount(), 2); // outside samples are not taken
        // Coming back inside commits the two samples taken before leaving and starts a stroke at
        // 50,50, so no line is drawn along the way outside.
        dragTo(vp, { 50, 50 });
        // The stroke up to the last point inside became an item; the return begins anew.
        QCOMPARE(m_view->sampleCount(), 1);
        QPointF back;
        QVERIFY(m_view->sampleAt(0, back));
        QCOMPARE(back, QPointF(50 - 367, 50 - 252));
        QList<QGraphicsPathItem*> paths;
        for (QGraphicsItem* item : m_view->scene()->items()) {
            if (auto* p = qgraphicsitem_cast<QGraphicsPathItem*>(item))
                paths << p;
        }
        QCOMPARE(paths.size(), 1);
        QCOMPARE(paths.first()->path().elementCount(), 2);
        QCOMPARE(QPointF(paths.first()->path().elementAt(1)), QPointF(200, 100));
    }

    void pendingStrokesArePaintedAndFollowTheCentre()
    {
        // init() fixed the size; without lifting both limits the resize below would have no
        // effect.
        m_view->setMinimumSize(0, 0);
        m_view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        auto* kept = m_view->scene()->addRect(QRectF(10, 10, 20, 20), Qt::NoPen, Qt::black);
        QWidget* vp = m_view->viewport();
        pressAt(vp, { 100, 100 });
        dragTo(vp, { 200, 100 });
        QCOMPARE(userItems(*m_view).size(), 1);
        QImage shot = vp->grab().toImage();
        // 150,100 is the middle of the stroke, away from its two ends.
        QVERIFY2(isDark(shot, { 150, 100 }), "the pending stroke is not drawn");

        m_view->resize(835, 605); // the centre moves by (50, 50)
        // Half of 835 x 605, rounded down. Samples keep their offset from the centre, so the
        // stroke's middle moves from 150,100 to 200,150, while finished items stay at their scene
        // positions.
        QCOMPARE(m_view->canvasCenter(), QPoint(417, 302));
        shot = m_view->viewport()->grab().toImage();
        QVERIFY2(isDark(shot, { 200, 150 }), "the pending stroke did not move with the centre");
        QVERIFY(!isDark(shot, { 150, 100 }));
        QCOMPARE(kept->sceneBoundingRect(), QRectF(10, 10, 20, 20));
        QCOMPARE(m_view->scene()->sceneRect(), QRectF(0, 0, 835, 605));
    }

    void clearSceneKeepsRunPointsAndTool()
    {
        m_view->scene()->addRect(QRectF(300, 200, 60, 40), Qt::NoPen, Qt::black);
        m_view->convertSceneToPoints();
        const int points = m_view->points().size();
        QVERIFY(points > 0);
        // One pending sample, so that clearing has something to drop besides the rectangle.
        pressAt(m_view->viewport(), { 50, 50 });
        m_view->clearScene();
        QCOMPARE(m_view->sampleCount(), 0);
        // The points belong to the run, not to the canvas, and outlive the items they came from.
        QCOMPARE(m_view->points().size(), points);
        QVERIFY(userItems(*m_view).isEmpty());
        QCOMPARE(m_view->scene()->items().size(), 13); // band, rectangle, 10 handles, line
    }

    // --- the run's conversion ---

    void emptyCanvasGivesEmptyFileAndList()
    {
        // Files of an earlier run must not be read again.
        m_app->writeFile(
            "tmp_save_svg_pmrx.svg", "<svg><path d='M10 10 L100 100 L100 10 z'/></svg>");
        m_app->writeFile("tmp_save_svg_pmrx.gcode", "G00 X10 Y10 Z5\nG01 X100 Y100 Z0\n");
        m_view->convertSceneToPoints();
        // The file is still written, but empty: the planted lines are gone and no point comes from
        // them.
        QVERIFY(QFile::exists(GraphicsView::gcodePath()));
        QCOMPARE(m_app->readFile("tmp_save_svg_pmrx.gcode"), QByteArray());
        QVERIFY(m_view->points().isEmpty());
    }

    // The run's G-code file is replaced through the write gate, never removed first: a link
    // there is written through and stays a link; a pipe is refused unopened, said in the run's
    // notice, and no run starts.
    void workingGcodeFileGoesThroughTheGate()
    {
        const QString gcode = GraphicsView::gcodePath();
        const QString elsewhere = m_app->path() + "/elsewhere.gcode";
        m_view->scene()->addRect(QRectF(300, 200, 60, 40), Qt::NoPen, Qt::black);

        // A link can't be created where a file exists, and earlier conversions may have left one.
        QFile::remove(gcode);
        QVERIFY(m_app->writeFile("elsewhere.gcode", "old\n"));
        QVERIFY(QFile::link(elsewhere, gcode));
        QCOMPARE(m_view->convertSceneToPoints(), QString());
        // Still a link to the same target, so the conversion wrote through it and did not put a
        // new file in its place.
        QCOMPARE(QFileInfo(gcode).symLinkTarget(), elsewhere);
        QVERIFY(m_app->readFile("elsewhere.gcode").startsWith("G00 X"));
        QVERIFY(!m_view->points().isEmpty());

        QFile::remove(gcode);
        std::unique_ptr<PipeOpens> pipe;
        QVERIFY(placeNotRegular(QStringLiteral("pipe"), gcode, pipe));
        m_view->startRun();
        QVERIFY(!m_view->isRunning());
        // The conversion above filled the list, so an empty one shows that the refused run does
        // not keep the old points.
        QVERIFY(m_view->points().isEmpty());
        const auto* notice = m_view->findChild<QLabel*>(QStringLiteral("labelRunNotice"));
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->text(),
            QStringLiteral(
                "The drawing's G-code file could not be written: tmp_save_svg_pmrx.gcode "
                "is not a regular file (a pipe, a device or a socket); it was not "
                "opened."));
        const QString touched = notRegularFault(gcode, pipe.get());
        QVERIFY2(touched.isEmpty(), qPrintable(touched));
        // The pipe must not stay, or later tests could not write their G-code file here.
        QFile::remove(gcode);
        m_view->clearScene();
    }

    void rectangleBecomesPenMovesAroundIt()
    {
        m_view->scene()->addRect(QRectF(300, 200, 60, 40), Qt::NoPen, Qt::black);
        // This stroke lies far outside the rectangle, so the bounds check below would catch it if
        // pending samples were converted.
        pressAt(m_view->viewport(), { 600, 400 }); // pending, not drawn by the run
        dragTo(m_view->viewport(), { 700, 450 });
        m_view->convertSceneToPoints();
        const QByteArray gcode = m_app->readFile("tmp_save_svg_pmrx.gcode");
        QVERIFY(gcode.startsWith("G00 X"));

        const QList<DrawPoint>& points = m_view->points();
        QVERIFY(points.size() >= 5);
        QCOMPARE(points.first().kind, int(PenUpTravel));
        QCOMPARE(points.at(1).kind, int(PenDown));
        QRectF covered;
        for (const DrawPoint& p : points) {
            // Two pixels of slack around the rectangle, which spans 300 to 360 across and 200 to
            // 240 down.
            QVERIFY2(p.x >= 298 && p.x <= 362 && p.y >= 198 && p.y <= 242,
                qPrintable(QString("point %1,%2 outside the rectangle").arg(p.x).arg(p.y)));
            // The axes swap and the scale halves: pixel y gives the arm's X and pixel x its Y.
            // Pixel (300, 200) becomes X = (200 - 331) / 2 + 200 = 134.5 and Y = (300 - 365) / 2 =
            // -32.5.
            QCOMPARE(p.targetX, (p.y - 331.0f) / 2 + 200);
            QCOMPARE(p.targetY, (p.x - 365.0f) / 2);
            QVERIFY(p.qstrLine.endsWith('\n'));
            QVERIFY(p.qstrG == "G00" || p.qstrG == "G01");
            // The tiny size is needed because uniting with a null rectangle leaves the result
            // unchanged.
            covered |= QRectF(p.x, p.y, 0.01, 0.01);
        }
        QVERIFY2(covered.width() > 55 && covered.height() > 35, "the outline misses corners");
    }

    void textBecomesPenDownStrokes()
    {
        m_view->addText("Hello", QFont("DejaVu Sans", 30));
        m_view->convertSceneToPoints();
        int draws = 0;
        for (const DrawPoint& p : m_view->points()) {
            draws += p.kind == PenDownDraw;
            // New text begins near the centre, (367, 252), and runs right and down; the limits
            // leave about seven pixels for the glyph edges.
            QVERIFY(p.x >= 360 && p.y >= 245);
        }
        QVERIFY2(draws > 20, "the text left few strokes");
    }

    void gcodeLinesBecomePoints_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QVariantList>("expected"); // x, y, z, kind, G per point

        // The kind follows from the step in Z: 5 to 0 is 2 (down), 0 to 0 is 4 (draw), 0 to 5 is 1
        // (lift) and 5 to 5 is 3 (travel). The first point, at Z5, counts as a travel.
        QTest::newRow("kinds from the previous Z")
            << QByteArray("G00 X1 Z5\nG00 X2 Z0\nG01 X3 Z0\nG01 X4 Z5\nG00 X5 Z5\nG00 X6 Z0\n")
            << QVariantList { 1, 0, 5, 3, "G00", 2, 0, 0, 2, "G00", 3, 0, 0, 4, "G01", 4, 0, 5, 1,
                   "G01", 5, 0, 5, 3, "G00", 6, 0, 0, 2, "G00" };
        // A G90 line still gives a point, with its missing coordinates at 0, while blank lines and
        // pure comments give none. Lower-case words are read, and g01 is stored as G01.
        QTest::newRow("comments, blank lines and G90 alone")
            << QByteArray("(header)\n\n  G90  \r\ng01 (to) x10 y20(a) z0 f300\n")
            << QVariantList { 0, 0, 0, 2, "G90", 10, 20, 0, 4, "G01" };
        QTest::newRow("a closing bracket before the opening one ends the removal")
            << QByteArray("X1 )a( Y2\n") << QVariantList { 1, 2, 0, 2, "" };
        // 1e99 doesn't fit a float and reads 0. The step from Z-1 to Z0 matches none of the four
        // kinds, so that point has kind 0; the last one stays at Z0 and draws again.
        QTest::newRow("missing and garbage words read 0")
            << QByteArray("G01 Xabc Y Z-1\nG01 X1e99 Y7\nG01 X3\n")
            << QVariantList { 0, 0, -1, 2, "G01", 0, 7, 0, 0, "G01", 3, 0, 0, 4, "G01" };
    }

    void gcodeLinesBecomePoints()
    {
        QFETCH(QByteArray, file);
        QFETCH(QVariantList, expected);
        QVERIFY(m_view->loadGcodePoints(writeGcode(file)));
        const QList<DrawPoint>& points = m_view->points();
        // The expected values form one flat list with five cells per point.
        QCOMPARE(points.size(), expected.size() / 5);
        for (int i = 0; i < points.size(); ++i) {
            const DrawPoint& p = points.at(i);
            QCOMPARE(p.x, expected.at(5 * i).toFloat());
            QCOMPARE(p.y, expected.at(5 * i + 1).toFloat());
            QCOMPARE(p.z, expected.at(5 * i + 2).toFloat());
            QCOMPARE(p.kind, expected.at(5 * i + 3).toInt());
            QCOMPARE(p.qstrG, expected.at(5 * i + 4).toString());
        }
    }

    void mappingPutsHomePixelOnHome_data()
    {
        QTest::addColumn<QPointF>("source");
        QTest::addColumn<QPointF>("target");
        // The home pixel is (365, 331). A hundred pixels to the right add 50 to the arm's Y, and a
        // hundred down add 50 to its X.
        QTest::newRow("home") << QPointF(365, 331) << QPointF(200, 0);
        QTest::newRow("right") << QPointF(465, 331) << QPointF(200, 50);
        QTest::newRow("down") << QPointF(365, 431) << QPointF(250, 0);
    }

    void mappingPutsHomePixelOnHome()
    {
        QFETCH(QPointF, source);
        QFETCH(QPointF, target);
        QVERIFY(m_view->loadGcodePoints(
            writeGcode(QString("G01 X%1 Y%2 Z0\n").arg(source.x()).arg(source.y()).toUtf8())));
        QCOMPARE(m_view->points().size(), 1);
        QCOMPARE(m_view->points().first().targetX, float(target.x()));
        QCOMPARE(m_view->points().first().targetY, float(target.y()));
    }

    void missingGcodeFileEmptiesTheList()
    {
        QVERIFY(m_view->loadGcodePoints(writeGcode("G01 X1 Y1 Z0\n")));
        QVERIFY(!m_view->loadGcodePoints(m_app->path() + "/none.gcode"));
        // The load before filled the list, so a failed load has to clear it and not keep old
        // points.
        QVERIFY(m_view->points().isEmpty());
    }

    void longAndGarbageFilesLoad()
    {
        QByteArray text;
        text.reserve(2'000'000);
        for (int i = 0; i < 100000; ++i) {
            text += (i % 7 == 0) ? QByteArray("((((") + QByteArray(40, ')') + "\n"
                                 : "G01 X" + QByteArray::number(i % 700) + " Y5 Z0\n";
        }
        text += QByteArray(5000, '\xff') + "\n\0\0 X\n";
        QVERIFY(m_view->loadGcodePoints(writeGcode(text)));
        // Every seventh of the 100000 lines holds just brackets, 14286 in all; the other 85714
        // each give a point.
        QVERIFY(m_view->points().size() > 85000);
    }

    // --- the tick ---

    void firstPointAtOnceThenStartDelayAndPacing()
    {
        // Created before the run starts, or the signal for the start would be missed.
        QSignalSpy sync(m_view.get(), &GraphicsView::syncDrawing);
        startRectangleRun();
        QCOMPARE(sync.size(), 1);
        QCOMPARE(sync.first().first().toBool(), true);
        QVERIFY(m_view->isRunning());
        // A copy, so the expected lines don't depend on what the run does with its own list.
        const QList<DrawPoint> points = m_view->points();

        tick(0);
        QCOMPARE(m_sent, QStringList { lineFor(points.at(0)) });
        QCOMPARE(m_view->currentIndex(), 1);

        // The second point waits for the start delay of 3000 ms and then until the elapsed time
        // exceeds the distance. With a distance of 5.3 it is still held at 3005 and goes out at
        // 3006.
        const float d = distance(points.at(0), points.at(1));
        tick(2999);
        tick(3000 + qint64(std::floor(d)));
        QCOMPARE(m_sent.size(), 1);
        tick(3000 + qint64(std::floor(d)) + 1);
        QCOMPARE(m_sent.size(), 2);
        QCOMPARE(m_sent.last(), lineFor(points.at(1)));
        QCOMPARE(m_view->currentIndex(), 2);
    }

    void refusedHandOverRestartsThePacingClock()
    {
        startRectangleRun();
        const QList<DrawPoint> points = m_view->points();
        tick(0);
        m_forwardOk = false;
        tick(10000);
        QCOMPARE(m_sent.size(), 2); // point 1 went; its "ok" does not reach the arm
        const float d = distance(points.at(1), points.at(2));
        tick(20000); // refused: the arm is busy, but the clock restarts here
        // The refused point is not skipped: the index stays at 2 and the same point is tried
        // again.
        QCOMPARE(m_view->currentIndex(), 2);
        m_arm->onReply("ok");
        // Counted from the refusal at 20000, not from the last line sent at 10000; by that older
        // time the point would have been due long ago.
        tick(20000 + qint64(std::floor(d)));
        QCOMPARE(m_sent.size(), 2);
        tick(20000 + qint64(std::floor(d)) + 1);
        QCOMPARE(m_sent.size(), 3);
        QCOMPARE(m_sent.last(), lineFor(points.at(2)));
    }

    void speedZeroSendsOnlyTheFirstPoint()
    {
        setSpeed("0");
        startRectangleRun();
        // The last tick is an hour after the start, so with speed 0 it is no matter of a longer
        // wait.
        for (qint64 t : { 0, 5000, 3600000 })
            tick(t);
        QCOMPARE(m_sent.size(), 1);
        QVERIFY(m_view->isRunning());
        m_view->stopRun();
    }

    void runEndsWithALiftWithoutWaitingForTheLastOk()
    {
        QSignalSpy sync(m_view.get(), &GraphicsView::syncDrawing);
        startRectangleRun();
        const QList<DrawPoint> points = m_view->points();
        qint64 t = 0;
        for (int i = 0; i < points.size(); ++i) {
            // Withholds the "ok" of the last point alone. The steps of 100000 ms are meant to
            // exceed the start delay and the distances, so each tick hands over one point.
            m_forwardOk = i + 1 < points.size();
            tick(t);
            t += 100000;
        }
        QCOMPARE(m_view->currentIndex(), points.size());
        QCOMPARE(m_arm->getState(), int(ArmMoveSent));
        // With the index past the last point this tick ends the run, though the arm still waits.
        // The closing lift above the last point is the one line more than there are points.
        tick(t);
        QVERIFY(!m_view->isRunning());
        QCOMPARE(m_sent.size(), points.size() + 1);
        QCOMPARE(m_sent.last(), upLine(points.last().targetX, points.last().targetY));
        QCOMPARE(sync.last().first().toBool(), false);
        QCOMPARE(m_view->currentIndex(), 0);
    }

    void stopLiftsAboveTheFirstPointNotAccepted()
    {
        startRectangleRun();
        const QList<DrawPoint> points = m_view->points();
        tick(0);
        tick(100000);
        m_forwardOk = false;
        tick(200000); // point 2 handed over, its "ok" still out
        // Points 0 to 2 have been handed over, so the index names point 3. The lift goes above
        // that one, not above point 2, and goes out although an "ok" is still owed.
        QCOMPARE(m_view->currentIndex(), 3);
        m_view->stopRun();
        QCOMPARE(m_sent.size(), 4);
        QCOMPARE(m_sent.last(), upLine(points.at(3).targetX, points.at(3).targetY));
        QVERIFY(!m_view->isRunning());
    }

    void stopBeforeTheFirstPointSendsNothing()
    {
        QSignalSpy sync(m_view.get(), &GraphicsView::syncDrawing);
        startRectangleRun();
        m_view->stopRun();
        QVERIFY(m_sent.isEmpty());
        // One signal for the start and one for the stop, although no line was sent.
        QCOMPARE(sync.size(), 2);
    }

    void emptyCanvasRunStopsAtTheFirstTick()
    {
        // The run does start; the first tick finds no points and ends it without a lift, there
        // being no position to lift from.
        m_view->startRun();
        tick(0);
        QVERIFY(!m_view->isRunning());
        QVERIFY(m_sent.isEmpty());
    }

    // The run belongs to the conversation it began in: a closed port ends it, says why, and
    // nothing of it (no pen lift either) goes out after; nor to the next device opened.
    void closedPortEndsTheRunAndSaysWhy()
    {
        startRectangleRun();
        const QList<DrawPoint> points = m_view->points();
        tick(0);
        QCOMPARE(m_sent, QStringList { lineFor(points.at(0)) });
        g_QSerial.close();
        tick(100000);
        QVERIFY(!m_view->isRunning());
        // Reopened so that a line of the old run would have somewhere to go; the later tick shows
        // that none is sent.
        QVERIFY(g_QSerial.open(m_device.portPath(), 115200));
        tick(200000);
        QCOMPARE(m_sent, QStringList { lineFor(points.at(0)) });
        auto* notice = m_view->findChild<QLabel*>(QStringLiteral("labelRunNotice"));
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->text(), OwedAnswers::endedText(ConversationEnd::Closed));
    }

    // --- items and gestures ---

    void picturesAreTracedPrivatelyAndBrokenFilesAreSkipped()
    {
        QTemporaryDir work;
        const QString oldCwd = QDir::currentPath();
        // The working folder is changed for the whole process, so a file looked up by its bare
        // name would be the stale one; it is set back once the picture is in.
        QDir::setCurrent(work.path());
        // A stale file in the working folder must not be picked up.
        QFile stale("tmp_save.svg");
        stale.open(QIODevice::WriteOnly);
        stale.write("<svg xmlns='http://www.w3.org/2000/svg' width='500' height='500'>"
                    "<rect width='500' height='500'/></svg>");
        stale.close();

        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so the image is free again
        // before it is saved.
        QPainter(&picture).fillRect(30, 20, 40, 30, Qt::black);
        QVERIFY(picture.save(work.filePath("shape.png")));
        QFile broken(work.filePath("broken.png"));
        broken.open(QIODevice::WriteOnly);
        broken.write("\x89PNG not really");
        broken.close();
        QFile brokenSvg(work.filePath("broken.svg"));
        brokenSvg.open(QIODevice::WriteOnly);
        brokenSvg.write("<svg><path d='M 1 1 L");
        brokenSvg.close();

        const int before = userItems(*m_view).size();
        QVERIFY(m_view->insertPicture(work.filePath("broken.png")).contains("broken.png"));
        QVERIFY(m_view->insertPicture(work.filePath("broken.svg")).contains("broken.svg"));
        // No such file was written; an extension that isn't a picture's gives no message and no
        // item.
        QCOMPARE(m_view->insertPicture(work.filePath("notes.txt")), QString());
        QCOMPARE(userItems(*m_view).size(), before);

        m_view->insertPicture(work.filePath("shape.png"));
        QDir::setCurrent(oldCwd);
        QCOMPARE(userItems(*m_view).size(), before + 1);
        QGraphicsSvgItem* svg = nullptr;
        for (QGraphicsItem* item : m_view->scene()->items()) {
            if (auto* s = qgraphicsitem_cast<QGraphicsSvgItem*>(item))
                svg = s;
        }
        QVERIFY(svg);
        QCOMPARE(svg->pos(), QPointF(0, 0));
        // The picture is 120 pixels wide and the stale drawing 500, so the width tells which of
        // them was read.
        QVERIFY2(svg->boundingRect().width() < 200, "the stale file was used");
        QVERIFY(!(svg->flags() & QGraphicsItem::ItemIsSelectable));
        // The four files are the ones written above, so tracing left nothing of its own in the
        // working folder.
        QCOMPARE(QDir(work.path()).entryList(QDir::Files).size(), 4);
    }

    // Refused by the size its header gives, or by the size of the file, before anything is
    // decoded or parsed: a picture of 20000 x 20000 pixels would take gigabytes to trace.
    void picturesAboveTheLimitsAreRefusedUnread_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("png header of 20000 x 20000")
            << "bomb.png"
            << "bomb.png has 20000 x 20000 pixels, more than the 25 megapixels this page traces; "
               "it was not inserted.";
        QTest::newRow("png of 6000 x 5000")
            << "wide.png"
            << "wide.png has 6000 x 5000 pixels, more than the 25 megapixels this page traces; it "
               "was not inserted.";
        QTest::newRow("svg above 16 MB")
            << "big.svg" << "big.svg is larger than 16 MB, the most this page inserts; it was not "
                            "inserted.";
    }
    void picturesAboveTheLimitsAreRefusedUnread()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir work;
        const QString path = work.filePath(name);
        // The length is passed explicitly because the data contains zero bytes, at which a plain
        // string would end.
        if (name == QLatin1String("bomb.png")) {
            // 69 bytes: a one-bit grey PNG whose header announces 20000 x 20000 pixels.
            const QByteArray bomb("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44"
                                  "\x52\x00\x00\x4e\x20\x00\x00\x4e\x20\x01\x00\x00\x00\x00"
                                  "\xcb\x0b\x7b\x94\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c"
                                  "\x63\x60\xa0\x3d\x00\x00\x00\x64\x00\x01\x86\x64\x3c\x35"
                                  "\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                69);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bomb);
        } else if (name.endsWith(".png")) {
            // One bit per pixel keeps this real picture of 30 megapixels under 4 MB in memory.
            QImage picture(6000, 5000, QImage::Format_Mono);
            picture.fill(0);
            QVERIFY(picture.save(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
            // Lengthens the file to one byte above the limit without writing that much; its start
            // is still a valid small drawing, so the size alone is the reason to refuse it.
            QVERIFY(file.resize(GraphicsView::MaxSvgBytes + 1));
        }
        const int before = userItems(*m_view).size();
        QCOMPARE(m_view->insertPicture(path), reason);
        QCOMPARE(userItems(*m_view).size(), before);
    }

    void drawModeSwitchesSelectability()
    {
        m_view->addText("a", QFont("DejaVu Sans", 12));
        auto* item = m_view->scene()->addRect(QRectF(0, 0, 5, 5));
        // The switch reaches items already on the scene, in both directions, and the tool's edit
        // mode is the opposite of draw mode.
        m_view->setDrawMode(false);
        QVERIFY(item->flags() & QGraphicsItem::ItemIsSelectable);
        QVERIFY(m_view->graphicTool().isEditMode());
        m_view->setDrawMode(true);
        QVERIFY(!(item->flags() & QGraphicsItem::ItemIsSelectable));
        QVERIFY(!m_view->graphicTool().isEditMode());
    }

    void gesturesTurnAndStretchTheSelectedItem()
    {
        m_view->setDrawMode(false);
        auto* item = m_view->scene()->addRect(QRectF(0, 0, 100, 50), Qt::NoPen, Qt::black);
        item->setPos(300, 200); // centre (350, 225) on the scene
        item->setFlag(QGraphicsItem::ItemIsSelectable);
        item->setSelected(true);
        QWidget* vp = m_view->viewport();
        const QPoint c(350, 225);

        // Right button: a quarter turn from the right of the centre to below it.
        sendMouse(vp, QEvent::MouseMove, c + QPoint(100, 0), Qt::NoButton, Qt::NoButton);
        m_view->graphicTool().setEditMode(false); // the gesture alone, no selection change
        sendMouse(
            vp, QEvent::MouseButtonPress, c + QPoint(100, 0), Qt::RightButton, Qt::RightButton);
        // A press on an empty part of the scene clears the selection, and the gesture works on
        // selected items.
        item->setSelected(true);
        dragTo(vp, c + QPoint(0, 100), Qt::RightButton);
        QCOMPARE(item->sceneBoundingRect().center(), QPointF(c));
        // After the quarter turn the 100 x 50 rectangle stands upright, so its width is now 50
        // while its centre stays.
        QVERIFY(std::abs(item->sceneBoundingRect().width() - 50) < 0.01);

        // Control and left: stretch twice as far along both axes.
        item->setTransform(QTransform());
        sendMouse(vp, QEvent::MouseButtonPress, c + QPoint(20, 10), Qt::LeftButton, Qt::LeftButton);
        item->setSelected(true);
        // The offset from the centre grows from (20, 10) to (40, 20), a factor of 2 on each axis,
        // so 100 x 50 becomes 200 x 100 about (350, 225).
        dragTo(vp, c + QPoint(40, 20), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(item->sceneBoundingRect(), QRectF(250, 175, 200, 100));

        // The wheel replaces the transform: one step up is 1.01 about the centre.
        QWheelEvent wheel(QPointF(c), QPointF(vp->mapToGlobal(c)), QPoint(), QPoint(0, 120),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &wheel);
        // 101 and not 202: the factor applies to the untransformed width of 100, and the stretch
        // from before is lost.
        QVERIFY(std::abs(item->sceneBoundingRect().width() - 101) < 0.01);
        QCOMPARE(item->sceneBoundingRect().center(), QPointF(c));
    }

    void exportWritesTheDemonstrationPictureNotTheScene()
    {
        m_view->addText("on the scene", QFont());
        const QString path = m_app->path() + "/export.svg";
        QVERIFY(m_view->exportSvg(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        // The view box matches the size init() gave the view; the other parts are fixed text that
        // doesn't depend on the scene.
        for (const char* part : { "<title>SVG Example</title>",
                 "<desc>This SVG file is generated by Qt.</desc>", ">Testing<", "viewBox=\"0 0 735 505\"" })
            QVERIFY2(svg.contains(part), part);
        QVERIFY(!svg.contains("on the scene"));
        QVERIFY(QSvgRenderer(path).isValid());
        // The one-argument check accepts anything.
        QVERIFY(m_view->isAccepted(QVariant()) && m_view->isAccepted(42) && m_view->isAccepted("x"));
    }

    void gesturesOnSingularItemsStayFinite()
    {
        m_view->setDrawMode(false);
        m_view->graphicTool().setEditMode(false);
        auto* item = m_view->scene()->addRect(QRectF(0, 0, 100, 50), Qt::NoPen, Qt::black);
        // A scale of 0 has no inverse, so anything that maps back through the item's transform
        // meets its edge case here.
        item->setTransform(QTransform::fromScale(0, 0));
        item->setFlag(QGraphicsItem::ItemIsSelectable);
        item->setSelected(true);
        QWidget* vp = m_view->viewport();
        const QPoint c(50, 25);
        sendMouse(vp, QEvent::MouseButtonPress, c, Qt::RightButton, Qt::RightButton);
        // A drag that ends where it began, at the middle of the untransformed rectangle, where no
        // direction and so no angle is defined.
        dragTo(vp, c, Qt::RightButton);
        dragTo(vp, c + QPoint(10, 0), Qt::RightButton);
        // Directly below that middle, with no horizontal distance: a stretch factor measured from
        // there would divide 30 by 0.
        sendMouse(vp, QEvent::MouseButtonPress, c + QPoint(0, 5), Qt::LeftButton, Qt::LeftButton);
        item->setSelected(true);
        dragTo(vp, c + QPoint(30, 5), Qt::LeftButton, Qt::ControlModifier);
        const QTransform t = item->transform();
        // These six values are the whole affine part of the transform; a single infinite or NaN
        // one would spoil the item's geometry.
        for (qreal v : { t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy() })
            QVERIFY(std::isfinite(v));
        // A sound rectangle beside the collapsed one must still come through the conversion.
        m_view->scene()->addRect(QRectF(200, 200, 30, 30), Qt::NoPen, Qt::black);
        m_view->convertSceneToPoints();
        QVERIFY(!m_view->points().isEmpty());
    }
};

// Widgets need a full QApplication, which this macro sets up before it runs the tests.
QTEST_MAIN(TestGraphicsView)
#include "tst_graphicsview.moc"
