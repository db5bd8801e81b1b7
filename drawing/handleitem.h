#pragma once

#include <QGraphicsItem>

// One of the ten handles of the selection rectangle: a 10 x 10 blue square.
class HandleItem : public QGraphicsItem {
public:
    enum { Type = UserType + 1 };

    explicit HandleItem(QGraphicsItem* parent = nullptr);
    ~HandleItem() override;

    // The hit box reaches 5 units beyond the square on the left and top only, so a handle is
    // found from 10 units left of and above its centre to 5 units right of and below it.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
        QWidget* widget = nullptr) override;
    int type() const override { return Type; }

    void setId(int id) { m_id = id; }
    int id() const { return m_id; }
    // Centres the square on p.
    void setCenter(const QPointF& p);

private:
    int m_id = 9;
    int m_width = 10;
    int m_height = 10;
    int m_halfSize = 5;
};
