#pragma once

#include "drawing/handleitem.h"

#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QList>

class QGraphicsScene;

// The selection: a cyan rectangle with eight resize handles, a move handle in the centre and
// a rotation handle on a line above the top edge. The selected items sit in an item group that
// is a child of the rectangle, so moving, turning or resizing the rectangle takes them along.
class SelectionRectItem : public QGraphicsRectItem {
public:
    enum { Type = UserType + 2 };
    enum { HandleCount = 10, MoveHandle = 4, RotateHandle = 9 };

    SelectionRectItem();
    ~SelectionRectItem() override;

    int type() const override { return Type; }

    // Adds one item to the group; null, the rectangle and the group are refused.
    void addItem(QGraphicsItem* item);
    // Takes one item out of the group, back to where it stands on the scene; an item that is
    // not in the group is left alone.
    void removeItem(QGraphicsItem* item);
    // Deselects and groups the items, then puts the group under the rectangle.
    void setItems(const QList<QGraphicsItem*>& items);
    // Ungroups: each item returns to the scene top level where it stands, keeping the scaling
    // and rotation given through the selection in its own transform.
    void clear(QGraphicsScene* scene);

    // Reparents the child to the rectangle (or back to top level) with the arithmetic of
    // QGraphicsItemGroup::addToGroup and removeFromGroup, so it keeps its place on the scene.
    void adoptChild(QGraphicsItem* child);
    void releaseChild(QGraphicsItem* child);

    QList<QGraphicsItem*> groupItems() const { return m_group.childItems(); }
    const QGraphicsItemGroup& group() const { return m_group; }
    const HandleItem& handle(int id) const { return m_handles[id]; }
    const QGraphicsLineItem& rotationLine() const { return m_line; }
    QPointF transformedCenter() const { return m_transformedCenter; }

    void updateHandles();
    // The rectangle becomes the group's bounding rectangle.
    void fitToGroup();
    // The group is scaled so that its bounding rectangle fills the rectangle.
    void fitGroupToRect();
    // Absolute: replaces the group's transform by a scale about its bounding rectangle's centre.
    void scaleGroup(qreal sx, qreal sy);
    void alignGroup();
    // Replace the group's transform by a rotation about the centre of its bounding rectangle,
    // or by a scale about the rectangle's top-left corner.
    void rotateGroup(int degrees);
    void scaleGroupFromTopLeft(qreal sx, qreal sy);

    // The handles, the rotation line and the group.
    bool isOwnPart(const QGraphicsItem* item) const;

private:
    HandleItem m_handles[HandleCount];
    QGraphicsLineItem m_line;
    QGraphicsItemGroup m_group;
    QPointF m_transformedCenter;
};
