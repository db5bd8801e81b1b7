/*
 * Drives a GraphicTool with hand-built mouse events and checks where the items on a QGraphicsScene
 * end up after being selected, moved, resized, mirrored and turned. A press on an item groups it,
 * drags on the numbered handles then change the group, and ungroup() has to leave the items
 * standing where the group put them. Events go straight to the tool's handlers, so their positions
 * stand for scene coordinates. init() and cleanup() wrap every test with a fresh scene and tool;
 * the group test also works on a SelectionRectItem directly, and the last test uses the tool
 * inside a GraphicsView.
 */
#include "drawing/graphictool.h"
#include "drawing/graphicsview.h"

#include <QGraphicsScene>
#include <QGraphicsTransform>
#include <QMouseEvent>
#include <QtTest>

#include <cmath>

namespace {

// held is the set of buttons still down after the event, so a release has to pass Qt::NoButton. A
// type other than press or move ends up in mouseRelease().
void send(GraphicTool& tool, QEvent::Type type, QPointF pos, Qt::MouseButtons held = Qt::LeftButton)
{
    // Qt names no causing button for a move; only the held buttons show that a drag is going on.
    QMouseEvent event(type, pos, pos,
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    if (type == QEvent::MouseButtonPress)
        tool.mousePress(&event);
    else if (type == QEvent::MouseMove)
        tool.mouseMove(&event);
    else
        tool.mouseRelease(&event);
}

// Sends two moves, so a tool that added up offsets wrongly would miss the target. From (150, 150)
// to (180, 170) it passes (165, 160) first.
void drag(GraphicTool& tool, QPointF from, QPointF to)
{
    send(tool, QEvent::MouseButtonPress, from);
    send(tool, QEvent::MouseMove, (from + to) / 2);
    send(tool, QEvent::MouseMove, to);
    send(tool, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The scene centre of a handle.
QPointF handleCentre(const GraphicTool& tool, int id)
{
    // Local (5, 5) is the point of a handle that sits on the selection's outline. Mapping it
    // through the parents keeps it right when the selection is turned or scaled.
    return tool.selection().handle(id).mapToScene(QPointF(5, 5));
}

// Compares position and size separately. The tolerance admits the half unit by which handles lie
// outside the items' rectangle, yet still fails a result that is a whole unit off.
bool near(QRectF a, QRectF b, qreal tolerance = 0.75)
{
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance
        && std::abs(a.width() - b.width()) <= tolerance
        && std::abs(a.height() - b.height()) <= tolerance;
}

QString text(QRectF r)
{
    return QString("(%1,%2 %3x%4)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// The compared transforms are reached by different chains of multiplication, so they differ by
// rounding. The tolerance is absolute because many elements are 0, where a relative comparison
// would fail.
bool sameTransform(const QTransform& a, const QTransform& b)
{
    const qreal av[] = { a.m11(), a.m12(), a.m13(), a.m21(), a.m22(), a.m23(), a.m31(), a.m32(), a.m33() };
    const qreal bv[] = { b.m11(), b.m12(), b.m13(), b.m21(), b.m22(), b.m23(), b.m31(), b.m32(), b.m33() };
    for (int i = 0; i < 9; ++i) {
        if (std::abs(av[i] - bv[i]) > 1e-6)
            return false;
    }
    return true;
}

}

// Qt Test runs each private slot as a test, calling init() before and cleanup() after it. A slot
// ending in _data fills the table for the test of the same name, which then runs once per row.
class TestGraphicTool : public QObject {
    Q_OBJECT

    QGraphicsScene* m_scene = nullptr;
    // Owned here and deleted in cleanup(), after it has been detached from the scene.
    GraphicTool* m_tool = nullptr;

    // The box keeps position (0, 0) and carries r in its own coordinates, so until it is moved its
    // item and scene coordinates agree. The scene owns it.
    QGraphicsRectItem* addBox(QRectF r, qreal z = 0)
    {
        // Without a pen the bounding rectangle is exactly r; a pen would widen it by half its
        // width on each side and spoil the exact comparisons.
        auto* item = m_scene->addRect(r, Qt::NoPen, Qt::black);
        item->setFlag(QGraphicsItem::ItemIsSelectable);
        item->setZValue(z);
        return item;
    }

private slots:
    void init()
    {
        m_scene = new QGraphicsScene(0, 0, 735, 505);
        m_tool = new GraphicTool;
        m_tool->attach(m_scene);
        // Without edit mode the tool ignores mouse events, as disabledToolIgnoresEvents() checks.
        m_tool->setEditMode(true);
    }

    void cleanup()
    {
        // Must come before the scene is deleted, because a QGraphicsScene deletes whatever items
        // are still on it.
        m_tool->detach();
        delete m_scene; // deletes the canvas items, not the tool's
        delete m_tool;
    }

    void handlesSitOnTheRectangleWithTheirHitBoxes()
    {
        auto* box = addBox(QRectF(100, 100, 200, 100));
        // The press alone groups the box; no release is needed before the selection can be read.
        send(*m_tool, QEvent::MouseButtonPress, QPointF(150, 150));
        QCOMPARE(m_tool->groupedItems(), QList<QGraphicsItem*> { box });
        QCOMPARE(m_tool->selection().rect(), QRectF(100, 100, 200, 100));
        QVERIFY(m_tool->selection().isVisible());

        // The rectangle grown by half the pen: (99.5, 99.5) to (300.5, 200.5).
        const QPointF expected[] = { { 99.5, 99.5 }, { 200, 99.5 }, { 300.5, 99.5 }, { 99.5, 150 },
            { 200, 150 }, { 300.5, 150 }, { 99.5, 200.5 }, { 200, 200.5 }, { 300.5, 200.5 },
            { 200, 99.5 - 0.3 * 101 } };
        // Ids 0 to 8 run row by row from the top left to the bottom right, with 4 in the centre.
        // Id 9 stands above the top edge by 0.3 of the grown height: 99.5 - 30.3 = 69.2.
        for (int id = 0; id < 10; ++id)
            QCOMPARE(handleCentre(*m_tool, id), expected[id]);
        const QLineF line = m_tool->selection().rotationLine().line();
        QCOMPARE(line, QLineF(200, 99, 200, 69));

        // Handle 0's box: 10 units left and above the centre, 5 right and below.
        const HandleItem* h0 = &m_tool->selection().handle(0);
        const QPointF c = expected[0];
        QCOMPARE(m_scene->itemAt(c + QPointF(-9.5, -9.5), QTransform()), h0);
        // The point (104, 104) also lies on the box, so this shows that the handle is stacked
        // above the items.
        QCOMPARE(m_scene->itemAt(c + QPointF(4.5, 4.5), QTransform()), h0);
        QVERIFY(m_scene->itemAt(c + QPointF(-10.5, 0), QTransform()) != h0);
        QVERIFY(m_scene->itemAt(c + QPointF(5.5, 5.5), QTransform()) != h0);
    }

    // The state column holds the value state() must have right after the press.
    void pressIsClassified_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("state");
        QTest::newRow("empty canvas") << "empty" << 0;
        QTest::newRow("ordinary item") << "item" << 1;
        // An item below z 0 counts as background for a press, though a rubber band can still pick
        // it up.
        QTest::newRow("item at z -1") << "low" << 0;
        // The target (200, 150) is half a unit from handle 5, the middle of the right edge at
        // (200.5, 150).
        QTest::newRow("handle") << "handle" << 3;
        QTest::newRow("grouped item") << "grouped" << 4;
    }

    void pressIsClassified()
    {
        QFETCH(QString, target);
        QFETCH(int, state);
        addBox(QRectF(100, 100, 100, 100));
        addBox(QRectF(400, 100, 100, 100), -1);
        const QMap<QString, QPointF> at { { "empty", { 600, 400 } }, { "item", { 150, 120 } },
            { "low", { 450, 150 } }, { "handle", { 200, 150 } }, { "grouped", { 120, 180 } } };
        // Handles and grouped items need a selection first, so these rows press the item once
        // before the press under test.
        if (target == "handle" || target == "grouped")
            send(*m_tool, QEvent::MouseButtonPress, QPointF(150, 120));
        send(*m_tool, QEvent::MouseButtonPress, at.value(target));
        QCOMPARE(m_tool->state(), state);
    }

    void disabledToolIgnoresEvents()
    {
        auto* box = addBox(QRectF(100, 100, 100, 100));
        m_tool->setEditMode(false);
        // The drag starts on the box, where an enabled tool would have grouped it at the press.
        drag(*m_tool, QPointF(150, 150), QPointF(250, 250));
        QVERIFY(m_tool->groupedItems().isEmpty());
        QCOMPARE(box->sceneBoundingRect(), QRectF(100, 100, 100, 100));
    }

    void rubberBandSelectsTouchedItemsOnly()
    {
        auto* a = addBox(QRectF(100, 100, 50, 50));
        auto* b = addBox(QRectF(200, 200, 50, 50), -5);
        auto* far = addBox(QRectF(600, 400, 50, 50));
        // This point lies on b, but b is at z -5, so the press starts a rubber band instead of
        // grabbing it.
        send(*m_tool, QEvent::MouseButtonPress, QPointF(220, 230));
        QCOMPARE(m_tool->state(), 0);
        send(*m_tool, QEvent::MouseMove, QPointF(120, 120));
        // The drag runs up and to the left, so the band must be normalised: from (220, 230) to
        // (120, 120) gives 100 x 110 with its corner at (120, 120).
        QCOMPARE(m_tool->rubberBand().rect(), QRectF(120, 120, 100, 110));
        send(*m_tool, QEvent::MouseButtonRelease, QPointF(120, 120), Qt::NoButton);
        QCOMPARE(m_tool->rubberBand().rect(), QRectF(0, 0, 0, 0));
        const QList<QGraphicsItem*> grouped = m_tool->groupedItems();
        QCOMPARE(grouped.size(), 2);
        // The band covers only part of a and of b, so touching an item is enough to select it.
        QVERIFY(grouped.contains(a) && grouped.contains(b) && !grouped.contains(far));
        QVERIFY(!a->isSelected()); // deselected as they entered the group
        QVERIFY(!m_tool->isToolItem(a));
        QVERIFY(m_tool->isToolItem(&m_tool->selection().handle(9)));
        QVERIFY(!m_tool->isToolItem(nullptr));
    }

    void emptySelectionLeavesAnEmptyRectangleAtTheOrigin()
    {
        addBox(QRectF(100, 100, 50, 50));
        drag(*m_tool, QPointF(400, 400), QPointF(500, 450));
        QVERIFY(m_tool->groupedItems().isEmpty());
        QVERIFY(m_tool->selection().isVisible());
        QCOMPARE(m_tool->selection().rect(), QRectF(0, 0, 0, 0));
        // An empty rectangle is still grown by half the pen, which puts its bottom-right handle at
        // (0.5, 0.5).
        QCOMPARE(handleCentre(*m_tool, 8), QPointF(0.5, 0.5));
    }

    void dragsMoveResizeAndMirror_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("result");
        QTest::addColumn<bool>("mirrored");
        // The box is (100, 100, 200, 100); handle drags land on the grown rectangle, so the
        // result may lie half a unit off.
        QTest::newRow("drag the item") << QPointF(150, 150) << QPointF(180, 170)
                                       << QRectF(130, 120, 200, 100) << false;
        QTest::newRow("move handle") << QPointF(200, 150) << QPointF(150, 200)
                                     << QRectF(50, 150, 200, 100) << false;
        // The pointer moves by (100, 50), so 200 x 100 becomes 300 x 150 while the opposite corner
        // stays.
        QTest::newRow("bottom-right corner") << QPointF(300.5, 200.5) << QPointF(400.5, 250.5)
                                             << QRectF(100, 100, 300, 150) << false;
        // An edge handle follows one axis only: the 30 units sideways are ignored, and 50 up raise
        // the height to 150 with the bottom edge fixed.
        QTest::newRow("top edge") << QPointF(200, 99.5) << QPointF(230, 49.5)
                                  << QRectF(100, 50, 200, 150) << false;
        // The edge goes from 300 to 50, beyond the fixed left edge at 100, so the box ends up
        // between 50 and 100, turned over.
        QTest::newRow("right edge past the left one") << QPointF(300.5, 150) << QPointF(50.5, 150)
                                                      << QRectF(50, 100, 50, 100) << true;
    }

    void dragsMoveResizeAndMirror()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QRectF, result);
        QFETCH(bool, mirrored);
        auto* box = addBox(QRectF(100, 100, 200, 100));
        // Handles can be dragged only once the box is grouped, so a full click comes first.
        send(*m_tool, QEvent::MouseButtonPress, QPointF(150, 150));
        send(*m_tool, QEvent::MouseButtonRelease, QPointF(150, 150), Qt::NoButton);
        drag(*m_tool, from, to);
        QVERIFY2(near(box->sceneBoundingRect(), result), qPrintable(text(box->sceneBoundingRect())));
        m_tool->ungroup();
        QCOMPARE(box->parentItem(), nullptr);
        // The same check as before ungroup(): leaving the group must fold its transform into the
        // box without shifting it.
        QVERIFY2(near(box->sceneBoundingRect(), result), qPrintable(text(box->sceneBoundingRect())));
        // A bounding rectangle looks the same mirrored or not; the sign of the horizontal scale
        // tells them apart.
        QCOMPARE(box->sceneTransform().m11() < 0, mirrored);
    }

    void rotationIsAbsoluteFromThePointer()
    {
        auto* box = addBox(QRectF(100, 100, 200, 100));
        send(*m_tool, QEvent::MouseButtonPress, QPointF(150, 150));
        send(*m_tool, QEvent::MouseButtonRelease, QPointF(150, 150), Qt::NoButton);
        const QPointF centre(200, 150);
        // Handle 9 starts straight above the centre, so a pointer straight to the right means 90
        // degrees clockwise, and 200 x 100 becomes 100 x 200 about (200, 150).
        drag(*m_tool, handleCentre(*m_tool, 9), centre + QPointF(100, 0));
        QVERIFY2(near(box->sceneBoundingRect(), QRectF(150, 50, 100, 200)),
            qPrintable(text(box->sceneBoundingRect())));

        // Dragging the turned handle down and left sets 225 degrees, not 90 more. The pointer
        // keeps clear of whole-degree borders, as positions are whole pixels.
        const QPointF handle = handleCentre(*m_tool, 9);
        QVERIFY(handle.x() > centre.x() + 50);
        // The direction (-71, 70) lies about 225.4 degrees clockwise from straight up. The check
        // below wants 225 exactly, so the tool has to work in whole degrees.
        drag(*m_tool, handle, centre + QPointF(-71, 70));
        m_tool->ungroup();
        const QTransform t = box->sceneTransform();
        // The sine and cosine of 225 degrees are equal, about -0.707, so one value serves for both
        // m11 and m12.
        const qreal c225 = std::cos(225 * M_PI / 180);
        QVERIFY2(std::abs(t.m11() - c225) < 1e-6 && std::abs(t.m12() - c225) < 1e-6,
            qPrintable(QString("m11 %1 m12 %2").arg(t.m11()).arg(t.m12())));
        const QPointF drift = box->sceneBoundingRect().center() - centre;
        QVERIFY2(drift.manhattanLength() < 1, "the turn moved the centre");
    }

    void resizingATurnedSelectionFollowsItsAxes()
    {
        auto* box = addBox(QRectF(100, 100, 200, 100));
        send(*m_tool, QEvent::MouseButtonPress, QPointF(150, 150));
        drag(*m_tool, handleCentre(*m_tool, 9), QPointF(300, 150)); // 90 degrees
        // The right edge (handle 5) now stands below the centre: pulling it down lengthens the
        // box along its own x axis.
        const QPointF right = handleCentre(*m_tool, 5);
        QVERIFY(std::abs(right.x() - 200) < 1);
        drag(*m_tool, right, right + QPointF(0, 100));
        m_tool->ungroup();
        const QRectF r = box->sceneBoundingRect();
        // The length along the box's own x axis grows from 200 to 300 and shows as height after
        // the quarter turn; the other side stays 100.
        QVERIFY2(std::abs(r.height() - 300) < 1 && std::abs(r.width() - 100) < 1, qPrintable(text(r)));
    }

    void groupTurnsScalesFromItsCornerAndGivesItemsBack()
    {
        auto* a = addBox(QRectF(100, 100, 100, 50));
        auto* b = addBox(QRectF(300, 100, 100, 50));
        SelectionRectItem selection;
        m_scene->addItem(&selection);
        selection.setItems({ a, b });
        QCOMPARE(selection.rect(), QRectF(100, 100, 300, 50));

        // A quarter turn about the group's centre (250, 125) puts a above it, b below.
        selection.rotateGroup(90);
        QVERIFY2(near(a->sceneBoundingRect(), QRectF(225, -25, 50, 100)),
            qPrintable(text(a->sceneBoundingRect())));
        QVERIFY2(near(b->sceneBoundingRect(), QRectF(225, 175, 50, 100)),
            qPrintable(text(b->sceneBoundingRect())));

        // The scale replaces the turn and keeps the top-left corner where it is.
        selection.scaleGroupFromTopLeft(2, 1);
        QVERIFY2(near(a->sceneBoundingRect(), QRectF(100, 100, 200, 50)),
            qPrintable(text(a->sceneBoundingRect())));
        QVERIFY2(near(b->sceneBoundingRect(), QRectF(500, 100, 200, 50)),
            qPrintable(text(b->sceneBoundingRect())));

        // Taken out, an item stands where the group put it; others and strangers are refused.
        auto* stranger = addBox(QRectF(0, 0, 10, 10));
        selection.removeItem(stranger);
        selection.removeItem(nullptr);
        QCOMPARE(selection.groupItems().size(), 2);
        selection.removeItem(a);
        QCOMPARE(selection.groupItems(), QList<QGraphicsItem*> { b });
        QVERIFY(a->parentItem() == nullptr);
        QVERIFY2(near(a->sceneBoundingRect(), QRectF(100, 100, 200, 50)),
            qPrintable(text(a->sceneBoundingRect())));
        QVERIFY(stranger->parentItem() == nullptr);

        // b has to leave the group first: a QGraphicsItem deletes its children, and selection is a
        // local that is destroyed before the scene.
        selection.clear(m_scene);
        m_scene->removeItem(&selection);
    }

    void zeroHeightGroupKeepsItsHeight()
    {
        auto* line = new QGraphicsLineItem(100, 100, 300, 100);
        // Without a pen the horizontal line has a bounding rectangle of height 0, the case under
        // test.
        line->setPen(Qt::NoPen);
        line->setFlag(QGraphicsItem::ItemIsSelectable);
        m_scene->addItem(line);
        line->setSelected(true);
        drag(*m_tool, QPointF(50, 50), QPointF(400, 150));
        QCOMPARE(m_tool->groupedItems().size(), 1);
        drag(*m_tool, handleCentre(*m_tool, 8), handleCentre(*m_tool, 8) + QPointF(200, 40));
        m_tool->ungroup();
        const QTransform t = line->sceneTransform();
        // Working out a scale from a height of 0 would divide by zero and leave infinities or NaN
        // here.
        for (qreal v : { t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy() })
            QVERIFY(std::isfinite(v));
        // The width goes from 200 to about 400, with a small allowance for the half-unit margin of
        // the handles. The vertical pull of 40 must have no effect, so m22 stays 1.
        QVERIFY(std::abs(t.m11() - 2) < 0.01);
        QCOMPARE(t.m22(), 1.0);
    }

    // Qt's own QGraphicsItemGroup is the reference for the reparenting arithmetic.
    void groupingMatchesQtItemGroups()
    {
        QGraphicsScene twin(0, 0, 735, 505);
        QList<QGraphicsRectItem*> ours;
        QList<QGraphicsRectItem*> theirs;
        // Gives each item a different mix of position, origin, rotation, scale and shear, so that
        // an error in any one of them shows. Item 2, for instance, gets 40 degrees, scale 1.5 and
        // shear 0.2.
        auto setUp = [](QGraphicsRectItem* item, int i) {
            item->setFlag(QGraphicsItem::ItemIsSelectable);
            item->setPos(120 + 60 * i, 140 + 25 * i);
            item->setTransformOriginPoint(10, 5);
            item->setRotation(20 * i);
            item->setScale(1 + 0.25 * i);
            item->setTransform(QTransform().shear(0.1 * i, 0));
        };
        for (int i = 0; i < 3; ++i) {
            ours << addBox(QRectF(0, 0, 40, 30));
            setUp(ours.last(), i);
            theirs << twin.addRect(QRectF(0, 0, 40, 30));
            setUp(theirs.last(), i);
        }
        auto* extra = new QGraphicsRotation;
        extra->setAngle(15);
        ours.first()->setTransformations({ extra });
        // A QGraphicsTransform belongs to a single item, so the twin needs its own object with the
        // same angle.
        auto* twinExtra = new QGraphicsRotation;
        twinExtra->setAngle(15);
        theirs.first()->setTransformations({ twinExtra });

        drag(*m_tool, QPointF(20, 20), QPointF(700, 480));
        QCOMPARE(m_tool->groupedItems().size(), 3);
        // Turn, resize and move follow one another, so the group's transforms hold a combination
        // when they are copied to the twin.
        drag(*m_tool, handleCentre(*m_tool, 9), QPointF(600, 100));
        drag(*m_tool, handleCentre(*m_tool, 8), handleCentre(*m_tool, 8) + QPointF(40, -30));
        drag(*m_tool, QPointF(handleCentre(*m_tool, 4)), handleCentre(*m_tool, 4) + QPointF(-25, 10));

        const SelectionRectItem& selection = m_tool->selection();
        auto* outer = new QGraphicsItemGroup;
        auto* inner = new QGraphicsItemGroup;
        twin.addItem(outer);
        twin.addItem(inner);
        // The items join while both groups are still untransformed. addToGroup() keeps an item's
        // place in the scene, so with the transforms set first it would cancel them out and the
        // twins would not move.
        for (QGraphicsRectItem* item : theirs)
            inner->addToGroup(item);
        outer->addToGroup(inner);
        inner->setTransform(selection.group().transform());
        inner->setPos(selection.group().pos());
        outer->setTransform(selection.transform());
        outer->setPos(selection.pos());
        for (int i = 0; i < 3; ++i)
            QVERIFY2(sameTransform(ours.at(i)->sceneTransform(), theirs.at(i)->sceneTransform()),
                qPrintable(QString("grouped item %1").arg(i)));

        m_tool->ungroup();
        // The inner group has to come out first. removeFromGroup() hands an item to the group's
        // own parent, so otherwise the items would land in outer instead of at the top level.
        outer->removeFromGroup(inner);
        for (QGraphicsRectItem* item : theirs)
            inner->removeFromGroup(item);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(sameTransform(ours.at(i)->sceneTransform(), theirs.at(i)->sceneTransform()),
                qPrintable(QString("ungrouped item %1").arg(i)));
            // Equal scene transforms could still be split differently between position and local
            // transform, so both parts are compared as well.
            QVERIFY(sameTransform(ours.at(i)->transform(), theirs.at(i)->transform()));
            QCOMPARE(ours.at(i)->pos(), theirs.at(i)->pos());
        }
    }

    void thousandsOfItemsSelectAndStayOnTheScene()
    {
        // Lays the boxes out in rows of 70 at a spacing of 10; the last one, i = 2999, lies at
        // (590, 420).
        for (int i = 0; i < 3000; ++i)
            addBox(QRectF((i % 70) * 10, (i / 70) * 10, 6, 6));
        // Starts in the empty bottom-right corner, since a press on a box would grab it, and ends
        // just inside the first box at the origin.
        drag(*m_tool, QPointF(734, 504), QPointF(0.5, 0.5));
        QCOMPARE(m_tool->groupedItems().size(), 3000);
        m_tool->detach(); // as before a render: the grouped items stay on the scene
        int onScene = 0;
        for (QGraphicsItem* item : m_scene->items())
            onScene += !m_tool->isToolItem(item);
        QCOMPARE(onScene, 3000);
        // Attached again so that the detach() in cleanup() meets the state init() set up.
        m_tool->attach(m_scene);
    }

    void canvasDeletesTheGroupedItems()
    {
        GraphicsView view;
        view.resize(735, 505);
        view.scene()->setSceneRect(0, 0, 735, 505);
        view.setDrawMode(false);
        auto* gone = view.scene()->addRect(QRectF(100, 100, 50, 50), Qt::NoPen, Qt::black);
        auto* kept = view.scene()->addRect(QRectF(400, 100, 50, 50), Qt::NoPen, Qt::black);
        view.setDrawMode(false);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(120, 120), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        view.graphicTool().mousePress(&press);
        QCOMPARE(view.graphicTool().groupedItems(), QList<QGraphicsItem*> { gone });
        // The deleted item was in the tool's group, so the tool has to drop it too or it would
        // keep a dangling pointer.
        view.deleteSelected();
        QVERIFY(view.graphicTool().groupedItems().isEmpty());
        QVERIFY(view.scene()->items().contains(kept));
        // The exact count shows that the deleted box has left the scene while the tool's own items
        // were spared.
        QCOMPARE(view.scene()->items().size(), 14); // kept and the tool's 13 items
    }
};

// Supplies main() with an application object, which the widget-based view needs. The moc output is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestGraphicTool)
#include "tst_graphictool.moc"
