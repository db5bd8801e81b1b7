/*
 * Builds one row of panel controls and turns clicks, edits, wheel turns and slider moves into
 * lines for the serial link. The add functions create a control, attach its commands to an item
 * and register it in controls, for lookup by widget, and in fileOrder, for searches by name. The
 * slots find the item again through sender(). Zero, rail and Enter moves pass through the owning
 * XmlPanel when there is one, and fields are updated after the panel reports the line as sent. The
 * slots hold a Busy guard, so a dispose() arriving while one runs puts off the deletion until it
 * has ended.
 */
#include "panels/xmlcontroler.h"

#include "core/applog.h"
#include "core/machineregistry.h"
#include "core/pictures.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/xmessagebox.h"
#include "panels/fieldtext.h"
#include "panels/panelformat.h"
#include "panels/wheelguard.h"
#include "panels/xmlpanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

#include <exception>

using PanelFormat::fillLowest;
using PanelFormat::general;
using PanelFormat::toNumber;

namespace {

// Passes null through, so the result of a findEdit() that found nothing, or found a combo box or
// label, can be handed in directly and tested once.
QLineEdit* asLineEdit(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w);
}

// Null when there is no current machine or it is of another type, so callers test the result
// before use.
QArm6* currentArm()
{
    return dynamic_cast<QArm6*>(g_MachineRegistry.currentMachine());
}

// Same order as the values array in runZeroPosition(): index 0 is px and index 2 is pz, the two
// that can receive a home coordinate.
const char* const PoseKeys[6] = { "px", "py", "pz", "pa", "pb", "pc" };

// The range of every edit without limits of its own.
constexpr double EditLimit = 1800;

}

XmlControler::XmlControler(QWidget* parent)
    : QWidget(parent)
    , layout(new QHBoxLayout(this))
{
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(10);
}

XmlControler::~XmlControler()
{
    // The row owns its controls, the end-tool panel among them.
    const QList<QWidget*> widgets = fileOrder;
    // Both containers are emptied before the controls die, so a lookup triggered by a control's
    // destruction finds nothing instead of a widget that is half gone.
    fileOrder.clear();
    controls.clear();
    qDeleteAll(widgets);
}

// Searches in the order the controls were added, so the first one wins if two share a name.
// Despite its name it returns a control of whatever kind, which is why callers cast the result.
QWidget* XmlControler::findEdit(const QString& pname) const
{
    for (QWidget* w : fileOrder) {
        if (controls.value(w).pname == pname)
            return w;
    }
    return nullptr;
}

void XmlControler::dispose()
{
    // Set before hide(), because hiding can deliver focus events to eventFilter(), which from here
    // on must let them pass without acting.
    retired = true;
    hide();
    for (QWidget* w : qAsConst(fileOrder)) {
        // Cuts the links from the control to this row and, below, to the panel. A control's other
        // links stay, such as the one from a slider to its number label.
        QObject::disconnect(w, nullptr, this, nullptr);
        if (owner)
            QObject::disconnect(w, nullptr, owner, nullptr); // jog slots, tool-name relay
        // The end-tool panel listens to the link itself.
        QObject::disconnect(&g_QSerial, nullptr, w, nullptr);
    }
    // A slot of this row may still be on the stack, waiting in a nested event loop. A
    // deleteLater() issued there could be carried out before that slot returns, so the last Busy
    // guard issues it instead.
    if (busy > 0)
        disposePending = true;
    else
        deleteLater();
}

// Starts with the object itself and climbs its parents. It is used for edits found through the
// panel, which may sit in another row whose label and limits then apply.
XmlControler* XmlControler::rowOf(QObject* object)
{
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* row = qobject_cast<XmlControler*>(o))
            return row;
    }
    return nullptr;
}

XmlControler::Busy::Busy(XmlControler* row)
    : m_row(row)
{
    if (m_row)
        ++m_row->busy;
}

// Guards can nest. With two active, a dispose() in between marks the row as pending; the inner
// guard lowers the count to 1 and does nothing, the outer one reaches 0 and schedules the
// deletion.
XmlControler::Busy::~Busy()
{
    if (m_row && --m_row->busy == 0 && m_row->disposePending) {
        m_row->disposePending = false;
        m_row->deleteLater();
    }
}

// The common end of the add functions. The item is stored by value, so its widget and commands
// must be set before this call; a later change to the caller's item would not reach the slots.
QWidget* XmlControler::addControl(XmlControlItem item, int width, int height)
{
    QWidget* w = item.widget;
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    w->resize(width, height);
    w->setFixedSize(width, height);
    // Adding to the layout also makes the control a child of this row, which rowOf() relies on.
    layout->addWidget(w, 0);
    controls.insert(w, item);
    fileOrder.append(w);
    return w;
}

// Labels are registered like other controls because numberField() takes the row's first label as
// the name of the field in warnings.
QWidget* XmlControler::addLabel(XmlControlItem item, int width, int height)
{
    auto* label = new QLabel(item.text);
    label->setAlignment(Qt::AlignCenter);
    item.widget = label;
    return addControl(item, width, height);
}

QWidget* XmlControler::addButton(XmlControlItem item, const QString& name, const QString& gcode,
    int width, int height)
{
    auto* button = new QToolButton;
    button->setText(item.text);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setToolTip(item.tip);
    // A held button repeats its click: held for 2.2 seconds it runs OnButtonClicked() at 1.0, 1.5
    // and 2.0 seconds and once more on release.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(1000);
    button->setAutoRepeatInterval(500);
    if (name == QLatin1String("btn_gripper_on"))
        button->setIcon(Pictures::icon(QStringLiteral(":/res/images/8x/gripper_on.png")));
    else if (name == QLatin1String("btn_gripper_off"))
        button->setIcon(Pictures::icon(QStringLiteral(":/res/images/8x/gripper_off.png")));
    else if (name == QLatin1String("btn_setPenHeight"))
        button->setIcon(Pictures::icon(QStringLiteral(":/res/images/8x/setpen.png")));
    item.commands = QStringList { gcode };
    item.widget = button;
    connect(button, SIGNAL(clicked()), this, SLOT(OnButtonClicked()));
    return addControl(item, width, height);
}

QWidget* XmlControler::addCheckBox(XmlControlItem item, const QString& checked,
    const QString& uncheck, int width, int height)
{
    auto* box = new QCheckBox(item.text);
    // The order matters to OnClickCheckBox(): index 0 is sent when the box becomes checked, index
    // 1 when it becomes unchecked. The clicked() signal is used because setChecked() from code
    // does not emit it.
    item.commands = QStringList { checked, uncheck };
    item.widget = box;
    connect(box, SIGNAL(clicked()), this, SLOT(OnClickCheckBox()));
    return addControl(item, width, height);
}

// The second text of a pair is kept as the entry's user data: the line sent when the entry is
// selected, or the list that runItemButton() searches.
QWidget* XmlControler::addComboBox(XmlControlItem item,
    const QList<QPair<QString, QString>>& items, int width, int height)
{
    auto* box = new QComboBox;
    for (const auto& entry : items)
        box->addItem(entry.first, entry.second);
    WheelGuard::install(box);
    item.widget = box;
    // Connected only now, so filling the box sends nothing.
    connect(box, SIGNAL(currentIndexChanged(QString)), this, SLOT(onCurrentIndexChanged(QString)));
    return addControl(item, width, height);
}

// Limits of 0 and 0 mean that the field has none of its own; it then gets no limit warning while
// typing, and numberField() applies EditLimit on sending.
QWidget* XmlControler::addEdit(XmlControlItem item, const QString& gcode, int width, int height)
{
    auto* edit = new QLineEdit(item.text);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* validator = new QDoubleValidator(-EditLimit, EditLimit, 1, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    item.commands = QStringList { gcode };
    item.widget = edit;
    if (item.maxnum != 0 || item.minnum != 0) {
        edit->setToolTip(QStringLiteral("%1 ~ %2").arg(general(item.minnum), general(item.maxnum)));
        // The mere presence of this property tells numberField() that the field has its own
        // limits, so it must not be set on a field without them.
        edit->setProperty("maxnum", item.maxnum);
        edit->setProperty("minnum", item.minnum);
        connect(edit, SIGNAL(textChanged(QString)), this, SLOT(onEditTextChanged(QString)));
    }
    if (item.event.contains(QLatin1String("wheel")) || item.event.contains(QLatin1String("enter"))) {
        edit->setProperty("myevent", item.event);
        // Qt runs the filter installed last first. The guard added below therefore handles a click
        // or focus change before eventFilter() asks it, and it takes unarmed wheel turns before
        // they get here.
        edit->installEventFilter(this);
    }
    // The guard follows the focus that arms the field's wheel (eventFilter asks it).
    if (item.event.contains(QLatin1String("wheel")))
        WheelGuard::install(edit);
    return addControl(item, width, height);
}

QWidget* XmlControler::addSlider(XmlControlItem item, int width, int height)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setPageStep(1);
    // The limits are cut to whole numbers, as a QSlider has integer positions.
    slider->setMaximum(int(item.maxnum));
    slider->setMinimum(int(item.minnum));
    slider->setTickPosition(QSlider::TicksAbove);
    WheelGuard::install(slider);
    item.widget = slider;
    // Connected after the range is set: a range that excludes 0 shifts the slider's value, and
    // that shift must not send a line.
    connect(slider, SIGNAL(valueChanged(int)), this, SLOT(onSliderChanged(int)));
    addControl(item, width, height);
    // The slider's position as a number beside it; a label of the row, not a control.
    auto* value = new QLabel(QString::number(slider->value()));
    value->setObjectName(QStringLiteral("sliderValue"));
    value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    value->setFixedSize(30, height);
    layout->addWidget(value, 0);
    connect(slider, &QSlider::valueChanged, value, [value](int v) { value->setNum(v); });
    return slider;
}

// Collects what a check needs: the edit, a name for the warning and the range. The name is the
// row's first label, or the control's own name if that gives no text.
FieldText::NumberField XmlControler::numberField(QLineEdit* edit) const
{
    QString name;
    for (QWidget* w : fileOrder) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            name = FieldText::nameOf(label->text());
            break;
        }
    }
    if (name.isEmpty())
        name = controls.value(edit).pname;
    FieldText::NumberRange range { -EditLimit, EditLimit };
    // The rail's speed: 0 asks for its usual speed; the tool panel's speed has the same top.
    if (controls.value(edit).pname == QLatin1String("speed"))
        range = { 0, 20000 };
    // Tested last so that the field's own limits win: a speed field given 100 to 5000 is checked
    // against those, not against 0 to 20000.
    if (edit->property("maxnum").isValid())
        range = { edit->property("minnum").toDouble(), edit->property("maxnum").toDouble() };
    return { edit, name, range };
}

// On false the caller must stop and send nothing. Either output may be null when the caller needs
// just the other one.
bool XmlControler::checkedNumber(QLineEdit* edit, QString* text, double* value)
{
    return FieldText::numberForWire(this, numberField(edit), text, value);
}

// Accepts names such as "x_inc" or "c_dec": one lower-case axis letter, then the direction.
bool XmlControler::isJogButton(const QString& pname)
{
    static const QRegularExpression jog(QStringLiteral("^[xyzabc]_(inc|dec)$"));
    return jog.match(pname).hasMatch();
}

// Splits at semicolons and sends the parts in order, so "A;B" goes out as two lines. The result of
// a send is not looked at here; a refused part does not hold back those after it.
void XmlControler::sendCommands(const QString& text)
{
    // Parts go out as they stand; an empty part is refused by the link.
    const QStringList parts = text.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    for (const QString& part : parts)
        g_QSerial.send(part);
}

void XmlControler::OnButtonClicked()
{
    Busy guard(this);
    if (retired)
        return;
    QWidget* button = qobject_cast<QWidget*>(sender());
    auto it = controls.constFind(button);
    if (it == controls.constEnd())
        return;
    // A copy, so that the handlers below do not depend on the container staying unchanged while
    // they run.
    const XmlControlItem item = it.value();
    const QString command = item.commands.value(0);
    const QString trimmed = command.trimmed();

    // The first match decides: the item type, then the command's leading character, then the
    // control's name. A command starting with # or @ is thus handled as a template or copy even if
    // the button is named "slide".
    if (item.type == QLatin1String("itembutton"))
        runItemButton(item);
    else if (trimmed.startsWith(QLatin1Char('#')))
        runTemplate(trimmed);
    else if (trimmed.startsWith(QLatin1Char('@')))
        runCopy(trimmed, button);
    else if (item.pname == QLatin1String("SetPenHeight"))
        runSetPenHeight();
    else if (item.pname == QLatin1String("ZeroPosition"))
        runZeroPosition(command);
    else if (item.pname == QLatin1String("slide"))
        runSlide(command, button);
    else if (isJogButton(item.pname))
        // Part of the panel's own jog, whose line follows at once and puts every axis where
        // the fields say.
        for (const QString& part : command.split(QLatin1Char(';'), Qt::KeepEmptyParts))
            g_QSerial.poseWatch().sendOwnJog(part);
    else
        sendCommands(command);
}

// Looks in this row for a combo box whose comboxid equals the button's buttonid, then searches its
// current entry's data. With "open:A|close:B" and the item code "close", the text after the last
// colon, "B", is sent. The code may match anywhere in an entry and the first match wins; without a
// match nothing is sent.
void XmlControler::runItemButton(const XmlControlItem& item)
{
    for (QWidget* w : qAsConst(fileOrder)) {
        const XmlControlItem& control = controls[w];
        auto* box = qobject_cast<QComboBox*>(w);
        if (!box || control.comboxid != item.buttonid)
            continue;
        const QStringList entries
            = box->currentData(Qt::UserRole).toString().split(QLatin1Char('|'), Qt::KeepEmptyParts);
        for (const QString& entry : entries) {
            if (!entry.contains(item.itemcode) || !entry.contains(QLatin1Char(':')))
                continue;
            sendCommands(entry.mid(entry.lastIndexOf(QLatin1Char(':')) + 1));
            return;
        }
    }
}

// Expects a form like #name '{line}' '($px,$py)'. The values of the fields px and py are filled
// into the line in the order listed.
void XmlControler::runTemplate(const QString& trimmed)
{
    static const QRegularExpression form(
        QStringLiteral("^#(.*)\\s+'\\{(.*)\\}'\\s+'\\((.*)\\)'$"));
    const QRegularExpressionMatch match = form.match(trimmed);
    if (!match.hasMatch())
        return;
    try {
        QStringList values;
        const QStringList params = match.captured(3).split(QLatin1Char(','), Qt::KeepEmptyParts);
        for (const QString& param : params) {
            // A parameter must begin with $ directly after the comma. One that is skipped, here or
            // because no such edit exists, leaves no gap: the next value takes its place.
            if (param.isEmpty() || param.at(0) != QLatin1Char('$') || !owner)
                continue;
            if (QLineEdit* edit = asLineEdit(owner->findEdit(param.mid(1)))) {
                // Every edit is a number field: its checked number goes into the line.
                XmlControler* row = rowOf(edit);
                QString number;
                // One field that fails its check abandons the whole line, so a partly filled one
                // is not sent.
                if (!(row ? row : this)->checkedNumber(edit, &number))
                    return;
                values.append(number);
            }
        }
        QString line = match.captured(2);
        for (const QString& value : qAsConst(values))
            line = fillLowest(line, value);
        g_QSerial.send(line);
    } catch (const std::exception&) {
        g_AppLog.log(QStringLiteral("xml param define error:") + trimmed);
    }
}

// For a command such as "@step" on a button captioned "10", puts 10 into this row's edit named
// "step". It sends nothing itself.
void XmlControler::runCopy(const QString& trimmed, QWidget* button)
{
    QLineEdit* edit = asLineEdit(findEdit(trimmed.mid(1)));
    auto* source = qobject_cast<QAbstractButton*>(button);
    if (!edit || !source)
        return;
    // Setting the text runs onEditTextChanged(), so a caption beyond the field's limits is clamped
    // with a warning, just like typed input.
    edit->setText(general(toNumber(source->text())));
    if (owner)
        owner->noteTyped(edit);
}

void XmlControler::runSetPenHeight()
{
    QArm6* arm = currentArm();
    if (!arm || !owner)
        return;
    QLineEdit* pz = asLineEdit(owner->findEdit(QStringLiteral("pz")));
    XmlControler* row = pz ? rowOf(pz) : nullptr;
    double z = 0;
    if (!row || !row->checkedNumber(pz, nullptr, &z))
        return;
    // Reached only with a checked number; a refused pz leaves the previous offset in force and
    // emits no signal.
    arm->setDrawOffsetZ(float(z));
    emit owner->penHeightChanged();
}

void XmlControler::runZeroPosition(const QString& command)
{
    if (!owner) {
        sendCommands(command);
        return;
    }
    // The fields show the zero pose only once its line went out; it replaces typed text.
    if (!owner->sendMove(
            command.split(QLatin1Char(';'), Qt::KeepEmptyParts), XmlPanel::poseKeys()))
        return;
    // The line has gone out by now. If no arm is current, the fields simply keep their values.
    QArm6* arm = currentArm();
    if (!arm)
        return;
    // Zeros apply unless the run mode is 1. In that mode a home X of 200 and home Z of 150 give
    // 200, 0, 150, 0, 0, 0.
    QString values[6] = { "0", "0", "0", "0", "0", "0" };
    if (arm->getRunMode() == 1) {
        values[0] = general(arm->getHomeX());
        values[2] = general(arm->getHomeZ());
    }
    for (int i = 0; i < 6; ++i)
        owner->showMovedTo(QLatin1String(PoseKeys[i]), values[i]);
}

// Builds the rail's line from the mode box's data, which goes in front of the command, the
// position and the speed. These fields are looked up through the panel because they may stand in
// other rows.
void XmlControler::runSlide(const QString& command, QWidget* button)
{
    QString text = command;
    if (!owner)
        return;
    if (auto* mode = qobject_cast<QComboBox*>(owner->findEdit(QStringLiteral("slideMode"))))
        text.prepend(mode->currentData(Qt::UserRole).toString());

    // A speed of 0 asks for the rail's usual 2000; a speed or position that is no number
    // moves nothing.
    double speed = 0;
    if (QLineEdit* speedEdit = asLineEdit(owner->findEdit(QStringLiteral("speed")))) {
        XmlControler* row = rowOf(speedEdit);
        if (!(row ? row : this)->checkedNumber(speedEdit, nullptr, &speed))
            return;
    }
    // Also covers a panel without a speed field, where speed is still 0 at this point.
    if (speed == 0)
        speed = 2000;

    QLineEdit* slideEdit = asLineEdit(owner->findEdit(QStringLiteral("slideEdit")));
    if (!slideEdit)
        return;
    XmlControler* slideRow = rowOf(slideEdit);
    XmlControler* slideOwner = slideRow ? slideRow : this;
    auto* source = qobject_cast<QAbstractButton*>(button);
    QString position;
    // The button's caption is the step, so "-10" hands in -10. The number is checked with the name
    // and range of the row that holds the field; on failure nothing is sent.
    if (!FieldText::steppedNumber(slideOwner, slideOwner->numberField(slideEdit),
            source ? toNumber(source->text()) : 0, &position))
        return;
    // Position first, then speed: exchanging these two calls would swap the numbers in the line.
    text = fillLowest(text, position);
    text = fillLowest(text, general(speed));
    // The rail's field shows the new position only once its move went out.
    if (owner->sendMove(text.split(QLatin1Char(';'), Qt::KeepEmptyParts),
            { QStringLiteral("slideEdit") }))
        owner->showMovedTo(QStringLiteral("slideEdit"), position);
}

void XmlControler::OnClickCheckBox()
{
    Busy guard(this);
    if (retired)
        return;
    auto it = controls.constFind(qobject_cast<QWidget*>(sender()));
    if (it == controls.constEnd())
        return;
    auto* box = qobject_cast<QCheckBox*>(it.key());
    if (!box)
        return;
    sendCommands(it.value().commands.value(box->isChecked() ? 0 : 1));
}

void XmlControler::onCurrentIndexChanged(const QString&)
{
    Busy guard(this);
    if (retired)
        return;
    QObject* from = sender();
    // Accepts exactly QComboBox, not a subclass, which also makes the static_cast below valid.
    if (!from || from->metaObject() != &QComboBox::staticMetaObject)
        return;
    // Unlike a button's command, the data goes out as one line and is not split at semicolons.
    const QString data = static_cast<QComboBox*>(from)->currentData(Qt::UserRole).toString();
    if (!data.isEmpty())
        g_QSerial.send(data);
}

void XmlControler::onSliderChanged(int value)
{
    Busy guard(this);
    if (retired)
        return;
    // The scale runs backwards in steps of 5: position 0 sends S65, 5 sends S40 and 13 sends S0.
    g_QSerial.send(QStringLiteral("M3 S%1").arg(65 - 5 * value));
}

// Lets code show a text without the limit check. setText() emits textChanged at once, so
// onEditTextChanged() runs inside this call and sees the mark; restoring the previous mark keeps
// nested calls correct.
void XmlControler::showUnchecked(QLineEdit* edit, const QString& text)
{
    QLineEdit* const previous = m_unchecked;
    m_unchecked = edit;
    edit->setText(text);
    m_unchecked = previous;
}

void XmlControler::onEditTextChanged(const QString&)
{
    Busy guard(this);
    if (retired)
        return;
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (!edit || edit == m_unchecked)
        return;
    // Compared as float, the type the limits are kept in, so that a limit typed back in
    // exactly (-0.1) is not refused once more by the rounding of the double reading.
    const float value = float(toNumber(edit->text()));
    const float maximum = edit->property("maxnum").toFloat();
    const float minimum = edit->property("minnum").toFloat();
    // The clamped value is only shown: it moves the arm on a Return or a jog of the user's.
    auto refuse = [this, edit, minimum, maximum](float limit) {
        // This runs the slot again before the warning opens. The limit itself lies beyond neither
        // bound, so the inner call raises no second warning.
        edit->setText(general(limit));
        XMessageBox::warning(this, tr("Warning"),
            tr("Input value exceeds the limit of the field \"%1\": %2 to %3. The field now "
               "holds %4; nothing was sent.")
                .arg(numberField(edit).name, general(minimum), general(maximum), general(limit)));
    };
    // Both tests use the value read on entry, not the clamped text. With limits of -90 and 90,
    // typing 120 leaves 90 in the field and raises one warning.
    if (value > maximum)
        refuse(maximum);
    if (minimum > value)
        refuse(minimum);
}

bool XmlControler::eventFilter(QObject* watched, QEvent* event)
{
    Busy guard(this);
    if (retired || watched->metaObject() != &QLineEdit::staticMetaObject)
        return false;
    auto* edit = static_cast<QLineEdit*>(watched);
    const QString myevent = edit->property("myevent").toString();
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    const bool returnOrEnter = isKey
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
            || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    // A release acts only when its press reached this field too. The Return that closes a
    // warning (the limit warning that a typed digit opened, say) is pressed on the box and
    // released on the field: that release must not move the arm.
    if (returnOrEnter && event->type() == QEvent::KeyPress)
        returnPressedOn = edit;
    else if (event->type() == QEvent::FocusOut && returnPressedOn == edit)
        returnPressedOn.clear();
    bool returnKey = false;
    if (returnOrEnter && event->type() == QEvent::KeyRelease) {
        // True only when this release completes a press seen on the same field. The mark is then
        // cleared, so one press cannot serve two releases.
        returnKey = returnPressedOn == edit;
        returnPressedOn.clear();
    }
    // This branch wins for a field that lists both events: its Return jogs through the panel, and
    // its own command is not used.
    if (myevent.contains(QLatin1String("wheel"))) {
        if (event->type() == QEvent::Wheel) {
            // Only a field the user clicked or tabbed into jogs; otherwise the turn scrolls
            // the panel.
            if (WheelGuard::isUnfocusedWheel(edit, event))
                return false;
            // One event makes one step whatever its size: 120 and 240 both give +1, -120 gives -1.
            // A purely sideways turn has 0 here and is consumed without a step.
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            if (delta != 0 && owner)
                owner->stepAndJog(edit, delta > 0 ? 1 : -1);
            // Taken here, so the panel does not scroll away under the field being turned.
            event->accept();
            return true;
        } else if (returnKey && owner) {
            owner->jogMove();
        }
    } else if (myevent.contains(QLatin1String("enter")) && returnKey) {
        auto it = controls.constFind(edit);
        if (it != controls.constEnd() && !it.value().commands.isEmpty()) {
            const QString command = it.value().commands.first().trimmed();
            // The text that is checked is the text that is sent: the number, trimmed. The
            // panel's line says why when it does not go out, and keeps the text typed.
            QString number;
            if (checkedNumber(edit, &number)) {
                const QString line = fillLowest(command, number);
                // Names the field that this move will change. It gets its new text after
                // sendMove() succeeds; otherwise it keeps what was typed.
                const QString pname = it.value().pname;
                if (!owner)
                    g_QSerial.send(line);
                else if (owner->sendMove({ line }, { pname }))
                    owner->showMovedTo(pname, number);
            }
        }
    }
    // The edit still receives keys and focus events, the Return that was acted on included; only a
    // wheel turn handled above is withheld from it.
    return false;
}
