#pragma once

#include <QDialog>
#include <QPointer>

class QHideEvent;
class QLabel;
class QShowEvent;
class Ui_HomingWaiting;

// Shown while the arm returns to its zero position: warns the user off the arm and offers an
// emergency stop. It dims its parent with an overlay of its own while it is shown.
class HomingWaiting : public QDialog {
    Q_OBJECT
public:
    explicit HomingWaiting(QWidget* parent);
    ~HomingWaiting() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Ui_HomingWaiting* ui;
    QPointer<QLabel> m_overlay;
};
