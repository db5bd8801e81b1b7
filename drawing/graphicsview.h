#pragma once

#include "core/armtypes.h"
#include "core/owedanswers.h"
#include "drawing/graphictool.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFont>
#include <QGraphicsView>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QTimer>

#include <functional>

class QIODevice;
class QVariant;
class QLabel;

// One sampled position of a freehand stroke, in canvas coordinates.
struct StrokeSample {
    QDateTime time;
    QPointF pos;
    bool bNewStroke = false; // begins a stroke: no line joins it to the sample before
};

// The drawing canvas: freehand strokes, text, pictures and SVG items on a scene whose
// coordinates equal the view's pixels, and the drawing run that turns the scene into pen moves
// and hands them to the current arm one at a time on a 1 ms tick.
//
// Canvas coordinates are view pixels counted from the centre (half the size, whole pixels).
class GraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    explicit GraphicsView(QWidget* parent = nullptr);
    ~GraphicsView() override;

    void clearScene();
    // An SVG file, or a jpg, png or bmp picture traced into one, as a new item. Answers why
    // nothing was inserted (a file it cannot read, one above the limits below), or an empty
    // text; another suffix inserts nothing and answers empty.
    QString insertPicture(QString path);
    // Far above a real drawing's picture (a 12-megapixel photo), low enough that decoding and
    // tracing stay within a few hundred megabytes.
    static constexpr qint64 MaxPicturePixels = 25000000;
    static constexpr qint64 MaxSvgBytes = 16 << 20;
    void addText(QString text, QFont font);
    void setDrawMode(bool on);
    bool isDrawMode() const { return bDrawMode; }
    void deleteSelected();

    void startRun();
    void stopRun();
    bool isRunning() const { return timer.isActive(); }
    void sendPoint(float x, float y, float z, int kind);
    void sendPoint(const DrawPoint& point);

    // Renders, traces and generates the run's G-code file, then reads it into runPoints.
    // Answers why the file could not be written (runPoints then empty; a pipe or a device in
    // its place is refused unopened), or an empty text.
    QString convertSceneToPoints();
    bool loadGcodePoints(QString path);

    // Drawing files ("x,y,z" per line) of the pending strokes, and nc programs read as strokes.
    void strokesToPoints();
    // Answers why the file was not saved, naming it and the reason (a pipe or a device at path
    // is refused and left as it stands; on any failure the old file stays whole), or an empty
    // text.
    QString saveDrawing(QString path);
    // Each reads the file whole before it clears the canvas and answers why it did not (a file
    // that is missing, above MaxDrawingFileBytes or not UTF-8 text), or an empty text. A file
    // that was read tells in skippedLines how many lines were skipped because a value of theirs
    // is no number of the range that a typed number passes (drawing files: also lines of other
    // than three fields).
    QString loadDrawing(QString path, int* skippedLines = nullptr);
    QString loadNcProgram(QString path, int* skippedLines = nullptr);
    // Far above a real drawing (a few hundred thousand points), low enough to paint.
    static constexpr qint64 MaxDrawingFileBytes = 16 << 20;
    const QList<DrawPoint>& pendingStrokePoints() const { return strokePoints; }
    // The leading number of text as C's "%f" reads it, with a point whatever the locale; false
    // when there is none or it is not finite.
    static bool leadingNumber(const QString& text, float& value);

    // Writes a fixed demonstration picture (not the scene) at the view's size; answers true.
    bool exportSvg(QString path);
    // Accepts whatever it is given.
    bool isAccepted(const QVariant& value) const;

    int sampleCount() const { return samples.size(); }
    bool sampleAt(int i, QPointF& pos) const;
    bool sampleBeginsStroke(int i) const
    {
        return i >= 0 && i < samples.size() && samples[i].bNewStroke;
    }
    const QList<DrawPoint>& points() const { return runPoints; }
    int currentIndex() const { return sendIndex; }
    GraphicTool& graphicTool() { return tool; }
    QPoint canvasCenter() const { return center; }

    // "Now" for the run's pacing; tests step it instead of waiting out the start delay.
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock);

    // The run's files in the application folder.
    static QString tracedSvgPath();
    static QString gcodePath();

    // The path data of the first "path" element with a non-empty "d" in the traced SVG, read
    // from the open file; empty when there is none.
    static QByteArray tracedPathData(QIODevice& svg);

    // The comment removal of a G-code line: each "(" ... ")" pair in turn, once when `once`.
    static QString stripComments(QString line, bool once = false);


signals:
    void syncDrawing(bool bDrawing);
    // The device answered a point of the run with an error word; the run has ended as Stop
    // ends it. point counts from 1.
    void runFailed(int point, int count, QString reply);

public slots:
    void OnTick();

private slots:
    void onSerialMessage(int type, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The file's text, or why it cannot be read (then text is untouched).
    static QString readTextFile(const QString& path, QString* text);
    void commitStrokes();
    void endRunOnError(const QString& reply);
    void showPosition(QPointF pos);
    QGraphicsItem* selectedItem() const;
    QPointF toCanvas(QPointF p) const { return p - QPointF(center); }
    QPointF toView(QPointF p) const { return p + QPointF(center); }
    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
    void addSample(QPointF viewPos, bool newStroke);
    // Extends the selected item's transform by a step about its centre; the step gets the press
    // and the pointer relative to the centre and answers false to leave the item as it is.
    using GestureStep = std::function<bool(QTransform&, QPointF, QPointF)>;
    void extendSelectedTransform(QPointF pointer, const GestureStep& step);
    void turnSelected(QPointF pointer);
    void stretchSelected(QPointF pointer);

    QList<StrokeSample> samples;
    QList<DrawPoint> strokePoints;
    QList<DrawPoint> runPoints;
    QPoint lastMousePos;
    QPointF lastPressPos;
    QDateTime lastSendTime;
    QLabel* posLabel = nullptr;
    QTimer timer;
    int sendIndex = 0;
    QPoint center;
    bool bDrawMode = false;
    GraphicTool tool;
    Clock clock;
    // The last point's line in the link's record of owed answers: the next point waits for
    // its own answer.
    quint64 m_awaitedLine = 0;
    bool m_stopRequested = false; // ends the wait for owed answers at a run's start
    // The run's share of the conversation with the device: no point of it, its pen lift
    // included, goes into another.
    OwedAnswers::Run m_run;
    // The conversation ended under the run: ends it without a lift and says why; true.
    bool endIfConversationEnded();
    // Why a run waits for owed answers, or did not start.
    QLabel* m_notice = nullptr;
    void showNotice(const QString& text);
};
