/*
 * Gathers the drawing page's layouts and widgets in one plain struct, which drawingpanel keeps by
 * pointer and hands out through form(). The panel's header only forward-declares the struct, so a
 * source that touches a widget has to include this header too.
 */
#pragma once

#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// The drawing page's widgets, built in code.
struct Ui_drawingpanel {
    // No pointer here has an initialiser, so in a default-initialised struct each one is
    // indeterminate until it has been assigned.
    QHBoxLayout* horizontalLayout_2;
    QWidget* drawArea;
    QWidget* widgetControl;
    QWidget* widgetArea;
    QToolButton* BtnNew;
    QToolButton* BtnInsert;
    QToolButton* BtnDelete;
    QToolButton* BtnEdit;
    QToolButton* BtnDraw;
    QLabel* label;
    QComboBox* comboBoxSpeed;
    QToolButton* BtnRun;
    QToolButton* BtnStop;
    QWidget* widget;
    // Typed as a plain QWidget, not as the GraphicsView class that the panel's own graphicsView()
    // returns.
    QWidget* graphicsView;
    QGridLayout* gridLayoutgraphicsViewDraw;
    QToolBox* toolBox;
    QWidget* pageImage;
    QWidget* widget_3;
    QListWidget* listWidget;
    QWidget* widget_4;
    QWidget* pageText;
    QPlainTextEdit* plainTextEdit;
    QFontComboBox* fontComboBox;
    QPushButton* btn_AddText;
    QFrame* frame;
    QPushButton* btnBold;
    QPushButton* btnUnderline;
    QPushButton* btnItalic;
    QWidget* pagePen;
    QWidget* horizontalLayoutWidget;
    QLabel* label_2;
    QPushButton* btnZDown;
    QPushButton* btnZUp;
    QLineEdit* lineEditZnumber;
    QLabel* label_3;
    QSlider* horizontalSliderStep;
    QPushButton* btnSetPen;
    QWidget* PageTemp;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);
};
