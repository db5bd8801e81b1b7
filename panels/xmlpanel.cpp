#include "panels/xmlpanel.h"

#include "core/applog.h"
#include "core/machineregistry.h"
#include "core/posewatch.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/xmlconfig.h"
#include "core/xsysconfig.h"
#include "panels/fieldtext.h"
#include "panels/panelformat.h"
#include "panels/toolcontorl.h"
#include "panels/xmlcontroler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <cmath>
#include <limits>

using namespace tinyxml2;
using PanelFormat::general;
using PanelFormat::toNumber;


namespace {

struct AxisInfo {
    const char* poseKey;
    const char* word;
    const char* maxKey;
    const char* minKey;
};

const AxisInfo Axes[6] = {
    { "px", "X", "$134=", "$144=" },
    { "py", "Y", "$135=", "$145=" },
    { "pz", "Z", "$136=", "$146=" },
    { "pa", "A", "$130=", "$140=" },
    { "pb", "B", "$131=", "$141=" },
    { "pc", "C", "$132=", "$142=" },
};

// The view would delete a row widget on its own (later) when its item goes; the panel decides
// when a row goes instead, so that no row is deleted while one of its slots runs.
class RowKeepingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void destroyEditor(QWidget*, const QModelIndex&) const override { }
};

QString attributeText(const XMLElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? QString::fromUtf8(value) : QString();
}

// The range of every number a panel file gives: offsets, limits, initial field values and
// the numbers on buttons. Far wider than any arm, and a finite float throughout.
const FieldText::NumberRange FileNumbers { -100000, 100000 };

// A numeric attribute passes the test that a typed number passes. Absent it reads 0; present
// and no number (a word, "nan", an exponent, a value past the range) it fails.
bool attributeNumber(const XMLElement* element, const char* name, float* value)
{
    *value = 0;
    if (!element->Attribute(name))
        return true;
    double read = 0;
    if (FieldText::judgeNumber(attributeText(element, name), FileNumbers, nullptr, &read)
        != FieldText::NumberVerdict::Number)
        return false;
    *value = float(read);
    return true;
}

// The values of a control element that become numbers in device lines, checked as typed
// values are; false when one of them is no number of its range.
bool controlValuesRead(const XMLElement* element, XmlControlItem& item, const QString& kind)
{
    // Only edits and sliders have limits; other controls ignore the attributes.
    const bool limited = kind == QLatin1String("edit") || kind == QLatin1String("slider");
    const bool limitsRead = !limited
        || (attributeNumber(element, "minnum", &item.minnum)
            && attributeNumber(element, "maxnum", &item.maxnum));
    if (kind == QLatin1String("edit")) {
        // The initial text is the field's first value: empty, or a number. Whether it lies
        // within the field's limits is checked whenever it is sent, as for a typed value.
        // An edit that fails is still built, empty and without limits, so that a move needing
        // it says which field is empty instead of moving that axis to 0.
        const bool textRead = item.text.trimmed().isEmpty()
            || FieldText::judgeNumber(item.text, FileNumbers) == FieldText::NumberVerdict::Number;
        if (limitsRead && textRead)
            return true;
        item.text.clear();
        item.minnum = 0;
        item.maxnum = 0;
        return false;
    }
    if (!limitsRead)
        return false;
    if (kind == QLatin1String("button")) {
        // A copy button writes its number into a field; a rail button moves by its number.
        const QString gcode = attributeText(element, "gcode").trimmed();
        if (gcode.startsWith(QLatin1Char('@')) || item.pname == QLatin1String("slide"))
            return FieldText::judgeNumber(item.text, FileNumbers)
                == FieldText::NumberVerdict::Number;
    }
    return true;
}

bool isPlainLineEdit(const QWidget* w)
{
    return w && w->metaObject() == &QLineEdit::staticMetaObject;
}

// Cut, not rounded, to the one decimal the fields accept.
QString oneDecimal(const QString& text)
{
    const int point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? text : text.left(point + 1) + text.mid(point + 1, 1);
}

}

XmlPanel::JogWaitTiming& XmlPanel::jogWaitTiming()
{
    static JogWaitTiming timing;
    return timing;
}

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

}

XmlPanel::XmlPanel(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new RowKeepingDelegate(this));
    setMaximumWidth(265);
    connect(&g_QSerial, SIGNAL(sigMessage(int, QString)), this, SLOT(onSerialMessage(int, QString)));

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("jogNotice"));
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setWordWrap(true);
    m_notice->setAutoFillBackground(true);
    m_notice->setStyleSheet(
        QStringLiteral("background:rgb(255,244,214);color:rgb(60,63,79);padding:4px;"));
    m_notice->hide();

    m_waitBound.setSingleShot(true);
    connect(&m_waitBound, &QTimer::timeout, this, [this] {
        const int seconds = (jogWaitTiming().boundMs + 999) / 1000;
        g_AppLog.log(QStringLiteral("jog not sent: the arm reported no stand within %1 s")
                         .arg(seconds));
        endJogWait(noticeText(JogNotice::NoStand, seconds));
    });
    connect(&m_ask, &QTimer::timeout, this, &XmlPanel::askForStatus);
    // Queued: the page that shows the report writes it into the fields after this hears it.
    connect(&g_QSerial.poseWatch(), &PoseWatch::poseKnown, this,
        [this] {
            if (m_waiting)
                QMetaObject::invokeMethod(this, &XmlPanel::finishJogWait, Qt::QueuedConnection);
        });
}

XmlPanel::~XmlPanel()
{
    clearPanel();
}

void XmlPanel::clearPanel()
{
    while (count() > 0) {
        QListWidgetItem* item = this->item(0);
        auto* row = qobject_cast<XmlControler*>(itemWidget(item));
        delete takeItem(0);
        if (row)
            row->dispose();
    }
    rows.clear();
    toolPanel = nullptr;
    // What was typed, sent and reported belongs to the fields of that file (joint or
    // Cartesian mode).
    m_typed.clear();
    m_watched.clear();
    m_axes.clear();
}

QString XmlPanel::translateText(const char* text)
{
    return tr(text);
}

void XmlPanel::loadPanelFile(const QString& path)
{
    clearPanel();
    skipped = 0;
    XmlConfig config(path);
    if (!config.isLoaded())
        return;
    panelPath = path;
    XMLElement* root = config.root();

    if (XMLElement* reset = config.find(QStringLiteral("reset"))) {
        // Read whole or not at all: a move must not carry half of a file's offsets, nor the
        // offsets of the file before.
        const char* names[6] = { "x", "y", "z", "a", "b", "c" };
        float offsets[6] = { 0, 0, 0, 0, 0, 0 };
        bool read = true;
        for (int i = 0; read && i < 6; ++i)
            read = attributeNumber(reset, names[i], &offsets[i]);
        if (!read) {
            ++skipped;
            g_AppLog.log(QStringLiteral("panel file %1: the reset offsets are no numbers; the "
                                        "offsets are 0")
                             .arg(path));
        }
        for (int i = 0; i < 6; ++i)
            axisOffsets[i] = read ? offsets[i] : 0.0f;
    }

    // Both run over the whole file, not per row: a row's size hint uses the width of the
    // last control read and the tallest height read so far.
    int rowWidth = 0;
    int tallest = 0;
    for (XMLElement* group = root->FirstChildElement("group"); group;
         group = group->NextSiblingElement("group")) {
        auto* row = new XmlControler;
        bool explicitHeight = false;
        bool penHeightRow = false;

        for (XMLElement* element = group->FirstChildElement(); element;
             element = element->NextSiblingElement()) {
            int width = 60;
            int height = 25;
            XmlControlItem item;
            const QString name = attributeText(element, "name");
            item.pname = attributeText(element, "pname");
            item.event = attributeText(element, "event");
            // A tool tip is a text of the panel, translated as its captions are.
            if (const char* tip = element->Attribute("tip"))
                item.tip = translateText(tip);
            item.buttonid = attributeText(element, "buttonid");
            item.comboxid = attributeText(element, "comboxid");
            item.type = attributeText(element, "type");
            item.itemcode = attributeText(element, "itemcode");
            item.kind = QString::fromUtf8(element->Name()).toLower();
            const char* rawText = element->GetText();
            item.text = rawText ? translateText(rawText) : QString();
            const bool valuesRead = controlValuesRead(element, item, item.kind);

            if (name.contains(QLatin1String("setPenHeight")))
                penHeightRow = true;
            const QString widthText = attributeText(element, "width");
            if (!widthText.isEmpty())
                width = widthText.toInt();
            const int heightValue = attributeText(element, "height").toInt();
            if (heightValue > 0) {
                height = heightValue;
                explicitHeight = true;
            }
            rowWidth = width;
            tallest = qMax(tallest, height);

            QWidget* control = nullptr;
            const QString& kind = item.kind;
            if (!valuesRead) {
                ++skipped;
                g_AppLog.log(QStringLiteral("panel file %1: the %2 \"%3\" holds a value that is "
                                            "no number; its value was skipped")
                                 .arg(path, kind, name.isEmpty() ? item.pname : name));
            }
            if (!valuesRead && kind != QLatin1String("edit")) {
                // Skipped, not built with a 0 in place of the value: its row lacks it.
            } else if (kind == QLatin1String("label")) {
                control = row->addLabel(item, width, height);
            } else if (kind == QLatin1String("title")) {
                auto* box = new QWidget;
                box->setFixedSize(width, height);
                auto* boxLayout = new QHBoxLayout(box);
                boxLayout->setSpacing(6);
                boxLayout->setContentsMargins(0, 0, 0, 0);
                auto* image = new QLabel(box);
                image->setFixedSize(32, 32);
                const QPixmap picture(QStringLiteral(":/res/images/8x/toolimage.png"));
                if (!picture.isNull())
                    image->setPixmap(
                        picture.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::FastTransformation));
                auto* caption = new QLabel(item.text, box);
                caption->setFixedSize(170, 32);
                boxLayout->addWidget(image);
                boxLayout->addWidget(caption);
                item.widget = box;
                control = row->addControl(item, width, height);
            } else if (kind == QLatin1String("button")) {
                control = row->addButton(
                    item, name, attributeText(element, "gcode"), width, height);
            } else if (kind == QLatin1String("checkbox")) {
                control = row->addCheckBox(item, attributeText(element, "checked"),
                    attributeText(element, "uncheck"), width, height);
            } else if (kind == QLatin1String("combox") || kind == QLatin1String("combox2")) {
                const bool second = kind == QLatin1String("combox2");
                QList<QPair<QString, QString>> entries;
                // From the first item element on, every following sibling counts as an item.
                for (XMLElement* entry = element->FirstChildElement(second ? "item2" : "item");
                     entry; entry = entry->NextSiblingElement()) {
                    const char* entryText = entry->GetText();
                    entries.append({ entryText ? translateText(entryText) : QString(),
                        attributeText(entry, second ? "gcode" : "itemcode") });
                }
                control = row->addComboBox(item, entries, width, height);
            } else if (kind == QLatin1String("edit")) {
                control = row->addEdit(item, attributeText(element, "gcode"), width, height);
            } else if (kind == QLatin1String("slider")) {
                control = row->addSlider(item, width, height);
            } else if (kind == QLatin1String("comboxwidget")) {
                auto* tool = new ToolContorl(nullptr);
                toolPanel = tool;
                connect(tool, SIGNAL(updateToolName(int)), this, SIGNAL(updateToolName(int)));
                item.widget = tool;
                control = row->addControl(item, width, height);
            }
            if (control)
                control->setObjectName(name);
        }

        auto* item = new QListWidgetItem;
        if (explicitHeight)
            item->setSizeHint(QSize(rowWidth, tallest + 2));
        if (penHeightRow)
            item->setSizeHint(QSize(rowWidth, tallest + 20));
        addItem(item);
        setItemWidget(item, row);
        row->setOwner(this);
        rows.append(row);
    }
    bindJogButtons();
    watchTyping();
    if (skipped > 0)
        g_AppLog.log(QStringLiteral("Entries of the panel file %1 that could not be read and were "
                                    "skipped: %2")
                         .arg(path)
                         .arg(skipped));
}

QWidget* XmlPanel::findEdit(const QString& key) const
{
    for (XmlControler* row : rows) {
        if (QWidget* w = row->findEdit(key))
            return w;
    }
    return nullptr;
}

QString XmlPanel::getValue(const QString& key) const
{
    if (key == QLatin1String("precision"))
        return general(jogStep());
    QWidget* w = findEdit(key);
    if (!isPlainLineEdit(w))
        return QString();
    return static_cast<QLineEdit*>(w)->text();
}

void XmlPanel::showJointTarget(int axis, const QString& angle)
{
    if (runMode != 0 || axis < 0 || axis >= 6)
        return;
    const QString key = QLatin1String(Axes[axis].poseKey);
    QWidget* field = findEdit(key);
    if (!field || !m_axes.contains(key))
        return;
    // An angle beyond the field's limits is left to the status report: the field would clamp
    // it and warn about a value the user never typed there.
    const float value = float(toNumber(angle));
    const QVariant maximum = field->property("maxnum");
    const QVariant minimum = field->property("minnum");
    if ((maximum.isValid() && value > maximum.toFloat())
        || (minimum.isValid() && value < minimum.toFloat()))
        return;
    // In the form of a report's angle, so the field reads alike whichever told it.
    m_axes[key].takeTarget(oneDecimal(QString::asprintf("%0.2f", double(value))),
        g_QSerial.poseWatch().linesWritten());
    showAxis(key, true);
}

void XmlPanel::setValue(const QString& key, const QString& text)
{
    // Not where the arm stands: a value to move to, the user's as if typed.
    if (key == QLatin1String("slideEdit") && toolPanel) {
        toolPanel->setPosition(text);
        setTyped(toolAxisKey(), true);
    }
    QWidget* w = findEdit(key);
    if (!isPlainLineEdit(w))
        return;
    auto* edit = static_cast<QLineEdit*>(w);
    const QString shown = oneDecimal(text);
    if (watchedOf(edit))
        setTyped(key, true);
    XmlControler::Busy guard(XmlControler::rowOf(w));
    edit->setText(shown);
    if (key == QLatin1String("pz"))
        emit updateZNumber(shown);
}

void XmlPanel::showReportedValue(const QString& key, const QString& text)
{
    auto axis = m_axes.find(key);
    if (axis == m_axes.end())
        return;
    axis->takeReport(text, g_QSerial.poseWatch().lastReportAsked());
    showAxis(key, true);
}

void XmlPanel::showMovedTo(const QString& key, const QString& text)
{
    auto axis = m_axes.find(key);
    if (axis == m_axes.end())
        return;
    axis->takeTarget(text, g_QSerial.poseWatch().linesWritten());
    showAxis(key, false);
}

QString XmlPanel::shownPose(const QString& axis) const
{
    return m_axes.value(axis).text();
}

const XmlPanel::Watched* XmlPanel::watchedOf(const QLineEdit* edit) const
{
    for (const Watched& field : m_watched) {
        if (edit && field.edit == edit)
            return &field;
    }
    return nullptr;
}

void XmlPanel::showAxis(const QString& axis, bool tellZ)
{
    // A copy: the drawing page that hears the new Z may have the panel reloaded.
    const QList<Watched> fields = m_watched;
    for (const Watched& field : fields) {
        if (field.axis == axis)
            showField(field, tellZ);
    }
}

void XmlPanel::showField(const Watched& field, bool tellZ)
{
    QLineEdit* edit = field.edit;
    if (!edit || m_typed.contains(field.key))
        return;
    const ShownPose pose = m_axes.value(field.axis);
    // The pose fields take one decimal; a report brings two.
    const QString text = pose.showsTarget() || field.tool ? pose.text() : oneDecimal(pose.text());
    if (edit->text() != text) {
        XmlControler* row = XmlControler::rowOf(edit);
        XmlControler::Busy guard(row);
        // A user who selected the whole text to type over it still has it selected.
        const bool allSelected = edit->hasFocus() && edit->hasSelectedText()
            && edit->selectedText() == edit->text();
        // Unchecked: the field's limits judge what the user types, not the arm's pose.
        if (row && !field.tool)
            row->showUnchecked(edit, text);
        else
            edit->setText(text);
        if (allSelected)
            edit->selectAll();
    }
    if (tellZ && field.key == QLatin1String("pz"))
        emit updateZNumber(text);
}

float XmlPanel::getAxisOffset(int index) const
{
    if (index < 0 || index > 5)
        return 0;
    return axisOffsets[index];
}

float XmlPanel::jogStep() const
{
    return toolPanel ? toolPanel->step() : 5.0f;
}

bool XmlPanel::steppedValue(QLineEdit* field, double delta, QString* next)
{
    XmlControler* row = XmlControler::rowOf(field);
    return row && FieldText::steppedNumber(row, row->numberField(field), delta, next);
}

bool XmlPanel::checkedStep(double* step)
{
    *step = 5.0;
    return !toolPanel || toolPanel->checkedStep(nullptr, step);
}

bool XmlPanel::checkedValue(const QString& key, double* value)
{
    return checkedValue(key, value, nullptr, QString(), nullptr);
}

bool XmlPanel::checkedValue(const QString& key, double* value, const QLineEdit* stepped,
    const QString& steppedText, QString* text)
{
    *value = 0;
    if (text)
        text->clear();
    QWidget* w = findEdit(key);
    XmlControler* row = isPlainLineEdit(w) ? XmlControler::rowOf(w) : nullptr;
    if (!row)
        return true;
    auto* edit = static_cast<QLineEdit*>(w);
    if (edit != stepped)
        return row->checkedNumber(edit, text, value);
    const FieldText::NumberField field = row->numberField(edit);
    const FieldText::NumberVerdict verdict
        = FieldText::judgeNumber(steppedText, field.range, text, value);
    if (verdict == FieldText::NumberVerdict::Number)
        return true;
    FieldText::refuseNumber(row, field, verdict);
    return false;
}

bool XmlPanel::moveLine(
    QString* line, QStringList* carried, const QLineEdit* stepped, const QString& steppedText)
{
    double values[6];
    carried->clear();
    for (int i = 0; i < 6; ++i) {
        QString text;
        if (!checkedValue(
                QLatin1String(Axes[i].poseKey), &values[i], stepped, steppedText, &text))
            return false;
        *carried << text;
        values[i] += getAxisOffset(i);
    }
    // The family's line carries three, four or six axes; those it leaves out are not moved, and
    // their fields keep what they hold.
    const int axes = g_SysConfig.is3Axis() ? 3 : g_SysConfig.is4Axis() ? 4 : 6;
    for (int i = axes; i < 6; ++i)
        (*carried)[i].clear();
    double feed = 2000.0;
    if (toolPanel && !toolPanel->checkedSpeed(nullptr, &feed))
        return false;

    if (axes == 3) {
        *line = QString::asprintf(
            "G90 G00 X%0.2f Y%0.2f Z%0.2f F%0.2f", values[0], values[1], values[2], feed);
    } else if (axes == 4) {
        *line = QString::asprintf("G90 G00 X%0.2f Y%0.2f Z%0.2f A%0.2f F%0.2f", values[0],
            values[1], values[2], values[3], feed);
    } else {
        *line = QString::asprintf("G90 G00 X%0.2f Y%0.2f Z%0.2f A%0.2f B%0.2f C%0.2f F%0.2f",
            values[0], values[1], values[2], values[3], values[4], values[5], feed);
    }
    if (runMode == 0)
        *line = g_SysConfig.getGcodeAngle() + QLatin1Char(' ') + *line;
    else if (runMode == 1)
        *line = g_SysConfig.getGcodeCartesian() + QLatin1Char(' ') + *line;
    return true;
}

void XmlPanel::jogMove()
{
    // The move goes to every field as it is once the pose is known: the typed ones keep their
    // text, the others show where the arm stands.
    PendingJog jog;
    jog.kind = PendingJog::Move;
    if (!poseReadyFor(jog))
        return;
    showNotice(QString());
    QString line;
    QStringList carried;
    if (moveLine(&line, &carried))
        sendJog(line, carried);
}

QStringList XmlPanel::poseKeys()
{
    QStringList keys;
    for (const AxisInfo& axis : Axes)
        keys << QLatin1String(axis.poseKey);
    return keys;
}

void XmlPanel::watchTyping()
{
    // Until a report or a move, a field shows what the file wrote into it.
    const QStringList keys = poseKeys() << QStringLiteral("slideEdit");
    for (const QString& key : keys) {
        QWidget* w = findEdit(key);
        if (isPlainLineEdit(w))
            m_watched.append({ key, key, static_cast<QLineEdit*>(w), false });
    }
    // The tool panel's extra axis is the rail: one axis, its own typed text.
    if (toolPanel)
        m_watched.append({ toolAxisKey(), QStringLiteral("slideEdit"), toolPanel->positionField(),
            true });
    for (const Watched& field : qAsConst(m_watched)) {
        if (!m_axes.contains(field.axis))
            m_axes.insert(field.axis, ShownPose(field.edit->text()));
        const QString key = field.key;
        connect(field.edit.data(), &QLineEdit::textEdited, this,
            [this, key] { setTyped(key, true); });
        // Esc takes typed text back (eventFilter).
        field.edit->installEventFilter(this);
    }
}

void XmlPanel::setTyped(const QString& key, bool typed)
{
    if (typed == m_typed.contains(key))
        return;
    const Watched* field = nullptr;
    for (const Watched& each : qAsConst(m_watched)) {
        if (each.key == key)
            field = &each;
    }
    if (!field || !field->edit)
        return;
    if (typed)
        m_typed.insert(key);
    else
        m_typed.remove(key);
    // Tinted as the panel's notices are: text that no line carried yet.
    field->edit->setStyleSheet(
        typed ? QStringLiteral("QLineEdit{background:rgb(255,244,214);}") : QString());
}

void XmlPanel::dropTyped(const QStringList& keys)
{
    for (const QString& key : keys)
        setTyped(key, false);
}

void XmlPanel::noteTyped(QLineEdit* field)
{
    if (const Watched* watched = watchedOf(field))
        setTyped(watched->key, true);
}

bool XmlPanel::takeBackTyped(QLineEdit* field)
{
    const Watched* watched = watchedOf(field);
    if (!watched || !m_typed.contains(watched->key))
        return false;
    setTyped(watched->key, false);
    showField(*watched, true);
    showNotice(QString());
    return true;
}

bool XmlPanel::takePress()
{
    if (!m_waiting && !m_sending)
        return true;
    g_AppLog.log(QStringLiteral("jog not sent: an earlier jog still waits"));
    showNotice(noticeText(JogNotice::Ignored));
    return false;
}

bool XmlPanel::sendJog(const QString& line, const QStringList& carried, const QString& toldZ)
{
    m_sending = true;
    const MoveSent sent = g_QSerial.poseWatch().sendOwnJog(line);
    m_sending = false;
    if (sent != MoveSent::Sent) {
        jogNotSent(sent);
        return false;
    }
    // Every axis the line carried was sent where it says: typed or not, that is what the
    // fields show until a report asked after the line.
    const quint64 at = g_QSerial.poseWatch().linesWritten();
    for (int i = 0; i < 6 && i < carried.size(); ++i) {
        const QString key = QLatin1String(Axes[i].poseKey);
        if (carried.at(i).isEmpty() || !m_axes.contains(key))
            continue;
        setTyped(key, false);
        m_axes[key].takeTarget(carried.at(i), at);
        showAxis(key, key == toldZ);
    }
    return true;
}

bool XmlPanel::sendMove(const QStringList& parts, const QStringList& carries)
{
    if (!takePress())
        return false;
    showNotice(QString());
    m_sending = true;
    const auto sending = qScopeGuard([this] { m_sending = false; });
    for (const QString& part : parts) {
        // An empty part is none of the move's lines: the link would refuse it.
        if (part.isEmpty())
            continue;
        // A line kept back until the stop's end is known goes out once it is.
        if (g_QSerial.isOpen() && g_QSerial.owedAnswers().holding())
            showNotice(noticeText(JogNotice::WaitingForStop));
        const MoveSent sent = g_QSerial.sendMove(part);
        if (sent != MoveSent::Sent) {
            jogNotSent(sent);
            return false;
        }
        showNotice(QString());
    }
    dropTyped(carries);
    return true;
}

QString XmlPanel::noticeText(JogNotice notice, int seconds)
{
    switch (notice) {
    case JogNotice::WaitingForStand:
        return tr("Waiting for the arm to stand before the jog...");
    case JogNotice::WaitingForStop:
        return tr("Waiting for the arm to end its stop before the jog...");
    case JogNotice::NoStand:
        return tr("The jog was not sent: the arm did not report standing within %1 s.")
            .arg(seconds);
    case JogNotice::Cancelled:
        return tr("The waiting jog was cancelled.");
    case JogNotice::PortClosed:
        return tr("The jog was not sent: the port closed.");
    case JogNotice::NoPort:
        return tr("The jog was not sent: no port is open.");
    case JogNotice::NotWritten:
        return tr("The jog was not sent: the port could not be written.");
    case JogNotice::Dropped:
        return tr("The jog was not sent: STOP dropped it.");
    case JogNotice::Ignored:
        return tr("This press was not sent: an earlier jog is still waiting.");
    }
    return QString();
}

void XmlPanel::jogNotSent(MoveSent why)
{
    JogNotice notice = JogNotice::NoPort;
    const char* logged = "no port is open";
    switch (why) {
    case MoveSent::Sent:
    case MoveSent::NoPort:
        break;
    case MoveSent::PortClosed:
        notice = JogNotice::PortClosed;
        logged = "the port closed";
        break;
    case MoveSent::NotWritten:
        notice = JogNotice::NotWritten;
        logged = "the port could not be written";
        break;
    case MoveSent::Dropped:
        notice = JogNotice::Dropped;
        logged = "dropped by STOP";
        break;
    }
    g_AppLog.log(QStringLiteral("jog not sent: ") + QLatin1String(logged));
    showNotice(noticeText(notice));
}

void XmlPanel::stepAndJog(QLineEdit* field, double delta)
{
    PendingJog jog;
    jog.kind = PendingJog::Step;
    jog.key = poseKeyOf(field);
    jog.field = field;
    jog.delta = delta;
    if (poseReadyFor(jog))
        stepAndJogNow(field, delta);
}

QString XmlPanel::poseKeyOf(const QLineEdit* field) const
{
    for (const AxisInfo& axis : Axes) {
        if (field && findEdit(QLatin1String(axis.poseKey)) == field)
            return QLatin1String(axis.poseKey);
    }
    return QString();
}

void XmlPanel::stepAndJogNow(QLineEdit* field, double delta)
{
    showNotice(QString());
    XmlControler::Busy fieldGuard(XmlControler::rowOf(field));
    QString next;
    QString line;
    QStringList carried;
    // The field shows its step only once the step went out.
    if (steppedValue(field, delta, &next) && moveLine(&line, &carried, field, next))
        sendJog(line, carried);
}

bool XmlPanel::poseReadyFor(const PendingJog& jog)
{
    if (!takePress())
        return false;
    if (g_QSerial.poseWatch().isKnown() || !g_QSerial.isOpen())
        return true;
    m_waiting = true;
    m_pending = jog;
    showNotice(noticeText(JogNotice::WaitingForStand));
    qApp->installEventFilter(this);
    m_waitBound.start(jogWaitTiming().boundMs);
    m_lastAsk = 0;
    askForStatus();
    m_ask.start(jogWaitTiming().askMs);
    return false;
}

void XmlPanel::askForStatus()
{
    if (!m_waiting)
        return;
    // One query in flight; one that got no report for a second counts as lost.
    const qint64 now = monotonicMs();
    if (g_QSerial.poseWatch().queriesInFlight() > 0 && m_lastAsk != 0 && now - m_lastAsk < 1000)
        return;
    m_lastAsk = now;
    const QString query = g_SysConfig.getGcodeQuery().trimmed();
    g_QSerial.send(query.isEmpty() ? QStringLiteral("?") : query);
}

void XmlPanel::finishJogWait()
{
    if (!m_waiting || !g_QSerial.poseWatch().isKnown())
        return;
    const PendingJog jog = m_pending;
    endJogWait(QString());
    runJog(jog);
}

void XmlPanel::endJogWait(const QString& notice)
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_pending = PendingJog();
    m_waitBound.stop();
    m_ask.stop();
    qApp->removeEventFilter(this);
    showNotice(notice);
}

void XmlPanel::cancelJogWait()
{
    if (m_waiting)
        endJogWait(noticeText(JogNotice::Cancelled));
}

void XmlPanel::runJog(const PendingJog& jog)
{
    // The fields were rebuilt meanwhile (a mode switch): the jog's field is found again by
    // its name.
    QLineEdit* field = jog.field;
    if (!field && !jog.key.isEmpty())
        field = qobject_cast<QLineEdit*>(findEdit(jog.key));
    switch (jog.kind) {
    case PendingJog::Step:
        if (field)
            stepAndJogNow(field, jog.delta);
        return;
    case PendingJog::Key:
        keyJogNow(jog.axis, jog.sign);
        return;
    case PendingJog::Move:
        jogMove();
        return;
    }
}

void XmlPanel::showNotice(const QString& text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        // The height the wrapped text takes at the panel's width: adjustSize() would wrap it
        // for a width of its own choosing and cut the lines beyond.
        const int w = qMax(0, width() - 2 * frameWidth());
        m_notice->setFixedSize(w, m_notice->heightForWidth(w));
        m_notice->move(frameWidth(), qMax(0, height() - frameWidth() - m_notice->height()));
        m_notice->raise();
    }
}

QString XmlPanel::jogNotice() const { return m_notice->text(); }

void XmlPanel::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    if (m_notice->isVisible())
        showNotice(m_notice->text());
}

bool XmlPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Esc in the panel's window ends the wait, and only that: typed text stays for the
        // next Esc to take back.
        if (m_waiting && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == window()) {
            cancelJogWait();
            return true;
        }
        // Esc alone in a watched field takes its typed text back; with nothing typed it goes
        // on as any other key.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier
            && takeBackTyped(edit))
            return true;
    }
    return QListWidget::eventFilter(watched, event);
}

void XmlPanel::bindJogButtons()
{
    static const char* const names[12] = { "x_dec", "x_inc", "y_dec", "y_inc", "z_dec", "z_inc",
        "a_dec", "a_inc", "b_dec", "b_inc", "c_dec", "c_inc" };
    static const char* const jogSlots[12] = { SLOT(Onx_decClicked()), SLOT(Onx_incClicked()),
        SLOT(Ony_decClicked()), SLOT(Ony_incClicked()), SLOT(Onz_decClicked()),
        SLOT(Onz_incClicked()), SLOT(Ona_decClicked()), SLOT(Ona_incClicked()),
        SLOT(Onb_decClicked()), SLOT(Onb_incClicked()), SLOT(Onc_decClicked()),
        SLOT(Onc_incClicked()) };
    for (int i = 0; i < 12; ++i) {
        QWidget* w = findEdit(QLatin1String(names[i]));
        if (!w || w->metaObject()->indexOfSignal("clicked()") < 0)
            continue;
        connect(w, SIGNAL(clicked()), this, jogSlots[i]);
    }
}

void XmlPanel::jogAxis(int axis, double sign)
{
    auto* field = qobject_cast<QLineEdit*>(findEdit(QLatin1String(Axes[axis].poseKey)));
    if (!field)
        return;
    // The button that called belongs to a row that a reload inside this slot may retire.
    XmlControler::Busy callerGuard(XmlControler::rowOf(sender()));
    double step = 0;
    if (checkedStep(&step))
        stepAndJog(field, sign * step);
}

void XmlPanel::Onx_decClicked() { jogAxis(0, -1); }
void XmlPanel::Onx_incClicked() { jogAxis(0, 1); }
void XmlPanel::Ony_decClicked() { jogAxis(1, -1); }
void XmlPanel::Ony_incClicked() { jogAxis(1, 1); }
void XmlPanel::Onz_decClicked() { jogAxis(2, -1); }
void XmlPanel::Onz_incClicked() { jogAxis(2, 1); }
void XmlPanel::Ona_decClicked() { jogAxis(3, -1); }
void XmlPanel::Ona_incClicked() { jogAxis(3, 1); }
void XmlPanel::Onb_decClicked() { jogAxis(4, -1); }
void XmlPanel::Onb_incClicked() { jogAxis(4, 1); }
void XmlPanel::Onc_decClicked() { jogAxis(5, -1); }
void XmlPanel::Onc_incClicked() { jogAxis(5, 1); }

void XmlPanel::keyJog(int axis, double sign)
{
    PendingJog jog;
    jog.kind = PendingJog::Key;
    jog.axis = axis;
    jog.sign = sign;
    if (poseReadyFor(jog))
        keyJogNow(axis, sign);
}

void XmlPanel::keyJogNow(int axis, double sign)
{
    showNotice(QString());
    const QString key = QLatin1String(Axes[axis].poseKey);
    auto* field = qobject_cast<QLineEdit*>(findEdit(key));
    double step = 0;
    QString next;
    if (!checkedStep(&step))
        return;
    // An axis that the panel lacks moves nothing, but the move is sent all the same. The move
    // carries the number as setValue() will show it, and the field shows it only once the
    // move has passed its checks.
    if (field) {
        if (!steppedValue(field, sign * step, &next))
            return;
        next = oneDecimal(next);
    }
    QString line;
    QStringList carried;
    if (moveLine(&line, &carried, field, next))
        sendJog(line, carried, key);
}

void XmlPanel::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool alt = mods == Qt::AltModifier || mods == (Qt::AltModifier | Qt::KeypadModifier);
    const int key = event->key();
    const bool axisKey = key >= Qt::Key_1 && key <= Qt::Key_6;
    // The list's own navigation keys are deliberately not passed on.
    if (axisKey) {
        keyJog(key - Qt::Key_1, alt ? -1.0 : 1.0);
    } else if (alt) {
        if (key == Qt::Key_O)
            clickGripperButtons(true);
        else if (key == Qt::Key_F)
            clickGripperButtons(false);
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && toolPanel) {
        toolPanel->keyPressEvent(event);
    }
}

void XmlPanel::clickGripperButtons(bool on)
{
    const QString key = on ? QStringLiteral("btn_gripper_on") : QStringLiteral("btn_gripper_off");
    // A click may reload the panel; walk the rows as they were.
    const QList<XmlControler*> current = rows;
    for (XmlControler* row : current) {
        if (row->isRetired())
            continue;
        if (auto* button = qobject_cast<QToolButton*>(row->findEdit(key)))
            button->click();
    }
}

void XmlPanel::resetPositionEdits()
{
    auto* arm = dynamic_cast<QArm6*>(g_MachineRegistry.currentMachine());
    if (!arm)
        return;
    QString values[6] = { "0", "0", "0", "0", "0", "0" };
    if (arm->getRunMode() == 1) {
        values[0] = QString::number(arm->getHomeX(), 'f', 2);
        values[1] = QString::number(0.0, 'f', 2);
        values[2] = QString::number(arm->getHomeZ(), 'f', 2);
    }
    for (int i = 0; i < 6; ++i)
        showMovedTo(QLatin1String(Axes[i].poseKey), values[i]);
}

QString XmlPanel::extractSettingValue(const QString& line, const QString& key)
{
    const int start = line.indexOf(key) + key.length();
    QString number;
    for (int i = start; i < line.length(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char(' '))
            continue;
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            number.append(c);
        else
            break;
    }
    // With nothing scanned the value is the rest of the line, if the scan started past its head.
    return number.isEmpty() && start > 0 ? line.mid(start) : number;
}

void XmlPanel::onSerialMessage(int type, QString message)
{
    if (m_waiting) {
        if (type == SerialSent && OwedAnswers::isStop(message))
            cancelJogWait();
        else if (type == SerialClosed)
            endJogWait(noticeText(JogNotice::PortClosed));
    }
    if (runMode != 0 || (type != SerialSent && type != SerialReceived))
        return;
    // Maximum keys first, then minimum keys; only the first one found counts.
    int axis = -1;
    bool isMinimum = false;
    for (int pass = 0; pass < 2 && axis < 0; ++pass) {
        for (int i = 0; i < 6; ++i) {
            if (message.contains(QLatin1String(pass == 0 ? Axes[i].maxKey : Axes[i].minKey))) {
                axis = i;
                isMinimum = pass == 1;
                break;
            }
        }
    }
    if (axis < 0)
        return;
    QWidget* field = findEdit(QLatin1String(Axes[axis].poseKey));
    if (!field)
        return;
    const QString key = QLatin1String(isMinimum ? Axes[axis].minKey : Axes[axis].maxKey);
    double value = toNumber(extractSettingValue(message, key));
    if (isMinimum)
        value = -value;
    if (value == 0)
        return;
    field->setProperty(isMinimum ? "minnum" : "maxnum", float(value));
    const QStringList pieces = field->toolTip().split(QLatin1Char('~'));
    if (pieces.size() < 2)
        return;
    if (isMinimum)
        field->setToolTip(QStringLiteral("%1 ~ %2").arg(general(value), pieces.at(1).trimmed()));
    else
        field->setToolTip(QStringLiteral("%1 ~ %2").arg(pieces.at(0).trimmed(), general(value)));
}
