#pragma once

#include <QTableWidget>

class QContextMenuEvent;
class QMenu;

// A table that pops its menu at the cursor when the context-menu gesture lands on an item.
class QTableWidgetEx : public QTableWidget {
    Q_OBJECT
public:
    explicit QTableWidgetEx(QWidget* parent = nullptr);

    // Not owned; null (the default) shows no menu at all.
    QMenu* popupMenu = nullptr;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
