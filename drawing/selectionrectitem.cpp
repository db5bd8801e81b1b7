/*
 * Holds a set of scene items under one rectangle so that they move, scale and turn as a unit, and
 * gives them back where they then stand. Items enter the group first and the group is then hung
 * under the rectangle; clearing runs the other way, so that the transforms pass down into the
 * items before the group and rectangle are reset. Size flows in both directions: the rectangle and
 * its handles can take the group's bounds, or the group can be scaled to fill the rectangle. The
 * scaling and turning methods replace the group's transform, so their effects do not add up.
 */
#include "drawing/selectionrectitem.h"

#include <QGraphicsScene>
#include <QGraphicsTransform>
#include <QMatrix4x4>
#include <QPen>
#include <QtGlobal>

#include <cmath>

namespace {

const QPen kCyanPen(Qt::cyan, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);

// The transform an item must hold so that, with its present position, transformations,
// rotation and scale, it maps as `combined` does: what QGraphicsItemGroup strips off after
// reparenting.
QTransform bareTransform(QTransform combined, const QGraphicsItem* item)
{
    // An item applies its position last, so it is undone by a product on the right, which adds a
    // step after the mapping. The translate, rotate and scale calls below put their step before
    // the mapping, which is where the origin, rotation and scale belong.
    if (!item->pos().isNull())
        combined *= QTransform::fromTranslate(-item->x(), -item->y());
    const QPointF origin = item->transformOriginPoint();
    QMatrix4x4 extra;
    const QList<QGraphicsTransform*> transformations = item->transformations();
    for (QGraphicsTransform* t : transformations)
        t->applyTo(&extra);
    combined *= extra.toTransform().inverted();
    combined.translate(origin.x(), origin.y());
    combined.rotate(-item->rotation());
    combined.scale(1 / item->scale(), 1 / item->scale());
    combined.translate(-origin.x(), -origin.y());
    return combined;
}

}

SelectionRectItem::SelectionRectItem()
{
    setPen(kCyanPen);
    setBrush(Qt::NoBrush);
    setZValue(6);
    // While the rectangle is hidden its children are not shown either, even though updateHandles
    // marks them visible.
    hide();
    for (int i = 0; i < HandleCount; ++i) {
        m_handles[i].setParentItem(this);
        // The id equals the array index, which handle() and the list of centres in updateHandles
        // rely on.
        m_handles[i].setId(i);
    }
    m_line.setParentItem(this);
    m_line.setPen(kCyanPen);
}

SelectionRectItem::~SelectionRectItem()
{
    // The base class would delete its children, which are members here; the group's items are
    // the canvas's, so the group leaves the rectangle before it is destroyed.
    for (HandleItem& handle : m_handles)
        handle.setParentItem(nullptr);
    m_line.setParentItem(nullptr);
    m_group.setParentItem(nullptr);
}

void SelectionRectItem::addItem(QGraphicsItem* item)
{
    // Grouping reparents the item, so the rectangle or the group would end up beneath itself.
    if (!item || item == this || item == &m_group)
        return;
    m_group.addToGroup(item);
}

void SelectionRectItem::removeItem(QGraphicsItem* item)
{
    if (!item || item->parentItem() != &m_group)
        return;
    // The group hands it to its own parent, the rectangle; from there to the top level.
    m_group.removeFromGroup(item);
    releaseChild(item);
}

void SelectionRectItem::setItems(const QList<QGraphicsItem*>& items)
{
    for (QGraphicsItem* item : items) {
        if (item && item->isSelected())
            item->setSelected(false);
        addItem(item);
    }
    // This comes after the loop because adopting the group fits the rectangle to its bounds, which
    // must already cover all the items.
    adoptChild(&m_group);
}

void SelectionRectItem::clear(QGraphicsScene* scene)
{
    // Releasing the group first folds the rectangle's transform into the group's; ungrouping then
    // folds that into each item.
    releaseChild(&m_group);
    const QList<QGraphicsItem*> items = m_group.childItems();
    for (QGraphicsItem* item : items)
        m_group.removeFromGroup(item);
    // The group is a member of this object, so it must not stay in the scene, which deletes the
    // items it still holds.
    if (scene && m_group.scene() == scene)
        scene->removeItem(&m_group);
    // Resetting is possible only now: with items still inside, it would move them.
    m_group.resetTransform();
    m_group.setPos(0, 0);
    resetTransform();
    setPos(0, 0);
    fitToGroup();
}

void SelectionRectItem::adoptChild(QGraphicsItem* child)
{
    if (!child) {
        qWarning("QGraphicsItemGroup::addToGroup: cannot add null item");
        return;
    }
    if (child == &m_group)
        fitToGroup();
    bool ok = false;
    // The mapping and the position are both measured under the old parent, before the reparenting
    // changes them. The new position must be set before bareTransform runs, because that function
    // reads it.
    const QTransform combined = child->itemTransform(this, &ok);
    if (!ok) {
        qWarning("QGraphicsItemGroup::addToGroup: could not find a valid transformation from "
                 "item to group coordinates");
        return;
    }
    child->setPos(mapFromItem(child, 0, 0));
    child->setParentItem(this);
    child->setTransform(bareTransform(combined, child));
    prepareGeometryChange();
    update();
}

void SelectionRectItem::releaseChild(QGraphicsItem* child)
{
    if (!child) {
        qWarning("QGraphicsItemGroup::removeFromGroup: cannot remove null item");
        return;
    }
    QGraphicsItem* newParent = parentItem();
    // Without a parent of its own the rectangle releases to the top level, where scene coordinates
    // take the parent's place; mapToItem with null also maps to the scene.
    const QTransform combined
        = newParent ? child->itemTransform(newParent) : child->sceneTransform();
    const QPointF oldPos = child->mapToItem(newParent, 0, 0);
    child->setParentItem(newParent);
    child->setPos(oldPos);
    child->setTransform(bareTransform(combined, child));
}

void SelectionRectItem::updateHandles()
{
    m_transformedCenter = transform().map(rect().center());
    // The bounds include half the pen width. A rectangle at 0,0 of 100 by 50 with pen width 1 has
    // bounds from -0.5,-0.5 of 101 by 51, so the rotation handle is centred at 50,-15.8.
    const QRectF r = boundingRect();
    const qreal cx = r.left() + r.width() / 2;
    const qreal cy = r.bottom() - r.height() / 2;
    // Listed row by row from the top left, which puts the centre at MoveHandle (4) and the point
    // above the top edge at RotateHandle (9).
    const QPointF centres[HandleCount] = {
        r.topLeft(),
        QPointF(cx, r.top()),
        r.topRight(),
        QPointF(r.left(), cy),
        r.center(),
        QPointF(r.right(), cy),
        r.bottomLeft(),
        QPointF(cx, r.bottom()),
        r.bottomRight(),
        QPointF(r.center().x(), r.top() - 0.3 * r.height()),
    };
    for (int i = 0; i < HandleCount; ++i) {
        m_handles[i].setVisible(true);
        m_handles[i].setCenter(centres[i]);
        m_handles[i].setZValue(6);
    }
    m_line.setLine(std::trunc(r.center().x()), std::trunc(r.top()), std::trunc(r.center().x()),
        std::trunc(r.top() - 0.3 * r.height()));
    m_line.setVisible(true);
}

void SelectionRectItem::fitToGroup()
{
    setRect(m_group.boundingRect());
    updateHandles();
}

void SelectionRectItem::fitGroupToRect()
{
    // A group without width or height (a straight horizontal or vertical stroke) cannot be
    // stretched along that axis; it keeps its size there instead of dividing by zero.
    const QRectF bounds = m_group.boundingRect();
    // The group's bounds are untransformed, so the factor is the total scale: a group 50 wide gets
    // 2 for a rectangle of 100 and 3 for one of 150, whatever it had before.
    const qreal sx = bounds.width() != 0 ? rect().width() / bounds.width() : 1;
    const qreal sy = bounds.height() != 0 ? rect().height() / bounds.height() : 1;
    scaleGroup(sx, sy);
    updateHandles();
}

void SelectionRectItem::scaleGroup(qreal sx, qreal sy)
{
    const QPointF c = m_group.boundingRect().center();
    m_group.setTransform(QTransform::fromTranslate(-c.x(), -c.y()) * QTransform::fromScale(sx, sy)
        * QTransform::fromTranslate(c.x(), c.y()));
    alignGroup();
}

void SelectionRectItem::alignGroup()
{
    // The scaled corner is mapped to see where it lands, and the position makes up the difference
    // to the rectangle's outer corner. A 50 by 50 group at 0,0 scaled by 2 has its corner at
    // -25,-25; with the outer corner at -0.5,-0.5 it moves to 24.5,24.5.
    m_group.setPos(
        boundingRect().topLeft() - m_group.transform().map(m_group.boundingRect().topLeft()));
}

// A scale held in the group's transform is dropped here, and the group's position is left as it
// is.
void SelectionRectItem::rotateGroup(int degrees)
{
    const QPointF c = m_group.boundingRect().center();
    m_group.setTransform(QTransform::fromTranslate(-c.x(), -c.y()) * QTransform().rotate(degrees)
        * QTransform::fromTranslate(c.x(), c.y()));
}

// The position is applied after the transform, so subtracting it turns the corner into group
// coordinates. If the group is not under the rectangle, both points are compared on the scene.
void SelectionRectItem::scaleGroupFromTopLeft(qreal sx, qreal sy)
{
    // The corner in the group's own (untransformed) coordinates.
    const QPointF o = m_group.parentItem() == this ? rect().topLeft() - m_group.pos()
                                                   : mapToScene(rect().topLeft()) - m_group.scenePos();
    m_group.setTransform(QTransform::fromTranslate(-o.x(), -o.y()) * QTransform::fromScale(sx, sy)
        * QTransform::fromTranslate(o.x(), o.y()));
}

// Compares addresses, so the selected items inside the group, the rectangle itself and null all
// give false.
bool SelectionRectItem::isOwnPart(const QGraphicsItem* item) const
{
    if (!item)
        return false;
    if (item == &m_line || item == &m_group)
        return true;
    for (const HandleItem& handle : m_handles) {
        if (item == &handle)
            return true;
    }
    return false;
}
