#include "drawing/graphicsview.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/usertextfile.h"
#include "core/xsysconfig.h"
#include "drawing/gcodegenerator.h"
#include "drawing/imagetracer.h"
#include "geometry/cvec3.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsPathItem>
#include <QGraphicsSvgItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QXmlStreamReader>

#include <climits>
#include <cmath>

namespace {

// The canvas size that the run's mapping was laid out for, and the canvas point that lands on
// the arm's home position there.
constexpr float kLayoutWidth = 735;
constexpr float kLayoutHeight = 505;
constexpr float kHomeColumn = 365;
constexpr float kHomeRow = 331;

constexpr int kStartDelayMs = 3000;

// A G-code number; garbage, infinity and not-a-number read as 0, so nothing unbounded reaches
// the arm.
float wordValue(const QString& text)
{
    const float value = text.toFloat();
    return std::isfinite(value) ? value : 0.0f;
}

int truncated(float value)
{
    if (value >= float(INT_MAX))
        return INT_MAX;
    if (value <= float(INT_MIN))
        return INT_MIN;
    return int(value);
}

int moveKind(int previousZ, float z)
{
    if (previousZ > 0)
        return z > 0 ? PenUpTravel : PenDown;
    if (previousZ == 0)
        return z > 0 ? PenLift : PenDownDraw;
    return 0;
}

// A scale factor from the pointer's travel; an axis the pointer started on keeps its size.
qreal stretchFactor(qreal from, qreal to)
{
    const qreal factor = std::abs(to) / std::abs(from);
    return std::isfinite(factor) && factor != 0 ? factor : 1;
}

QPen strokePen(const QColor& colour, int width)
{
    return QPen(colour, width, Qt::SolidLine);
}

}

GraphicsView::GraphicsView(QWidget* parent)
    : QGraphicsView(parent)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAutoFillBackground(true);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // Without a frame the viewport is the whole view, so scene, view and event positions agree.
    setFrameShape(QFrame::NoFrame);
    clearScene();
    posLabel = new QLabel(this);
    posLabel->resize(200, 20);
    posLabel->hide();
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, SIGNAL(timeout()), this, SLOT(OnTick()));
    sendIndex = 0;
    bDrawMode = false;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* canvasScene = new QGraphicsScene(this);
    canvasScene->setSceneRect(0, 0, width(), height());
    setScene(canvasScene);
    tool.attach(canvasScene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(&g_QSerial, &QSerial::sigMessage, this, &GraphicsView::onSerialMessage);
}

GraphicsView::~GraphicsView()
{
    timer.stop();
    clearScene();
    tool.detach();
    QGraphicsScene* canvasScene = scene();
    setScene(nullptr);
    delete canvasScene;
}

void GraphicsView::setClock(Clock c) { clock = std::move(c); }

QString GraphicsView::tracedSvgPath() { return appDir() + QStringLiteral("/tmp_save_svg_pmrx.svg"); }

QString GraphicsView::gcodePath() { return appDir() + QStringLiteral("/tmp_save_svg_pmrx.gcode"); }

void GraphicsView::clearScene()
{
    tool.detach();
    if (QGraphicsScene* canvasScene = scene()) {
        // Top-level items only: each takes its children along, so no pointer of the list is
        // used after its item is gone. An SVG item owns its renderer.
        const QList<QGraphicsItem*> items = canvasScene->items();
        for (QGraphicsItem* item : items) {
            if (!item->parentItem() && !tool.isToolItem(item))
                delete item;
        }
    }
    tool.attach(scene());
    samples.clear();
    strokePoints.clear();
    viewport()->update();
}

QString GraphicsView::insertPicture(QString path)
{
    if (!scene())
        return QString();
    // Before any reader opens it: a pipe named like a picture would hold the window.
    const QString notAFile = UserTextFile::notAFile(path);
    if (!notAFile.isEmpty())
        return notAFile;
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString suffix = info.suffix().toLower();
    QString svgPath;
    // A private folder: a fixed name in the working folder could be a prepared link.
    QTemporaryDir traceDir;
    if (suffix == QLatin1String("svg")) {
        // The renderer reads the whole file and keeps its tree: a bound on the file is a bound
        // on both.
        if (info.size() > MaxSvgBytes) {
            return tr("%1 is larger than %2 MB, the most this page inserts; it was not inserted.")
                .arg(name)
                .arg(MaxSvgBytes >> 20);
        }
        svgPath = path;
    } else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("png")
        || suffix == QLatin1String("bmp")) {
        if (!traceDir.isValid())
            return tr("%1 was not inserted: no temporary folder for its tracing.").arg(name);
        // The size from the header, before a pixel is decoded: a small file may stand for a
        // picture of gigabytes, and tracing takes memory and time by the pixel.
        QImageReader header(path);
        header.setDecideFormatFromContent(true);
        const QSize size = header.size();
        if (!size.isValid())
            return tr("%1 is not a picture this page can read: %2").arg(name, header.errorString());
        if (qint64(size.width()) * size.height() > MaxPicturePixels) {
            return tr("%1 has %2 x %3 pixels, more than the %4 megapixels this page traces; it "
                      "was not inserted.")
                .arg(name)
                .arg(size.width())
                .arg(size.height())
                .arg(MaxPicturePixels / 1000000);
        }
        svgPath = traceDir.filePath(QStringLiteral("tmp_save.svg"));
        ImageTracer tracer = ImageTracer::loadFile(path);
        if (tracer.image().isNull())
            return tr("%1 is not a picture this page can read.").arg(name);
        if (!tracer.traceToSvg(svgPath, tracer.image().size(), ImageTracer::ModeEdgeDection)) {
            g_AppLog.log(QStringLiteral("picture not traced: ") + path);
            return tr("%1 could not be traced; it was not inserted.").arg(name);
        }
    } else {
        return QString();
    }

    auto* item = new QGraphicsSvgItem();
    auto* renderer = new QSvgRenderer(svgPath, item);
    if (!renderer->isValid()) {
        g_AppLog.log(QStringLiteral("svg file not read: ") + path);
        delete item;
        return tr("%1 is not an SVG file this page can read.").arg(name);
    }
    item->setSharedRenderer(renderer);
    item->setFlag(QGraphicsItem::ItemIsSelectable, !bDrawMode);
    scene()->addItem(item);
    return QString();
}

void GraphicsView::addText(QString text, QFont font)
{
    if (!scene())
        return;
    auto* item = new QGraphicsTextItem();
    item->setPlainText(text);
    item->setFont(font);
    item->setDefaultTextColor(Qt::black);
    item->setFlag(QGraphicsItem::ItemIsSelectable, !bDrawMode);
    item->setPos(geometry().width() / 2, geometry().height() / 2);
    scene()->addItem(item);
}

void GraphicsView::setDrawMode(bool on)
{
    bDrawMode = on;
    tool.setEditMode(!on);
    if (!scene())
        return;
    const QList<QGraphicsItem*> items = scene()->items();
    for (QGraphicsItem* item : items) {
        if (!tool.isToolItem(item))
            item->setFlag(QGraphicsItem::ItemIsSelectable, !on);
    }
}

void GraphicsView::deleteSelected()
{
    const QList<QGraphicsItem*> items = tool.groupedItems();
    tool.ungroup();
    for (QGraphicsItem* item : items) {
        if (item->scene())
            item->scene()->removeItem(item);
        delete item;
    }
}

bool GraphicsView::exportSvg(QString path)
{
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setSize(size());
    generator.setViewBox(QRect(QPoint(0, 0), size()));
    generator.setTitle(QStringLiteral("SVG Example"));
    generator.setDescription(QStringLiteral("This SVG file is generated by Qt."));
    QPainter painter;
    painter.begin(&generator);
    painter.setFont(QFont(QStringLiteral("Times"), 14, QFont::Bold));
    painter.drawText(10, 30, QStringLiteral("Testing"));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(10, 40, 200, 40);
    painter.drawRect(10, 50, 120, 60);
    painter.drawEllipse(150, 50, 100, 60);
    QPainterPath wedge;
    wedge.moveTo(10, 130);
    wedge.lineTo(90, 130);
    wedge.lineTo(50, 190);
    wedge.closeSubpath();
    painter.fillPath(wedge, Qt::blue);
    QPainterPath blob;
    blob.moveTo(120, 160);
    blob.cubicTo(160, 110, 220, 210, 260, 160);
    blob.lineTo(260, 200);
    blob.lineTo(120, 200);
    blob.closeSubpath();
    painter.fillPath(blob, Qt::red);
    painter.end();
    return true;
}

bool GraphicsView::isAccepted(const QVariant&) const
{
    return true;
}

bool GraphicsView::sampleAt(int i, QPointF& pos) const
{
    if (i < 0 || i >= samples.size()) {
        pos = QPointF(0, 0);
        return false;
    }
    pos = samples.at(i).pos;
    return true;
}

QGraphicsItem* GraphicsView::selectedItem() const
{
    if (!scene())
        return nullptr;
    const QList<QGraphicsItem*> selected = scene()->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void GraphicsView::showPosition(QPointF pos)
{
    posLabel->setText(QString::asprintf("X:%0.2f,Y:%0.2f", pos.x(), pos.y()));
}

void GraphicsView::addSample(QPointF viewPos, bool newStroke)
{
    samples.append({ QDateTime::currentDateTime(), toCanvas(viewPos), newStroke });
}

void GraphicsView::commitStrokes()
{
    if (samples.isEmpty() || !scene())
        return;
    QPainterPath path(toView(samples.first().pos));
    for (int i = 1; i < samples.size(); ++i) {
        const QPointF p = toView(samples.at(i).pos);
        if (samples.at(i).bNewStroke)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    auto* item = scene()->addPath(path, strokePen(Qt::black, 3), Qt::NoBrush);
    item->setFlag(QGraphicsItem::ItemIsSelectable, !bDrawMode);
    samples.clear();
}

void GraphicsView::mousePressEvent(QMouseEvent* event)
{
    QGraphicsView::mousePressEvent(event);
    tool.mousePress(event);
    lastPressPos = toCanvas(event->pos());
    if (event->button() == Qt::LeftButton && bDrawMode) {
        commitStrokes();
        addSample(event->pos(), true);
        viewport()->update();
        showPosition(toCanvas(event->pos()));
    }
}

void GraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    tool.mouseMove(event);
    if (bDrawMode) {
        if (event->buttons() == Qt::LeftButton) {
            const QRect inside = viewport()->rect();
            if (!inside.contains(event->pos())) {
                lastMousePos = event->pos();
                return;
            }
            if (samples.isEmpty() || inside.contains(lastMousePos)) {
                addSample(event->pos(), false);
            } else {
                // Back in after leaving: the stroke ended at the last point inside.
                commitStrokes();
                addSample(event->pos(), true);
            }
            viewport()->update();
            lastMousePos = event->pos();
        } else {
            commitStrokes();
        }
        showPosition(toCanvas(event->pos()));
    } else if (event->buttons() & Qt::RightButton) {
        turnSelected(event->pos());
    } else if ((event->modifiers() & Qt::ControlModifier) && event->buttons() == Qt::LeftButton) {
        stretchSelected(event->pos());
    }
    QGraphicsView::mouseMoveEvent(event);
}

// The gestures measure the press and the pointer in scene coordinates, like the item's centre.
void GraphicsView::extendSelectedTransform(QPointF pointer, const GestureStep& step)
{
    QGraphicsItem* item = selectedItem();
    if (!item)
        return;
    const QPointF c = item->boundingRect().center();
    const QPointF o = c + item->pos();
    const QPointF a = toView(lastPressPos) - o;
    const QPointF b = pointer - o;
    lastPressPos = toCanvas(pointer);
    QTransform t = item->transform();
    t.translate(c.x(), c.y());
    if (!step(t, a, b))
        return;
    t.translate(-c.x(), -c.y());
    item->setTransform(t);
}

void GraphicsView::turnSelected(QPointF pointer)
{
    extendSelectedTransform(pointer, [](QTransform& t, QPointF a, QPointF b) {
        const qreal lengths = std::hypot(a.x(), a.y()) * std::hypot(b.x(), b.y());
        if (!(lengths > 0) || !std::isfinite(lengths))
            return false;
        const qreal cosine = qBound<qreal>(-1, QPointF::dotProduct(a, b) / lengths, 1);
        const qreal angle = std::acos(cosine) * 180 / M_PI;
        const qreal cross = std::trunc(a.x() * b.y() - a.y() * b.x());
        t.rotate(cross < 0 ? -angle : angle);
        return true;
    });
}

void GraphicsView::stretchSelected(QPointF pointer)
{
    extendSelectedTransform(pointer, [](QTransform& t, QPointF a, QPointF b) {
        t.scale(stretchFactor(a.x(), b.x()), stretchFactor(a.y(), b.y()));
        return true;
    });
}

void GraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    tool.mouseRelease(event);
    QGraphicsView::mouseReleaseEvent(event);
}

void GraphicsView::wheelEvent(QWheelEvent* event)
{
    QGraphicsView::wheelEvent(event);
    QGraphicsItem* item = selectedItem();
    if (!item)
        return;
    const qreal factor = item->scale() * (event->angleDelta().y() > 0 ? 1.01 : 0.99);
    const QPointF c = item->boundingRect().center();
    QTransform t;
    t.translate(c.x(), c.y());
    t.scale(factor, factor);
    t.translate(-c.x(), -c.y());
    item->setTransform(t);
}

void GraphicsView::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(strokePen(Qt::black, 3));
    for (int i = 0; i + 1 < samples.size(); ++i) {
        if (!samples.at(i + 1).bNewStroke)
            painter.drawLine(toView(samples.at(i).pos), toView(samples.at(i + 1).pos));
    }
    painter.setPen(strokePen(Qt::red, 2));
    for (int i = 0; i < sendIndex && i + 1 < runPoints.size(); ++i) {
        const DrawPoint& from = runPoints.at(i);
        const DrawPoint& to = runPoints.at(i + 1);
        if (!(from.z > 0) || !(to.z > 0))
            painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
    }
}

void GraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (!scene())
        return;
    const QSize size = event->size();
    center = QPoint(size.width() / 2, size.height() / 2);
    scene()->setSceneRect(0, 0, size.width(), size.height());
}

void GraphicsView::onSerialMessage(int type, const QString& text)
{
    if (type != SerialReceived)
        return;
    if (isRunning() && endIfConversationEnded())
        return;
    // Only an answer refuses a point: a value read back holds any words.
    if (!OwedAnswers::isRefusal(text))
        return;
    // Only an error reply to the run's own point refuses it (or an alarm that answers no line);
    // one to another line (a stopped run's point, another page's line, a jog) does not: the
    // link's record says which line it answers.
    const quint64 answering = g_QSerial.answeringLine();
    if (answering != 0 && answering != m_awaitedLine)
        return;
    if (isRunning() && sendIndex > 0)
        endRunOnError(text.trimmed());
}

void GraphicsView::endRunOnError(const QString& reply)
{
    // With one point owed at a time the error answers the last one handed over; the pen is
    // lifted where it stands, above the point before it (nothing when the device took none).
    const int refused = sendIndex - 1;
    const int count = runPoints.size();
    if (auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine()))
        arm->SwitchState(ArmIdle);
    if (refused > 0 && refused <= count) {
        const DrawPoint& p = runPoints.at(refused - 1);
        sendPoint(p.targetX, p.targetY, p.targetZ + 5, PenLift);
    }
    sendIndex = 0;
    viewport()->update();
    timer.stop();
    emit syncDrawing(false);
    g_AppLog.logf("drawing stopped at point %d of %d: %s", refused + 1, count,
        reply.toUtf8().constData());
    emit runFailed(refused + 1, count, reply);
}

void GraphicsView::startRun()
{
    tool.ungroup();
    g_AppLog.debug("convert drawing data");
    const QString fault = convertSceneToPoints();
    if (!fault.isEmpty()) {
        showNotice(fault);
        emit syncDrawing(false);
        return;
    }
    g_AppLog.debug("start drawing");
    viewport()->update();
    sendIndex = 0;
    m_awaitedLine = 0;
    m_stopRequested = false;
    m_run = g_QSerial.owedAnswers().beginRun();
    emit syncDrawing(true);
    // The first point goes out with nothing older owed (a stopped run's point and lift,
    // another page's line), so that every answer the run takes is its own.
    const OwedAnswers::StartWait wait = g_QSerial.owedAnswers().waitForStart(m_run,
        [this] { return m_stopRequested; }, [this](const QString& text) { showNotice(text); });
    if (wait == OwedAnswers::StartWait::Ended) {
        showNotice(OwedAnswers::endedText(g_QSerial.owedAnswers().endOf(m_run.conversation)));
        emit syncDrawing(false);
        return;
    }
    if (wait == OwedAnswers::StartWait::TimedOut) {
        showNotice(g_QSerial.owedAnswers().timedOutText(m_run));
        g_AppLog.debug("drawing not started: answers still owed");
        emit syncDrawing(false);
        return;
    }
    if (wait == OwedAnswers::StartWait::Stopped)
        return; // stopRun has ended it
    showNotice(QString());
    timer.start(1);
    lastSendTime = now().addMSecs(kStartDelayMs);
}

void GraphicsView::showNotice(const QString& text)
{
    if (!m_notice) {
        if (text.isEmpty())
            return;
        m_notice = new QLabel(this);
        m_notice->setObjectName(QStringLiteral("labelRunNotice"));
        m_notice->setTextFormat(Qt::PlainText);
        m_notice->setWordWrap(true);
        m_notice->move(4, 24);
    }
    m_notice->setText(text);
    m_notice->resize(qMax(200, width() - 8), m_notice->heightForWidth(qMax(200, width() - 8)));
    m_notice->setVisible(!text.isEmpty());
}

void GraphicsView::stopRun()
{
    m_stopRequested = true;
    if (sendIndex > 0 && !runPoints.isEmpty()) {
        if (auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine()))
            arm->SwitchState(ArmIdle);
        // Above the first point the arm has not taken, or the last one after a finished run.
        const DrawPoint& p
            = sendIndex < runPoints.size() ? runPoints.at(sendIndex) : runPoints.last();
        sendPoint(p.targetX, p.targetY, p.targetZ + 5, PenLift);
    }
    sendIndex = 0;
    viewport()->update();
    timer.stop();
    emit syncDrawing(false);
    g_AppLog.debug("stop drawing");
}

bool GraphicsView::endIfConversationEnded()
{
    const OwedAnswers& owed = g_QSerial.owedAnswers();
    if (owed.isCurrent(m_run))
        return false;
    // stopRun lifts the pen of nothing: the device it would reach is another conversation's.
    stopRun();
    showNotice(OwedAnswers::endedText(owed.endOf(m_run.conversation)));
    g_AppLog.logf("drawing ended: the conversation with the device ended");
    return true;
}

void GraphicsView::sendPoint(float x, float y, float z, int kind)
{
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    if (!arm)
        return;
    // The run's points reach only the conversation it began in (this is the link's thread:
    // nothing changes the port between this check and the send).
    if (!g_QSerial.owedAnswers().isCurrent(m_run))
        return;
    if (arm->moveTo(x, y, z, kind, m_run)) {
        m_awaitedLine = arm->lastMoveLine();
        ++sendIndex;
    }
}

void GraphicsView::sendPoint(const DrawPoint& point)
{
    sendPoint(point.targetX, point.targetY, point.targetZ, point.kind);
}

void GraphicsView::OnTick()
{
    if (endIfConversationEnded())
        return;
    if (!g_QSerial.isOpen() || sendIndex < 0) {
        stopRun();
        return;
    }
    // The next point waits for the last one's own answer, and for every line sent meanwhile
    // (a jog, another page's): an "ok" owed to another line frees the arm's state, but not this.
    const OwedAnswers& owed = g_QSerial.owedAnswers();
    if (!owed.isAnswered(m_awaitedLine) || owed.owedToOthers(m_run) != 0)
        return;
    // The run ends once its last point is answered: a refusal of it still stops the run and
    // says so, and the lift goes out with nothing owed.
    if (sendIndex >= runPoints.size()) {
        stopRun();
        return;
    }
    if (sendIndex == 0) {
        sendPoint(runPoints.first());
        return;
    }
    const DrawPoint& from = runPoints.at(sendIndex - 1);
    const DrawPoint& to = runPoints.at(sendIndex);
    const CVec3 step = CVec3(to.targetX, to.targetY, to.targetZ)
                           .minus(CVec3(from.targetX, from.targetY, from.targetZ));
    const float d = std::sqrt(step.dot(step));
    const QDateTime t = now();
    const float e = float(lastSendTime.msecsTo(t));
    const float v = g_SysConfig.getDrawSpeed();
    if (v * e > d) {
        // Set before the hand-over: a refused point waits a whole segment again.
        lastSendTime = t;
        viewport()->update();
        sendPoint(to);
    }
}

QString GraphicsView::convertSceneToPoints()
{
    QGraphicsScene* canvasScene = scene();
    if (!canvasScene) {
        g_AppLog.logf("scene() == NULL");
        return QString();
    }
    tool.detach();
    QImage image(int(canvasScene->width()), int(canvasScene->height()), QImage::Format_Grayscale8);
    if (!image.isNull()) {
        image.fill(Qt::white);
        canvasScene->clearSelection();
        QPainter painter(&image);
        canvasScene->render(&painter);
    }
    tool.attach(canvasScene);
    if (image.isNull()) {
        g_AppLog.logf("image.isNull()");
        return QString();
    }

    ImageTracer tracer;
    tracer.setImage(&image);
    const QString svgPath = tracedSvgPath();
    const QString gcode = gcodePath();
    // A trace that fails must not leave the previous run's outlines to be drawn again.
    QFile::remove(svgPath);
    // The outlines are read back from the file: one cut or left empty by a full disk would make
    // a run of part of the drawing, or of nothing, without a word.
    QString failure;
    if (!tracer.traceToSvg(svgPath, QSize(100, 100), ImageTracer::ModeBrightness, &failure)) {
        runPoints.clear();
        if (failure.isEmpty()) {
            g_AppLog.log(QStringLiteral("drawing not started: the canvas could not be traced"));
            return tr("The drawing could not be traced; nothing was sent.");
        }
        g_AppLog.log(
            QStringLiteral("drawing not started: the SVG file could not be written: ") + failure);
        return tr("The drawing's SVG file could not be written: %1").arg(failure);
    }
    QFile svg(svgPath);
    if (!svg.open(QIODevice::ReadOnly | QIODevice::Text)) {
        runPoints.clear();
        g_AppLog.log(QStringLiteral("drawing not started: the SVG file could not be read: ")
            + svg.errorString());
        return tr("The drawing's SVG file %1 could not be read: %2")
            .arg(QFileInfo(svgPath).fileName(), svg.errorString());
    }
    // The G-code file is replaced whole through the write gate, never removed first: a link
    // there is written through, a pipe or a device refused, and a file that cannot be written
    // keeps its old moves, which are then not read.
    GcodeGenerator generator;
    generator.setFlag(0);
    if (!generator.generate(
            tracedPathData(svg).constData(), gcode.toUtf8().constData(), QTransform(), &failure)) {
        runPoints.clear();
        g_AppLog.log(QStringLiteral("drawing not started: the G-code file could not be written: ")
            + failure);
        return tr("The drawing's G-code file could not be written: %1").arg(failure);
    }
    if (loadGcodePoints(gcode))
        g_AppLog.logf("Open GCode File Success.");
    else
        g_AppLog.logf("Open GCode File Error.");
    return QString();
}

QByteArray GraphicsView::tracedPathData(QIODevice& svg)
{
    QXmlStreamReader xml(&svg);
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("path")) {
            const QStringRef d = xml.attributes().value(QLatin1String("d"));
            if (!d.isEmpty())
                return d.toUtf8();
        }
    }
    return QByteArray();
}

QString GraphicsView::stripComments(QString line, bool once)
{
    for (;;) {
        const int open = line.indexOf(QLatin1Char('('));
        const int close = line.indexOf(QLatin1Char(')'));
        // A ")" before the first "(" closes nothing; stopping there keeps the loop finite.
        if (open < 0 || close <= 0 || close < open)
            break;
        line.remove(open, close - open + 1);
        if (once)
            break;
    }
    return line;
}

bool GraphicsView::loadGcodePoints(QString path)
{
    runPoints.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;

    float homeX = 0;
    float homeY = 0;
    if (auto* arm = qobject_cast<QArm6*>(g_MachineRegistry.currentMachine())) {
        homeX = arm->getHomeX();
        homeY = arm->getHomeY();
    }
    const float offsetX = float(width()) / kLayoutWidth * kHomeColumn;
    const float offsetY = float(height()) / kLayoutHeight * kHomeRow;

    int previousZ = 100;
    while (!file.atEnd()) {
        const QString asRead = QString::fromUtf8(file.readLine());
        QString line = asRead.trimmed();
        line.remove(QLatin1Char('\n'));
        line.remove(QLatin1Char('\r'));
        if (line.isEmpty())
            continue;
        line = stripComments(line);
        if (line.isEmpty())
            continue;

        DrawPoint point;
        point.qstrLine = asRead;
        const QStringList parts = line.toUpper().split(QLatin1Char(' '), Qt::KeepEmptyParts);
        for (QString part : parts) {
            part = stripComments(part, true);
            if (part.size() <= 1)
                continue;
            const QChar letter = part.at(0);
            if (letter == QLatin1Char('G'))
                point.qstrG = part;
            else if (letter == QLatin1Char('X'))
                point.x = wordValue(part.mid(1));
            else if (letter == QLatin1Char('Y'))
                point.y = wordValue(part.mid(1));
            else if (letter == QLatin1Char('Z'))
                point.z = wordValue(part.mid(1));
            else if (letter == QLatin1Char('F'))
                point.feed = wordValue(part.mid(1));
        }
        point.kind = moveKind(previousZ, point.z);
        previousZ = truncated(point.z);

        // The drawing's rows run along the arm's X axis and its columns along Y, two canvas
        // pixels to one arm unit, the home column and row landing on the arm's home point.
        point.targetX = (point.y - offsetY) / 2 + homeX;
        point.targetY = (point.x - offsetX) / 2 + homeY;
        point.targetZ = point.z;
        runPoints.append(point);
    }
    return true;
}
