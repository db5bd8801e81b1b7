#pragma once

#include <QGraphicsView>

// The drawing page's canvas.
class GraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    explicit GraphicsView(QWidget* parent = nullptr);
    ~GraphicsView() override;

signals:
    // True when a drawing run starts, false when it stops.
    void syncDrawing(bool bDrawing);
};
