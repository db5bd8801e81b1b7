#pragma once

#include <QDialog>

class Ui_OperateTip;

// Run modally when the arm reports that it is locked: a locked arm moves again only after
// homing, which the dialog offers at once.
class OperateTip : public QDialog {
    Q_OBJECT
public:
    explicit OperateTip(QWidget* parent);
    ~OperateTip() override;

signals:
    // The homing line has gone out.
    void homingSent();

private:
    Ui_OperateTip* ui;
};
