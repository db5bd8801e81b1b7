#pragma once

#include <QString>
#include <QWidget>

class Ui_WaitingWidget;

// A half-transparent white busy overlay: an animated picture with a large message below it.
// The creator sizes, shows and destroys it.
class WaitingWidget : public QWidget {
    Q_OBJECT
public:
    // An empty colour keeps the message colour of the style sheets in force.
    WaitingWidget(QWidget* parent, QString text, QString colour = QString());
    ~WaitingWidget() override;

private:
    Ui_WaitingWidget* ui;
};
