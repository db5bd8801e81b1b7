/*
 * Turns mouse events into a selection and its changes. A press classifies what lies under the
 * pointer, regroups if needed and stores the start position and rectangle; each move then acts on
 * that stored state, and a release has work to do only when the press hit nothing. Both ways of
 * selecting, by click and by rubber band, mark items as selected on the scene and end in
 * collectSelection. Without a scene or with edit mode off, the mouse methods do nothing.
 */
#include "drawing/graphictool.h"

#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPen>

#include <cmath>

GraphicTool::GraphicTool()
{
    m_rubberBand.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_rubberBand.setBrush(Qt::NoBrush);
    m_rubberBand.setVisible(true);
    m_rubberBand.setZValue(2);
    m_rubberBand.setRect(0, 0, 0, 0);
}

GraphicTool::~GraphicTool() = default;

// Calling it again with the same scene is harmless, since each item is added only when it is not
// there yet.
void GraphicTool::attach(QGraphicsScene* scene)
{
    m_scene = scene;
    if (!scene)
        return;
    if (m_rubberBand.scene() != scene)
        scene->addItem(&m_rubberBand);
    if (m_selection.scene() != scene)
        scene->addItem(&m_selection);
}

void GraphicTool::detach()
{
    if (!m_scene)
        return;
    // Ungrouping first keeps the grouped items on the scene: taken off with the rectangle,
    // they would belong to no scene, be neither rendered nor ever deleted.
    ungroup();
    // Both items are members of this object, while a scene deletes the items it still holds when
    // it is cleared or destroyed, so they have to be off it before then.
    if (m_rubberBand.scene() == m_scene)
        m_scene->removeItem(&m_rubberBand);
    if (m_selection.scene() == m_scene)
        m_scene->removeItem(&m_selection);
}

void GraphicTool::ungroup() { m_selection.clear(m_scene); }

bool GraphicTool::isToolItem(const QGraphicsItem* item) const
{
    if (!item)
        return false;
    return item == &m_selection || item == &m_rubberBand || m_selection.isOwnPart(item);
}

void GraphicTool::mousePress(QMouseEvent* event)
{
    if (!m_enabled || !m_scene)
        return;
    m_pressPoint = QPointF(event->pos());
    updateHoverState(m_pressPoint);
    if (m_state == HoverItem) {
        ungroup();
        m_hoverItem->setSelected(true);
        collectSelection();
    } else if (m_state == HoverNothing) {
        ungroup();
        m_rubberBand.setRect(0, 0, 0, 0);
    }
    // Read after the regrouping above, so that a drag in the same gesture starts from the new
    // selection and not from the one just dissolved.
    m_startPos = m_selection.pos();
    m_startRect = m_selection.rect();
}

// Looks up the topmost item at p. The handle test comes first, so that a handle counts as one
// whatever its parent is.
void GraphicTool::updateHoverState(const QPointF& p)
{
    QGraphicsItem* item = m_scene->itemAt(p, QTransform());
    if (!item) {
        m_state = HoverNothing;
    } else if (item->type() == HandleItem::Type) {
        m_state = HoverHandle;
        m_hoverItem = item;
    } else {
        const QGraphicsItem* parent = item->parentItem();
        if (parent
            && (parent->type() == SelectionRectItem::Type
                || parent->type() == QGraphicsItemGroup::Type))
            m_state = HoverSelection;
        else
            m_state = item->zValue() > -1 ? HoverItem : HoverNothing;
        m_hoverItem = item;
    }
}

void GraphicTool::mouseMove(QMouseEvent* event)
{
    if (!m_enabled || !m_scene || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF m(event->pos());
    switch (m_state) {
    case HoverItem:
    case HoverSelection:
        // Computed from the values at the press, not added up move by move, so no error
        // accumulates: start (20, 0), press (100, 100) and pointer (130, 90) give (50, -10).
        m_selection.setPos(m_startPos + (m - m_pressPoint));
        break;
    case HoverNothing:
        // Sorting the corners keeps width and height positive in whichever direction the drag
        // goes: from (80, 60) to (30, 90) the band spans x 30 to 80 and y 60 to 90.
        m_rubberBand.setRect(QRectF(QPointF(qMin(m_pressPoint.x(), m.x()), qMin(m_pressPoint.y(), m.y())),
            QPointF(qMax(m_pressPoint.x(), m.x()), qMax(m_pressPoint.y(), m.y()))));
        break;
    case HoverHandle: {
        HandleItem* handle = asHandle(m_hoverItem);
        if (!handle)
            break;
        QRectF r = m_selection.rect();
        const QTransform t = m_selection.transform();
        const QPointF pos = m_selection.pos();
        int angle = 0;
        // The drag in the rectangle's own frame, so a turned selection resizes along its axes.
        const QTransform inverse = t.inverted();
        // Subtracting two mapped points cancels any translation in the transform. With a selection
        // turned by 90 degrees, a drag of 10 down the screen becomes (10, 0), which handle 5 uses
        // to move the right edge.
        const QPointF d = inverse.map(m) - inverse.map(m_pressPoint);
        switch (handle->id()) {
        case 0:
            r.setTopLeft(m_startRect.topLeft() + d);
            break;
        case 1:
            r.setTop(m_startRect.top() + d.y());
            break;
        case 2:
            r.setTopRight(m_startRect.topRight() + d);
            break;
        case 3:
            r.setLeft(m_startRect.left() + d.x());
            break;
        case SelectionRectItem::MoveHandle:
            m_selection.setPos(m_startPos + (m - m_pressPoint));
            break;
        case 5:
            r.setRight(m_startRect.right() + d.x());
            break;
        case 6:
            r.setBottomLeft(m_startRect.bottomLeft() + d);
            break;
        case 7:
            r.setBottom(m_startRect.bottom() + d.y());
            break;
        case 8:
            r.setBottomRight(m_startRect.bottomRight() + d);
            break;
        case SelectionRectItem::RotateHandle: {
            const QPointF c = t.map(r.center()) + pos;
            // With y pointing down, atan2 gives -90 straight above the centre; adding 90 makes
            // that the upright position. A pointer to the right gives 90, one below gives 180. The
            // fraction of a degree is cut off.
            const double degrees = std::atan2(m.y() - c.y(), m.x() - c.x()) * 180 / M_PI;
            angle = int(std::trunc(degrees)) + 90;
            break;
        }
        default:
            break;
        }
        applyHandle(handle->id(), r, angle);
        break;
    }
    default:
        break;
    }
}

void GraphicTool::applyHandle(int id, const QRectF& r, int angle)
{
    if (id == SelectionRectItem::RotateHandle) {
        // Absolute: the angle replaces the old rotation, and the centre stays where it was.
        const QPointF c = m_selection.rect().center();
        // How far the old transform moves the centre. If c = (50, 20) maps to (60, 35), the shift
        // is (10, 15); the new transform turns about c, which leaves c in place, and then adds the
        // shift, so c lands on (60, 35) again.
        const QPointF shift = m_selection.transform().map(c) - c;
        m_selection.setTransform(QTransform::fromTranslate(-c.x(), -c.y())
            * QTransform().rotate(angle) * QTransform::fromTranslate(c.x(), c.y())
            * QTransform::fromTranslate(shift.x(), shift.y()));
        return;
    }
    // The rectangle is set first because fitGroupToRect takes no argument and works from the
    // selection's own state.
    m_selection.setRect(r);
    m_selection.fitGroupToRect();
}

void GraphicTool::mouseRelease(QMouseEvent*)
{
    if (!m_enabled || !m_scene || m_state != HoverNothing)
        return;
    // Touching the band is enough; an item need not lie wholly inside it.
    const QList<QGraphicsItem*> touched = m_scene->collidingItems(&m_rubberBand);
    for (QGraphicsItem* item : touched) {
        // The tool's own items can collide with the band too; selecting them would put the
        // selection rectangle into its own group.
        if (item->isVisible() && !isToolItem(item))
            item->setSelected(true);
    }
    collectSelection();
    m_rubberBand.setRect(0, 0, 0, 0);
}

void GraphicTool::collectSelection()
{
    if (!m_scene)
        return;
    if (!m_selection.isVisible())
        m_selection.show();
    m_selection.setItems(m_scene->selectedItems());
}

HandleItem* GraphicTool::asHandle(QGraphicsItem* item)
{
    return item && item->type() == HandleItem::Type ? static_cast<HandleItem*>(item) : nullptr;
}
