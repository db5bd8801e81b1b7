#pragma once

#include <QWidget>

// The controller-box page: settings and program files of the box.
class ControlBoxWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ControlBoxWidget(QWidget* parent = nullptr);
    ~ControlBoxWidget() override;
};
