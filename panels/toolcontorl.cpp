/*
 * Builds and runs the controls for the extra axis, the end effector and the tool offsets.
 * Ui_ToolContorl creates the widgets; ToolContorl links them to slots, which check number fields
 * through FieldText before a line is made from them. Moves go through the enclosing XmlPanel when
 * there is one, and the position field then follows only a move that was sent; tool commands go
 * straight to g_QSerial. Offset lines pass through a file-level queue paced by a timer, and device
 * messages with those settings come back through OnSerialMessage into the coordinate label. Step
 * and speed texts are kept in globals that outlive the panel.
 */
#include "panels/toolcontorl.h"

#include "panels/fieldtext.h"

#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "panels/panelformat.h"
#include "panels/toolglobals.h"
#include "panels/wheelguard.h"
#include "panels/xmlcontroler.h"
#include "panels/xmlpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>

#include <cmath>

using PanelFormat::general;

namespace {

const char* const ToolHeaderPicture = ":/res/images/8x/toolimage.png";

// The form was drawn 278 pixels wide, but the jog-panel column is 265 and its scroll bar takes
// 10 of them: everything ends by RightEnd, so no field or button is cut off at the right. The
// right-hand column (position, speed and step fields, type picture) is moved in to match.
constexpr int RightEnd = 248;
constexpr int RightX = 193;
constexpr int RightW = RightEnd - RightX;
// The row labels take the gap before the controls, and the custom-offset check box the space
// before its fields, for their translated texts.
constexpr int LeftW = 58;

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QToolButton* makeButton(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    return edit;
}

QHBoxLayout* makeRow(QWidget* container, const char* name)
{
    auto* row = new QHBoxLayout(container);
    row->setObjectName(QLatin1String(name));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

int toInt(const QString& text)
{
    return text.trimmed().toInt(nullptr, 10);
}

// Text that does not parse, and "nan" or "inf", gives 0 without a warning. Values meant for a
// device line go through checked() instead, which refuses such text.
float toFloat(const QString& text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    return ok && std::isfinite(value) ? value : 0.0f;
}

// Stretches the picture to the exact size, whatever its proportions. An empty path gives a null
// pixmap, which is set unscaled: this clears the label, and QPixmap::scaled would print a warning
// for it.
void showScaled(QLabel* label, const QString& picture, QSize size)
{
    const QPixmap pixmap(picture);
    label->setPixmap(pixmap.isNull() ? pixmap : pixmap.scaled(size, Qt::IgnoreAspectRatio));
}

}

// Creates the widgets at fixed places and leaves their words to retranslateUi, which comes last
// because it writes into widgets and combo items that must exist by then. The form or a container
// inside it is the parent of each widget and owns it.
void Ui_ToolContorl::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("ToolContorl"));
    form->resize(278, 354);
    form->setStyleSheet(QString());

    labelJ7 = makeLabel(form, "labelJ7", QRect(0, 0, LeftW, 25));
    btnTypeReduce = makeButton(form, "btnTypeReduce", QRect(60, 0, 60, 25));
    btnTypeAdd = makeButton(form, "btnTypeAdd", QRect(130, 0, 60, 25));
    lineEditNumber = makeEdit(form, "lineEditNumber", QRect(RightX, 0, RightW, 25));
    lineEditNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    label_7 = makeLabel(form, "label_7", QRect(0, 30, LeftW, 25));
    comboBoxType = new QComboBox(form);
    comboBoxType->setObjectName(QStringLiteral("comboBoxType"));
    comboBoxType->setGeometry(QRect(60, 30, 131, 25));
    // The empty items hold the places: retranslateUi fills them by index, and setItemText does
    // nothing for an index that does not exist. The slots go by index too, so the order is fixed.
    comboBoxType->addItems({ QString(), QString(), QString() });
    labelTypeIcon = makeLabel(form, "labelTypeIcon", QRect(RightX, 30, RightW, 25));

    label_11 = makeLabel(form, "label_11", QRect(0, 60, LeftW, 25));
    btnSpeedDeduct = makeButton(form, "btnSpeedDeduct", QRect(60, 60, 60, 25));
    btnSpeedAdd = makeButton(form, "btnSpeedAdd", QRect(130, 60, 60, 25));
    lineSpeed = makeEdit(form, "lineSpeed", QRect(RightX, 60, RightW, 25));
    lineSpeed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    label_12 = makeLabel(form, "label_12", QRect(0, 90, LeftW, 25));
    btn_step_1 = makeButton(form, "btn_step_1", QRect(60, 90, 25, 25));
    btn_step_5 = makeButton(form, "btn_step_5", QRect(95, 90, 25, 25));
    btn_step_10 = makeButton(form, "btn_step_10", QRect(130, 90, 25, 25));
    btn_step_15 = makeButton(form, "btn_step_15", QRect(165, 90, 25, 25));
    lineStep = makeEdit(form, "lineStep", QRect(RightX, 90, RightW, 25));
    lineStep->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    layoutWidget = new QWidget(form);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    layoutWidget->setGeometry(QRect(50, 120, RightEnd - 50, 34));
    horizontalLayout_3 = makeRow(layoutWidget, "horizontalLayout_3");
    labelContorlImage_2 = new QLabel(layoutWidget);
    labelContorlImage_2->setObjectName(QStringLiteral("labelContorlImage_2"));
    labelContorlImage_2->setMaximumSize(32, 32);
    label_9 = new QLabel(layoutWidget);
    label_9->setObjectName(QStringLiteral("label_9"));
    horizontalLayout_3->addWidget(labelContorlImage_2);
    horizontalLayout_3->addWidget(label_9);

    label_4 = makeLabel(form, "label_4", QRect(0, 160, LeftW, 25));
    comboBoxTools = new QComboBox(form);
    comboBoxTools->setObjectName(QStringLiteral("comboBoxTools"));
    comboBoxTools->setGeometry(QRect(60, 160, 131, 25));
    comboBoxTools->addItems({ QString(), QString(), QString() });
    labelToolIcon = makeLabel(form, "labelToolIcon", QRect(191, 160, RightEnd - 191, 25));

    label_6 = makeLabel(form, "label_6", QRect(0, 190, LeftW, 25));
    widget = new QWidget(form);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(QRect(60, 190, RightEnd - 60, 25));
    horizontalLayout = makeRow(widget, "horizontalLayout");
    btnToolsOn = new QToolButton(widget);
    btnToolsOn->setObjectName(QStringLiteral("btnToolsOn"));
    btnToolsOn->setFixedWidth(51);
    btnToolsOff = new QToolButton(widget);
    btnToolsOff->setObjectName(QStringLiteral("btnToolsOff"));
    btnToolsOff->setFixedWidth(51);
    btnPowerOff = new QToolButton(widget);
    btnPowerOff->setObjectName(QStringLiteral("btnPowerOff"));
    // What two 51-pixel buttons and their 6-pixel gaps leave of the row: 248 - 60 - 2 * 57 = 74. A
    // change to the button width or to the spacing in makeRow must be made here too.
    btnPowerOff->setFixedWidth(RightEnd - 60 - 2 * (51 + 6));
    horizontalSlider = new QSlider(Qt::Horizontal, widget);
    horizontalSlider->setObjectName(QStringLiteral("horizontalSlider"));
    horizontalSlider->setMinimumWidth(130);
    horizontalSlider->setRange(0, 10);
    horizontalSlider->setPageStep(1);
    horizontalSlider->setTickPosition(QSlider::TicksAbove);
    horizontalLayout->addWidget(btnToolsOn);
    horizontalLayout->addWidget(btnToolsOff);
    horizontalLayout->addWidget(btnPowerOff);
    horizontalLayout->addWidget(horizontalSlider);
    horizontalLayout->addItem(new QSpacerItem(86, 25, QSizePolicy::Expanding, QSizePolicy::Minimum));

    layoutWidget_2 = new QWidget(form);
    layoutWidget_2->setObjectName(QStringLiteral("layoutWidget_2"));
    layoutWidget_2->setGeometry(QRect(50, 220, RightEnd - 50, 34));
    horizontalLayout_4 = makeRow(layoutWidget_2, "horizontalLayout_4");
    labelContorlImage_3 = new QLabel(layoutWidget_2);
    labelContorlImage_3->setObjectName(QStringLiteral("labelContorlImage_3"));
    labelContorlImage_3->setMaximumSize(32, 32);
    label_13 = new QLabel(layoutWidget_2);
    label_13->setObjectName(QStringLiteral("label_13"));
    horizontalLayout_4->addWidget(labelContorlImage_3);
    horizontalLayout_4->addWidget(label_13);

    labelToolCoordinate = makeLabel(form, "labelToolCoordinate", QRect(55, 250, RightEnd - 55, 25));
    // Filled from the device's "$46" to "$48" replies: never laid out as markup.
    labelToolCoordinate->setTextFormat(Qt::PlainText);

    widget_2 = new QWidget(form);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setGeometry(QRect(0, 320, RightEnd, 31));
    checkBoxCustom = new QCheckBox(widget_2);
    checkBoxCustom->setObjectName(QStringLiteral("checkBoxCustom"));
    checkBoxCustom->setGeometry(QRect(0, 0, 90, 25));
    lineEditCustomX = makeEdit(widget_2, "lineEditCustomX", QRect(90, 2, 41, 25));
    lineEditCustomY = makeEdit(widget_2, "lineEditCustomY", QRect(140, 2, 41, 25));
    lineEditCustomZ = makeEdit(widget_2, "lineEditCustomZ", QRect(190, 2, 41, 25));

    // Texts that are numbers, not words.
    lineEditNumber->setText(QStringLiteral("0"));
    // These captions match what onBtnSpeedDeductClicked and onBtnSpeedAddClicked write into the
    // speed field; neither button steps the speed.
    btnSpeedDeduct->setText(QStringLiteral("500"));
    btnSpeedAdd->setText(QStringLiteral("2000"));
    lineSpeed->setText(QStringLiteral("2000"));
    btn_step_1->setText(QStringLiteral("1"));
    btn_step_5->setText(QStringLiteral("5"));
    btn_step_10->setText(QStringLiteral("10"));
    btn_step_15->setText(QStringLiteral("15"));
    lineStep->setText(QStringLiteral("5"));

    retranslateUi(form);
}

// Looks the words up in ToolContorl's translation context. It writes the captions of the first
// tool and the axis name J7; the constructor sets both to fit afterwards, so it relies on this
// having run before.
void Ui_ToolContorl::retranslateUi(QWidget* form)
{
    form->setWindowTitle(ToolContorl::tr("ToolContorl"));
    labelJ7->setText(ToolContorl::tr("J7"));
    btnTypeReduce->setText(ToolContorl::tr("J7-"));
    btnTypeAdd->setText(ToolContorl::tr("J7+"));
    label_7->setText(ToolContorl::tr("Type"));
    comboBoxType->setItemText(0, ToolContorl::tr("Slider"));
    comboBoxType->setItemText(1, ToolContorl::tr("Conveyor"));
    comboBoxType->setItemText(2, ToolContorl::tr("Custom"));
    label_11->setText(ToolContorl::tr("Speed"));
    label_12->setText(ToolContorl::tr("Step"));
    label_9->setText(ToolContorl::tr("END-EFFECTOR CTRL"));
    label_4->setText(ToolContorl::tr("Tool"));
    comboBoxTools->setItemText(0, ToolContorl::tr("Pneumatic Tool"));
    comboBoxTools->setItemText(1, ToolContorl::tr("Servo Gripper"));
    comboBoxTools->setItemText(2, ToolContorl::tr("Custom"));
    label_6->setText(ToolContorl::tr("CTRL"));
    btnToolsOn->setText(ToolContorl::tr("Inhale"));
    btnToolsOff->setText(ToolContorl::tr("Blow"));
    btnPowerOff->setText(ToolContorl::tr("Power Off"));
    label_13->setText(ToolContorl::tr("Tool coordinates"));
    checkBoxCustom->setText(ToolContorl::tr("Custom"));
    lineEditCustomX->setPlaceholderText(ToolContorl::tr("X"));
    lineEditCustomY->setPlaceholderText(ToolContorl::tr("Y"));
    lineEditCustomZ->setPlaceholderText(ToolContorl::tr("Z"));
}

namespace {
// The offset lines still to go, one every 100 ms: the controller stores each setting before it
// takes the next one, and the window keeps working meanwhile. The queue and its timer belong to
// the link, not to the panel, which a reload may delete between two of the lines.
QStringList& pendingOffsets()
{
    static QStringList lines;
    return lines;
}
// True from the first line of a batch until a timer call finds the queue empty. It stays true for
// the 100 ms after the last line too, so a batch queued in that time still keeps its distance.
bool offsetsPaced = false;

// Sends one line and comes back by timer until the queue is empty. Three lines queued at 0 ms go
// out at 0, 100 and 200 ms, and the call at 300 ms clears offsetsPaced.
void sendNextOffset()
{
    if (pendingOffsets().isEmpty()) {
        offsetsPaced = false;
        return;
    }
    offsetsPaced = true;
    g_QSerial.send(pendingOffsets().takeFirst());
    // The timer's context is g_QSerial, so the deletion of a panel does not stop the queue, while
    // a call still waiting is dropped if the link object goes.
    QTimer::singleShot(100, Qt::PreciseTimer, &g_QSerial, &sendNextOffset);
}

// A batch that comes while another is under way goes behind it, and the timer already running
// picks it up. A second timer chain would put lines closer together than 100 ms.
void sendOffsetsPaced(const QStringList& lines)
{
    pendingOffsets() << lines;
    // The first line goes at once unless earlier ones are still being paced.
    if (!offsetsPaced)
        sendNextOffset();
}
}

ToolContorl::ToolContorl(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_ToolContorl)
{
    ui->setupUi(this);

    connect(ui->btnPowerOff, SIGNAL(clicked()), this, SLOT(onBtnPowerOffClicked()));
    connect(ui->btnToolsOn, SIGNAL(clicked()), this, SLOT(onbtnToolsOnClicked()));
    connect(ui->btnToolsOff, SIGNAL(clicked()), this, SLOT(onbtnToolsOffClicked()));
    connect(ui->btnTypeReduce, SIGNAL(clicked()), this, SLOT(onbtnTypeReduceClicked()));
    connect(ui->btnTypeAdd, SIGNAL(clicked()), this, SLOT(onbtnTypeAddClicked()));
    // activated fires only when the user picks an item, not when code sets the index, so the
    // constructor calls both combo slots itself further down to set up the first state.
    connect(ui->comboBoxTools, SIGNAL(activated(int)), this, SLOT(onComboxToolsActivated(int)));
    connect(ui->comboBoxType, SIGNAL(activated(int)), this, SLOT(onComboxTypeActivated(int)));
    connect(ui->lineEditNumber, SIGNAL(returnPressed()), this, SLOT(onNumberEditingFinished()));
    connect(ui->btnSpeedDeduct, SIGNAL(clicked()), this, SLOT(onBtnSpeedDeductClicked()));
    connect(ui->btnSpeedAdd, SIGNAL(clicked()), this, SLOT(onBtnSpeedAddClicked()));
    connect(ui->lineEditCustomX, SIGNAL(returnPressed()), this, SLOT(onLineEditReturnPressed()));
    connect(ui->lineEditCustomY, SIGNAL(returnPressed()), this, SLOT(onLineEditReturnPressed()));
    connect(ui->lineEditCustomZ, SIGNAL(returnPressed()), this, SLOT(onLineEditReturnPressed()));
    QLineEdit* step = ui->lineStep;
    connect(ui->btn_step_1, &QToolButton::clicked, step, [step] { step->setText(QStringLiteral("1")); });
    connect(ui->btn_step_5, &QToolButton::clicked, step, [step] { step->setText(QStringLiteral("5")); });
    connect(ui->btn_step_10, &QToolButton::clicked, step, [step] { step->setText(QStringLiteral("10")); });
    connect(ui->btn_step_15, &QToolButton::clicked, step, [step] { step->setText(QStringLiteral("15")); });

    // The textChanged links come after setupUi has written its defaults; were those writes linked,
    // each new panel would put 5 and 2000 over the stored texts.
    ui->lineStep->setText(g_ToolStep);
    ui->lineSpeed->setText(g_ToolSpeed);
    connect(ui->lineStep, &QLineEdit::textChanged, this, [](const QString& text) { g_ToolStep = text; });
    connect(ui->lineSpeed, &QLineEdit::textChanged, this, [](const QString& text) { g_ToolSpeed = text; });

    ui->lineEditNumber->setText(QStringLiteral("0"));
    ui->horizontalSlider->hide();
    showScaled(ui->labelContorlImage_2, QLatin1String(ToolHeaderPicture), ui->labelContorlImage_2->size());
    showScaled(ui->labelContorlImage_3, QLatin1String(ToolHeaderPicture), ui->labelContorlImage_3->size());

    // Before the loader relays updateToolName, so this first emission reaches nobody.
    onComboxToolsActivated(0);
    onComboxTypeActivated(0);

    // The validators limit typing only: setText passes them by. The ranges are therefore repeated
    // in numberField and applied again before sending, and both places must change together.
    ui->lineEditNumber->setValidator(new QIntValidator(-10000, 10000, ui->lineEditNumber));
    ui->lineSpeed->setValidator(new QIntValidator(1, 20000, ui->lineSpeed));
    ui->lineStep->setValidator(new QIntValidator(1, 20000, ui->lineStep));
    for (QLineEdit* edit : { ui->lineEditCustomX, ui->lineEditCustomY, ui->lineEditCustomZ }) {
        auto* validator = new QDoubleValidator(-100, 100, 3, edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        edit->setValidator(validator);
    }

    setToolCoordinate(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    for (QWidget* control : { static_cast<QWidget*>(ui->horizontalSlider),
             static_cast<QWidget*>(ui->comboBoxTools), static_cast<QWidget*>(ui->comboBoxType) })
        WheelGuard::install(control);
    // Made after every receiver built before this panel, so it runs after them.
    connect(&g_QSerial, SIGNAL(sigMessage(int, QString)), this, SLOT(OnSerialMessage(int, QString)));

    // The extra axis is numbered one past the arm's own: J4 for three axes, J5 for four, and J7
    // for any other arm. numberField reads this label too, so a warning names the same axis.
    QString axis = QStringLiteral("J7");
    if (g_SysConfig.is3Axis())
        axis = QStringLiteral("J4");
    else if (g_SysConfig.is4Axis())
        axis = QStringLiteral("J5");
    ui->labelJ7->setText(axis);
    ui->btnTypeReduce->setText(axis + QLatin1Char('-'));
    ui->btnTypeAdd->setText(axis + QLatin1Char('+'));

    sliderDragging = false;
    connect(ui->horizontalSlider, SIGNAL(valueChanged(int)), this, SLOT(onSliderValueChanged(int)));
    connect(ui->horizontalSlider, SIGNAL(sliderPressed()), this, SLOT(onSliderPressed()));
    connect(ui->horizontalSlider, SIGNAL(sliderReleased()), this, SLOT(onSliderReleased()));
}

ToolContorl::~ToolContorl()
{
    delete ui;
}

float ToolContorl::speed() const
{
    return toFloat(ui->lineSpeed->text());
}

float ToolContorl::step() const
{
    return toFloat(ui->lineStep->text());
}

// Reads one field for sending. On false, FieldText has already warned and given the field the
// focus, so callers just return. text gets the trimmed text and value its number; callers pass
// null for the one they do not need.
bool ToolContorl::checked(QLineEdit* edit, QString* text, double* value)
{
    return FieldText::numberForWire(this, numberField(edit), text, value);
}

// Finds the name and range by comparing pointers. The last branch takes any other field as an
// offset field, so a new number field needs a branch of its own. The starting range, whole numbers
// from 1 to 20000, serves speed and step.
FieldText::NumberField ToolContorl::numberField(QLineEdit* edit) const
{
    // The validators' ranges: a validator still lets an empty or half-typed text stand.
    FieldText::NumberField field { edit, QString(), { 1, 20000, true } };
    if (edit == ui->lineSpeed) {
        field.name = FieldText::nameOf(ui->label_11->text());
    } else if (edit == ui->lineStep) {
        field.name = FieldText::nameOf(ui->label_12->text());
    } else if (edit == ui->lineEditNumber) {
        // The status refresh writes the rail's position with decimals.
        field.name = ui->labelJ7->text();
        field.range = { -10000, 10000 };
    } else {
        field.name = FieldText::nameOf(ui->label_13->text()) + QLatin1Char(' ')
            + edit->placeholderText();
        // Leaving out the third value keeps whole at false, so 12.5 passes as an offset, while the
        // same text is refused as a step.
        field.range = { -100, 100 };
    }
    return field;
}

bool ToolContorl::checkedSpeed(QString* text, double* value)
{
    return checked(ui->lineSpeed, text, value);
}

bool ToolContorl::checkedStep(QString* text, double* value)
{
    return checked(ui->lineStep, text, value);
}

void ToolContorl::setPosition(const QString& text)
{
    ui->lineEditNumber->setText(text);
}

QLineEdit* ToolContorl::positionField() const
{
    return ui->lineEditNumber;
}

// The label is also the store of the current values: OnSerialMessage splits this text at the
// blanks and takes what follows each colon, so the two must change together. The three-argument
// arg fills the places in one pass, so a "%1" inside a value stays as it is.
void ToolContorl::setToolCoordinate(const QString& x, const QString& y, const QString& z)
{
    ui->labelToolCoordinate->setText(QStringLiteral("X:%1 Y:%2 Z:%3").arg(x, y, z));
}

// Up and Down change the step by 1. Down stops at 1, as 1 - 1 is not above 0. Text that is no
// whole number counts as 0, so Up then gives 1. Each setText fires textChanged, so g_ToolStep
// follows.
void ToolContorl::keyPressEvent(QKeyEvent* event)
{
    const int step = toInt(ui->lineStep->text());
    if (event->key() == Qt::Key_Up)
        ui->lineStep->setText(QString::number(step + 1));
    else if (event->key() == Qt::Key_Down && step - 1 > 0)
        ui->lineStep->setText(QString::number(step - 1));
    // Every key stops here, so it never reaches the enclosing list.
    event->accept();
}

// The tool's index picks the command: M3S1000 for the pneumatic tool, M3S40 for the servo gripper.
// Custom has its buttons hidden and is driven by the slider, so it has no branch here.
void ToolContorl::onbtnToolsOnClicked()
{
    XmlControler::Busy guard(XmlControler::rowOf(this));
    const int type = ui->comboBoxTools->currentIndex();
    if (type == 0)
        g_QSerial.send(QStringLiteral("M3S1000"));
    else if (type == 1)
        g_QSerial.send(QStringLiteral("M3S40"));
}

void ToolContorl::onbtnToolsOffClicked()
{
    XmlControler::Busy guard(XmlControler::rowOf(this));
    const int type = ui->comboBoxTools->currentIndex();
    if (type == 0)
        g_QSerial.send(QStringLiteral("M3S500"));
    else if (type == 1)
        g_QSerial.send(QStringLiteral("M3S60"));
}

void ToolContorl::onBtnPowerOffClicked()
{
    XmlControler::Busy guard(XmlControler::rowOf(this));
    g_QSerial.send(QStringLiteral("M3S0"));
}

// Looks the panel up through the enclosing row on each call instead of keeping a pointer. The
// answer is null when there is no row; the move slots then send their line themselves.
XmlPanel* ToolContorl::ownerPanel() const
{
    XmlControler* row = XmlControler::rowOf(const_cast<ToolContorl*>(this));
    return row ? row->getOwner() : nullptr;
}

// Sends one step of the axis, with sign -1 or 1. Both fields and the resulting position are
// checked before the line is built, so a refusal leaves arm and field as they were. From 100, with
// step 5, speed 2000 and sign -1, the line is "G91 G01 D-5 F2000" and the new position 95.
void ToolContorl::moveRelative(int sign)
{
    XmlControler::Busy guard(XmlControler::rowOf(this));
    XmlPanel* panel = ownerPanel();
    QString speed;
    double step = 0;
    if (!checked(ui->lineStep, nullptr, &step) || !checked(ui->lineSpeed, &speed, nullptr))
        return;
    // The move is relative: it starts from where the axis was last sent or reported, not from
    // text typed into the field, which it does not carry (that text stays the user's).
    const QString from = panel ? panel->shownPose(QStringLiteral("slideEdit"))
                               : ui->lineEditNumber->text();
    QString next;
    // The range applies to the target, not to the step: from 9998 a step of 5 would give 10003,
    // above 10000, so it is refused with a warning that names the axis.
    if (!FieldText::steppedNumber(this, numberField(ui->lineEditNumber), from, sign * step, &next))
        return;
    const QString line = QStringLiteral("G91 G01 D%1 F%2").arg(qint64(sign * step)).arg(speed);
    if (!panel) {
        g_QSerial.send(line);
        ui->lineEditNumber->setText(next);
        return;
    }
    // The field shows where the axis should be only once its move went out.
    if (panel->sendMove({ line }, {}))
        panel->showMovedTo(QStringLiteral("slideEdit"), next);
}

void ToolContorl::onbtnTypeReduceClicked()
{
    moveRelative(-1);
}

void ToolContorl::onbtnTypeAddClicked()
{
    moveRelative(1);
}

// Sends the axis to the typed position: G90 makes the value absolute, where moveRelative uses G91.
// The position is checked before the speed, so with both wrong the user gets one warning, for the
// position. The line carries the trimmed text itself, not a number formatted anew.
void ToolContorl::onNumberEditingFinished()
{
    XmlControler::Busy guard(XmlControler::rowOf(this));
    QString speed;
    QString position;
    if (!checked(ui->lineEditNumber, &position, nullptr) || !checked(ui->lineSpeed, &speed, nullptr))
        return;
    const QString line = QStringLiteral("G90 G00 D%1 F%2").arg(position, speed);
    XmlPanel* panel = ownerPanel();
    if (!panel) {
        g_QSerial.send(line);
        return;
    }
    if (panel->sendMove({ line }, { XmlPanel::toolAxisKey() }))
        panel->showMovedTo(QStringLiteral("slideEdit"), position);
}

// Hides the four controls first, so each case only shows what its tool uses and an unknown index
// shows none. Cases 0 and 1 share the buttons, so both set the captions; otherwise those of the
// tool before would stay.
void ToolContorl::onComboxToolsActivated(int index)
{
    ui->btnToolsOn->hide();
    ui->btnToolsOff->hide();
    ui->btnPowerOff->hide();
    ui->horizontalSlider->hide();
    QString picture;
    switch (index) {
    case 0:
        ui->btnToolsOn->show();
        ui->btnToolsOff->show();
        ui->btnPowerOff->show();
        ui->btnToolsOn->setText(tr("Inhale"));
        ui->btnToolsOff->setText(tr("Blow"));
        picture = QStringLiteral(":/res/images/tool/toolSuctionCup.png");
        break;
    case 1:
        ui->btnToolsOn->show();
        ui->btnToolsOff->show();
        ui->btnPowerOff->show();
        ui->btnToolsOn->setText(tr("Open"));
        ui->btnToolsOff->setText(tr("Close"));
        picture = QStringLiteral(":/res/images/tool/toolGripper.png");
        break;
    case 2:
        ui->horizontalSlider->show();
        picture = QStringLiteral(":/res/images/tool/toolCustom.png");
        break;
    default:
        break;
    }
    showScaled(ui->labelToolIcon, picture, ui->labelToolIcon->size());
}

void ToolContorl::onComboxTypeActivated(int index)
{
    QSize size = ui->labelTypeIcon->size();
    QString picture;
    switch (index) {
    case 0:
        picture = QStringLiteral(":/res/images/tool/toolSlider.png");
        break;
    case 1:
        picture = QStringLiteral(":/res/images/tool/toolConveryor.png");
        break;
    case 2:
        picture = QStringLiteral(":/res/images/tool/toolRovana.png");
        size.setHeight(size.height() - 10);
        break;
    default:
        break;
    }
    // Listeners get the combo's index, not a name. They hear of each pick, even of the item
    // already shown, as activated fires then too.
    emit updateToolName(ui->comboBoxType->currentIndex());
    showScaled(ui->labelTypeIcon, picture, size);
}

void ToolContorl::onBtnSpeedDeductClicked()
{
    ui->lineSpeed->setText(QStringLiteral("500"));
}

void ToolContorl::onBtnSpeedAddClicked()
{
    ui->lineSpeed->setText(QStringLiteral("2000"));
}

// Return in one offset field sends the three together, so each must hold a number: an empty Z
// stops X and Y as well. The checks run before anything is queued, so no half set goes out. While
// the check box is off, nothing happens, not even a warning.
void ToolContorl::onLineEditReturnPressed()
{
    if (!ui->checkBoxCustom->isChecked())
        return;
    XmlControler::Busy guard(XmlControler::rowOf(this));
    double v[3] = { 0, 0, 0 };
    if (!checked(ui->lineEditCustomX, nullptr, &v[0]) || !checked(ui->lineEditCustomY, nullptr, &v[1])
        || !checked(ui->lineEditCustomZ, nullptr, &v[2]))
        return;
    // general writes at most six significant digits and drops trailing zeros, so 1.50 goes out as
    // "$46=1.5".
    const QString x = general(v[0]);
    const QString y = general(v[1]);
    const QString z = general(v[2]);
    sendOffsetsPaced({ QStringLiteral("$46=%1").arg(x), QStringLiteral("$47=%1").arg(y),
        QStringLiteral("$48=%1").arg(z) });
}

void ToolContorl::OnSerialMessage(int, QString message)
{
    if (!message.contains(QLatin1String("$46=")) && !message.contains(QLatin1String("$47="))
        && !message.contains(QLatin1String("$48=")))
        return;
    // Starts from the values on show, so a reply with one offset keeps the other two: with "X:0
    // Y:0 Z:0" in the label, "$47=3" gives "X:0 Y:3 Z:0".
    QString values[3];
    const QStringList shown = ui->labelToolCoordinate->text().trimmed().split(QLatin1Char(' '));
    for (int i = 0; i < 3 && i < shown.size(); ++i)
        values[i] = shown.at(i).mid(shown.at(i).lastIndexOf(QLatin1Char(':')) + 1);

    const QStringList pieces = message.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    for (const QString& piece : pieces) {
        // A trailing "(comment)" is not part of the value.
        const QString head = piece.left(piece.indexOf(QLatin1Char('('))).trimmed();
        // For "$46=12.5 (tool x)", head is "$46=12.5" and value "12.5". Without a bracket indexOf
        // gives -1, and left(-1) keeps the whole piece.
        const QString value = head.mid(head.lastIndexOf(QLatin1Char('=')) + 1);
        if (piece.contains(QLatin1String("$46")))
            values[0] = value;
        else if (piece.contains(QLatin1String("$47")))
            values[1] = value;
        else if (piece.contains(QLatin1String("$48")))
            values[2] = value;
        else
            continue;
        setToolCoordinate(values[0], values[1], values[2]);
    }
}

// While the handle is held, onSliderValueChanged stays quiet and onSliderReleased sends the final
// value, so a drag gives one command instead of one for each place passed.
void ToolContorl::onSliderPressed()
{
    sliderDragging = true;
}

// Serves changes made without dragging the handle, such as by keyboard, which are sent at once:
// place 7 gives M3S700.
void ToolContorl::onSliderValueChanged(int value)
{
    if (sliderDragging)
        return;
    XmlControler::Busy guard(XmlControler::rowOf(this));
    g_QSerial.send(QStringLiteral("M3S%1").arg(value * 100));
}

// Clears the flag so that later keyboard changes are sent again, then sends the place where the
// handle was let go. The line goes out even when that is where the drag began, as no earlier value
// is compared.
void ToolContorl::onSliderReleased()
{
    sliderDragging = false;
    XmlControler::Busy guard(XmlControler::rowOf(this));
    g_QSerial.send(QStringLiteral("M3S%1").arg(ui->horizontalSlider->value() * 100));
}
