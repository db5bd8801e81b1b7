#include "drawing/graphicsview.h"

GraphicsView::GraphicsView(QWidget* parent)
    : QGraphicsView(parent)
{
}

GraphicsView::~GraphicsView() = default;
