#pragma once

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

class QWidget;

class Ui_QWaitDialog {
public:
    QGridLayout* gridLayout;
    QSpacerItem* verticalSpacer;
    QSpacerItem* horizontalSpacer;
    QLabel* label;
    QSpacerItem* horizontalSpacer_2;
    QSpacerItem* verticalSpacer_2;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// A translucent, frameless wait screen around one animated picture. Its flags name no window
// type, so with a parent it is a child widget that the parent places and sizes; only without
// a parent is it a window of its own (and then window-modal).
class QWaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit QWaitDialog(QWidget* parent = nullptr);

public slots:
    void onBtnTempClicked();

private:
    Ui_QWaitDialog ui;
};
