/*
 * Builds the settings dialog's widget tree and stores the widgets in the members of
 * Ui_ParamDialog. setupUi lays out a column of seven buttons beside a stack of seven pages, then
 * calls one setup method per page, and these place their widgets at fixed pixel positions through
 * the small helpers at the top. Fields that belong to a device setting carry its key in their tool
 * tip, so the tool tip is data here and not help for the user. retranslateUi comes after all the
 * setup methods, because it sets texts through the pointers they fill. The numbers in object names
 * and the axis order of the keys follow no common rule, so tables map them per axis.
 */
#include "params/paramdialogform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Captions stand to the left of their fields, so right alignment puts the text next to the field
// it names. keyedEdit uses the same value for the text inside its fields.
const Qt::Alignment RightCentred = Qt::AlignRight | Qt::AlignVCenter;

// One absolutely placed child of a page.
template <class T> T* place(QWidget* parent, const QString& name, int x, int y, int w, int h)
{
    // The parent owns the new widget and deletes it, so callers keep plain pointers. T needs a
    // constructor that takes just a parent.
    T* widget = new T(parent);
    widget->setObjectName(name);
    // The position is relative to the parent, not to the page. No layout manages these widgets, so
    // they keep their place and size when the dialog is resized or a translated text is longer.
    widget->setGeometry(x, y, w, h);
    return widget;
}

// Places a caption through place() and sets its alignment, but no text: captions stay empty until
// retranslateUi fills them.
QLabel* label(QWidget* parent, const QString& name, int x, int y, int w, int h,
    Qt::Alignment align = RightCentred)
{
    QLabel* l = place<QLabel>(parent, name, x, y, w, h);
    l->setAlignment(align);
    return l;
}

// A settings field: its wire key in the tool tip, its axis number (if any) in the status tip.
template <class T>
T* field(QWidget* parent, const QString& name, const QString& key, int x, int y, int w, int h,
    const QString& axis = QString())
{
    // T appears only in the return type, so callers have to name it, as in field<QComboBox>(...).
    T* widget = place<T>(parent, name, x, y, w, h);
    widget->setToolTip(key);
    // Without an axis the status tip stays empty, so an empty tip means that no axis number was
    // given, not that the widget has no axis.
    if (!axis.isEmpty())
        widget->setStatusTip(axis);
    return widget;
}

// A field() fixed to QLineEdit with right-aligned text. Line edits made by calling field or place
// directly keep Qt's left alignment.
QLineEdit* keyedEdit(QWidget* parent, const QString& name, const QString& key, int x, int y, int w,
    int h, const QString& axis = QString())
{
    QLineEdit* edit = field<QLineEdit>(parent, name, key, x, y, w, h, axis);
    edit->setAlignment(RightCentred);
    return edit;
}

// Looks the text up at run time in the translation context "ParamDialog". Qt returns the source
// text itself if no translation is found, so an unknown string shows in English. The source text
// is the lookup key: rewording it here detaches it from its translation.
QString tr(const char* text) { return QCoreApplication::translate("ParamDialog", text); }

// Page axes 1 .. 7 are firmware axes 4, 5, 6, 0, 1, 2, 3 in the arm's setting keys.
const int FirmwareAxis[7] = { 4, 5, 6, 0, 1, 2, 3 };

// Builds a setting key from a group digit and a page axis counted from 0. Group 0 and axis 0 give
// "$104=", since page axis 1 is firmware axis 4; group 3 and axis 6 give "$133=". The motor page
// uses groups 0 to 2, the motion page 3 for forward and 4 for backward strokes. The axis must lie
// in 0 to 6, because the table is read without a check.
QString axisKey(int group, int axis)
{
    return QStringLiteral("$1%1%2=").arg(group).arg(FirmwareAxis[axis]);
}

// The numbers that labelName turns into object names, one for the caption and one for the unit
// behind the field. { 34, 31 } stands for label_34 and label_31.
struct MotorLabels {
    int name, unit;
};
// Label numbers of the motor page, per group and page axis.
const MotorLabels PulseLabels[7]
    = { { 34, 31 }, { 71, 87 }, { 64, 32 }, { 69, 89 }, { 65, 85 }, { 70, 90 }, { 68, 86 } };
// Indexed by page axis from 0, as the other tables are. The numbers are not in sequence, so they
// can't be computed from the axis.
const MotorLabels SpeedLabels[7]
    = { { 67, 95 }, { 75, 99 }, { 72, 96 }, { 74, 100 }, { 73, 97 }, { 76, 101 }, { 78, 98 } };
const MotorLabels AccelerationLabels[7]
    = { { 79, 102 }, { 84, 108 }, { 77, 103 }, { 81, 107 }, { 82, 104 }, { 83, 106 }, { 80, 105 } };
// This table and the next serve the strokes on the motion page, where the stroke lambda picks one
// of the two by direction.
const MotorLabels ForwardLabels[7]
    = { { 36, 122 }, { 38, 121 }, { 39, 120 }, { 40, 119 }, { 41, 118 }, { 42, 117 }, { 43, 116 } };
const MotorLabels BackwardLabels[7]
    = { { 52, 115 }, { 45, 114 }, { 48, 113 }, { 46, 112 }, { 51, 111 }, { 49, 109 }, { 47, 110 } };

// The number is only part of the object name; the matching member is assigned separately by the
// caller.
QString labelName(int number) { return QStringLiteral("label_%1").arg(number); }

} // namespace

// Creates everything in a fixed order: frame, pages, page contents, texts, start indices. It fills
// the members with new widgets on each call, so it is meant to run once per dialog.
void Ui_ParamDialog::setupUi(QDialog* dialog)
{
    // A name the caller has already given the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ParamDialog"));
    // The height of 530 leaves room for the Restore, Save and Cancel rows that several pages place
    // at y 490 with a height of 30.
    dialog->resize(1060, 530);
    dialog->setStyleSheet(QString());

    // Passing the dialog to the constructor installs the layout on it. With no margins or spacing,
    // widgetMain fills the dialog to its edges.
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    widgetMain = new QWidget(dialog);
    widgetMain->setObjectName(QStringLiteral("widgetMain"));
    horizontalLayout_2 = new QHBoxLayout(widgetMain);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);

    widgetButton = new QWidget(widgetMain);
    widgetButton->setObjectName(QStringLiteral("widgetButton"));
    // The form sets a minimum wider than its maximum; kept as it is, the minimum wins.
    widgetButton->setMinimumSize(111, 0);
    widgetButton->setMaximumSize(80, 490);
    // The QWidget rule also matches the tool buttons, as they are subclasses, so they get the
    // borders too. The checked rule must stay after the hover rule: both are equally specific and
    // the last one wins, which keeps a checked button white under the mouse.
    widgetButton->setStyleSheet(QStringLiteral(
        "QWidget{border-top:1px solid rgb(94, 94, 94);\nborder-right:1px solid rgb(94, 94, 94);\n"
        "border-bottom:1px solid rgb(94, 94, 94);}\nQToolButton{background:rgb(240,240,240);}\n"
        "QToolButton:hover{background:rgb(200,200,200);}\n"
        "QToolButton:checked{background:rgb(255,255,255);}\n"));
    verticalLayout = new QVBoxLayout(widgetButton);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Pointers to the members, so that the loop can assign them. This array and buttonNames are
    // matched by index and must keep the same order and length; the order is also that of the
    // buttons from top to bottom.
    QToolButton** buttons[] = { &btnLeftBase, &btnLeftControl, &btnLeftRovana, &btnLeftMachinery,
        &btnLeftMotion, &btnLeftCalibration, &btnLeftIOA };
    const char* buttonNames[] = { "btnLeftBase", "btnLeftControl", "btnLeftRovana",
        "btnLeftMachinery", "btnLeftMotion", "btnLeftCalibration", "btnLeftIOA" };
    for (int i = 0; i < 7; ++i) {
        QToolButton* b = new QToolButton(widgetButton);
        b->setObjectName(QString::fromLatin1(buttonNames[i]));
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        b->setMinimumSize(0, 40);
        // Clicking a button leaves the keyboard focus where it was, and the Tab key skips the
        // column.
        b->setFocusPolicy(Qt::NoFocus);
        // Checkable buttons hold their state, which the checked rule of the style sheet shows. All
        // start unchecked, although the first page is already in front.
        b->setCheckable(true);
        b->setChecked(false);
        verticalLayout->addWidget(b);
        *buttons[i] = b;
    }
    // The spacer takes up the height that is left, which keeps the buttons together at the top.
    verticalSpacer = new QSpacerItem(20, 138, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);
    horizontalLayout_2->addWidget(widgetButton);

    stackedWidget = new QStackedWidget(widgetMain);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // A page's index in the stack is its number less one: page_1 has index 0 and page_7 index 6.
    // The buttons above are listed in the same order as the pages they name.
    QWidget** pages[] = { &page_1, &page_2, &page_3, &page_4, &page_5, &page_6, &page_7 };
    for (int i = 0; i < 7; ++i) {
        *pages[i] = new QWidget();
        (*pages[i])->setObjectName(QStringLiteral("page_%1").arg(i + 1));
        // The pages are created without a parent; adding them hands their ownership to the stack.
        stackedWidget->addWidget(*pages[i]);
    }
    horizontalLayout_2->addWidget(stackedWidget);
    gridLayout->addWidget(widgetMain, 0, 0, 1, 1);

    // Each of these calls reads its page pointer, so the loop above has to run first. They don't
    // depend on one another.
    setupBasics();
    setupController();
    setupManipulator();
    setupMotor();
    setupMotion();
    setupCalibration();
    setupVirtual();

    // Needs every page to be set up, since it uses the pointers without checking them.
    retranslateUi(dialog);
    stackedWidget->setCurrentIndex(0);
    // Index 4 is pageBox4, which gets no child widgets, so the mode strip on the controller page
    // starts out blank.
    stackedWidgetControlMode->setCurrentIndex(4);
}

// Fills page_1: general choices and the tool offset at the top, the firmware rows in widgetDebug
// below. The choices use place and carry no key, while the three offsets use keyedEdit and carry
// $46= to $48=.
void Ui_ParamDialog::setupBasics()
{
    QWidget* p = page_1;
    label_2 = label(p, "label_2", 1, 10, 181, 30);
    comboxbaseGuide = place<QComboBox>(p, "comboxbaseGuide", 190, 10, 101, 30);
    label_13 = label(p, "label_13", 300, 10, 171, 30);
    comboxbaseDebug = place<QComboBox>(p, "comboxbaseDebug", 480, 10, 101, 30);
    label_3 = label(p, "label_3", 1, 50, 181, 30);
    comboxbaseLanguage = place<QComboBox>(p, "comboxbaseLanguage", 190, 50, 101, 30);
    // The language names bypass tr, so they read the same whichever language is active and users
    // can find their own. Code that works with the index depends on this order.
    comboxbaseLanguage->addItems({ QStringLiteral("English"), QString::fromUtf8("中文"),
        QString::fromUtf8("한글"), QString::fromUtf8("日語") });
    btnbasePacksize = place<QPushButton>(p, "btnbasePacksize", 300, 50, 141, 30);
    label_5 = label(p, "label_5", 0, 90, 181, 30);
    label_6 = label(p, "label_6", 180, 90, 31, 30);
    lineditbaseToolx = keyedEdit(p, "lineditbaseToolx", "$46=", 210, 90, 61, 30);
    label_7 = label(p, "label_7", 270, 90, 31, 30);
    lineditbaseTooly = keyedEdit(p, "lineditbaseTooly", "$47=", 300, 90, 61, 30);
    label_8 = label(p, "label_8", 360, 90, 31, 30);
    lineditbaseToolz = keyedEdit(p, "lineditbaseToolz", "$48=", 390, 90, 61, 30);
    btnBaseSave = place<QPushButton>(p, "btnBaseSave", 470, 90, 101, 30);

    // Collects the firmware rows so that they can be hidden with one call, as onIOAEnableChanged
    // does. Positions inside count from its corner: label_14 at y 40 appears at y 170 on the page.
    widgetDebug = place<QWidget>(p, "widgetDebug", 0, 130, 931, 251);
    QWidget* d = widgetDebug;
    label_66 = label(d, "label_66", 0, 0, 181, 30);
    comboxbaseRovana = place<QComboBox>(d, "comboxbaseRovana", 190, 0, 101, 30);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // Holds text that varies in length, so it is left-aligned and starts at the same spot each
    // time, unlike the captions.
    labelbaseRovanaVersion = label(d, "labelbaseRovanaVersion", 300, 0, 281, 30, left);
    btnbaseRovanaUpdate = place<QPushButton>(d, "btnbaseRovanaUpdate", 590, 0, 131, 30);
    label_14 = label(d, "label_14", 1, 40, 291, 30);
    labelbaseControlVersion = label(d, "labelbaseControlVersion", 300, 40, 281, 30, left);
    btnbaseControlUpdate = place<QPushButton>(d, "btnbaseControlUpdate", 590, 40, 131, 30);
    // A container within widgetDebug, so the offsets add up: the progress bar at 0, 0 appears at x
    // 300, y 210 on the page (130 + 80). Hiding widgetDebug hides it as well.
    widgetUpgrade_2 = place<QWidget>(d, "widgetUpgrade_2", 300, 80, 421, 151);
    progressBarUpgrade_2
        = place<QProgressBar>(widgetUpgrade_2, "progressBarUpgrade_2", 0, 0, 421, 25);
    progressBarUpgrade_2->setRange(0, 100);
    // A new QProgressBar has no valid value until one is set; 0 makes it start as an empty bar.
    progressBarUpgrade_2->setValue(0);
    labelUpgradeMessage_2 = label(widgetUpgrade_2, "labelUpgradeMessage_2", 0, 35, 421, 30, left);
    labelBoxBinFile_2 = label(widgetUpgrade_2, "labelBoxBinFile_2", 0, 75, 421, 30, left);
}

// Fills page_2: firmware and mode at the top, a strip whose fields depend on the communication
// mode, and four rows for the input ports.
void Ui_ParamDialog::setupController()
{
    QWidget* p = page_2;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    label_9 = label(p, "label_9", 1, 10, 281, 30);
    label_11 = label(p, "label_11", 1, 50, 281, 30);
    // This key has no equals sign at the end, unlike the other keys on the page, so code that
    // reads the tool tips can't take one for granted.
    comboxBoxStart = field<QComboBox>(p, "comboxBoxStart", "O106", 290, 50, 101, 30);
    btnControlBoxUpdate = place<QPushButton>(p, "btnControlBoxUpdate", 550, 10, 141, 30);
    controlboxVersion = label(p, "controlboxVersion", 290, 10, 251, 30, left);
    btnBoxReset = place<QPushButton>(p, "btnBoxReset", 30, 490, 141, 30);
    btnBoxSave = place<QPushButton>(p, "btnBoxSave", 180, 490, 101, 30);
    btnBoxCancel = place<QPushButton>(p, "btnBoxCancel", 300, 490, 101, 30);
    label_15 = label(p, "label_15", 1, 90, 281, 30);
    comboxBoxMode = field<QComboBox>(p, "comboxBoxMode", "O180=", 290, 90, 101, 30);
    // The items stand in the same order as the pages of stackedWidgetControlMode, so an item's
    // index is also its page's index: WIFI is item 3, and pageBox3 holds the network name and
    // password. Insert or move an item and its page together. Only None goes through tr; the
    // others are technical names.
    comboxBoxMode->addItems({ tr("None"), QStringLiteral("RS485"), QStringLiteral("BT"),
        QStringLiteral("WIFI"), QStringLiteral("UART"), QStringLiteral("BLE") });

    widgetUpgrade = place<QWidget>(p, "widgetUpgrade", 420, 50, 511, 71);
    progressBarUpgrade = place<QProgressBar>(widgetUpgrade, "progressBarUpgrade", 0, 0, 511, 25);
    progressBarUpgrade->setRange(0, 100);
    progressBarUpgrade->setValue(0);
    labelUpgradeMessage = label(widgetUpgrade, "labelUpgradeMessage", 0, 35, 251, 30, left);
    labelBoxBinFile = label(widgetUpgrade, "labelBoxBinFile", 260, 35, 251, 30, left);

    // All mode pages share this strip of 41 pixels and one shows at a time, so the port rows below
    // never have to move.
    stackedWidgetControlMode
        = place<QStackedWidget>(p, "stackedWidgetControlMode", 0, 130, 941, 41);
    // pageBox1, pageBox2 and pageBox3 get fields below. pageBox0, pageBox4 and pageBox5 stay
    // empty, yet they are needed to keep the indices in step with the modes.
    QWidget** modePages[] = { &pageBox0, &pageBox1, &pageBox2, &pageBox3, &pageBox4, &pageBox5 };
    for (int i = 0; i < 6; ++i) {
        *modePages[i] = new QWidget();
        (*modePages[i])->setObjectName(QStringLiteral("pageBox%1").arg(i));
        stackedWidgetControlMode->addWidget(*modePages[i]);
    }
    label_128 = label(pageBox1, "label_128", 30, 0, 251, 30);
    // Created first but placed furthest right. Geometry alone decides where a widget appears,
    // while the order of creation sets the child order and Qt's default tab order.
    comboBoxAgreement = field<QComboBox>(pageBox1, "comboBoxAgreement", "O142=", 750, 0, 131, 30);
    comboBoxAgreement->addItems({ QStringLiteral("Gcode"), QStringLiteral("Modbus RTU") });
    label_130 = label(pageBox1, "label_130", 620, 0, 131, 30);
    comboBoxBaudrate = field<QComboBox>(pageBox1, "comboBoxBaudrate", "O141=", 290, 0, 101, 30);
    comboBoxBaudrate->addItems({ QStringLiteral("4800"), QStringLiteral("9600"),
        QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200") });
    lineEditAddres = field<QLineEdit>(pageBox1, "lineEditAddres", "O140=", 530, 0, 81, 30);
    label_129 = label(pageBox1, "label_129", 410, 0, 121, 30);
    lineEditBTName = field<QLineEdit>(pageBox2, "lineEditBTName", "O150=", 290, 0, 101, 30);
    label_91 = label(pageBox2, "label_91", 200, 0, 81, 30);
    lineEditBTCode = field<QLineEdit>(pageBox2, "lineEditBTCode", "O151=", 570, 0, 101, 30);
    // Masks only what is displayed; text() still returns the characters as typed.
    lineEditBTCode->setEchoMode(QLineEdit::Password);
    label_150 = label(pageBox2, "label_150", 420, 0, 141, 30);
    lineEditWifiName = field<QLineEdit>(pageBox3, "lineEditWifiName", "O162=", 290, 1, 131, 30);
    label_132 = label(pageBox3, "label_132", 200, 0, 71, 31);
    label_133 = label(pageBox3, "label_133", 420, -1, 101, 31);
    lineEditWifiPassword
        = field<QLineEdit>(pageBox3, "lineEditWifiPassword", "O163=", 530, 0, 151, 30);
    lineEditWifiPassword->setEchoMode(QLineEdit::Password);

    widgetControlIO = place<QWidget>(p, "widgetControlIO", 70, 170, 781, 261);
    QWidget* io = widgetControlIO;
    // The following arrays are parallel: index i is the port ports[i] in all of them, so index 2
    // is D0 throughout. A new port needs an entry in each array and a higher loop limit.
    QLabel** names[] = { &label_134, &label_135, &label_136, &label_137 };
    QComboBox** switches[] = { &comboBoxA0, &comboBoxA1, &comboBoxD0, &comboBoxD1 };
    QWidget** rows[] = { &widgetA0, &widgetA1, &widgetD0, &widgetD1 };
    QLabel** voltageLabels[] = { &label_139, &label_142, &label_145, &label_148 };
    QComboBox** voltages[]
        = { &comboBoxTriggerA0, &comboBoxTriggerA1, &comboBoxTriggerD0, &comboBoxTriggerD1 };
    QLabel** fileLabels[] = { &label_140, &label_143, &label_146, &label_149 };
    QComboBox** files[] = { &comboBoxFileA0, &comboBoxFileA1, &comboBoxFileD0, &comboBoxFileD1 };
    const char* ports[] = { "A0", "A1", "D0", "D1" };
    const int nameNumbers[] = { 134, 135, 136, 137 };
    const int voltageNumbers[] = { 139, 142, 145, 148 };
    const int fileNumbers[] = { 140, 143, 146, 149 };
    for (int i = 0; i < 4; ++i) {
        // The rows are 40 pixels apart, at y 10, 50, 90 and 130 inside widgetControlIO.
        const int y = 10 + 40 * i;
        const QString port = QString::fromLatin1(ports[i]);
        *names[i] = label(io, labelName(nameNumbers[i]), 20, y, 61, 31, Qt::AlignCenter);
        *switches[i] = place<QComboBox>(io, QStringLiteral("comboBox") + port, 80, y, 61, 31);
        *rows[i] = place<QWidget>(io, QStringLiteral("widget") + port, 150, y, 621, 31);
        // Unlike the rest of the page, the inside of a row uses a layout, so captions and boxes
        // share the width according to their contents. The row widget must exist before this line,
        // because the layout installs itself on it.
        auto* layout = new QHBoxLayout(*rows[i]);
        layout->setSpacing(10);
        layout->setContentsMargins(10, 0, 0, 0);
        *voltageLabels[i] = new QLabel(*rows[i]);
        (*voltageLabels[i])->setObjectName(labelName(voltageNumbers[i]));
        (*voltageLabels[i])->setAlignment(Qt::AlignCenter);
        *voltages[i] = new QComboBox(*rows[i]);
        (*voltages[i])->setObjectName(QStringLiteral("comboBoxTrigger") + port);
        (*voltages[i])->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        *fileLabels[i] = new QLabel(*rows[i]);
        (*fileLabels[i])->setObjectName(labelName(fileNumbers[i]));
        (*fileLabels[i])->setAlignment(Qt::AlignCenter);
        *files[i] = new QComboBox(*rows[i]);
        (*files[i])->setObjectName(QStringLiteral("comboBoxFile") + port);
        (*files[i])->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The order of these calls is the order from left to right: voltage caption, voltage, file
        // caption, file.
        layout->addWidget(*voltageLabels[i]);
        layout->addWidget(*voltages[i]);
        layout->addWidget(*fileLabels[i]);
        layout->addWidget(*files[i]);
    }
}

// Fills page_3. The fields at the top carry setting keys; the zeroing direction boxes below, one
// per axis, are made with place and carry none.
void Ui_ParamDialog::setupManipulator()
{
    QWidget* p = page_3;
    label_20 = label(p, "label_20", 0, 10, 231, 30);
    comboxRovana = place<QComboBox>(p, "comboxRovana", 240, 10, 101, 30);
    // A label in spite of its btn prefix: it can't be clicked, and its text is left-aligned like
    // the other version labels.
    btnRovanaVsersion
        = label(p, "btnRovanaVsersion", 360, 10, 231, 30, Qt::AlignLeft | Qt::AlignVCenter);
    btnRovanaUpdate = place<QPushButton>(p, "btnRovanaUpdate", 600, 10, 141, 30);
    label_30 = label(p, "label_30", 2, 50, 231, 30);
    lineEditResetNumber = keyedEdit(p, "lineEditResetNumber", "$27=", 240, 50, 101, 30);
    label_28 = label(p, "label_28", 360, 50, 231, 30);
    // A line edit in spite of its combox prefix, so its value is free text and not an index.
    comboxRovanaDoor = keyedEdit(p, "comboxRovanaDoor", "$49=", 600, 50, 101, 30);
    label_29 = label(p, "label_29", 1, 90, 231, 30);
    comboxAnswer = field<QComboBox>(p, "comboxAnswer", "$40=", 240, 90, 101, 30);
    label_18 = label(p, "label_18", 0, 130, 231, 30);
    label_19 = label(p, "label_19", 240, 130, 31, 30);
    lineEditRovanaX = keyedEdit(p, "lineEditRovanaX", "$41=", 270, 130, 61, 30);
    label_17 = label(p, "label_17", 330, 130, 31, 30);
    lineEditRovanaY = keyedEdit(p, "lineEditRovanaY", "$42=", 360, 130, 61, 30);
    label_33 = label(p, "label_33", 420, 130, 31, 30);
    lineEditRovanaZ = keyedEdit(p, "lineEditRovanaZ", "$43=", 450, 130, 61, 30);
    label_21 = label(p, "label_21", 20, 170, 211, 30);
    comboxRovana1 = place<QComboBox>(p, "comboxRovana1", 240, 170, 141, 30);
    label_25 = label(p, "label_25", 420, 170, 231, 30);
    comboxRovana2 = place<QComboBox>(p, "comboxRovana2", 660, 170, 141, 30);
    label_22 = label(p, "label_22", 20, 210, 211, 30);
    comboxRovana3 = place<QComboBox>(p, "comboxRovana3", 240, 210, 141, 30);
    // Axis 4 has a container of its own, apart from axes 5 to 7 in widgetRovanaSix, so each of the
    // two can be shown or hidden separately.
    widgetRovanaSix_2 = place<QWidget>(p, "widgetRovanaSix_2", 420, 210, 500, 31);
    label_27 = label(widgetRovanaSix_2, "label_27", 1, 0, 231, 30);
    comboxRovana4 = place<QComboBox>(widgetRovanaSix_2, "comboxRovana4", 240, 0, 141, 30);
    // Positions inside are shifted by the container's x of 20 to line up with the rows above: 640
    // becomes 660, the column of comboxRovana2, and 219 becomes 239, one pixel short of the left
    // column.
    widgetRovanaSix = place<QWidget>(p, "widgetRovanaSix", 20, 250, 931, 71);
    label_23 = label(widgetRovanaSix, "label_23", 0, 0, 211, 30);
    comboxRovana5 = place<QComboBox>(widgetRovanaSix, "comboxRovana5", 219, 0, 141, 30);
    label_26 = label(widgetRovanaSix, "label_26", 401, 0, 231, 30);
    comboxRovana6 = place<QComboBox>(widgetRovanaSix, "comboxRovana6", 640, 0, 141, 30);
    label_24 = label(widgetRovanaSix, "label_24", 0, 40, 211, 30);
    comboxRovana7 = place<QComboBox>(widgetRovanaSix, "comboxRovana7", 219, 40, 141, 30);
    btnRovanaReset = place<QPushButton>(p, "btnRovanaReset", 20, 490, 141, 30);
    btnRovanaSave = place<QPushButton>(p, "btnRovanaSave", 180, 490, 101, 30);
    btnRovanaCancel = place<QPushButton>(p, "btnRovanaCancel", 300, 490, 101, 30);
}

// Fills page_4 from two tables: three groups of seven axis rows, then a pair of buttons for each
// group.
void Ui_ParamDialog::setupMotor()
{
    QWidget* p = page_4;
    // Describes one group of rows. names, edits and units point to the first elements of member
    // arrays, which need at least seven entries as the loop writes indices 0 to 6.
    struct Group {
        const char* fieldName;
        int keyGroup;
        int top;
        int unitWidth;
        const MotorLabels* labels;
        QLabel** names;
        QLineEdit** edits;
        QLabel** units;
    };
    // keyGroup is the group digit for axisKey, so axis 1 gets $104=, $114= and $124= in the three
    // groups. The acceleration units are wider because "deg/sec^2" is the longest unit text.
    const Group groups[] = {
        { "lineEdit_pulse_%1", 0, 10, 71, PulseLabels, motorPulseName, motorPulseEdit,
            motorPulseUnit },
        { "lineEdit_motorspeed_%1", 1, 170, 71, SpeedLabels, motorSpeedName, motorSpeedEdit,
            motorSpeedUnit },
        { "lineEdit_acceleration_%1", 2, 330, 91, AccelerationLabels, motorAccelerationName,
            motorAccelerationEdit, motorAccelerationUnit },
    };
    for (const Group& g : groups) {
        for (int a = 0; a < 7; ++a) {
            // Odd page axes fill the left column, even ones the right column.
            const bool leftColumn = a % 2 == 0;
            // Integer division puts two axes on each row. In the speed group with top 170, axes 1
            // and 2 are at y 170, and axis 7 (a = 6) stands alone on the left at 170 + 120 = 290.
            const int y = g.top + 40 * (a / 2);
            const int x = leftColumn ? 0 : 440;
            const QString axis = QString::number(a + 1);
            g.names[a] = label(p, labelName(g.labels[a].name), x, y, 251, 30);
            g.names[a]->setStatusTip(axis);
            // The object name counts by page axis and the key by firmware axis: lineEdit_pulse_1
            // has the key $104=. Don't derive one number from the other.
            g.edits[a] = keyedEdit(p, QString::fromLatin1(g.fieldName).arg(a + 1),
                axisKey(g.keyGroup, a), x + 260, y, 81, 30, axis);
            g.units[a] = label(p, labelName(g.labels[a].unit), x + 340, y, g.unitWidth, 30,
                Qt::AlignLeft | Qt::AlignVCenter);
            g.units[a]->setStatusTip(axis);
        }
    }
    // Describes a container with its Save and Restore buttons. The double pointers let the loop
    // store the new widgets in the members.
    struct Box {
        QWidget** box;
        const char* name;
        QPushButton** save;
        const char* saveName;
        QPushButton** restore;
        const char* restoreName;
        int y;
    };
    // Each y is the group's top plus 120, the row of axis 7. That axis uses only the left column,
    // so the buttons fit in the free right half.
    const Box boxes[] = {
        { &widgetMotorPulse, "widgetMotorPulse", &btnSaveMotorPulse, "btnSaveMotorPulse",
            &btnMotorPulse, "btnMotorPulse", 130 },
        { &widgetMotorSpeed, "widgetMotorSpeed", &btnSaveMotorSpeed, "btnSaveMotorSpeed",
            &btnMotorSpeed, "btnMotorSpeed", 290 },
        { &widgetMotorAcceleration, "widgetMotorAcceleration", &btnSaveMotorAcceleration,
            "btnSaveMotorAcceleration", &btnMotorAcceleration, "btnMotorAcceleration", 450 },
    };
    for (const Box& b : boxes) {
        *b.box = place<QWidget>(p, b.name, 570, b.y, 301, 41);
        *b.save = place<QPushButton>(*b.box, b.saveName, 0, 0, 101, 30);
        *b.restore = place<QPushButton>(*b.box, b.restoreName, 110, 0, 171, 30);
    }
}

// Fills page_5 with a forward and a backward limit for each of seven axes and the two limit
// switches. Positions come from a table, so the calls can follow a different order from the rows
// on screen.
void Ui_ParamDialog::setupMotion()
{
    QWidget* p = page_5;
    // Creates the caption, field and unit for one limit and stores them under the axis index.
    // Forward goes in the left column, backward in the right. For a = 0 the fields are
    // lineeditLimit1 with key $134= and lineeditLimit1_2 with key $144=.
    auto stroke = [this](QWidget* parent, int a, bool forward, int y, const QString& axis) {
        const int x = forward ? 0 : 390;
        const MotorLabels& numbers = forward ? ForwardLabels[a] : BackwardLabels[a];
        QLabel* name = label(parent, labelName(numbers.name), x, y, 251, 30);
        const QString fieldName
            = QStringLiteral("lineeditLimit%1%2").arg(a + 1).arg(forward ? "" : "_2");
        QLineEdit* edit
            = keyedEdit(parent, fieldName, axisKey(forward ? 3 : 4, a), x + 260, y, 81, 30, axis);
        QLabel* unit = label(
            parent, labelName(numbers.unit), x + 340, y, 41, 30, Qt::AlignLeft | Qt::AlignVCenter);
        name->setStatusTip(axis);
        unit->setStatusTip(axis);
        (forward ? limitForwardName : limitBackwardName)[a] = name;
        (forward ? limitForwardEdit : limitBackwardEdit)[a] = edit;
        (forward ? limitForwardUnit : limitBackwardUnit)[a] = unit;
    };
    // The last three values are relative to widgetMaxmain, which starts at y 210. On the page axes
    // 5 to 7 are thus at 210, 250 and 290, carrying on the 40-pixel steps of the first four.
    const int rowY[7] = { 50, 90, 130, 170, 0, 40, 80 };
    // The creation order below is the order in which a save walk sends the page.
    stroke(p, 0, true, rowY[0], QString());
    label_35 = label(p, "label_35", 0, 10, 251, 30);
    // The two switches are created after the forward limit of axis 1 and before the other limits.
    // Moving these lines changes the order of sending, even though nothing moves on screen.
    comboxlimit1 = field<QComboBox>(p, "comboxlimit1", "$20=", 260, 10, 101, 30);
    label_37 = label(p, "label_37", 390, 10, 251, 30);
    comboxlimit2 = field<QComboBox>(p, "comboxlimit2", "$21=", 650, 10, 101, 30);
    stroke(p, 1, true, rowY[1], QString());
    stroke(p, 2, true, rowY[2], QString());
    stroke(p, 2, false, rowY[2], QString());
    stroke(p, 0, false, rowY[0], QString());
    stroke(p, 1, false, rowY[1], QString());
    // Holds the limits of axes 5 to 7, so one call can show or hide them all. It must be created
    // before the strokes that take it as parent.
    widgetMaxmain = place<QWidget>(p, "widgetMaxmain", 0, 210, 941, 131);
    stroke(widgetMaxmain, 6, false, rowY[6], QString());
    stroke(widgetMaxmain, 5, true, rowY[5], QString());
    stroke(widgetMaxmain, 4, true, rowY[4], QString());
    stroke(widgetMaxmain, 5, false, rowY[5], QString());
    stroke(widgetMaxmain, 6, true, rowY[6], QString());
    stroke(widgetMaxmain, 4, false, rowY[4], QString());
    // Axis 4 sits directly on the page, and only its widgets get a status tip here; that tip tells
    // them apart from the other rows.
    stroke(p, 3, false, rowY[3], QStringLiteral("4"));
    stroke(p, 3, true, rowY[3], QStringLiteral("4"));
    btnLimitReset = place<QPushButton>(p, "btnLimitReset", 60, 490, 141, 30);
    btnLimitSave = place<QPushButton>(p, "btnLimitSave", 220, 490, 101, 30);
    btnLimitCancel = place<QPushButton>(p, "btnLimitCancel", 340, 490, 101, 30);
}

// Fills page_6: the mode and start buttons, then a row for each of six axes with a position, its
// unit and two jog buttons.
void Ui_ParamDialog::setupCalibration()
{
    QWidget* p = page_6;
    label6AxisCalibration = label(p, "label6AxisCalibration", 0, 10, 231, 30);
    comboBox6AixCalibration = place<QComboBox>(p, "comboBox6AixCalibration", 240, 10, 101, 30);
    label_63 = label(p, "label_63", 0, 50, 231, 30);
    btnCalibrationStart = place<QPushButton>(p, "btnCalibrationStart", 240, 50, 101, 30);
    btnCalibrationFinished = place<QPushButton>(p, "btnCalibrationFinished", 350, 50, 101, 30);
    // For these two buttons the tool tip holds an M command instead of a setting key, without an
    // equals sign.
    btn6AxisCalibrationStart
        = field<QPushButton>(p, "btn6AxisCalibrationStart", "M42", 460, 50, 101, 30);
    btn6AxisCalibrationFinished
        = field<QPushButton>(p, "btn6AxisCalibrationFinished", "M43", 570, 50, 101, 30);

    widgetCalibration = place<QWidget>(p, "widgetCalibration", 0, 90, 941, 231);
    QWidget* c = widgetCalibration;
    label_56 = label(c, "label_56", 0, 0, 231, 30);
    lineeditMoveStep = place<QLineEdit>(c, "lineeditMoveStep", 240, 0, 81, 30);
    // The starting step equals the text of btnStep_2, the middle one of the three preset buttons.
    lineeditMoveStep->setText(QStringLiteral("2"));
    btnStep_1 = place<QPushButton>(c, "btnStep_1", 330, 0, 61, 30);
    btnStep_2 = place<QPushButton>(c, "btnStep_2", 400, 0, 61, 30);
    btnStep_10 = place<QPushButton>(c, "btnStep_10", 470, 0, 61, 30);
    // Lies inside widgetCalibration and is hidden with it, whereas widget6AxisCalibration lies
    // directly on the page and is independent of it.
    widgetCSix = place<QWidget>(c, "widgetCSix", 0, 200, 941, 31);
    widget6AxisCalibration = place<QWidget>(p, "widget6AxisCalibration", 0, 330, 941, 31);

    const int nameNumbers[6] = { 53, 54, 55, 57, 44, 50 };
    const int unitNumbers[6] = { 127, 126, 125, 124, 123, 88 };
    for (int j = 0; j < 6; ++j) {
        // The first four axes go straight into widgetCalibration, axis 5 into widgetCSix and axis
        // 6 into widget6AxisCalibration.
        QWidget* parent = j < 4 ? c : (j == 4 ? widgetCSix : widget6AxisCalibration);
        // Axes 1 to 4 stand at y 40 to 160, below the step row. The last two start at 0 because
        // their containers already supply the offset: on the page axis 5 is at 90 + 200 = 290 and
        // axis 6 at 330.
        const int y = j < 4 ? 40 * (j + 1) : 0;
        const QString axis = j == 3 ? QStringLiteral("4") : QString();
        const QString n = QString::number(j + 1);
        moveName[j] = label(parent, labelName(nameNumbers[j]), 0, y, 231, 30);
        lineeditMoveNumber[j]
            = place<QLineEdit>(parent, QStringLiteral("lineeditMoveNumber_") + n, 240, y, 81, 30);
        lineeditMoveNumber[j]->setText(QStringLiteral("0"));
        moveUnit[j] = label(
            parent, labelName(unitNumbers[j]), 330, y, 41, 30, Qt::AlignLeft | Qt::AlignVCenter);
        // The suffix _1 marks the minus button: for axis 1 it is btnMoveJ1_1, and btnMoveJ1 is the
        // plus button.
        btnMoveMinus[j]
            = place<QPushButton>(parent, QStringLiteral("btnMoveJ%1_1").arg(n), 380, y, 71, 30);
        btnMovePlus[j] = place<QPushButton>(parent, QStringLiteral("btnMoveJ") + n, 460, y, 71, 30);
        // The casts give the list a single element type; with mixed pointer types the loop would
        // not compile. Axis 4 gets the tip "4" and the other axes an empty one.
        for (QWidget* w : { static_cast<QWidget*>(moveName[j]),
                 static_cast<QWidget*>(lineeditMoveNumber[j]), static_cast<QWidget*>(moveUnit[j]),
                 static_cast<QWidget*>(btnMoveMinus[j]), static_cast<QWidget*>(btnMovePlus[j]) })
            w->setStatusTip(axis);
    }
}

// Fills page_7. None of its fields carries a key in the tool tip; onBtnIOASave reads them directly
// by member.
void Ui_ParamDialog::setupVirtual()
{
    QWidget* p = page_7;
    label_62 = label(p, "label_62", 81, 10, 181, 30);
    comboxIOAEnable = place<QComboBox>(p, "comboxIOAEnable", 270, 10, 141, 30);
    // onIOAEnableChanged enables or disables this container and thereby all the fields in it. The
    // Apply and Save buttons are placed on the page itself, so they still work when the first
    // choice has greyed out the fields.
    widgetIOAEnable = place<QWidget>(p, "widgetIOAEnable", 90, 50, 561, 201);
    QWidget* w = widgetIOAEnable;
    label_61 = label(w, "label_61", 0, 0, 171, 30);
    lineEditIOAip = place<QLineEdit>(w, "lineEditIOAip", 180, 0, 101, 30);
    // More than a hint: the reset button copies the placeholder into the field, so the address,
    // port and ID given here are also the values it restores.
    lineEditIOAip->setPlaceholderText(QStringLiteral("127.0.0.1"));
    label_58 = label(w, "label_58", 0, 40, 171, 30);
    lineEditIOAport = place<QLineEdit>(w, "lineEditIOAport", 180, 40, 101, 30);
    lineEditIOAport->setPlaceholderText(QStringLiteral("8502"));
    label_60 = label(w, "label_60", 0, 80, 171, 30);
    lineEditIOAID = place<QLineEdit>(w, "lineEditIOAID", 180, 80, 101, 30);
    lineEditIOAID->setPlaceholderText(QStringLiteral("1"));
    label_59 = label(w, "label_59", 0, 120, 171, 30);
    lineEditIOASpeed = place<QLineEdit>(w, "lineEditIOASpeed", 180, 120, 81, 30);
    label_12 = label(w, "label_12", 260, 120, 51, 31, Qt::AlignLeft | Qt::AlignVCenter);
    label_IOAStep = label(w, "label_IOAStep", 0, 160, 171, 30);
    lineEditIOAStep = place<QLineEdit>(w, "lineEditIOAStep", 180, 160, 101, 30);
    lineEditIOAStep->setPlaceholderText(QStringLiteral("1~10"));
    btnIOAApply = place<QPushButton>(p, "btnIOAApply", 260, 260, 101, 30);
    btnIOASave = place<QPushButton>(p, "btnIOASave", 380, 260, 101, 30);
    btnIOAreset = place<QPushButton>(p, "btnIOAreset", 60, 490, 141, 30);
}

// Sets texts only and creates nothing, so it can run again after a change of language without
// touching what the user has entered.
void Ui_ParamDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(tr("Set"));
    btnLeftBase->setText(tr("Basics"));
    btnLeftControl->setText(tr("Controller"));
    btnLeftRovana->setText(tr("Manipulator"));
    btnLeftMachinery->setText(tr("Motor setting"));
    btnLeftMotion->setText(tr("Motion space"));
    btnLeftCalibration->setText(tr("Calibration"));
    btnLeftIOA->setText(tr("Virtual"));

    label_2->setText(tr("Onboarding Guide:"));
    label_13->setText(tr("Developer mode:"));
    label_3->setText(tr("Language:"));
    btnbasePacksize->setText(tr("Packing Posture"));
    label_5->setText(tr("Custom tool offset:"));
    // Widgets with the same wording are grouped across pages, so each text is looked up from one
    // place. Here one label belongs to the tool offset and the other to the workpiece offset.
    for (QLabel* l : { label_6, label_19 })
        l->setText(tr("X:"));
    for (QLabel* l : { label_7, label_17 })
        l->setText(tr("Y:"));
    for (QLabel* l : { label_8, label_33 })
        l->setText(tr("Z:"));
    // btnCalibrationFinished is in this list as well: finishing the calibration is shown to the
    // user as Save.
    for (QPushButton* b :
        { btnBaseSave, btnBoxSave, btnRovanaSave, btnSaveMotorPulse, btnSaveMotorSpeed,
            btnSaveMotorAcceleration, btnLimitSave, btnCalibrationFinished, btnIOASave })
        b->setText(tr("Save"));
    for (QPushButton* b : { btnBoxReset, btnRovanaReset, btnMotorPulse, btnMotorSpeed,
             btnMotorAcceleration, btnLimitReset, btnIOAreset })
        b->setText(tr("Restore defaults"));
    for (QPushButton* b : { btnBoxCancel, btnRovanaCancel, btnLimitCancel })
        b->setText(tr("Cancel"));
    for (QPushButton* b :
        { btnbaseRovanaUpdate, btnbaseControlUpdate, btnControlBoxUpdate, btnRovanaUpdate })
        b->setText(tr("Update Firmware"));
    for (QLabel* l : { label_66, label_20 })
        l->setText(tr("Manipulator firmware:"));
    for (QLabel* l : { label_14, label_9 })
        l->setText(tr("Multifunction controller firmware:"));

    label_11->setText(tr("Power on reset:"));
    label_15->setText(tr("Communication mode:"));
    label_128->setText(tr("Baud rate:"));
    label_129->setText(tr("Address:"));
    label_130->setText(tr("Agreement:"));
    for (QLabel* l : { label_91, label_132 })
        l->setText(tr("Name:"));
    label_150->setText(tr("Matching code:"));
    label_133->setText(tr("Password:"));
    label_134->setText(tr("A0:"));
    label_135->setText(tr("A1:"));
    label_136->setText(tr("D0:"));
    label_137->setText(tr("D1:"));
    for (QLabel* l : { label_139, label_142, label_145, label_148 })
        l->setText(tr("Trigger voltage:"));
    for (QLabel* l : { label_140, label_143, label_146, label_149 })
        l->setText(tr("Trigger File:"));

    label_30->setText(tr("Reset angle:"));
    label_28->setText(tr("Gate track height:"));
    label_29->setText(tr("Whether to open palindrome:"));
    label_18->setText(tr("Workpiece offset:"));
    // Lists the captions by axis, because their numbers don't follow it: label_25 is axis 2 and
    // label_22 is axis 3. The order must match the positions of the boxes in setupManipulator.
    QLabel* directions[] = { label_21, label_25, label_22, label_27, label_23, label_26, label_24 };
    for (int a = 0; a < 7; ++a) {
        const QString n = QString::number(a + 1);
        // The axis number goes in before the lookup, so the translations need a separate entry for
        // each axis, such as "1-axis zeroing direction:". The temporary byte array lives until the
        // end of the statement, long enough for the call.
        directions[a]->setText(tr(QStringLiteral("%1-axis zeroing direction:").arg(n).toUtf8()));
        motorPulseName[a]->setText(
            tr(QStringLiteral("%1-axis motor pulse equivalent:").arg(n).toUtf8()));
        motorSpeedName[a]->setText(tr(QStringLiteral("%1-axis motor speed:").arg(n).toUtf8()));
        motorAccelerationName[a]->setText(
            tr(QStringLiteral("%1-axis motor acceleration:").arg(n).toUtf8()));
        motorPulseUnit[a]->setText(tr("step/deg"));
        motorSpeedUnit[a]->setText(tr("deg/min"));
        motorAccelerationUnit[a]->setText(tr("deg/sec^2"));
        limitForwardName[a]->setText(
            tr(QStringLiteral("%1-axis maximum forward stroke:").arg(n).toUtf8()));
        limitBackwardName[a]->setText(
            tr(QStringLiteral("%1-axis aximum backward stroke:").arg(n).toUtf8()));
        limitForwardUnit[a]->setText(tr("deg"));
        limitBackwardUnit[a]->setText(tr("deg"));
    }
    label_35->setText(tr("Soft limit switch:"));
    label_37->setText(tr("Hard limit switch:"));

    label6AxisCalibration->setText(tr("6th axis calibration:"));
    label_63->setText(tr("Calibration mode:"));
    btnCalibrationStart->setText(tr("Start"));
    btn6AxisCalibrationStart->setText(tr("Start"));
    btn6AxisCalibrationFinished->setText(tr("Save"));
    label_56->setText(tr("Step size:"));
    // The preset texts are plain numbers and skip tr. The object names don't give the step:
    // btnStep_1 reads 0.5.
    btnStep_1->setText(QStringLiteral("0.5"));
    btnStep_2->setText(QStringLiteral("2"));
    btnStep_10->setText(QStringLiteral("10"));
    // Calibration covers six axes, so this loop is separate from the one over seven above.
    for (int j = 0; j < 6; ++j) {
        const QString n = QString::number(j + 1);
        moveName[j]->setText(tr(QStringLiteral("%1-axis calibration position:").arg(n).toUtf8()));
        moveUnit[j]->setText(tr("deg"));
        btnMovePlus[j]->setText(QStringLiteral("J%1+").arg(n));
        btnMoveMinus[j]->setText(QStringLiteral("J%1-").arg(n));
    }

    label_62->setText(tr("Enable IOA"));
    label_61->setText(tr("IP:"));
    label_58->setText(tr("Port:"));
    label_60->setText(tr("ID:"));
    label_59->setText(tr("Speed:"));
    label_12->setText(tr("deg/s"));
    label_IOAStep->setText(tr("Step size:"));
    btnIOAApply->setText(tr("Apply"));
}
