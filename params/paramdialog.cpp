/*
 * Runs the settings dialog of the arm and its controller box, with the program's own settings
 * beside the device's. The constructor fills the form, indexes the fields by tool tip and only
 * then listens to the serial link. A received line is matched against a few special replies first,
 * and what is left fills the fields whose key it contains. A save goes the other way: the texts
 * are checked together, then each is sent as its key followed by its value. Settings that need a
 * restart are stored in g_SysConfig and announced by a signal. Signals fire on programmatic
 * changes too, so the order of filling, selecting and connecting matters throughout.
 */
#include "params/paramdialog.h"

#include "core/applog.h"
#include "core/qserial.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "panels/fieldtext.h"
#include "panels/wheelguard.h"
#include "panels/xmlpanel.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Answers of XMessageBox::question are compared with these two; the numbers equal QMessageBox::Yes
// and QMessageBox::No.
const int Yes = 0x4000;
const int No = 0x10000;

// These texts are matched literally in the constructor, familyOfEntry and runningFamilyEntry, so a
// changed spelling must be changed there as well. The first entry is the one selected before the
// axis count is looked at.
const char* const FamilyEntries[] = { "Kelvary", "ZK7/Q6", "Brix3" };
const char* const PackingPosture = "M21 G90 G00 X0 Y-35 Z40 A0 B-90 C0 F2000";
// A received line containing this text closes the dialog, unless an upgrade is running.
const char* const Banner = "ROVANA Robot";

// The link keeps a line's carriage return; it is no part of any value.
QString withoutLineEnd(QString text)
{
    // Strips as many trailing ends as there are, so "12\r\n" becomes "12"; one inside the text
    // stays.
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// Names and passwords of the controller box: the number rule would cut "5GHome" to "5".
bool isTextKey(const QString& key)
{
    return key == QLatin1String("O150=") || key == QLatin1String("O162=")
        || key == QLatin1String("O163=");
}

// The value of a text key: everything after the key (or after "key," when the box answers so).
QString textAfterKey(const QString& key, const QString& line)
{
    // The comma form is tried first, because the plain key matches it too and would leave the
    // comma in the value. Both "O150=,5GHome" and "O150=5GHome" give "5GHome". Without the key,
    // start is the line's length and the result is empty.
    const QString withComma = key + QLatin1Char(',');
    int pos = line.indexOf(withComma);
    int start = pos + withComma.size();
    if (pos < 0) {
        pos = line.indexOf(key);
        start = pos < 0 ? line.size() : pos + key.size();
    }
    return withoutLineEnd(line.mid(start));
}

// Affects the log alone: applyKeyedLine still puts the value into its field, but writes an empty
// text to the log in its place.
bool isSecretKey(const QString& key)
{
    return key == QLatin1String("O163=") || key == QLatin1String("O151=");
}

// Exact class names: the page walks and the reply handler take no subclass for a field.
bool isClass(const QObject* object, const char* name)
{
    // A subclass with its own Q_OBJECT reports its own name and so fails this test, where
    // qobject_cast would accept it.
    return qstrcmp(object->metaObject()->className(), name) == 0;
}

} // namespace

// Each box gets its items and its start index before its slot is connected, otherwise opening the
// program would ask restart questions or write settings back. Keep that order when adding a box.
ParamDialog::ParamDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ParamDialog"));
    ui.setupUi(this);

    notConnectedText = tr("Not connected");
    switchList = QStringList { tr("Close"), tr("Open") };
    levelList = QStringList { tr("Low"), tr("High") };
    versionPrefix = tr("current version:");

    ui.lineEditIOAStep->hide();
    ui.label_IOAStep->hide();

    QToolButton* const leftButtons[] = { ui.btnLeftBase, ui.btnLeftControl, ui.btnLeftRovana,
        ui.btnLeftMachinery, ui.btnLeftMotion, ui.btnLeftCalibration, ui.btnLeftIOA };
    // onBtnLeftClicked takes this number as the page to show, so the order of the array has to
    // follow the order of the pages in stackedWidget.
    for (int i = 0; i < 7; ++i)
        leftButtons[i]->setProperty("index", i);

    // Version texts come from the device: never laid out as rich text.
    for (QLabel* label : { ui.labelbaseRovanaVersion, ui.labelbaseControlVersion,
             ui.controlboxVersion, ui.btnRovanaVsersion }) {
        label->setTextFormat(Qt::PlainText);
        label->setText(notConnectedText);
    }
    for (QLabel* label : { ui.labelUpgradeMessage, ui.labelBoxBinFile, ui.labelUpgradeMessage_2,
             ui.labelBoxBinFile_2 })
        label->setTextFormat(Qt::PlainText);

    // Exclusive, so checking one of the left buttons unchecks the one before it.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QToolButton* button : leftButtons) {
        connect(button, SIGNAL(clicked()), this, SLOT(onBtnLeftClicked()));
        group->addButton(button);
    }

    QStringList families;
    for (const char* entry : FamilyEntries)
        families << QLatin1String(entry);
    // Both family boxes hold the same entries and later share one slot, which tells them apart by
    // its sender.
    for (QComboBox* combo : { ui.comboxbaseRovana, ui.comboxRovana }) {
        combo->addItems(families);
        combo->setCurrentIndex(0);
    }

    ui.comboxbaseGuide->addItems(switchList);
    // Set before the connection below, so that showing the stored choice does not store it again.
    ui.comboxbaseGuide->setCurrentIndex(g_SysConfig.getShowHelp() ? 0 : 1);
    connect(ui.comboxbaseGuide, &QComboBox::currentTextChanged, this, [this](const QString&) {
        g_SysConfig.setShowHelp(ui.comboxbaseGuide->currentIndex() == 0);
    });

    // Languages are stored counting from 1 and the box counts from 0: a stored "1" selects entry
    // 0. A text that is no number reads as 0 and leaves the box without a selection.
    ui.comboxbaseLanguage->setCurrentIndex(g_SysConfig.getLanguage().toInt() - 1);

    connect(ui.btnbasePacksize, &QPushButton::clicked, this, [this] {
        if (XMessageBox::question(this, tr("Message"),
                tr("Please ensure that there are no obstacles around the robot"))
            != No)
            g_QSerial.send(QLatin1String(PackingPosture));
    });

    // With fewer than six axes the parts for the missing joints are hidden, the motor groups move
    // up into the gap, and the family boxes show the matching entry. The form as designed is the
    // six-axis layout, which needs none of this.
    if (!g_SysConfig.is6Axis()) {
        for (QWidget* w : { static_cast<QWidget*>(ui.comboBox6AixCalibration),
                 static_cast<QWidget*>(ui.label6AxisCalibration), ui.widgetCSix,
                 ui.widget6AxisCalibration, static_cast<QWidget*>(ui.btn6AxisCalibrationStart),
                 static_cast<QWidget*>(ui.btn6AxisCalibrationFinished), ui.widgetMaxmain,
                 ui.widgetRovanaSix })
            w->hide();
        // Values for three axes, replaced below when the arm has four.
        int axes = 3;
        int shift = 80;
        QString entry = QStringLiteral("Brix3");
        if (g_SysConfig.is4Axis()) {
            axes = 4;
            shift = 45;
            entry = QStringLiteral("ZK7/Q6");
        } else {
            ui.widgetRovanaSix_2->hide();
        }
        ui.comboxbaseRovana->setCurrentText(entry);
        ui.comboxRovana->setCurrentText(entry);
        // The shift closes the space of the hidden rows: the pulse group lands at 130 - 80 = 50
        // with three axes and at 130 - 45 = 85 with four.
        ui.widgetMotorPulse->move(570, 130 - shift);
        ui.widgetMotorSpeed->move(570, 290 - shift);
        ui.widgetMotorAcceleration->move(570, 450 - shift);
        visibleAxisWidget(ui.page_4->children(), axes);
        visibleAxisWidget(ui.page_5->children(), axes);
        visibleAxisWidget(ui.widgetCalibration->children(), axes);
    }

    // Connected after the entries were chosen above; earlier, setCurrentText would have run the
    // slot and asked for a restart.
    connect(
        ui.comboxbaseRovana, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboxbaseRovana(int)));
    connect(ui.comboxRovana, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboxbaseRovana(int)));
    connect(ui.btnBaseSave, &QPushButton::clicked, this, &ParamDialog::onBtnBaseSaveClicked);
    connect(ui.comboxbaseLanguage, SIGNAL(currentIndexChanged(int)), this,
        SLOT(onLanguageIndexChanged(int)));

    ui.comboxbaseDebug->addItems(switchList);
    ui.stackedWidgetControlMode->setCurrentIndex(0);

    // The address and code ranges stand a second time in setupNumberFields, where they are checked
    // before sending; change both together. The validator restricts typing, while a text set by a
    // device reply is not held back by it.
    ui.lineEditAddres->setValidator(new QIntValidator(1, 247, this));
    ui.lineEditBTCode->setValidator(new QIntValidator(1, 99999999, this));
    for (QComboBox* combo :
        { ui.comboxBoxStart, ui.comboBoxA0, ui.comboBoxA1, ui.comboBoxD0, ui.comboBoxD1 })
        combo->addItems(switchList);
    for (QComboBox* combo :
        { ui.comboBoxTriggerA0, ui.comboBoxTriggerA1, ui.comboBoxTriggerD0, ui.comboBoxTriggerD1 })
        combo->addItems(levelList);
    for (QWidget* row : { ui.widgetA0, ui.widgetA1, ui.widgetD0, ui.widgetD1 })
        row->setEnabled(false);
    connectControllerPage();

    // The item index is the axis's bit in the "$23=" mask, 0 for the first text and 1 for the
    // second, so the order of the two must stay.
    const QStringList homing { tr("Reverse clock"), tr("Clock") };
    for (QComboBox* combo : { ui.comboxRovana1, ui.comboxRovana2, ui.comboxRovana3,
             ui.comboxRovana4, ui.comboxRovana5, ui.comboxRovana6, ui.comboxRovana7 })
        combo->addItems(homing);
    ui.comboxAnswer->addItems(switchList);
    connect(ui.btnRovanaSave, SIGNAL(clicked()), this, SLOT(onBtnRovanaSave()));

    ui.comboxlimit1->addItems(switchList);
    ui.comboxlimit2->addItems(switchList);
    setupMotorPages();

    // Fills paramWidgets, which applyKeyedLine reads for each ordinary reply, so it runs before
    // the serial link is connected.
    initParamWidget(ui.stackedWidget);
    setupNumberFields();

    ui.widgetCalibration->setEnabled(false);
    ui.btn6AxisCalibrationStart->hide();
    ui.btn6AxisCalibrationFinished->hide();
    ui.comboBox6AixCalibration->addItems(switchList);
    ui.widget6AxisCalibration->setEnabled(false);
    setupCalibrationPage();

    // The dialog hears received lines last, after every page of the main window.
    connect(&g_QSerial, SIGNAL(sigMessage(int, QString)), this,
        SLOT(OnDeviceSerialMessage(int, QString)));

    ui.lineEditIOAport->setValidator(new QIntValidator(1024, 65000, this));
    ui.lineEditIOAID->setValidator(new QIntValidator(1, 100, this));
    ui.lineEditIOASpeed->setValidator(new QIntValidator(100, 2000, this));
    ui.lineEditIOAStep->setValidator(new QIntValidator(1, 10, this));
    // The stored use number is taken directly as the index: 0 and 1 are the two switch texts and 2
    // is the entry added next. All three must exist before the index is set below.
    ui.comboxIOAEnable->addItems(switchList);
    ui.comboxIOAEnable->addItem(tr("IOA and ROVANA"));
    connectVirtualPage();
    ui.widgetIOAEnable->setEnabled(g_SysConfig.getModbusUse() != 0);
    ui.comboxIOAEnable->setCurrentIndex(g_SysConfig.getModbusUse());

    connectUpgrade();
    ui.widgetUpgrade->hide();
    ui.widgetUpgrade_2->hide();

    // The stored mode is shown before the slot is connected, so starting in developer mode neither
    // asks its question nor sends "$$". The visibility the slot would set is therefore applied by
    // hand.
    ui.comboxbaseDebug->setCurrentIndex(g_SysConfig.getDebugMode());
    applyDebugVisibility(g_SysConfig.getDebugMode());
    ui.stackedWidget->setCurrentIndex(0);
    connect(
        ui.comboxbaseDebug, SIGNAL(currentIndexChanged(int)), this, SLOT(onDebugIndexCurrent(int)));

    // The virtual robot holds the developer mode off while it is in use.
    if (g_SysConfig.getModbusUse() != 0) {
        // If the stored mode was not 0, changing the index runs onDebugIndexCurrent, which stores
        // 0 and makes widgetDebug visible through applyDebugVisibility. Hiding the widget
        // therefore has to come last.
        ui.comboxbaseDebug->setEnabled(false);
        ui.comboxbaseDebug->setCurrentIndex(0);
        ui.widgetDebug->hide();
    }

    for (QWidget* unused : { ui.btnBoxCancel, ui.btnRovanaReset, ui.btnRovanaCancel,
             ui.btnLimitReset, ui.btnIOAreset, ui.btnLimitCancel })
        unused->hide();

    // A box changes only under a wheel turned on it once the user clicked or tabbed into it:
    // a turn while the pointer passes over a page would restart the program, leave the
    // developer mode, or change what Save and the calibration's Start send.
    for (QComboBox* combo : findChildren<QComboBox*>())
        WheelGuard::install(combo);
}

ParamDialog::~ParamDialog() = default;

// ---- frame

void ParamDialog::initParamWidget(QWidget* pWidget)
{
    // Nothing on page_7 enters the map, the page itself included, so a device reply cannot fill
    // its fields through applyKeyedLine.
    if (!pWidget || pWidget == ui.page_7)
        return;
    // A widget without a tool tip is left out, as an empty key would be found in every received
    // line. Keys must be unique: of two widgets with the same tool tip the one visited later
    // replaces the earlier.
    if (!pWidget->toolTip().isEmpty())
        paramWidgets.insert(pWidget->toolTip(), pWidget);
    const QObjectList children = pWidget->children();
    for (QObject* child : children) {
        if (child->isWidgetType())
            initParamWidget(static_cast<QWidget*>(child));
    }
}

void ParamDialog::setupNumberFields()
{
    // Ranges wide enough for every arm of the families, narrow enough to catch a slip: a tool
    // or workpiece offset within a metre, an angle within a turn, motor figures above 0.
    const FieldText::NumberRange offset { -1000, 1000 };
    // These ranges are what checkedTexts enforces through numberField. A field that is not added
    // here is checked for control characters only.
    const FieldText::NumberRange angle { -360, 360 };
    const FieldText::NumberRange pulses { 0.001, 100000 };
    const FieldText::NumberRange motion { 1, 100000 };
    const FieldText::NumberRange stroke { -100000, 100000 };
    // The labels are stored as pointers and read when a name is needed, so a warning uses the text
    // on screen at that moment.
    auto add = [this](QLineEdit* edit, QLabel* name, QLabel* axis, FieldText::NumberRange range) {
        numberSpecs.insert(edit, { name, axis, range });
    };
    // The three tool fields share one name label and differ by the axis label, which numberField
    // appends after a space.
    add(ui.lineditbaseToolx, ui.label_5, ui.label_6, offset);
    add(ui.lineditbaseTooly, ui.label_5, ui.label_7, offset);
    add(ui.lineditbaseToolz, ui.label_5, ui.label_8, offset);
    add(ui.lineEditResetNumber, ui.label_30, nullptr, angle);
    // comboxRovanaDoor is a line edit in spite of its name, so its text is checked and sent like
    // that of the other fields.
    add(ui.comboxRovanaDoor, ui.label_28, nullptr, offset);
    add(ui.lineEditRovanaX, ui.label_18, ui.label_19, offset);
    add(ui.lineEditRovanaY, ui.label_18, ui.label_17, offset);
    add(ui.lineEditRovanaZ, ui.label_18, ui.label_33, offset);
    // All seven axes are registered, also those hidden on a smaller arm; being listed here does
    // not send anything.
    for (int a = 0; a < 7; ++a) {
        add(ui.motorPulseEdit[a], ui.motorPulseName[a], nullptr, pulses);
        add(ui.motorSpeedEdit[a], ui.motorSpeedName[a], nullptr, motion);
        add(ui.motorAccelerationEdit[a], ui.motorAccelerationName[a], nullptr, motion);
        add(ui.limitForwardEdit[a], ui.limitForwardName[a], nullptr, stroke);
        add(ui.limitBackwardEdit[a], ui.limitBackwardName[a], nullptr, stroke);
    }
    for (int j = 0; j < 6; ++j)
        add(ui.lineeditMoveNumber[j], ui.moveName[j], nullptr, angle);
    add(ui.lineeditMoveStep, ui.label_56, nullptr, { 0, 360 });
    add(ui.lineEditAddres, ui.label_129, nullptr, { 1, 247, true });
    add(ui.lineEditBTCode, ui.label_150, nullptr, { 1, 99999999, true });
}

FieldText::NumberField ParamDialog::numberField(QLineEdit* edit) const
{
    // A field that was not registered yields null labels, and its object name then stands in for
    // the missing name.
    const NumberSpec spec = numberSpecs.value(edit);
    // The names as shown now: the labels carry the language's texts.
    QString name = spec.name ? FieldText::nameOf(spec.name->text()) : edit->objectName();
    if (spec.axis)
        name += QLatin1Char(' ') + FieldText::nameOf(spec.axis->text());
    return { edit, name, spec.range };
}

bool ParamDialog::checkedTexts(const QList<QLineEdit*>& fields, QStringList* texts)
{
    // Control characters first, over every field, as before; then the numbers one by one.
    QList<QLineEdit*> plain;
    // Two passes, so that texts with control characters are refused before any number is looked
    // at.
    for (QLineEdit* edit : fields) {
        if (!isNumberField(edit))
            plain << edit;
    }
    if (!FieldText::acceptForWire(this, plain))
        return false;
    QStringList out;
    for (QLineEdit* edit : fields) {
        // numberForWire gets the address of this copy, and the copy goes into the result. Callers
        // therefore send the returned texts rather than reading the fields again. The first
        // refused field ends the check, and *texts is left as it was.
        QString text = edit->text();
        if (isNumberField(edit) && !FieldText::numberForWire(this, numberField(edit), &text))
            return false;
        out << text;
    }
    *texts = out;
    return true;
}

void ParamDialog::onPageParamUpdateOrSave(QWidget* pPage, QString end, bool update)
{
    // A save sends the texts that passed the fields' checks, or nothing at all.
    QMap<QWidget*, QString> checked;
    // Everything is collected and checked in a walk of its own, before the first line goes out.
    // Checking while sending could leave the device with half of a page.
    if (!update) {
        QList<QLineEdit*> saved;
        // The same conditions as for sending below: tool tip, exact class and visible. If they
        // drifted apart, an edit missing from the map would be sent with its unchecked text.
        walkPage(pPage, [&](QWidget* widget) {
            if (!widget->toolTip().isEmpty() && isClass(widget, "QLineEdit")
                && widget->isVisible())
                saved << static_cast<QLineEdit*>(widget);
        });
        QStringList texts;
        if (!checkedTexts(saved, &texts))
            return;
        for (int i = 0; i < saved.size(); ++i)
            checked.insert(saved.at(i), texts.at(i));
    }
    walkPage(pPage, [&](QWidget* widget) {
        const QString key = widget->toolTip();
        if (key.isEmpty())
            return;
        // A line edit gives its checked text and a combo box its index: a box keyed "$40=" with
        // its second item chosen sends "$40=1". For a query the value is worked out but not used.
        QString value;
        if (isClass(widget, "QLineEdit"))
            value = checked.value(widget, static_cast<QLineEdit*>(widget)->text());
        else if (isClass(widget, "QComboBox"))
            value = QString::number(static_cast<QComboBox*>(widget)->currentIndex());
        else
            return;
        // A query asks for every key; a save writes only what the user can see.
        if (update)
            g_QSerial.send(key + end);
        else if (widget->isVisible())
            g_QSerial.send(key + value);
    });
}

void ParamDialog::onPageParamUpdateOrSave(QWidget* pPage, QString end)
{
    // The end text matters for a query only, so this form and the one without it save the page in
    // the same way.
    onPageParamUpdateOrSave(pPage, end, false);
}

void ParamDialog::onPageParamUpdateOrSave(QWidget* pPage)
{
    onPageParamUpdateOrSave(pPage, QString(), false);
}

void ParamDialog::visibleAxisWidget(QObjectList list, int axis)
{
    // Looks at direct children only and just hides, without showing anything again. With axis 4, a
    // widget whose status tip is "5" disappears and one with "4" stays.
    for (QObject* object : list) {
        if (!object->isWidgetType())
            continue;
        auto* widget = static_cast<QWidget*>(object);
        // An empty or non-numeric status tip reads 0 and is never hidden.
        if (axis < widget->statusTip().toInt())
            widget->hide();
    }
}

void ParamDialog::updateCurrentNumber(QWidget* pPageWidget)
{
    // Takes the snapshot that onCancelSet puts back. A second call for the same page overwrites
    // the earlier values. Boxes are remembered by text, so added items do not shift the choice.
    walkPage(pPageWidget, [this](QWidget* widget) {
        if (isClass(widget, "QLineEdit"))
            currentNumbers.insert(widget, static_cast<QLineEdit*>(widget)->text());
        else if (isClass(widget, "QComboBox"))
            currentNumbers.insert(widget, static_cast<QComboBox*>(widget)->currentText());
    });
}

void ParamDialog::walkPage(QWidget* page, const std::function<void(QWidget*)>& visit)
{
    if (!page)
        return;
    // A copy: a visit may change the page's children.
    const QObjectList children = page->children();
    // A holder's children are visited before the holder itself, and the lines a page sends follow
    // this order.
    for (QObject* child : children) {
        if (!child->isWidgetType())
            continue;
        auto* widget = static_cast<QWidget*>(child);
        // Only plain holders are entered, depth first; other containers are not.
        if (isClass(widget, "QWidget") || isClass(widget, "QStackedWidget"))
            walkPage(widget, visit);
        visit(widget);
    }
}

void ParamDialog::onCancelSet()
{
    // Covers every page recorded since the dialog was last shown. Unchanged widgets are skipped so
    // that they emit nothing; a restored one emits its usual signals, since none are blocked here.
    for (auto it = currentNumbers.constBegin(); it != currentNumbers.constEnd(); ++it) {
        if (auto* edit = qobject_cast<QLineEdit*>(it.key())) {
            if (edit->text() != it.value())
                edit->setText(it.value());
        } else if (auto* combo = qobject_cast<QComboBox*>(it.key())) {
            if (combo->currentText() != it.value())
                combo->setCurrentText(it.value());
        }
    }
}

void ParamDialog::onBtnLeftClicked()
{
    // Needs to run as a button's slot: called directly it has no sender and does nothing.
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (!button)
        return;
    ui.stackedWidget->setCurrentIndex(button->property("index").toInt());
}

void ParamDialog::showEvent(QShowEvent* event)
{
    // The base handler only centres the dialog over its parent.
    QDialog::showEvent(event);
    // The virtual robot's fields are reloaded from the stored settings at each showing, which
    // drops edits that were not saved.
    ui.comboxIOAEnable->setCurrentIndex(g_SysConfig.getModbusUse());
    ui.lineEditIOAip->setText(g_SysConfig.getModbusIp());
    ui.lineEditIOAport->setText(g_SysConfig.getModbusPort());
    ui.lineEditIOAID->setText(g_SysConfig.getModbusId());
    ui.lineEditIOASpeed->setText(g_SysConfig.getModbusSpeed());
    ui.lineEditIOAStep->setText(g_SysConfig.getModbusStep());
    // setChecked does not emit clicked, so the page has to be selected separately.
    ui.btnLeftBase->setChecked(true);
    ui.stackedWidget->setCurrentIndex(0);
    // Old snapshots go first and the first page is recorded at the very end, once its widgets hold
    // the values a cancel should return to.
    currentNumbers.clear();
    for (QLabel* label : { ui.labelUpgradeMessage, ui.labelBoxBinFile, ui.labelUpgradeMessage_2,
             ui.labelBoxBinFile_2 })
        label->clear();
    ui.progressBarUpgrade_2->setValue(0);
    ui.widgetUpgrade->hide();
    ui.widgetUpgrade_2->hide();
    updateCurrentNumber(ui.stackedWidget->currentWidget());
}

void ParamDialog::closeEvent(QCloseEvent* event)
{
    // Accepted as it is: the dialog hides and its modal run ends, without rejecting it.
    event->accept();
}

// ---- replies

QString ParamDialog::parseReplyNumber(const QString& key, const QString& line)
{
    return withoutLineEnd(XmlPanel::extractSettingValue(line, key));
}

void ParamDialog::selectComboText(const QString& text, QComboBox* combo)
{
    if (!combo)
        return;
    // Appended first because setCurrentText on a box that is not editable ignores a text it cannot
    // find. The comparison is case-sensitive, so "a" and "A" become two items.
    if (combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        combo->addItem(text);
    combo->setCurrentText(text);
}

void ParamDialog::OnDeviceSerialMessage(int type, QString message)
{
    // Opening and closing are treated alike: versions shown so far belong to the previous
    // connection, so both pairs of labels go back to the not connected text.
    if (type == SerialOpened || type == SerialClosed) {
        setVersionLabels(notConnectedText, true);
        setVersionLabels(notConnectedText, false);
        closeUnlessUpgrading();
    } else if (type == SerialReceived) {
        handleReceivedLine(withoutLineEnd(message));
    }
}

void ParamDialog::setVersionLabels(const QString& text, bool arm)
{
    // Each version appears in two places, which are set together: the arm's pair when arm is true,
    // the controller box's pair otherwise.
    if (arm) {
        ui.btnRovanaVsersion->setText(text);
        ui.labelbaseRovanaVersion->setText(text);
    } else {
        ui.controlboxVersion->setText(text);
        ui.labelbaseControlVersion->setText(text);
    }
}

void ParamDialog::closeUnlessUpgrading()
{
    // An upgrade closes and reopens the port; the dialog must outlive that.
    if (upgradeInProgress || ui.widgetUpgrade->isVisible() || ui.widgetUpgrade_2->isVisible())
        return;
    // Serial events also arrive while the dialog is hidden, when there is nothing to close.
    if (isVisible())
        close();
}

void ParamDialog::handleReceivedLine(const QString& line)
{
    // Version positions are fixed: after the tag and one separator at the start of the line.
    static const struct {
        const char* tag;
        bool arm;
    } tags[] = { { "Kelvary", true }, { "Brix3", true }, { "Norvo", false } };

    // The first match ends the handling, so the special replies stand before the general key
    // search. The mask comes first, as its one number sets seven boxes.
    if (line.contains(QLatin1String("$23="))) {
        applyHomingMask(line);
        return;
    }
    for (const auto& t : tags) {
        const QLatin1String tag(t.tag);
        if (line.contains(tag)) {
            // The position counts from the start of the line, not from where the tag was found. In
            // "Brix3 V1.02.03" the tag has 5 characters, so 8 characters from position 6 give
            // "V1.02.03".
            setVersionLabels(versionPrefix + line.mid(tag.size() + 1, 8), t.arm);
            return;
        }
    }
    if (line.contains(QLatin1String(Banner))) {
        closeUnlessUpgrading();
        return;
    }
    // These two keys are compared without regard to case, unlike those in applyKeyedLine. The
    // number becomes the item index, and a value that is not a whole number selects item 0.
    for (QComboBox* combo : { ui.comboxBoxStart, ui.comboxBoxMode }) {
        const QString key = combo->toolTip();
        if (line.contains(key, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(parseReplyNumber(key + QLatin1Char(','), line).toInt());
            return;
        }
    }
    QComboBox* const files[4]
        = { ui.comboBoxFileA0, ui.comboBoxFileA1, ui.comboBoxFileD0, ui.comboBoxFileD1 };
    if (line.contains(QLatin1String("O110"))) {
        // "O110,/a.gcode,/b.gcode" loses its first five characters, then slashes, commas and
        // blanks, leaving "a.gcodeb.gcode". Splitting at ".gcode" gives "a", "b" and an empty
        // rest, which is removed. An empty list splits into that rest alone, so removeLast has an
        // element to take.
        QString list = line.mid(5);
        list.remove(QLatin1Char('/')).remove(QLatin1Char(',')).remove(QLatin1Char(' '));
        QStringList names = list.split(QStringLiteral(".gcode"), Qt::KeepEmptyParts);
        names.removeLast();
        for (QComboBox* combo : files)
            combo->addItems(names);
        return;
    }
    if (line.contains(QLatin1String("O132"))) {
        QComboBox* const switches[4]
            = { ui.comboBoxA0, ui.comboBoxA1, ui.comboBoxD0, ui.comboBoxD1 };
        setComboIndexes(line.split(QLatin1Char(',')), switches);
        return;
    }
    if (line.contains(QLatin1String("O133"))) {
        QComboBox* const levels[4] = { ui.comboBoxTriggerA0, ui.comboBoxTriggerA1,
            ui.comboBoxTriggerD0, ui.comboBoxTriggerD1 };
        setComboIndexes(line.split(QLatin1Char(',')), levels);
        return;
    }
    if (line.contains(QLatin1String("O134"))) {
        // The code is cut off here, so four parts are expected and not five as in setComboIndexes.
        // selectComboText adds a file name that is missing, so this reply does not depend on the
        // O110 list coming first.
        const QStringList parts = line.mid(5).split(QLatin1Char(','));
        if (parts.size() == 4) {
            for (int i = 0; i < 4; ++i)
                selectComboText(parts.at(i), files[i]);
        }
        return;
    }
    applyKeyedLine(line);
}

void ParamDialog::setComboIndexes(const QStringList& parts, QComboBox* const combos[4])
{
    // The code first, then one value per port.
    if (parts.size() != 5)
        return;
    // In "O132,1,0,0,1" part 0 is the code, hence i + 1. A reply with another number of parts
    // changes none of the boxes, and a part that is no number selects item 0.
    for (int i = 0; i < 4; ++i)
        combos[i]->setCurrentIndex(parts.at(i + 1).toInt());
}

void ParamDialog::applyHomingMask(const QString& line)
{
    // Bits 6 .. 0 of the mask are axes 3, 2, 1, 7, 6, 5, 4; the eighth bit is unused.
    QComboBox* const byPosition[8] = { nullptr, ui.comboxRovana3, ui.comboxRovana2,
        ui.comboxRovana1, ui.comboxRovana7, ui.comboxRovana6, ui.comboxRovana5, ui.comboxRovana4 };
    // The mask has to lie between 0 and 255 for the text to have eight digits. For "$23=5" it is
    // "00000101": positions 5 and 7 are set, so axes 6 and 4 get item 1 and the others item 0.
    // onBtnRovanaSave builds the mask in the same axis order; change both together.
    const int mask = parseReplyNumber(QStringLiteral("$23="), line).toInt();
    const QString bits = QString::number(mask, 2).rightJustified(8, QLatin1Char('0'));
    for (int i = 1; i < 8; ++i) {
        const QChar c = bits.at(i);
        byPosition[i]->setCurrentIndex(c.isDigit() ? c.digitValue() : 0);
    }
}

void ParamDialog::applyKeyedLine(const QString& line)
{
    // The search does not stop at the first hit: a line that contains several keys is applied to
    // the widget of each.
    const QStringList keys = paramWidgets.keys();
    for (const QString& key : keys) {
        if (!line.contains(key))
            continue;
        QWidget* widget = paramWidgets.value(key);
        if (!widget || !*widget->metaObject()->className())
            continue;
        // The controller box may answer "O140=,12"; its keys are looked for with the comma.
        const QString searchKey = key.contains(QLatin1String("O1")) ? key + QLatin1Char(',') : key;
        // Text keys take everything after the key, since digits are ordinary characters in them;
        // the other keys go through the number rule.
        const QString value
            = isTextKey(key) ? textAfterKey(key, line) : parseReplyNumber(searchKey, line);
        // The settings dump is a hundred lines at every connection: the log file keeps it.
        g_AppLog.note(QStringLiteral("----key: ") + searchKey + QStringLiteral(" number: ")
            + (isSecretKey(key) ? QString() : value));
        // Widgets of other classes may carry a tool tip and be in the map, but they are left
        // untouched. Setting a box emits its signals, so slots connected to it run as after a
        // user's choice.
        if (isClass(widget, "QLineEdit"))
            static_cast<QLineEdit*>(widget)->setText(value);
        else if (isClass(widget, "QComboBox"))
            static_cast<QComboBox*>(widget)->setCurrentIndex(value.toInt());
    }
}

// ---- Basics

void ParamDialog::onBtnBaseSaveClicked()
{
    const QList<QLineEdit*> fields
        = { ui.lineditbaseToolx, ui.lineditbaseTooly, ui.lineditbaseToolz };
    QStringList values;
    // A refused field stops the save before anything is sent, so the three tool values reach the
    // link together or not at all.
    if (!checkedTexts(fields, &values))
        return;
    for (int i = 0; i < fields.size(); ++i)
        g_QSerial.send(fields.at(i)->toolTip() + values.at(i));
    // The dialog is the timer's context, so the call is dropped if the dialog is destroyed within
    // the half second.
    QTimer::singleShot(500, this, [] { g_QSerial.send(QStringLiteral("?")); });
}

void ParamDialog::onComboxbaseRovana(int index)
{
    Q_UNUSED(index)
    auto* combo = qobject_cast<QComboBox*>(sender());
    // The slot serves both family boxes and reads the entry from the one that sent the signal;
    // without a sender there is no entry to read.
    if (!combo)
        return;
    if (XMessageBox::question(this, tr("Restart"),
            tr("Switching the software version will automatically restart. Do you want to "
               "continue?"))
        == No)
        return;
    // The window's restart drops the change when its save is refused.
    const XSysConfig::RestartChange change(g_SysConfig);
    g_SysConfig.setMachineFamily(familyOfEntry(combo->currentText()));
    // The change object lives until the slot returns, so a directly connected owner handles the
    // restart while it still exists.
    emit sigResetApp();
}

int ParamDialog::familyOfEntry(const QString& entry)
{
    // The reverse of runningFamilyEntry for the three entries. Any other text counts as the
    // six-axis family.
    if (entry == QLatin1String("ZK7/Q6"))
        return 4;
    if (entry == QLatin1String("Brix3"))
        return 3;
    return 6;
}

QString ParamDialog::runningFamilyEntry()
{
    if (g_SysConfig.is3Axis())
        return QStringLiteral("Brix3");
    if (g_SysConfig.is4Axis())
        return QStringLiteral("ZK7/Q6");
    return QStringLiteral("Kelvary");
}

void ParamDialog::showRestartSettings()
{
    // Without the blockers the new index would run the restart slots and bring up their questions
    // again. Each blocker lifts its block when it leaves its scope.
    const QSignalBlocker language(ui.comboxbaseLanguage);
    ui.comboxbaseLanguage->setCurrentIndex(g_SysConfig.getLanguage().toInt() - 1);
    const QString family = runningFamilyEntry();
    for (QComboBox* combo : { ui.comboxbaseRovana, ui.comboxRovana }) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentText(family);
    }
}

void ParamDialog::onDebugIndexCurrent(int index)
{
    // Stored before the question is asked. A refusal is undone by the nested run below, which
    // stores 0.
    g_SysConfig.setDebugMode(index);
    if (index > 0
        && XMessageBox::question(this, tr("Question"),
               tr("Do not modify parameters after opening.If you need to modify it, please follow "
                  "the user manual of rovana studio."))
            != Yes) {
        // Runs this slot once more with 0 before this run goes on.
        ui.comboxbaseDebug->setCurrentIndex(0);
        // Without this the outer run would go on with the refused index and show the four device
        // page buttons while the box stands at 0.
        index = 0;
    }
    g_QSerial.send(QStringLiteral("$$"));
    applyDebugVisibility(index);
}

void ParamDialog::applyDebugVisibility(int index)
{
    // Index 0 shows widgetDebug and hides the four buttons, any other index does the reverse. The
    // current page is not changed.
    ui.widgetDebug->setVisible(index == 0);
    for (QToolButton* button :
        { ui.btnLeftControl, ui.btnLeftRovana, ui.btnLeftMachinery, ui.btnLeftMotion })
        button->setVisible(index != 0);
}

void ParamDialog::onLanguageIndexChanged(int index)
{
    // Choosing the language that is already stored asks nothing. The box counts from 0, so index 1
    // is compared with a stored 2.
    if (g_SysConfig.getLanguage().toInt() == index + 1)
        return;
    // Stored before the question: a No keeps it for the next start. The window's restart drops
    // it when its save is refused.
    const XSysConfig::RestartChange change(g_SysConfig);
    g_SysConfig.setLanguage(QString::number(index + 1));
    if (XMessageBox::question(this, tr("Restart"),
            tr("You need to restart the program after modifying the language. Do you want to "
               "restart now?"))
        == No)
        return;
    emit sigResetApp();
}

// ---- Manipulator

void ParamDialog::onBtnRovanaSave()
{
    const QList<QLineEdit*> fields = { ui.lineEditResetNumber, ui.comboxRovanaDoor,
        ui.lineEditRovanaX, ui.lineEditRovanaY, ui.lineEditRovanaZ };
    QStringList values;
    if (!checkedTexts(fields, &values))
        return;
    // The tool tips are the keys here, so the order of the fields list decides only which line
    // goes out first.
    for (int i = 0; i < fields.size(); ++i)
        g_QSerial.send(fields.at(i)->toolTip() + values.at(i));
    g_QSerial.send(QStringLiteral("$40=%1").arg(ui.comboxAnswer->currentIndex()));
    // Most significant bit first: axes 3, 2, 1, 7, 6, 5, 4, hidden axes included.
    QString bits;
    // One digit for each axis, taken from the box's index. With item 1 on axes 1 and 4 alone the
    // text is "0010001", which is 17, and "$23=17" is sent. applyHomingMask reads the same order
    // back.
    for (const QComboBox* combo : { ui.comboxRovana3, ui.comboxRovana2, ui.comboxRovana1,
             ui.comboxRovana7, ui.comboxRovana6, ui.comboxRovana5, ui.comboxRovana4 })
        bits += QString::number(combo->currentIndex());
    // A box without a selection contributes "-1", the text is then no binary number, and 0 is sent
    // as the mask.
    bool ok = false;
    int mask = bits.toInt(&ok, 2);
    if (!ok)
        mask = 0;
    g_QSerial.send(QStringLiteral("$23=%1").arg(mask));
    g_SysConfig.set3Axis(false);
    if (ui.comboxRovana->currentIndex() != 0)
        g_SysConfig.set3Axis(true);
}
