#pragma once

#include "drawing/selectionrectitem.h"

#include <QGraphicsRectItem>
#include <QObject>
#include <QPointF>
#include <QRectF>

class QGraphicsScene;
class QMouseEvent;

// How the last press was classified. There is no value 2.
enum HoverState {
    HoverNothing = 0, // no item, or an item with z value -1 or lower
    HoverItem = 1, // an ordinary item
    HoverHandle = 3,
    HoverSelection = 4, // a part of the selection (a grouped item, the rotation line)
};

// The canvas's selection tool: click or rubber-band selection, gathered under the selection
// rectangle; drags move, resize or turn it. Positions are widget pixels, which the canvas keeps
// equal to scene coordinates.
class GraphicTool : public QObject {
    Q_OBJECT
public:
    GraphicTool();
    ~GraphicTool() override;

    // Puts the rubber band and the selection rectangle on the scene.
    void attach(QGraphicsScene* scene);
    // Dissolves the selection and takes the tool's own items off the scene (before the canvas
    // clears or renders it); the scene stays set.
    void detach();
    void ungroup();
    QList<QGraphicsItem*> groupedItems() const { return m_selection.groupItems(); }
    bool isToolItem(const QGraphicsItem* item) const;
    void setEditMode(bool on) { m_enabled = on; }
    bool isEditMode() const { return m_enabled; }

    void mousePress(QMouseEvent* event);
    void mouseMove(QMouseEvent* event);
    void mouseRelease(QMouseEvent* event);

    int state() const { return m_state; }
    QGraphicsItem* hoverItem() const { return m_hoverItem; }
    const SelectionRectItem& selection() const { return m_selection; }
    const QGraphicsRectItem& rubberBand() const { return m_rubberBand; }

private:
    void updateHoverState(const QPointF& p);
    void collectSelection();
    void applyHandle(int id, const QRectF& r, int angle);
    static HandleItem* asHandle(QGraphicsItem* item);

    QGraphicsScene* m_scene = nullptr;
    QGraphicsRectItem m_rubberBand;
    SelectionRectItem m_selection;
    QPointF m_pressPoint;
    QPointF m_startPos;
    QRectF m_startRect;
    bool m_enabled = false;
    QGraphicsItem* m_hoverItem = nullptr;
    int m_state = HoverNothing;
};
