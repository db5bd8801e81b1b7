#pragma once

#include "mainwindow/errorentry.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QHideEvent;
class QShowEvent;
class Ui_ErrorLogDialog;

// The log of device error and warning codes reported since start: one row per report, rows
// ticked and cleared by the user. Non-modal; it dims its parent while it is shown.
class ErrorLogDialog : public QDialog {
    Q_OBJECT
public:
    explicit ErrorLogDialog(QWidget* parent);
    ~ErrorLogDialog() override;

    void addErrorRow(ErrorEntry entry);
    int rowCount();
    void initTable();

signals:
    void sigUpdateErrorNumber(int number);

public slots:
    void onBtnAllClicked();
    void onBtnInvertClicked();
    void onBtnClearClicked();
    void onBtnHelpClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Ui_ErrorLogDialog* ui;
    // A child of the parent window, which may take it down first.
    QPointer<QLabel> m_overlay;
};
