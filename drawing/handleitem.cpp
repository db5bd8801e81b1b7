/*
 * Draws a selection handle as a square with its local origin at the top-left corner, which is why
 * centring it means shifting by half its size.
 */
#include "drawing/handleitem.h"

#include <QPainter>
#include <QPen>

HandleItem::HandleItem(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
}

HandleItem::~HandleItem() = default;

QRectF HandleItem::boundingRect() const
{
    return QRectF(-m_halfSize, -m_halfSize, m_width + m_halfSize, m_height + m_halfSize);
}

void HandleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(QPen(Qt::blue, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(0, 0, m_width, m_height));
}

// For p = (100, 40) the corner goes to (95, 35).
void HandleItem::setCenter(const QPointF& p) { setPos(p.x() - m_halfSize, p.y() - m_halfSize); }
