/*
 * Holds the pointers through which the teaching page's code reaches its widgets and layouts. They
 * are null until setupUi has run, and they do not own what they point to: the page does, through
 * Qt's parent chain.
 */
#pragma once

#include "core/qtablewidgetex.h"

// Names are enough for pointer members; code that calls a widget's methods includes that widget's
// Qt header itself.
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The teaching page's form, built in code; the widgets carry the object names that the style
// sheet and the tests address.
class Ui_WndTeach {
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* TeachControlWidget = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QWidget* widget = nullptr;
    QToolButton* BtnNew = nullptr;
    QToolButton* BtnOpen = nullptr;
    QToolButton* BtnSave = nullptr;
    QToolButton* BtnSaveAs = nullptr;
    QToolButton* BtnExportGCode = nullptr;
    QToolButton* BtnTransmit = nullptr;
    QFrame* frame_2 = nullptr;
    QLineEdit* lineEditRepeatValue = nullptr;
    QLabel* label_4 = nullptr;
    QToolButton* BtnRun = nullptr;
    QToolButton* BtnStop = nullptr;
    QToolButton* BtnStepRun = nullptr;
    QToolButton* BtnAdd = nullptr;
    QToolButton* BtnUpdate = nullptr;
    // Declared by its base type, though setupUi creates a TeachTable.
    QTableWidgetEx* tableWidget = nullptr;
    QWidget* horizontalWidget = nullptr;
    QWidget* widget_3 = nullptr;
    QToolButton* BtnDel = nullptr;
    QToolButton* BtnUp = nullptr;
    QToolButton* BtnDown = nullptr;
    QToolButton* BtnUndo = nullptr;
    QToolButton* BtnRedo = nullptr;
    QToolButton* BtnCopy = nullptr;
    QToolButton* BtnPaste = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QLineEdit* edtPause = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* ctlTrigger = nullptr;
    QLabel* label_3 = nullptr;
    QVBoxLayout* triggerValueLayout = nullptr;
    QLabel* labletriggerValue = nullptr;
    QComboBox* boxSlider = nullptr;
    QLabel* label = nullptr;
    QWidget* XmlControl = nullptr;
    QVBoxLayout* verticalLayout = nullptr;

    // The parameter is the page to fill and must not be null; setupUi sets its name, size and
    // layout, then its captions.
    void setupUi(QWidget* WndTeach);
    // Captions, through the "WndTeach" context.
    void retranslateUi(QWidget* WndTeach);
};
