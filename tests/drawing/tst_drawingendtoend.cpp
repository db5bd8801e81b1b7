// The drawing page through the real main window against the simulated six-axis arm over a
// pseudo-terminal: a sample drawn from Run to the final lift, its lines read back onto the
// rendered canvas, and the ways a run ends early (the window's STOP and HOMING, another tab, a
// device that hangs up) or waits (a device that answers slowly).
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "drawing/drawingpanel.h"
#include "drawing/drawingpanelform.h"
#include "drawing/graphicsview.h"
#include "mainwindow/devicerunstate.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QImage>
#include <QLabel>
#include <QMatrix4x4>
#include <QPainter>
#include <QRegularExpression>
#include <QVector3D>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// The "drawing" element of the machine's Cartesian.xml, read here on its own.
struct Templates {
    QString up;
    QString down;
    QMatrix4x4 transform; // canvas-run target to arm coordinates
    float penUp = 0;
};

bool readTemplates(const QString& path, Templates* out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    bool found = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("drawing")) {
            auto a = [&](const char* key) {
                return xml.attributes().value(QLatin1String(key)).toFloat();
            };
            // Each of a1x, a2x, a3x is where one unit of an input axis goes; a14, a24 and
            // a34 the offset.
            out->transform = QMatrix4x4(a("a11"), a("a21"), a("a31"), a("a14"), a("a12"), a("a22"),
                a("a32"), a("a24"), a("a13"), a("a23"), a("a33"), a("a34"), 0, 0, 0, 1);
            found = true;
        } else if (name == QLatin1String("up-code")) {
            out->up = xml.readElementText();
        } else if (name == QLatin1String("down-code")) {
            out->down = xml.readElementText();
        } else if (name == QLatin1String("pen-up")) {
            out->penUp = xml.readElementText().toFloat();
        }
    }
    return found && !out->up.isEmpty() && !out->down.isEmpty();
}

// A move line read back: pen down or up, and the point before the drawing transform.
struct Move {
    bool down = false;
    QVector3D source;
};

QRegularExpression templateForm(const QString& pattern, const QString& tail)
{
    QStringList parts;
    for (const QString& piece : pattern.split(QStringLiteral("%0.2f")))
        parts << QRegularExpression::escape(piece);
    return QRegularExpression(QLatin1Char('^') + parts.join(QStringLiteral("(-?\\d+\\.\\d\\d)"))
        + QRegularExpression::escape(tail) + QLatin1Char('$'));
}

std::optional<Move> readMove(const QString& line, const Templates& t, int feed)
{
    const QRegularExpression up = templateForm(t.up, QString());
    const QRegularExpression down = templateForm(t.down, QStringLiteral(" F%1").arg(feed));
    QRegularExpressionMatch m = down.match(line);
    const bool isDown = m.hasMatch();
    if (!isDown)
        m = up.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    const QVector3D arm(m.captured(1).toFloat(), m.captured(2).toFloat(), m.captured(3).toFloat());
    return Move { isDown, t.transform.inverted().map(arm) };
}

// The first idle or alarm report's position: the arm's home for the whole program run.
std::optional<QPointF> homeOf(const QString& report)
{
    const int at = report.indexOf(QLatin1String("P:"));
    if (at < 0
        || (!report.startsWith(QLatin1String("<Idle"))
            && !report.startsWith(QLatin1String("<Alarm"))))
        return std::nullopt;
    const QStringList values = report.mid(at + 2).split(QLatin1Char(','));
    if (values.size() < 2)
        return std::nullopt;
    return QPointF(values.at(0).toDouble(), values.at(1).toDouble());
}

// The canvas as the user sees it, grey, rendered here rather than by the run.
QImage renderCanvas(GraphicsView* view)
{
    QImage image(view->width(), view->height(), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    view->scene()->clearSelection();
    QPainter painter(&image);
    view->scene()->render(&painter);
    return image;
}

bool isDark(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height()
        && image.constScanLine(y)[x] < 128;
}

// Pixels on either side of an edge between dark and light.
QVector<QPoint> boundaryOf(const QImage& image)
{
    QVector<QPoint> boundary;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool dark = isDark(image, x, y);
            if (dark != isDark(image, x + 1, y) || dark != isDark(image, x - 1, y)
                || dark != isDark(image, x, y + 1) || dark != isDark(image, x, y - 1))
                boundary << QPoint(x, y);
        }
    }
    return boundary;
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, ab) / length2, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

double distance3(const DrawPoint& a, const DrawPoint& b)
{
    return std::sqrt(std::pow(a.targetX - b.targetX, 2) + std::pow(a.targetY - b.targetY, 2)
        + std::pow(a.targetZ - b.targetZ, 2));
}

// Every line the link sent and received, with the run's own clock when it was last read: for
// a move line, the time of the tick that handed the point over.
struct LinkEvent {
    bool sent;
    QString text;
    qint64 runClockMs;
};

}

class TestDrawingEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<SimDevice> m_device;
    std::unique_ptr<MainWindow> m_window;
    Templates m_templates;
    QList<LinkEvent> m_events;
    QElapsedTimer m_clock;
    std::unique_ptr<ModalAnswerer> m_answerer; // any dialog is a fault and gets rejected
    std::optional<QPointF> m_home;
    bool m_started = false; // the run's start delay is skipped, its pacing kept
    QDateTime m_runClock;

    drawingpanel* page() const { return m_window->drawingPage(); }
    GraphicsView* view() const { return page()->graphicsView(); }

    int sentCount() const
    {
        return int(std::count_if(
            m_events.begin(), m_events.end(), [](const LinkEvent& e) { return e.sent; }));
    }

    QStringList deviceLines() const
    {
        QStringList lines;
        for (const QByteArray& line : m_device->receivedLines())
            lines << QString::fromLatin1(line);
        return lines;
    }

    // A window connected to a fresh simulated arm, on the DRAWING tab in Cartesian mode.
    bool openDrawingTab(bool motion, const QString& drawSpeed = QStringLiteral("1.0000"));
    // Inserts a shipped sample from the page's list and clicks Run at the given speed.
    bool runSample(const QString& name, int feed);
    bool clickRun(int feed);
    // After the run ended: the device got every line the link sent, and then nothing.
    bool allSentLinesArrived();
    void checkLinesDrawTheCanvas(const QStringList& lines, const QImage& canvas, int feed);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void runDrawsTheSampleOnTheCanvas_data();
    void runDrawsTheSampleOnTheCanvas();
    void windowEndsARunWithOneLift_data();
    void windowEndsARunWithOneLift();
    void deviceHangingUpStopsTheRun_data();
    void deviceHangingUpStopsTheRun();
    void slowDeviceHoldsEachPointUntilItsOk();
    void everyShippedSampleDrawsToItsEnd_data();
    void everyShippedSampleDrawsToItsEnd();
    void errorAnswerEndsTheRunWithALiftAndSaysWhere();
    void stopThenRunAtOnceWaitsForTheOwedAnswers();
    void lateAnswersAfterStopHoldTheNewRunOrItDoesNotStart_data();
    void lateAnswersAfterStopHoldTheNewRunOrItDoesNotStart();
    void pauseAndResumeOweNothing();
};

void TestDrawingEndToEnd::initTestCase()
{
    g_QSerial.init();
    QSerial::timing().settleMs = 100;
    QSerial::timing().probeMs = 800;
    QSerial::timing().probeReadMs = 200;
    busyPollTiming() = BusyPollTiming { 200, 4000 };
    m_clock.start();
    // The arm takes its home from the first report after init() re-armed it; so does the test.
    connect(&g_QSerial, &QSerial::sigMessage, this, [this](int type, const QString& text) {
        if (type != SerialSent && type != SerialReceived)
            return;
        const QString line = text.trimmed();
        if (type == SerialReceived && !m_home)
            m_home = homeOf(line);
        m_events.append({ type == SerialSent, line, m_runClock.toMSecsSinceEpoch() });
    });
}

void TestDrawingEndToEnd::init()
{
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    QVERIFY(m_dir->isValid());
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(QString());
    MainWindow::resetDeviceRunState();
    g_QSerial.portEnumerator()->blockSignals(true);
    // Each case is a program run: a new arm that takes its home from the first report.
    QArm6::setFirstStatusPending(true);
    m_home.reset();
    m_started = false;
    m_answerer.reset(new ModalAnswerer);
}

void TestDrawingEndToEnd::cleanup()
{
    m_window.reset();
    m_answerer.reset();
    g_QSerial.close();
    m_device.reset();
    qunsetenv("ROVANA_EXTRA_PORTS");
    g_MachineRegistry.setCurrentName(QString());
    m_dir.reset();
}

bool TestDrawingEndToEnd::openDrawingTab(bool motion, const QString& drawSpeed)
{
    m_device.reset(new SimDevice(SimDevice::Kelvary));
    if (motion && !m_device->setMotion(true))
        return false;
    // The arm answers and reports as one does, without drawing at an arm's pace.
    m_device->setClockRate(1000);
    // Without the motion model the device reports a Cartesian arm standing still.
    SimStatus cartesian;
    cartesian.mode = ArmCartesianMode;
    m_device->setStatus(cartesian);
    if (!m_device->start())
        return false;
    qputenv("ROVANA_EXTRA_PORTS", m_device->portPath().toUtf8());
    // The onboarding guide stays closed, so that the first page switch may connect.
    if (!m_dir->replaceInFile(QStringLiteral("res/config.xml"),
            { { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" },
                { "<speed>1.0000</speed>", QStringLiteral("<speed>%1</speed>").arg(drawSpeed) } })
        || !g_SysConfig.load())
        return false;
    if (!readTemplates(m_dir->resPath(QStringLiteral("Kelvary/Cartesian.xml")), &m_templates))
        return false;

    m_window.reset(new MainWindow());
    m_window->resize(1200, 800);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return false;
    Ui_MainWindow* ui = m_window->form();
    ui->comPort->blockSignals(true);
    ui->comPort->setCurrentText(m_device->portPath());
    ui->comPort->blockSignals(false);
    ui->btn_connect->click();
    if (!g_QSerial.isOpen() || !received(*m_device, "$$"))
        return false;
    m_device->clearReceived();
    ui->buttonDraw->click();
    auto* arm = qobject_cast<QArm6*>(g_MachineRegistry.currentMachine());
    if (page()->isHidden() || !arm || !received(*m_device, "?"))
        return false;
    // The answer to the query is in: the arm has its home and stays in Cartesian mode.
    if (!QTest::qWaitFor([&] { return m_home && arm->getState() == ArmIdle; }, WaitBoundMs))
        return false;
    // Late answers to the set-up land before the record starts: the device answers in order,
    // so once a line sent now has arrived and the link owes nothing, nothing earlier is still on
    // its way. (An "ok" read after the line may be an earlier line's: the window's questions
    // after connecting and its follow of the arm go on beside the set-up.)
    if (!g_QSerial.send(QStringLiteral("G90")) || !received(*m_device, "G90")
        || !QTest::qWaitFor([] { return g_QSerial.owedAnswers().owed() == 0; }, WaitBoundMs))
        return false;
    view()->setClock([this] {
        m_runClock = QDateTime::currentDateTime().addMSecs(m_started ? 3100 : 0);
        return m_runClock;
    });
    m_device->clearReceived();
    m_events.clear();
    return arm->getRunMode() == ArmCartesianMode;
}

bool TestDrawingEndToEnd::runSample(const QString& name, int feed)
{
    QListWidget* list = page()->form()->listWidget;
    QListWidgetItem* sample = nullptr;
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemWidget(list->item(i))->windowIconText().endsWith(QLatin1Char('/') + name))
            sample = list->item(i);
    }
    if (!sample)
        return false;
    const QList<QGraphicsItem*> before = view()->scene()->items();
    emit list->itemClicked(sample);
    QGraphicsItem* picture = nullptr;
    for (QGraphicsItem* item : view()->scene()->items()) {
        if (!before.contains(item))
            picture = item;
    }
    // Left where the insertion put it, as a user leaves it.
    if (!picture)
        return false;
    return clickRun(feed);
}

bool TestDrawingEndToEnd::clickRun(int feed)
{
    page()->form()->comboBoxSpeed->setCurrentText(QString::number(feed));
    page()->form()->BtnRun->click();
    m_started = true;
    return view()->isRunning() && !page()->form()->BtnStop->isHidden();
}

bool TestDrawingEndToEnd::allSentLinesArrived()
{
    // Waits for what was sent, then a little longer: nothing may follow.
    const int sent = sentCount();
    if (!QTest::qWaitFor([&] { return m_device->receivedLines().size() >= sent; }, WaitBoundMs))
        return false;
    QTest::qWait(150);
    return m_device->receivedLines().size() == sent && sentCount() == sent;
}

void TestDrawingEndToEnd::checkLinesDrawTheCanvas(
    const QStringList& lines, const QImage& canvas, int feed)
{
    const QList<DrawPoint> points = view()->points();
    QVERIFY2(points.size() > 20, "the canvas gave too few points");
    // One line per point, then the lift.
    QCOMPARE(lines.size(), points.size() + 1);
    QList<Move> moves;
    for (int i = 0; i < lines.size(); ++i) {
        const std::optional<Move> move = readMove(lines.at(i), m_templates, feed);
        QVERIFY2(move,
            qPrintable(QStringLiteral("line %1 is no move line: %2").arg(i).arg(lines.at(i))));
        // The pen height: 0 on the paper, the machine's pen-up height above it.
        const float z = move->down ? 0.0f : m_templates.penUp;
        QVERIFY2(std::abs(move->source.z() - z) < 0.02f, qPrintable(lines.at(i)));
        moves << *move;
    }
    QVERIFY2(!moves.first().down, "the run must begin with a pen-up travel");
    QCOMPARE(points.first().kind, int(PenUpTravel));
    for (int i = 0; i < points.size(); ++i) {
        const bool down = points.at(i).kind == PenDown || points.at(i).kind == PenDownDraw;
        QVERIFY2(moves.at(i).down == down, qPrintable(lines.at(i)));
    }
    const Move& lift = moves.last();
    QVERIFY2(!lift.down, "the run must end with a lift");
    QVERIFY(std::abs(lift.source.x() - moves.at(moves.size() - 2).source.x()) < 0.02f);
    QVERIFY(std::abs(lift.source.y() - moves.at(moves.size() - 2).source.y()) < 0.02f);

    // Back to canvas pixels: the arm's X runs down the canvas and its Y across it, one unit
    // to two pixels, the canvas point (365, 331) of 735 x 505 landing on the home position.
    QVERIFY(m_home);
    const double offsetX = canvas.width() / 735.0 * 365;
    const double offsetY = canvas.height() / 505.0 * 331;
    auto toCanvas = [&](const Move& m) {
        return QPointF(
            2 * (m.source.y() - m_home->y()) + offsetX, 2 * (m.source.x() - m_home->x()) + offsetY);
    };

    // Every pen-down point lies on an edge of the dark shapes.
    const QVector<QPoint> boundary = boundaryOf(canvas);
    QVERIFY(!boundary.isEmpty());
    std::vector<bool> onEdge(size_t(canvas.width()) * size_t(canvas.height()), false);
    for (const QPoint& p : boundary)
        onEdge[size_t(p.y()) * size_t(canvas.width()) + size_t(p.x())] = true;
    QList<QPair<QPointF, QPointF>> strokes;
    QPointF previous;
    int down = 0;
    for (int i = 0; i < moves.size(); ++i) {
        const QPointF p = toCanvas(moves.at(i));
        if (moves.at(i).down) {
            ++down;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy) {
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const QPoint q(int(std::floor(p.x())) + dx, int(std::floor(p.y())) + dy);
                    near = canvas.rect().contains(q)
                        && onEdge[size_t(q.y()) * size_t(canvas.width()) + size_t(q.x())]
                        && std::hypot(q.x() + 0.5 - p.x(), q.y() + 0.5 - p.y()) <= 2.0;
                }
            }
            QVERIFY2(near,
                qPrintable(QStringLiteral("line %1 (%2) draws at canvas %3,%4, off every edge")
                               .arg(i)
                               .arg(lines.at(i))
                               .arg(p.x())
                               .arg(p.y())));
            if (points.at(i).kind == PenDownDraw)
                strokes.append({ previous, p });
        }
        previous = p;
    }
    QVERIFY(down > 20);

    // And the strokes go round the shapes: nearly every edge pixel has a stroke beside it
    // (the outlines round off sharp corners a little).
    int covered = 0;
    for (const QPoint& b : boundary) {
        const QPointF centre(b.x() + 0.5, b.y() + 0.5);
        for (const auto& s : qAsConst(strokes)) {
            if (distanceToSegment(centre, s.first, s.second) <= 2.5) {
                ++covered;
                break;
            }
        }
    }
    const double share = double(covered) / boundary.size();
    QVERIFY2(share > 0.95, qPrintable(QStringLiteral("only %1 of the edges drawn").arg(share)));
}

void TestDrawingEndToEnd::runDrawsTheSampleOnTheCanvas_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("feed");
    QTest::newRow("svg") << "star.svg" << 600;
    QTest::newRow("png") << "wheel.png" << 1000;
}

void TestDrawingEndToEnd::runDrawsTheSampleOnTheCanvas()
{
    QFETCH(QString, sample);
    QFETCH(int, feed);
    QVERIFY(openDrawingTab(true));
    QSignalSpy state(view(), &GraphicsView::syncDrawing);
    QVERIFY(runSample(sample, feed));
    const QImage canvas = renderCanvas(view()); // the run leaves the scene as it is
    QTRY_VERIFY_WITH_TIMEOUT(!view()->isRunning(), 60000);
    QVERIFY(allSentLinesArrived());
    QCOMPARE(state.size(), 2);
    QCOMPARE(state.last().first().toBool(), false);
    QVERIFY(!page()->form()->BtnRun->isHidden());
    // The simulated arm took every line: no error came back.
    for (const LinkEvent& e : qAsConst(m_events))
        QVERIFY2(e.sent || e.text == QLatin1String("ok"), qPrintable(e.text));
    checkLinesDrawTheCanvas(deviceLines(), canvas, feed);
    QVERIFY2(m_answerer->seen().isEmpty(), qPrintable(m_answerer->last().text));
}

void TestDrawingEndToEnd::windowEndsARunWithOneLift_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("around"); // the window's own lines, "lift" for the lift
    // The arm stops first, then lifts the pen (behind the marker that ends the stopped run).
    QTest::newRow("STOP") << "stop" << QStringList({ "%", "$v", "lift" });
    // The link wraps the homing line.
    QTest::newRow("HOMING") << "homing" << QStringList({ "G4 P0.1", "$h", "G01 F2000", "lift" });
    QTest::newRow("another tab") << "tab" << QStringList({ "lift", "?" });
}

void TestDrawingEndToEnd::windowEndsARunWithOneLift()
{
    QFETCH(QString, action);
    QFETCH(QStringList, around);
    QVERIFY(openDrawingTab(true));
    QVERIFY(runSample(QStringLiteral("house.svg"), 400));
    QTRY_VERIFY_WITH_TIMEOUT(sentCount() >= 8, WaitBoundMs);
    const int accepted = sentCount();
    Ui_MainWindow* ui = m_window->form();
    if (action == QLatin1String("stop"))
        ui->btn_stop->click();
    else if (action == QLatin1String("homing"))
        ui->btn_reset->click();
    else
        ui->buttonTeach->click();
    QVERIFY(!view()->isRunning());
    // After STOP the marker goes once the burst of stops is over, the lift once it is answered.
    QVERIFY(QTest::qWaitFor([&] { return sentCount() >= accepted + around.size(); }, WaitBoundMs));
    QVERIFY(allSentLinesArrived());

    const QStringList lines = deviceLines();
    QCOMPARE(lines.size(), accepted + around.size());
    const QList<DrawPoint> points = view()->points();
    for (int i = 0; i < around.size(); ++i) {
        const QString& line = lines.at(accepted + i);
        if (around.at(i) != QLatin1String("lift")) {
            QCOMPARE(line, around.at(i));
            continue;
        }
        // Above the first point that the arm had not taken.
        const std::optional<Move> lift = readMove(line, m_templates, 400);
        QVERIFY2(lift && !lift->down, qPrintable(line));
        QVERIFY(std::abs(lift->source.x() - points.at(accepted).targetX) < 0.01f);
        QVERIFY(std::abs(lift->source.y() - points.at(accepted).targetY) < 0.01f);
        QVERIFY(std::abs(lift->source.z() - m_templates.penUp) < 0.01f);
    }
    QVERIFY(!page()->form()->BtnRun->isHidden());
    QVERIFY2(m_answerer->seen().isEmpty(), qPrintable(m_answerer->last().text));
}

void TestDrawingEndToEnd::deviceHangingUpStopsTheRun_data()
{
    QTest::addColumn<bool>("afterReply"); // else the device is closed between replies
    QTest::newRow("hang-up after an ok") << true;
    QTest::newRow("device closed") << false;
}

void TestDrawingEndToEnd::deviceHangingUpStopsTheRun()
{
    QFETCH(bool, afterReply);
    // The device answers from its table, so that one answer can hang up.
    QVERIFY(openDrawingTab(!afterReply));
    QObject scope;
    qint64 closedAt = -1;
    connect(&g_QSerial, &QSerial::sigMessage, &scope, [&](int type, const QString&) {
        if (type == SerialClosed && closedAt < 0)
            closedAt = m_clock.elapsed();
    });
    qint64 stoppedAt = -1;
    connect(view(), &GraphicsView::syncDrawing, &scope, [&](bool on) {
        if (!on)
            stoppedAt = m_clock.elapsed();
    });
    QVERIFY(runSample(QStringLiteral("star.svg"), 400));
    // Eight lines on the device, not only out of the link: a line still in the terminal when
    // the device goes away never reaches it.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->receivedLines().size() >= 8, WaitBoundMs);
    if (afterReply) {
        SimReply last = SimReply::lines({ "ok" });
        last.hangUp = true;
        m_device->setDefaultReply(last);
    } else {
        m_device->hangUp();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!g_QSerial.isOpen(), WaitBoundMs);
    // The device's going ends the run (nothing else would: no answer comes any more), and
    // the port closes.
    QTRY_VERIFY_WITH_TIMEOUT(!view()->isRunning(), WaitBoundMs);
    QTRY_VERIFY_WITH_TIMEOUT(closedAt >= 0, WaitBoundMs);
    QVERIFY(stoppedAt >= 0);
    QVERIFY(!page()->form()->BtnRun->isHidden());
    QCOMPARE(m_window->form()->btn_connect->text(), QStringLiteral("UNCONNECTED"));
    // The device saw lines of the run only, none after it went away.
    const QStringList lines = deviceLines();
    QVERIFY(lines.size() >= 8 && lines.size() < view()->points().size());
    for (const QString& line : lines)
        QVERIFY2(readMove(line, m_templates, 400), qPrintable(line));
}

void TestDrawingEndToEnd::slowDeviceHoldsEachPointUntilItsOk()
{
    // A twentieth of a unit per millisecond: a segment of a unit waits as long as an answer.
    // The device answers from its table, each "ok" 20 ms late. Small straight letters keep the
    // run short.
    QVERIFY(openDrawingTab(false, QStringLiteral("0.05")));
    m_device->setDefaultReply(SimReply::lines({ "ok" }, 20));
    page()->form()->plainTextEdit->setPlainText(QStringLiteral("LIT"));
    page()->form()->btn_AddText->click();
    QVERIFY(clickRun(800));
    QTRY_VERIFY_WITH_TIMEOUT(!view()->isRunning(), 60000);
    QVERIFY(allSentLinesArrived());
    const QList<DrawPoint> points = view()->points();
    QCOMPARE(sentCount(), points.size() + 1);

    int index = -1; // the point of the last line sent
    qint64 sentAt = 0;
    bool answered = true;
    int waitedOnPace = 0;
    for (const LinkEvent& e : qAsConst(m_events)) {
        if (!e.sent) {
            answered = answered || e.text == QLatin1String("ok");
            continue;
        }
        ++index;
        if (index == points.size())
            break; // the final lift goes without waiting for the last answer
        // The second point's clock runs from the skipped start delay, not from the first.
        if (index > 1) {
            QVERIFY2(answered,
                qPrintable(
                    QStringLiteral("point %1 went before the ok of %2").arg(index).arg(index - 1)));
            // A twentieth of a unit per ms; the time between the ticks that handed them over.
            const double pace = distance3(points.at(index - 1), points.at(index)) / 0.05;
            QVERIFY2(e.runClockMs - sentAt >= pace - 1e-3,
                qPrintable(QStringLiteral("point %1 after %2 ms, %3 ms due")
                               .arg(index)
                               .arg(e.runClockMs - sentAt)
                               .arg(pace)));
            waitedOnPace += pace > 40;
        }
        answered = false;
        sentAt = e.runClockMs;
    }
    QVERIFY2(waitedOnPace > 3, "no segment was long enough to show the pacing");
    QVERIFY2(m_answerer->seen().isEmpty(), qPrintable(m_answerer->last().text));
}

void TestDrawingEndToEnd::everyShippedSampleDrawsToItsEnd_data()
{
    QTest::addColumn<QString>("sample");
    const QDir samples(QStringLiteral(ROVANA_SOURCE_DIR "/res/app/samples/svg"));
    for (const QString& name : samples.entryList(
             { "*.svg", "*.png", "*.jpg" }, QDir::Files, QDir::Name | QDir::IgnoreCase))
        QTest::newRow(qPrintable(name)) << name;
}

// Inserted as a user inserts it, in the window at its first size, each shipped sample lies
// where the six-axis arm reaches: the simulated arm takes every point (it answers a pose out
// of its reach with E118).
void TestDrawingEndToEnd::everyShippedSampleDrawsToItsEnd()
{
    QFETCH(QString, sample);
    QVERIFY(openDrawingTab(true));
    QVERIFY(runSample(sample, 1000));
    QTRY_VERIFY_WITH_TIMEOUT(!view()->isRunning(), 120000);
    QVERIFY(allSentLinesArrived());
    for (const LinkEvent& e : qAsConst(m_events))
        QVERIFY2(e.sent || e.text == QLatin1String("ok"), qPrintable(e.text));
    QVERIFY(view()->points().size() > 20);
    // Every point, then the lift.
    QCOMPARE(sentCount(), view()->points().size() + 1);
    QVERIFY2(m_answerer->seen().isEmpty(), qPrintable(m_answerer->last().text));
}

// An error word in answer to a move ends the run as Stop does, the pen lifted where it stands,
// and the page says at which point and what the device answered.
void TestDrawingEndToEnd::errorAnswerEndsTheRunWithALiftAndSaysWhere()
{
    QVERIFY(openDrawingTab(false));
    m_device->setReplyToLine(5, SimReply::lines({ "Error:E118 OUT OF WORKSPACE" }));
    m_answerer->clickButton(QStringLiteral("btnClose"));
    QVERIFY(runSample(QStringLiteral("star.svg"), 400));
    QTRY_VERIFY_WITH_TIMEOUT(!view()->isRunning(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_answerer->allAnswered(), 10000);
    QVERIFY(m_answerer->errors().isEmpty());
    const QList<DrawPoint> points = view()->points();
    QCOMPARE(m_answerer->last().text,
        QStringLiteral("The drawing stopped at point 5 of %1: the device answered "
                       "\"Error:E118 OUT OF WORKSPACE\".")
            .arg(points.size()));
    QVERIFY(allSentLinesArrived());
    // Five points, then the lift above the fourth, where the pen stands.
    const QStringList lines = deviceLines();
    QCOMPARE(lines.size(), 6);
    const std::optional<Move> lift = readMove(lines.last(), m_templates, 400);
    QVERIFY2(lift && !lift->down, qPrintable(lines.last()));
    QVERIFY(std::abs(lift->source.x() - points.at(3).targetX) < 0.01f);
    QVERIFY(std::abs(lift->source.y() - points.at(3).targetY) < 0.01f);
    QVERIFY(std::abs(lift->source.z() - m_templates.penUp) < 0.01f);
    QVERIFY(!page()->form()->BtnRun->isHidden());
    QVERIFY(page()->form()->BtnStop->isHidden());
}

// Stop while the device still owes an answer, Run again at once: the new run waits for the
// answers owed to the stopped run's lines, so that each of its lines waits for its own "ok".
void TestDrawingEndToEnd::stopThenRunAtOnceWaitsForTheOwedAnswers()
{
    QVERIFY(openDrawingTab(false));
    m_device->setDefaultReply(SimReply::lines({ "ok" }, 400)); // every answer 400 ms late
    QVERIFY(runSample(QStringLiteral("star.svg"), 400));
    QVERIFY(m_device->waitForLines(2, 10000)); // the second point is out, its answer owed
    page()->form()->BtnStop->click();
    QTest::qWait(50);
    QVERIFY(clickRun(400));
    const int stoppedLines = sentCount();
    QTRY_VERIFY_WITH_TIMEOUT(sentCount() >= stoppedLines + 4, 20000);
    const int runLines = sentCount();
    page()->form()->BtnStop->click(); // its lift goes at once, as Stop's lift always does

    // The device answers in order: the n-th "ok" answers the n-th line. Each line of the new
    // run goes out only after the answer to the line before it.
    int sent = 0;
    int answered = 0;
    for (const LinkEvent& e : qAsConst(m_events)) {
        if (!e.sent) {
            answered += e.text == QLatin1String("ok");
            continue;
        }
        if (sent >= stoppedLines && sent < runLines)
            QVERIFY2(answered >= sent,
                qPrintable(QStringLiteral("line %1 (%2) went with %3 answers in")
                               .arg(sent + 1)
                               .arg(e.text)
                               .arg(answered)));
        ++sent;
    }
    QVERIFY(runLines >= stoppedLines + 4);
}

// The device keeps the answers to the stopped run's point and lift: the new run's first point
// goes out only once they have come (later than any fixed wait of a few seconds), or, when the
// bound runs out first, the run does not start and the page says why.
void TestDrawingEndToEnd::lateAnswersAfterStopHoldTheNewRunOrItDoesNotStart_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("answers 3.5 s late") << true;
    QTest::newRow("bound runs out") << false;
}

void TestDrawingEndToEnd::lateAnswersAfterStopHoldTheNewRunOrItDoesNotStart()
{
    QFETCH(bool, answered);
    QVERIFY(openDrawingTab(false));
    // The window's questions after connecting are answered before the device goes quiet.
    QTRY_COMPARE_WITH_TIMEOUT(g_QSerial.owedAnswers().owed(), 0, WaitBoundMs);
    m_device->setDefaultReply(SimReply::silence());
    QVERIFY(runSample(QStringLiteral("star.svg"), 400));
    QVERIFY(m_device->waitForLines(1, 10000));
    page()->form()->BtnStop->click(); // the lift: two answers owed
    QCOMPARE(g_QSerial.owedAnswers().owed(), 2);
    m_device->setDefaultReply(SimReply::lines({ "ok" }));
    const int saved = OwedAnswers::startBoundMs();
    if (answered)
        QTimer::singleShot(3500, this, [this] { m_device->write("ok\r\nok\r\n"); });
    else
        OwedAnswers::startBoundMs() = 300;
    const int stoppedLines = sentCount();
    const bool running = clickRun(400);
    OwedAnswers::startBoundMs() = saved;
    auto* notice = view()->findChild<QLabel*>(QStringLiteral("labelRunNotice"));
    if (!answered) {
        QVERIFY(!running);
        QVERIFY(notice && !notice->isHidden());
        QCOMPARE(notice->text(), OwedAnswers::stoppedTimedOutText());
        QVERIFY(!page()->form()->BtnRun->isHidden());
        QVERIFY(allSentLinesArrived());
        QCOMPARE(sentCount(), stoppedLines);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(sentCount() >= stoppedLines + 4, 20000);
    // The Stop's pen lift goes out at once by design, whatever is owed: the run's own lines
    // are those before it.
    const QList<LinkEvent> run = m_events;
    page()->form()->BtnStop->click();
    QVERIFY(notice && notice->isHidden());
    // The n-th answer answers the n-th line that owes one: each line of the new run goes out
    // only after every line before it was answered.
    int owing = 0;
    int answers = 0;
    int sent = 0;
    for (const LinkEvent& e : run) {
        if (!e.sent) {
            answers += e.text == QLatin1String("ok");
            continue;
        }
        if (sent++ >= stoppedLines && e.text != QLatin1String("?")) {
            QVERIFY2(answers >= owing,
                qPrintable(QStringLiteral("%1 went with %2 answers owed")
                               .arg(e.text)
                               .arg(owing - answers)));
        }
        if (e.text != QLatin1String("?"))
            ++owing;
    }
}

// The arm's firmware answers neither PAUSE's "!" nor CONTINUE's "~": they owe nothing, and a
// run after them starts at once.
void TestDrawingEndToEnd::pauseAndResumeOweNothing()
{
    QVERIFY(openDrawingTab(true));
    QTRY_COMPARE_WITH_TIMEOUT(g_QSerial.owedAnswers().owed(), 0, WaitBoundMs);
    QVERIFY(g_QSerial.send(QStringLiteral("!")));
    QVERIFY(g_QSerial.send(QStringLiteral("~")));
    QVERIFY(received(*m_device, "~"));
    QCOMPARE(g_QSerial.owedAnswers().owed(), 0);
    const int before = m_device->receivedLines().size();
    QVERIFY(runSample(QStringLiteral("star.svg"), 400));
    // No wait: the notice never showed, and the points go out.
    QVERIFY(!view()->findChild<QLabel*>(QStringLiteral("labelRunNotice")));
    QVERIFY(m_device->waitForLines(before + 2, WaitBoundMs));
    page()->form()->BtnStop->click();
}

QTEST_MAIN(TestDrawingEndToEnd)
#include "tst_drawingendtoend.moc"
