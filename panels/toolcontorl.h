#pragma once

#include <QWidget>

#include "panels/fieldtext.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QSlider;
class QToolButton;
class XmlPanel;

// The fixed-position form of the end-tool and extra-axis panel (278 x 354).
struct Ui_ToolContorl {
    QLabel* labelJ7;
    QToolButton* btnTypeReduce;
    QToolButton* btnTypeAdd;
    QLineEdit* lineEditNumber;
    QLabel* label_7;
    QComboBox* comboBoxType;
    QLabel* labelTypeIcon;
    QLabel* label_11;
    QToolButton* btnSpeedDeduct;
    QToolButton* btnSpeedAdd;
    QLineEdit* lineSpeed;
    QLabel* label_12;
    QToolButton* btn_step_1;
    QToolButton* btn_step_5;
    QToolButton* btn_step_10;
    QToolButton* btn_step_15;
    QLineEdit* lineStep;
    QWidget* layoutWidget;
    QHBoxLayout* horizontalLayout_3;
    QLabel* labelContorlImage_2;
    QLabel* label_9;
    QLabel* label_4;
    QComboBox* comboBoxTools;
    QLabel* labelToolIcon;
    QLabel* label_6;
    QWidget* widget;
    QHBoxLayout* horizontalLayout;
    QToolButton* btnToolsOn;
    QToolButton* btnToolsOff;
    QToolButton* btnPowerOff;
    QSlider* horizontalSlider;
    QWidget* layoutWidget_2;
    QHBoxLayout* horizontalLayout_4;
    QLabel* labelContorlImage_3;
    QLabel* label_13;
    QLabel* labelToolCoordinate;
    QWidget* widget_2;
    QCheckBox* checkBoxCustom;
    QLineEdit* lineEditCustomX;
    QLineEdit* lineEditCustomY;
    QLineEdit* lineEditCustomZ;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

// The jog panel's block for the end tool (suction, servo gripper, custom power), the extra
// axis D (slider rail, conveyor, custom) and the tool offsets "$46=" .. "$48=". Its speed is
// the feed of every jog move and its step the jog step. Inside the jog panel its extra-axis row
// keeps the panel's rules for the rail: its moves go through XmlPanel::sendMove (a move not
// sent changes no field and the panel says why) and its field is one of the panel's watched
// fields (typed text stays the user's until sent or taken back with Esc).
class ToolContorl : public QWidget
{
    Q_OBJECT
public:
    explicit ToolContorl(QWidget* parent = nullptr);
    ~ToolContorl() override;

    float speed() const;
    float step() const;
    // The speed and step as numbers of their fields' ranges; false after a warning that names
    // the field, and then nothing may be sent with them.
    bool checkedSpeed(QString* text, double* value = nullptr);
    bool checkedStep(QString* text, double* value = nullptr);
    void setPosition(const QString& text);
    // The extra axis' position field: inside the jog panel, the panel decides what it shows
    // (XmlPanel::showField) and sends its moves.
    QLineEdit* positionField() const;
    void setToolCoordinate(const QString& x, const QString& y, const QString& z);

    // Up and Down change the step; the jog panel hands its own Up and Down keys here too.
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void updateToolName(int index);

public slots:
    void onbtnToolsOnClicked();
    void onbtnToolsOffClicked();
    void onbtnTypeReduceClicked();
    void onbtnTypeAddClicked();
    void onComboxToolsActivated(int index);
    void onComboxTypeActivated(int index);
    void onNumberEditingFinished();
    void onBtnSpeedDeductClicked();
    void onBtnSpeedAddClicked();
    void onLineEditReturnPressed();
    void OnSerialMessage(int type, QString message);
    void onSliderPressed();
    void onSliderValueChanged(int value);
    void onSliderReleased();
    void onBtnPowerOffClicked();

private:
    void moveRelative(int sign);
    // The jog panel that holds this panel, or null for a panel on its own.
    XmlPanel* ownerPanel() const;
    bool checked(QLineEdit* edit, QString* text, double* value);
    FieldText::NumberField numberField(QLineEdit* edit) const;

    Ui_ToolContorl* ui;
    bool sliderDragging = false;
};
