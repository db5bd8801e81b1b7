#include "teach/wndteach.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/checkedsave.h"
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qcomboboxex.h"
#include "core/qdoublevalidatorex.h"
#include "core/qserial.h"
#include "core/qtablewidgetex.h"
#include "core/usertextfile.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "panels/wheelguard.h"
#include "panels/xmlpanel.h"
#include "teach/pointfile.h"
#include "teach/teachgcode.h"
#include "teach/teachtable.h"
#include "teach/teachvalues.h"
#include "teach/wndteachform.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

bool g_teachSnapshotBusy = false;
bool g_teachStopAll = false;

namespace {

enum Column {
    ColMotion = 0,
    ColName = 1,
    ColFirstAxis = 2,
    ColSpeed = 8,
    ColPause = 9,
    ColTrigger = 10,
    ColValue = 11,
    ColAccessory = 12,
    ColAccessoryValue = 13,
    ColumnCount = 14,
};

const char* const Headers[ColumnCount] = { QT_TRANSLATE_NOOP("WndTeach", "Motion"),
    QT_TRANSLATE_NOOP("WndTeach", "Name"), QT_TRANSLATE_NOOP("WndTeach", "J1/X"),
    QT_TRANSLATE_NOOP("WndTeach", "J2/Y"), QT_TRANSLATE_NOOP("WndTeach", "J3/Z"),
    QT_TRANSLATE_NOOP("WndTeach", "J4/RX"), QT_TRANSLATE_NOOP("WndTeach", "J5/RY"),
    QT_TRANSLATE_NOOP("WndTeach", "J6/RZ"), QT_TRANSLATE_NOOP("WndTeach", "Speed"),
    QT_TRANSLATE_NOOP("WndTeach", "Pause(second)"), QT_TRANSLATE_NOOP("WndTeach", "Trigger"),
    QT_TRANSLATE_NOOP("WndTeach", "Value"), QT_TRANSLATE_NOOP("WndTeach", "Accessory"),
    QT_TRANSLATE_NOOP("WndTeach", "AccessoryValue") };
const int Widths[ColumnCount] = { 150, 50, 60, 60, 60, 60, 60, 60, 80, 50, 80, 60, 80, 300 };
const char* const PoseKeys[6] = { "px", "py", "pz", "pa", "pb", "pc" };

// Point files far beyond real programs (thousands of points, under a megabyte) are refused
// before the table changes, so that a wrong file can neither fill the memory nor hold the window.
const qint64 MaxPointFileBytes = 8 * 1024 * 1024;
const int MaxPoints = 50000;

QArm* currentArm() { return qobject_cast<QArm*>(g_MachineRegistry.currentMachine()); }

// Text that is no number, or no finite one, reads as 0.
double toNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString fixed2(double v) { return QString::asprintf("%0.2f", v); }

bool isExactly(const QObject* o, const char* className)
{
    return o && qstrcmp(o->metaObject()->className(), className) == 0;
}

QString translated(const QString& text)
{
    return QCoreApplication::translate("WndTeach", text.toUtf8().constData());
}

// The width a closed combo box needs to show each of its entries whole. The style's size for a
// text leaves its label a few pixels short under the program's style sheet, which draws it
// further in and clips it at the drop-down (3 pixels at 9 points): an average character more.
int comboWidth(const QComboBox* combo)
{
    const QFontMetrics metrics = combo->fontMetrics();
    int width = combo->sizeHint().width();
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.currentText = text;
        const QSize contents(
            qMax(metrics.horizontalAdvance(text), metrics.boundingRect(text).width()),
            metrics.height());
        width = qMax(width,
            combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width());
    }
    return width + metrics.averageCharWidth();
}

// The width an empty line edit needs to show its placeholder whole: the text, the frame and
// the edit's own margins.
int placeholderWidth(const QLineEdit* edit, const QString& placeholder)
{
    return edit->fontMetrics().horizontalAdvance(placeholder) + 8;
}

}

WndTeach::WndTeach(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_WndTeach)
{
    ui->setupUi(this);

    const QList<QPair<QToolButton*, const char*>> buttons = {
        { ui->BtnNew, SLOT(OnBtnNew()) },
        { ui->BtnOpen, SLOT(OnBtnOpen()) },
        { ui->BtnSave, SLOT(OnBtnSave()) },
        { ui->BtnSaveAs, SLOT(OnBtnSaveAs()) },
        { ui->BtnAdd, SLOT(OnBtnAdd()) },
        { ui->BtnDel, SLOT(OnBtnDel()) },
        { ui->BtnUp, SLOT(OnBtnUp()) },
        { ui->BtnDown, SLOT(OnBtnDown()) },
        { ui->BtnUndo, SLOT(OnBtnUndo()) },
        { ui->BtnRedo, SLOT(OnBtnRedo()) },
        { ui->BtnCopy, SLOT(OnBtnCopy()) },
        { ui->BtnPaste, SLOT(OnBtnPaste()) },
        { ui->BtnRun, SLOT(OnBtnRun()) },
        { ui->BtnStop, SLOT(OnBtnRun()) },
        { ui->BtnStepRun, SLOT(OnBtnStepRun()) },
        { ui->BtnExportGCode, SLOT(onBtnExportGCode()) },
        { ui->BtnTransmit, SLOT(onBtnTransmit()) },
    };
    for (const auto& b : buttons)
        connect(b.first, SIGNAL(clicked()), this, b.second);
    playerTimer.setInterval(10);
    connect(&playerTimer, SIGNAL(timeout()), this, SLOT(OnTick()));
    m_statusPoll.setInterval(1000);
    connect(
        ui->tableWidget, SIGNAL(cellChanged(int, int)), this, SLOT(OnTableItemChanged(int, int)));

    QTableWidgetEx* table = ui->tableWidget;
    teachTable()->setRowPreparer([this](int row) { ensureRowWidgets(row); });
    teachTable()->setRowReleaser([this](int row) { releaseRowWidgets(row); });
    table->setColumnCount(ColumnCount);
    QStringList headers;
    for (const char* h : Headers)
        headers << tr(h);
    table->setHorizontalHeaderLabels(headers);
    // A header the user has made narrower than its text shows whole in its tool tip.
    for (int i = 0; i < headers.size(); ++i)
        table->horizontalHeaderItem(i)->setToolTip(headers.at(i));
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setMinimumWidth(35);

    ui->ctlTrigger->addItem(tr("None"));
    if (QArm* arm = currentArm()) {
        for (const QString& name : arm->triggers().keys())
            ui->ctlTrigger->addItem(translated(name));
    }
    connect(ui->ctlTrigger, SIGNAL(currentIndexChanged(const QString&)), this,
        SLOT(OnUITriggerChanged(const QString&)));
    updateTriggerValueEditor();

    ui->boxSlider->addItems({ tr("None"), tr("Slider"), tr("Conveyor") });

    pauseValidator = new QDoubleValidatorEx(0, 20000, 1, nullptr);
    ui->edtPause->setValidator(pauseValidator);
    ui->edtPause->setText(QStringLiteral("0"));

    rowMenu = new QMenu();
    editAction = new QAction(tr("Edit"), this);
    connect(editAction, SIGNAL(triggered()), this, SLOT(funL2R()));
    updateAction = new QAction(tr("Update"), this);
    connect(updateAction, SIGNAL(triggered()), this, SLOT(funR2L()));
    rowMenu->addAction(editAction);
    rowMenu->addAction(updateAction);
    table->popupMenu = rowMenu;
    connect(ui->BtnUpdate, SIGNAL(clicked()), this, SLOT(funR2L()));

    // The widths are the least a column gets: in another font or language a header may need
    // more, and a header cut at both ends reads as another word ("Pause(second)" as "se(secc").
    QHeaderView* header = table->horizontalHeader();
    header->ensurePolished();
    for (int c = 0; c < ColumnCount; ++c)
        table->setColumnWidth(c, qMax(Widths[c], header->sectionSizeHint(c)));
    fitWidgetColumns();

    connect(
        &g_QSerial, SIGNAL(sigMessage(int, QString)), this, SLOT(OnSerialMessage(int, QString)));

    ui->lineEditRepeatValue->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^([1-9]|[1-9]\\d|100)$")), this));

    ui->BtnStop->hide();
    ui->BtnUndo->setEnabled(false);
    ui->BtnRedo->setEnabled(false);
    ui->groupBox_2->hide();

    fillExampleMenu();

    if (g_SysConfig.is4Axis()) {
        table->hideColumn(6);
        table->hideColumn(7);
    } else if (g_SysConfig.is3Axis()) {
        table->hideColumn(5);
        table->hideColumn(6);
        table->hideColumn(7);
    }
}

WndTeach::~WndTeach()
{
    // The children go after this object has stopped being a WndTeach: none of them may still
    // reach its slots on the way.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    teachTable()->setRowPreparer(nullptr);
    teachTable()->setRowReleaser(nullptr);
    ui->tableWidget->popupMenu = nullptr;
    delete editAction;
    delete updateAction;
    delete rowMenu;
    ui->tableWidget->clearContents();
    ui->edtPause->setValidator(nullptr);
    delete triggerValueEditor;
    delete pauseValidator;
    delete ui;
}

void WndTeach::fitWidgetColumns()
{
    // Probes as the rows build them, in the viewport, so that the same style sheet and font
    // size them. Every text's width is known before any row exists.
    QTableWidgetEx* table = ui->tableWidget;
    // The cell's widget is the cell less its grid line.
    const int grid = table->showGrid() ? 1 : 0;
    auto widen = [table, grid](int column, int widget) {
        table->setColumnWidth(column, qMax(table->columnWidth(column), widget + grid));
    };

    // The machine is the one the page was built for: its names, translated as it read them,
    // are the ones every row's selectors list. Without a machine no row has these selectors.
    if (QArm* arm = currentArm()) {
        QComboBoxEx triggers(table->viewport());
        triggers.addItem(tr("None"));
        triggers.addItems(arm->triggers().keys());
        QStringList keyNames;
        for (const ArmTrigger& trigger : arm->triggers()) {
            if (trigger.isList()) {
                for (const TriggerKey& key : trigger.keys)
                    keyNames << key.name;
            }
        }
        keyNames.removeDuplicates();
        QComboBox keys(table->viewport());
        keys.addItems(keyNames);
        triggers.ensurePolished();
        keys.ensurePolished();
        widen(ColTrigger, comboWidth(&triggers));
        if (!keyNames.isEmpty())
            widen(ColValue, comboWidth(&keys));
    }

    QComboBoxEx selector(table->viewport());
    for (int i = 0; i < ui->boxSlider->count(); ++i)
        selector.addItem(ui->boxSlider->itemText(i));
    QComboBox kind(table->viewport());
    kind.addItems({ tr("Relative"), tr("Absolute") });
    QLineEdit edit(table->viewport());
    for (QWidget* probe : std::initializer_list<QWidget*> { &selector, &kind, &edit })
        probe->ensurePolished();
    m_moveKindWidth = comboWidth(&kind);
    m_moveValueWidth = placeholderWidth(&edit, tr("move value"));
    m_moveSpeedWidth = placeholderWidth(&edit, tr("speed"));
    // The value cell's layout spaces the three by 6.
    widen(ColAccessory, comboWidth(&selector));
    widen(ColAccessoryValue, m_moveKindWidth + 6 + m_moveValueWidth + 6 + m_moveSpeedWidth);
}

void WndTeach::fillExampleMenu()
{
    QString folder = appDir() + QStringLiteral("/res/example/teaching/");
    if (g_SysConfig.is4Axis())
        folder = appDir() + QStringLiteral("/res/example/teaching/Q6");
    else if (g_SysConfig.is3Axis())
        folder = appDir() + QStringLiteral("/res/example/teaching/Brix3");
    const QFileInfoList entries = QDir(folder).entryInfoList(
        { QStringLiteral("*.pmt") }, QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Time);
    for (const QFileInfo& entry : entries) {
        QAction* action = exampleMenu.addAction(entry.fileName().section(QLatin1Char('.'), 0, 0));
        action->setProperty("FilePath", entry.filePath());
        connect(action, SIGNAL(triggered(bool)), this, SLOT(onActionExampleTriggered(bool)));
    }
    ui->BtnNew->setPopupMode(QToolButton::MenuButtonPopup);
    ui->BtnNew->setMenu(&exampleMenu);
}

void WndTeach::setXmlPanel(XmlPanel* panel) { m_xmlPanel = panel; }

void WndTeach::requestStop() { m_playState = PlayStopRequested; }

void WndTeach::setRunning(int r)
{
    running = r;
    for (QToolButton* b : ui->TeachControlWidget->findChildren<QToolButton*>())
        b->setEnabled(r == 0);
    ui->BtnRun->setVisible(r == 0);
    ui->BtnStop->setVisible(r != 0);
    ui->BtnStop->setEnabled(r != 0);
}

void WndTeach::showEvent(QShowEvent* event)
{
    if (m_xmlPanel)
        ui->verticalLayout->addWidget(m_xmlPanel);
    QWidget::showEvent(event);
}

void WndTeach::hideEvent(QHideEvent* event)
{
    if (m_xmlPanel)
        ui->verticalLayout->removeWidget(m_xmlPanel);
    QWidget::hideEvent(event);
}

void WndTeach::updateTableGeometry()
{
    // The view's own header and scroll-bar update; a protected slot of the view.
    QMetaObject::invokeMethod(ui->tableWidget, "updateGeometries");
}

void WndTeach::refuse(const char* text, const QString& why)
{
    // The reason names a file: shown as it stands, never laid out.
    const QString shown = why.isEmpty() ? tr(text) : tr(text) + QLatin1Char('\n') + why;
    XMessageBox::information(this, QString(),
        Qt::mightBeRichText(shown) ? Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal) : shown);
}

QString WndTeach::tableText(int row, int col) const
{
    const QTableWidgetItem* item = ui->tableWidget->item(row, col);
    return item ? item->text() : QString();
}

// ---- rows

void WndTeach::appendRow(const TeachPoint& point)
{
    const int row = ui->tableWidget->rowCount();
    insertRows(row, { point });
    ui->tableWidget->selectRow(row);
}

void WndTeach::insertRows(int at, const QVector<TeachPoint>& points)
{
    if (points.isEmpty())
        return;
    // One insertion and one layout for all rows: the view lays itself out and moves every
    // cell widget at each change it sees, which per row grows with the square of the rows.
    TeachTable* table = teachTable();
    table->beginFill();
    table->model()->insertRows(at, points.size());
    // A single row keeps the notifications of its cells (a paste is one edit among others)
    // and gets its widgets at once; rows in bulk are written with normal texts already, the
    // caller takes the snapshot, and each row gets its widgets once it is in view.
    const bool single = points.size() == 1;
    const bool wasFilling = m_filling;
    m_filling = !single;
    for (int i = 0; i < points.size(); ++i)
        buildRow(points.at(i), at + i, single);
    m_filling = wasFilling;
    table->endFill();
}

void WndTeach::writeRow(const TeachPoint& point, int row)
{
    teachTable()->beginFill();
    buildRow(point, row, true);
    teachTable()->endFill();
}

TeachTable* WndTeach::teachTable() const { return static_cast<TeachTable*>(ui->tableWidget); }

// What a row's widgets are to hold once they are built: the point's own texts, as writeRow
// puts them into the selectors and edits.
struct RowWidgets {
    int motion = 0;
    bool triggerSelector = false; // there was a machine to list triggers
    QString trigger;
    QString triggerValue;
    QString accessory;
    QStringList accessoryValues;
};
Q_DECLARE_METATYPE(RowWidgets)

namespace {
// Kept on the item of column 2 (which also carries the mode) until the widgets are built, so
// that it travels with its row.
const int PendingRole = Qt::UserRole + 1;
}

void WndTeach::buildRow(const TeachPoint& point, int row, bool widgetsNow)
{
    QTableWidgetEx* table = ui->tableWidget;
    QFont font;
    font.setPointSize(12);
    font.setItalic(point.mode == 1);
    // Items carry their font and normal text before they go in: the cell notification then
    // finds nothing to change.
    auto newItem = [&font](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setFont(font);
        return item;
    };

    const RowWidgets widgets = rowWidgetsFor(point);
    QArm* arm = currentArm();

    for (int i = 0; i < 6; ++i) {
        QTableWidgetItem* axis = newItem(shownNumber(ColFirstAxis + i, point.values[i]));
        if (i == 0) {
            axis->setData(Qt::UserRole, point.mode);
            if (!widgetsNow)
                axis->setData(PendingRole, QVariant::fromValue(widgets));
        }
        table->setItem(row, ColFirstAxis + i, axis);
    }
    table->setItem(row, ColSpeed, newItem(shownNumber(ColSpeed, point.values[6])));
    table->setItem(row, ColPause, newItem(shownNumber(ColPause, point.values[7])));

    // The value editors follow the accessory the row shows: a name the list lacks (a file of
    // another machine) shows the first entry, and must not keep editors and values of its own.
    if (shownAccessory(point.accessory) == tr("None")) {
        auto* empty = newItem(QString());
        empty->setFlags(empty->flags() & ~Qt::ItemIsEditable);
        table->setItem(row, ColAccessoryValue, empty);
    }
    // The value cell is an item unless the trigger lists keys, whose selector is a widget.
    const ArmTrigger* trigger = arm ? arm->findTrigger(point.trigger) : nullptr;
    if (arm && !(trigger && trigger->isList())) {
        buildValueCell(row, point.trigger, widgets.triggerValue);
        if (QTableWidgetItem* value = table->item(row, ColValue))
            value->setFont(font);
    }
    table->setItem(row, ColName, newItem(PointFile::cleanText(point.name)));

    if (widgetsNow)
        buildRowWidgets(row, widgets);
}

RowWidgets WndTeach::rowWidgetsFor(const TeachPoint& point) const
{
    RowWidgets widgets;
    // A motion the selector lacks (a damaged file) shows, plays and saves as the first one,
    // never as "-1", which would read back as another motion.
    widgets.motion = point.motion >= 0 && point.motion < 3 ? point.motion : 0;
    widgets.triggerSelector = currentArm() != nullptr;
    widgets.trigger = point.trigger;
    widgets.triggerValue = PointFile::cleanText(point.triggerValue);
    widgets.accessory = point.accessory;
    // The edits hold what they would let be typed, whatever the point came with.
    widgets.accessoryValues = point.accessoryValues;
    for (int i = 1; i < widgets.accessoryValues.size() && i < 3; ++i) {
        const auto field
            = i == 1 ? TeachValues::AccessoryField::Move : TeachValues::AccessoryField::Speed;
        QString& value = widgets.accessoryValues[i];
        value = TeachValues::accessoryText(field, value) ? value.trimmed() : QString();
    }
    return widgets;
}

void WndTeach::ensureRowWidgets(int row)
{
    QTableWidgetItem* first = ui->tableWidget->item(row, ColFirstAxis);
    if (!first)
        return;
    const QVariant pending = first->data(PendingRole);
    if (!pending.isValid())
        return;
    const bool wasFilling = m_filling;
    m_filling = true; // taking the record off the item changes nothing of the point
    first->setData(PendingRole, QVariant());
    m_filling = wasFilling;
    buildRowWidgets(row, pending.value<RowWidgets>());
}

void WndTeach::releaseRowWidgets(int row)
{
    QTableWidgetEx* table = ui->tableWidget;
    QTableWidgetItem* first = table->item(row, ColFirstAxis);
    if (!first || first->data(PendingRole).isValid() || !table->cellWidget(row, ColMotion))
        return;
    // The record holds what the widgets hold, as readRow reads them, so that the row reads,
    // plays and saves the same and its widgets come back as they were. The value cell of a
    // plain trigger and the mode are items, which stay.
    TeachPoint point;
    readRow(row, point);
    RowWidgets widgets;
    widgets.motion = point.motion;
    widgets.triggerSelector = isExactly(table->cellWidget(row, ColTrigger), "QComboBoxEx");
    widgets.trigger = point.trigger;
    widgets.triggerValue = point.triggerValue;
    widgets.accessory = point.accessory;
    widgets.accessoryValues = point.accessoryValues;
    for (int c : { ColMotion, ColTrigger, ColValue, ColAccessory, ColAccessoryValue }) {
        if (table->cellWidget(row, c))
            table->removeCellWidget(row, c); // deleted later by the view
    }
    const bool wasFilling = m_filling;
    m_filling = true; // the point stays as it was
    first->setData(PendingRole, QVariant::fromValue(widgets));
    m_filling = wasFilling;
}

void WndTeach::buildRowWidgets(int row, const RowWidgets& widgets)
{
    QTableWidgetEx* table = ui->tableWidget;
    const QTableWidgetItem* first = table->item(row, ColFirstAxis);
    const int mode = first ? first->data(Qt::UserRole).toInt() : 0;

    // Built with their parent: a combo box moved under a parent that has a style sheet builds
    // its popup list at once, and that would cost more than all the rest of the row.
    auto* motionCell = new QWidget(table->viewport());
    auto* motionLayout = new QHBoxLayout(motionCell);
    motionLayout->setContentsMargins(0, 0, 0, 0);
    motionLayout->setSpacing(0);
    auto* modeLabel = new QLabel(motionCell);
    modeLabel->setObjectName(QStringLiteral("labelMode"));
    modeLabel->setTextFormat(Qt::PlainText);
    auto* motion = new QComboBox(motionCell);
    motion->setObjectName(QStringLiteral("QComboBoxModel"));
    motion->addItems({ tr("MOVJ"), tr("MOVL"), tr("JUMP") });
    motionLayout->addWidget(modeLabel);
    motionLayout->addWidget(motion);
    modeLabel->setText(mode == 1 ? tr("COORD MODE") : tr("JOINT MODE"));
    motion->setEnabled(mode != 0);
    motion->setCurrentIndex(widgets.motion);
    // A row's boxes change the point (and what a run under way sends when it gets there) only
    // under a wheel turned on them once the user clicked into them, not while the table scrolls.
    WheelGuard::install(motion);
    table->setCellWidget(row, ColMotion, motionCell);
    connect(motion, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboboxModelChanged(int)));

    QArm* arm = currentArm();
    if (widgets.triggerSelector && arm) {
        auto* trigger = new QComboBoxEx(table->viewport());
        trigger->addItem(tr("None"));
        trigger->addItems(arm->triggers().keys());
        trigger->setCurrentText(widgets.trigger);
        WheelGuard::install(trigger);
        table->setCellWidget(row, ColTrigger, trigger);
        connect(trigger, SIGNAL(sigIndexChanged(QComboBoxEx*, const QString&)), this,
            SLOT(OnTableTriggerChanged(QComboBoxEx*, const QString&)));
    }

    auto* accessory = new QComboBoxEx(table->viewport());
    accessory->setObjectName(QStringLiteral("comBoxSlider"));
    for (int i = 0; i < ui->boxSlider->count(); ++i)
        accessory->addItem(ui->boxSlider->itemText(i));
    accessory->setCurrentText(widgets.accessory);
    WheelGuard::install(accessory);
    table->setCellWidget(row, ColAccessory, accessory);
    setAccessoryValueWidget(row, accessory->currentText(), widgets.accessoryValues);
    connect(accessory, SIGNAL(sigIndexChanged(QComboBoxEx*, const QString&)), this,
        SLOT(OnComboBoxExSlider(QComboBoxEx*, const QString&)));

    const ArmTrigger* trigger = arm ? arm->findTrigger(widgets.trigger) : nullptr;
    if (trigger && trigger->isList())
        buildValueCell(row, widgets.trigger, widgets.triggerValue);
    // Shown once the row is in view.
    teachTable()->holdRow(row);
}

QString WndTeach::shownAccessory(const QString& accessory) const
{
    return ui->boxSlider->findText(accessory) >= 0 ? accessory : ui->boxSlider->itemText(0);
}

void WndTeach::readPendingRow(const RowWidgets& widgets, TeachPoint& point) const
{
    // What the row's widgets will hold once built, read as readRow reads the widgets.
    point.motion = widgets.motion;
    QArm* arm = currentArm();
    if (widgets.triggerSelector && arm) {
        point.trigger = widgets.trigger == tr("None") || arm->triggers().contains(widgets.trigger)
            ? widgets.trigger
            : tr("None");
    }
    // The key selector exists for the trigger the row was written with, when it lists keys.
    const ArmTrigger* listed = arm ? arm->findTrigger(widgets.trigger) : nullptr;
    if (listed && listed->isList() && point.trigger == widgets.trigger) {
        int found = 0;
        for (int i = 0; i < listed->keys.size() && !widgets.triggerValue.isEmpty(); ++i) {
            if (listed->keys.at(i).name == widgets.triggerValue) {
                found = i;
                break;
            }
        }
        point.triggerValue = found < listed->keys.size() ? listed->keys.at(found).name : QString();
    }
    point.accessory = shownAccessory(widgets.accessory);
    point.accessoryValues.clear();
    if (point.accessory != tr("None")) {
        QStringList values = widgets.accessoryValues;
        while (values.size() < 3)
            values << QString();
        QString kind;
        if (point.accessory == tr("Conveyor"))
            kind = values.at(0) == tr("Absolute") ? tr("Absolute") : tr("Relative");
        point.accessoryValues << kind << values.at(1) << values.at(2);
    }
}

bool WndTeach::readRow(int row, TeachPoint& point)
{
    QTableWidgetEx* table = ui->tableWidget;
    if (row < 0 || row >= table->rowCount())
        return false;

    for (int i = 0; i < 6; ++i)
        point.values[i] = float(toNumber(tableText(row, ColFirstAxis + i)));
    point.name = tableText(row, ColName).trimmed();
    point.values[6] = float(toNumber(tableText(row, ColSpeed)));
    point.values[7] = float(toNumber(tableText(row, ColPause)));
    const QTableWidgetItem* first = table->item(row, ColFirstAxis);
    point.mode = first ? uint(first->data(Qt::UserRole).toInt()) : 0;

    // A row whose widgets are not built yet reads what they will hold.
    const QVariant pending = first ? first->data(PendingRole) : QVariant();
    if (pending.isValid()) {
        readPendingRow(pending.value<RowWidgets>(), point);
        QArm* arm = currentArm();
        const ArmTrigger* t = arm ? arm->findTrigger(point.trigger) : nullptr;
        if (t && !t->isList())
            point.triggerValue = tableText(row, ColValue);
        while (point.accessoryValues.size() < 3)
            point.accessoryValues << QString();
        return true;
    }

    QWidget* motionCell = table->cellWidget(row, ColMotion);
    auto* motion = motionCell ? motionCell->findChild<QComboBox*>(QStringLiteral("QComboBoxModel"))
                              : nullptr;
    point.motion = motion ? motion->currentIndex() : 0;

    QWidget* trigger = table->cellWidget(row, ColTrigger);
    if (isExactly(trigger, "QComboBoxEx"))
        point.trigger = static_cast<QComboBox*>(trigger)->currentText();

    QArm* arm = currentArm();
    if (const ArmTrigger* t = arm ? arm->findTrigger(point.trigger) : nullptr) {
        if (t->isList()) {
            QWidget* keys = table->cellWidget(row, ColValue);
            if (isExactly(keys, "QComboBox"))
                point.triggerValue = static_cast<QComboBox*>(keys)->currentText();
        } else {
            point.triggerValue = tableText(row, ColValue);
        }
    }

    auto* accessory = qobject_cast<QComboBoxEx*>(table->cellWidget(row, ColAccessory));
    point.accessoryValues.clear();
    if (!accessory) {
        point.accessory = tr("None");
    } else {
        point.accessory = accessory->currentText();
        QWidget* values = table->cellWidget(row, ColAccessoryValue);
        if (values && values->objectName() == QLatin1String("SliderValue")) {
            auto* kind = values->findChild<QComboBox*>(QStringLiteral("comboBoxType"));
            auto* value = values->findChild<QLineEdit*>(QStringLiteral("lineEditValue"));
            auto* speed = values->findChild<QLineEdit*>(QStringLiteral("lineEditSpeed"));
            point.accessoryValues << (kind ? kind->currentText() : QString())
                                  << (value ? value->text() : QString())
                                  << (speed ? speed->text() : QString());
        }
    }
    while (point.accessoryValues.size() < 3)
        point.accessoryValues << QString();
    return true;
}

void WndTeach::deleteRow(int row)
{
    QTableWidgetEx* table = ui->tableWidget;
    if (row < 0 || row >= table->rowCount())
        return;
    for (int c = 0; c < ColumnCount; ++c) {
        if (table->cellWidget(row, c))
            table->removeCellWidget(row, c);
        delete table->takeItem(row, c);
    }
    table->removeRow(row);
}

bool WndTeach::swapRows(int a, int b)
{
    const int rows = ui->tableWidget->rowCount();
    if (a < 0 || a >= rows || b < 0 || b >= rows)
        return false;
    TeachPoint pa;
    TeachPoint pb;
    if (!readRow(a, pa) || !readRow(b, pb))
        return false;
    deleteRow(a);
    ui->tableWidget->insertRow(a);
    writeRow(pb, a);
    deleteRow(b);
    ui->tableWidget->insertRow(b);
    writeRow(pa, b);
    return true;
}

void WndTeach::setRowValueEditor(int row, const QString& trigger, const QString& value)
{
    ensureRowWidgets(row);
    buildValueCell(row, trigger, value);
}

void WndTeach::buildValueCell(int row, const QString& trigger, const QString& value)
{
    QArm* arm = currentArm();
    if (!arm)
        return;
    QTableWidgetEx* table = ui->tableWidget;
    if (table->cellWidget(row, ColValue))
        table->removeCellWidget(row, ColValue); // deleted later by the view
    QTableWidgetItem* oldItem = table->takeItem(row, ColValue);

    const ArmTrigger* t = arm->findTrigger(trigger);
    if (!t) {
        auto* empty = new QTableWidgetItem();
        empty->setFlags(empty->flags() & ~Qt::ItemIsEditable);
        table->setItem(row, ColValue, empty);
    } else if (t->isList()) {
        auto* keys = new QComboBox(table->viewport());
        for (const TriggerKey& key : t->keys)
            keys->addItem(key.name);
        const int found = value.isEmpty() ? 0 : keys->findText(value);
        keys->setCurrentIndex(found < 0 ? 0 : found);
        WheelGuard::install(keys);
        table->setCellWidget(row, ColValue, keys);
        connect(keys, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboxChanged(int)));
    } else {
        table->setItem(row, ColValue, new QTableWidgetItem(value));
    }
    delete oldItem;
}

void WndTeach::setAccessoryValueWidget(int row, const QString& accessory, QStringList values)
{
    ensureRowWidgets(row);
    if (accessory == tr("None") || (accessory.isEmpty() && values.isEmpty()))
        return;
    while (values.size() < 3)
        values << QString();

    auto* cell = new QWidget(ui->tableWidget->viewport());
    cell->setObjectName(QStringLiteral("SliderValue"));
    cell->setProperty("gcode", QStringLiteral("G01"));
    auto* layout = new QHBoxLayout(cell);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    ui->tableWidget->setCellWidget(row, ColAccessoryValue, cell);

    if (accessory == tr("Conveyor")) {
        auto* kind = new QComboBox(cell);
        kind->setObjectName(QStringLiteral("comboBoxType"));
        kind->addItem(tr("Relative"), QStringLiteral("G91"));
        kind->addItem(tr("Absolute"), QStringLiteral("G90"));
        kind->setCurrentText(values.at(0));
        WheelGuard::install(kind);
        // As tall as the cell, as wide as its longest entry.
        kind->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        kind->setMinimumWidth(m_moveKindWidth);
        layout->addWidget(kind);
        connect(kind, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboxChanged(int)));
    }
    auto* value = new QLineEdit(cell);
    value->setObjectName(QStringLiteral("lineEditValue"));
    value->setPlaceholderText(tr("move value"));
    value->setValidator(
        TeachValues::newAccessoryValidator(TeachValues::AccessoryField::Move, value));
    value->setText(values.at(1));
    value->setMinimumWidth(m_moveValueWidth);
    auto* speed = new QLineEdit(cell);
    speed->setObjectName(QStringLiteral("lineEditSpeed"));
    speed->setPlaceholderText(tr("speed"));
    speed->setValidator(
        TeachValues::newAccessoryValidator(TeachValues::AccessoryField::Speed, speed));
    speed->setText(values.at(2));
    speed->setMinimumWidth(m_moveSpeedWidth);
    layout->addWidget(value);
    layout->addWidget(speed);
    connect(value, SIGNAL(editingFinished()), this, SLOT(onLineEditChanged()));
    connect(speed, SIGNAL(editingFinished()), this, SLOT(onLineEditChanged()));
}

void WndTeach::updateTriggerValueEditor()
{
    if (triggerValueEditor) {
        ui->triggerValueLayout->removeWidget(triggerValueEditor);
        delete triggerValueEditor;
        triggerValueEditor = nullptr;
    }
    QArm* arm = currentArm();
    if (const ArmTrigger* t = arm ? arm->findTrigger(ui->ctlTrigger->currentText()) : nullptr) {
        if (t->isList()) {
            auto* keys = new QComboBox(this);
            for (const TriggerKey& key : t->keys)
                keys->addItem(key.name);
            triggerValueEditor = keys;
        } else {
            auto* edit = new QLineEdit(this);
            auto* validator = new QDoubleValidator(-1800, 1800, 4, edit);
            validator->setNotation(QDoubleValidator::StandardNotation);
            edit->setValidator(validator);
            edit->setText(QStringLiteral("0"));
            triggerValueEditor = edit;
        }
    }
    if (triggerValueEditor) {
        triggerValueEditor->setFixedHeight(ui->ctlTrigger->minimumHeight());
        triggerValueEditor->setFixedWidth(ui->ctlTrigger->minimumWidth());
        triggerValueEditor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        ui->labletriggerValue->show();
        ui->triggerValueLayout->insertWidget(0, triggerValueEditor);
    } else {
        ui->labletriggerValue->hide();
    }
}

QString WndTeach::newPointTriggerValue() const
{
    if (isExactly(triggerValueEditor, "QComboBox"))
        return static_cast<QComboBox*>(triggerValueEditor)->currentText();
    if (isExactly(triggerValueEditor, "QLineEdit"))
        return static_cast<QLineEdit*>(triggerValueEditor)->text();
    return QString();
}

void WndTeach::setRowMode(int row, int mode)
{
    ensureRowWidgets(row);
    QWidget* motionCell = ui->tableWidget->cellWidget(row, ColMotion);
    if (!motionCell)
        return;
    if (auto* label = motionCell->findChild<QLabel*>(QStringLiteral("labelMode")))
        label->setText(mode == 1 ? tr("COORD MODE") : tr("JOINT MODE"));
    if (auto* motion = motionCell->findChild<QComboBox*>(QStringLiteral("QComboBoxModel")))
        motion->setEnabled(mode != 0);
}

// ---- cell and row-widget changes

QString WndTeach::normalCellText(int col, const QString& text)
{
    if (col == ColName || col == ColValue)
        return PointFile::cleanText(text);
    if (col < ColFirstAxis || col > ColPause)
        return text;
    const double v = toNumber(text);
    using namespace TeachValues;
    if (col < ColSpeed)
        return QString::asprintf("%0.1f", qBound(-AxisLimit, v, AxisLimit));
    if (col == ColSpeed) {
        double speed = v;
        if (speed == 0)
            speed = DefaultSpeed;
        else if (speed < MinSpeed)
            speed = MinSpeed;
        else if (speed > MaxSpeed)
            speed = MaxSpeed;
        return QString::asprintf("%0.1f", speed);
    }
    // Limited so that a pause typed in reads back from the file it is saved to.
    return QString::number(qBound(-PauseLimit, v, PauseLimit), 'f', 0);
}

QString WndTeach::shownNumber(int col, float value) { return normalCellText(col, fixed2(value)); }

void WndTeach::OnTableItemChanged(int row, int col)
{
    // Rows written in bulk hold normal texts already; their load takes one snapshot.
    if (m_filling)
        return;
    QTableWidgetItem* item = ui->tableWidget->item(row, col);
    if (!item)
        return;
    // Line breaks and commas leave the text cells here: a comma or a line break would split
    // the point's line in the file and lose the rows after it on reopen or undo.
    const QString normal = normalCellText(col, item->text());
    if (normal != item->text())
        item->setText(normal);
    onTableWidgetChanged();
}

void WndTeach::OnTableTriggerChanged(QComboBoxEx* pComboBox, const QString& text)
{
    Q_UNUSED(text)
    QTableWidgetEx* table = ui->tableWidget;
    int row = -1;
    for (int r = 0; r < table->rowCount() && row < 0; ++r) {
        if (table->cellWidget(r, ColTrigger) == pComboBox)
            row = r;
    }
    if (row < 0)
        return;
    table->selectRow(row);
    TeachPoint point;
    if (!readRow(row, point))
        return;
    setRowValueEditor(row, point.trigger, point.triggerValue);
    onTableWidgetChanged();
}

void WndTeach::OnUITriggerChanged(const QString& text)
{
    Q_UNUSED(text)
    updateTriggerValueEditor();
}

void WndTeach::OnComboBoxExSlider(QComboBoxEx* pComboBox, const QString& text)
{
    QTableWidgetEx* table = ui->tableWidget;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->cellWidget(r, ColAccessory) != pComboBox)
            continue;
        if (table->cellWidget(r, ColAccessoryValue))
            table->removeCellWidget(r, ColAccessoryValue);
        if (text == tr("None")) {
            if (QTableWidgetItem* item = table->item(r, ColAccessoryValue))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        } else {
            setAccessoryValueWidget(r, text, { QString(), QString(), QString() });
        }
    }
    onTableWidgetChanged();
}

void WndTeach::onComboboxModelChanged(int index)
{
    Q_UNUSED(index)
    onTableWidgetChanged();
}

void WndTeach::onLineEditChanged() { onTableWidgetChanged(); }

void WndTeach::onComboxChanged(int index)
{
    Q_UNUSED(index)
    onTableWidgetChanged();
}

// ---- row buttons

void WndTeach::OnBtnAdd()
{
    if (running == 1) {
        refuse(QT_TR_NOOP("running,can not add"));
        return;
    }
    TeachPoint point;
    if (m_xmlPanel) {
        // A pose field that holds no number of its range is refused with a warning that names
        // it: the point would otherwise be taught, and later played, at 0.
        double value = 0;
        for (int i = 0; i < 6; ++i) {
            if (!m_xmlPanel->checkedValue(QLatin1String(PoseKeys[i]), &value))
                return;
            point.values[i] = float(value);
        }
        if (!m_xmlPanel->checkedValue(QStringLiteral("speed"), &value))
            return;
        point.values[6] = float(value);
        point.mode = uint(m_xmlPanel->getMode());
    }
    point.values[7] = float(toNumber(ui->edtPause->text()));
    point.trigger = ui->ctlTrigger->currentText();
    point.triggerValue = newPointTriggerValue();
    point.accessory = ui->boxSlider->currentText();

    asOneStep([&] { appendRow(point); });
}

void WndTeach::asOneStep(const std::function<void()>& change)
{
    suppressSnapshot = true;
    change();
    suppressSnapshot = false;
    onTableWidgetChanged();
}

void WndTeach::OnBtnDel()
{
    if (running == 1) {
        refuse(QT_TR_NOOP("running,can not del"));
        return;
    }
    asOneStep([this] { deleteRow(ui->tableWidget->currentRow()); });
}

void WndTeach::moveCurrentRow(int step)
{
    if (running == 1) {
        refuse(QT_TR_NOOP("running,can not operate"));
        return;
    }
    asOneStep([this, step] {
        const int r = ui->tableWidget->currentRow();
        if (r != -1 && swapRows(r, r + step))
            ui->tableWidget->selectRow(r + step);
    });
}

void WndTeach::OnBtnUp() { moveCurrentRow(-1); }

void WndTeach::OnBtnDown() { moveCurrentRow(1); }

void WndTeach::OnBtnCopy()
{
    asOneStep([this] {
        clipboardPoint.reset();
        readRow(ui->tableWidget->currentRow(), clipboardPoint);
    });
}

void WndTeach::OnBtnPaste()
{
    asOneStep([this] {
        const int row = ui->tableWidget->currentRow() + 1;
        insertRows(row, { clipboardPoint });
        ui->tableWidget->selectRow(row);
    });
}

// ---- pose transfer with the jog panel

void WndTeach::funL2R()
{
    const int row = ui->tableWidget->currentRow();
    if (row == -1 || !m_xmlPanel)
        return;
    for (int i = 0; i < 6; ++i)
        m_xmlPanel->setValue(QLatin1String(PoseKeys[i]), tableText(row, ColFirstAxis + i));
    m_xmlPanel->setValue(QStringLiteral("speed"), tableText(row, ColSpeed));
}

void WndTeach::funR2L()
{
    QTableWidgetEx* table = ui->tableWidget;
    const int row = table->currentRow();
    if (row == -1 || !m_xmlPanel)
        return;
    const int mode = m_xmlPanel->getMode();
    if (QTableWidgetItem* first = table->item(row, ColFirstAxis)) {
        first->setText(m_xmlPanel->getValue(QStringLiteral("px")));
        first->setData(Qt::UserRole, mode);
        QFont font;
        font.setPointSize(12);
        font.setItalic(mode == 1);
        for (int c = 0; c < ColumnCount; ++c) {
            if (QTableWidgetItem* item = table->item(row, c))
                item->setFont(font);
        }
    }
    const QStringList keys = { QStringLiteral("py"), QStringLiteral("pz"), QStringLiteral("pa"),
        QStringLiteral("pb"), QStringLiteral("pc"), QStringLiteral("speed") };
    for (int i = 0; i < keys.size(); ++i) {
        if (QTableWidgetItem* item = table->item(row, ColFirstAxis + 1 + i))
            item->setText(m_xmlPanel->getValue(keys.at(i)));
    }
    // The mode label and the motion selector follow the pose's new mode, as a written row would.
    setRowMode(row, mode);
}

// ---- point files

bool WndTeach::writePointFile(const QString& path, QString* refusal)
{
    QMachine* machine = g_MachineRegistry.currentMachine();
    if (!machine)
        return false;
    QString text = PointFile::headerLine(machine->getName()) + QLatin1Char('\n');
    for (int r = 0; r < ui->tableWidget->rowCount(); ++r) {
        TeachPoint point;
        readRow(r, point);
        text += PointFile::pointLine(point) + QLatin1Char('\n');
    }
    CheckedSave file(path);
    if (file.saveWhole(text.toUtf8(), QIODevice::WriteOnly | QIODevice::Text))
        return true;
    if (refusal)
        *refusal = file.failureLine(path);
    return false;
}

bool WndTeach::readPointFile(const QString& path, Opening* opening)
{
    if (opening)
        *opening = Opening();
    QMachine* machine = g_MachineRegistry.currentMachine();
    if (!machine)
        return false;
    // Read whole before the table changes: a file refused leaves the page as it was.
    QVector<TeachPoint> points;
    Opening found;
    if (!readPoints(path, machine->getName(), points, opening ? &found : nullptr))
        return false;
    OnBtnNew();
    if (!points.isEmpty()) {
        // The last row is selected, as each row's append would have left it.
        insertRows(0, points);
        ui->tableWidget->selectRow(points.size() - 1);
    }
    if (opening)
        *opening = found;
    return true;
}

bool WndTeach::readPoints(
    const QString& path, const QString& machineName, QVector<TeachPoint>& points, Opening* opening)
{
    // The one reader of files users open (core/usertextfile): read whole, refused above the
    // limit before it is read, and refused when not whole UTF-8 text or when the read stops
    // short; this page tells each in its own words.
    const UserTextFile::Result file = UserTextFile::read(path, MaxPointFileBytes);
    switch (file.verdict) {
    case UserTextFile::Verdict::Read:
        break;
    case UserTextFile::Verdict::TooLarge:
        XMessageBox::information(this, QString(),
            tr("The file is larger than %1 MB, the most a point file may be. It was not opened.")
                .arg(MaxPointFileBytes / (1024 * 1024)));
        return false;
    case UserTextFile::Verdict::NotText:
        refuse(
            QT_TR_NOOP("The file is not a point file: it is not UTF-8 text. It was not opened."));
        return false;
    case UserTextFile::Verdict::NotAFile:
        XMessageBox::information(
            this, QString(), UserTextFile::message(file, path, MaxPointFileBytes));
        return false;
    case UserTextFile::Verdict::Missing:
    case UserTextFile::Verdict::NotOpened:
    case UserTextFile::Verdict::ReadFailed:
        refuse(QT_TR_NOOP("The file could not be opened."));
        return false;
    }
    const PointFile::Reading reading = PointFile::read(file.text, machineName,
        [this, &points, opening](const QStringList& fields, TeachPoint& point, int line) {
            if (!takeAccessory(point))
                return PointFile::Take::Unreadable;
            point.trigger = translated(point.trigger);
            if (points.size() == MaxPoints) {
                XMessageBox::information(this, QString(),
                    tr("The file holds more than %1 points, the most the table takes. It was "
                       "not opened.")
                        .arg(MaxPoints));
                return PointFile::Take::Stop;
            }
            if (opening)
                noteChanges(fields, point, line, *opening);
            points.append(point);
            return PointFile::Take::Taken;
        });
    switch (reading.verdict) {
    case PointFile::Verdict::Read:
        if (opening)
            opening->skipped = reading.unreadable;
        return true;
    case PointFile::Verdict::WrongMachine:
        refuse(QT_TR_NOOP("device is not compatible"));
        break;
    case PointFile::Verdict::WrongVersion:
        refuse(QT_TR_NOOP("version is not compatible"));
        break;
    case PointFile::Verdict::CutShort:
        refuse(QT_TR_NOOP(
            "The file ends in the middle of a line: it may be cut short. It was not opened."));
        break;
    case PointFile::Verdict::NoPointLine:
        refuse(QT_TR_NOOP("The file holds no line of a point file. It was not opened."));
        break;
    case PointFile::Verdict::Stopped:
        break;
    }
    return false;
}

bool WndTeach::takeAccessory(TeachPoint& point) const
{
    point.accessory = translated(point.accessory);
    QStringList& values = point.accessoryValues;
    if (!values.isEmpty())
        values[0] = translated(values.at(0));
    const bool noValues = values.join(QString()).isEmpty();
    if (point.accessory == tr("None"))
        return true;
    if (point.accessory == tr("Slider"))
        return values.value(0).isEmpty();
    if (point.accessory == tr("Conveyor"))
        return values.value(0) == tr("Relative") || values.value(0) == tr("Absolute");
    // An accessory the selector lacks shows as none: only a row that asks nothing of it opens.
    return noValues;
}

void WndTeach::noteChanges(
    const QStringList& f, const TeachPoint& point, int line, Opening& opening) const
{
    bool lineNoted = false;
    // shown empty: the table holds nothing of the value.
    auto note = [&](const QString& kind, const QString& written, const QString& shown) {
        if (!opening.changedKinds.contains(kind))
            opening.changedKinds << kind;
        if (lineNoted)
            return;
        lineNoted = true;
        if (opening.changedLines++ > 0)
            return;
        opening.firstChangedLine = line;
        opening.firstChange = shown.isEmpty()
            ? tr("%1 %2 left out").arg(kind, written)
            : tr("%1 %2 shown as %3").arg(kind, written.isEmpty() ? tr("(empty)") : written, shown);
    };
    // Numbers are compared by value: "10.00" is the 10 a cell shows.
    auto sameNumber = [](const QString& a, const QString& b) {
        double x = 0;
        double y = 0;
        if (TeachValues::number(a, &x) && TeachValues::number(b, &y))
            return x == y;
        return a.trimmed() == b.trimmed();
    };

    // A number with no more decimals than its cell shows is shown as written, the reader
    // having checked its range: most lines are decided without formatting a number.
    auto fewDecimals = [](const QString& text, int decimals) {
        if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            return false;
        const int point = text.indexOf(QLatin1Char('.'));
        for (int i = point < 0 ? text.size() : point + 1 + decimals; i < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('0') && !text.at(i).isSpace())
                return false;
        }
        return true;
    };

    for (int c = ColFirstAxis; c < ColFirstAxis + 6; ++c) {
        if (fewDecimals(f.at(c), 1))
            continue;
        const QString shown = shownNumber(c, point.values[c - ColFirstAxis]);
        if (!sameNumber(f.at(c), shown))
            note(tr(Headers[c]), f.at(c).trimmed(), shown);
    }
    double written = 0;
    if (!fewDecimals(f.at(ColSpeed), 1)) {
        TeachValues::number(f.at(ColSpeed), &written);
        const QString shown = shownNumber(ColSpeed, point.values[6]);
        // A speed of 0 stands for the default speed, which the cell shows.
        if ((written == 0 ? TeachValues::DefaultSpeed : written) != toNumber(shown))
            note(tr("speed"), f.at(ColSpeed).trimmed(), shown);
    }
    // The cell against what the file's number means: 250.00 is 250 ms, 0.25 s.
    TeachValues::number(f.at(ColPause), &written);
    const double meant = PointFile::pauseSeconds(written);
    const bool milliseconds = meant != written;
    if (milliseconds || !fewDecimals(f.at(ColPause), 0)) {
        const QString shown = shownNumber(ColPause, point.values[7]);
        if (meant != toNumber(shown)) {
            const QString text = f.at(ColPause).trimmed();
            note(tr("pause"), milliseconds ? tr("%1 ms").arg(text) : tr("%1 s").arg(text),
                tr("%1 s").arg(shown));
        }
    }
    if (point.name != f.at(1).trimmed())
        note(tr("name"), f.at(1).trimmed(), point.name);

    // No trigger and no accessory, the common line, is shown as written.
    const QString none = tr("None");
    if (point.trigger == none && point.triggerValue.isEmpty() && point.accessory == none
        && f.at(13) == QLatin1String("||"))
        return;
    // The texts as the row's widgets will hold them; a value item holds the value as written.
    TeachPoint held;
    readPendingRow(rowWidgetsFor(point), held);
    QArm* arm = currentArm();
    const ArmTrigger* trigger = arm ? arm->findTrigger(held.trigger) : nullptr;
    if (trigger && !trigger->isList())
        held.triggerValue = PointFile::cleanText(point.triggerValue);
    // No trigger or accessory named is none.
    auto orNone = [&none](const QString& text) { return text.isEmpty() ? none : text; };
    if (orNone(point.trigger) != orNone(held.trigger))
        note(tr("trigger"), point.trigger, held.trigger);
    if (point.triggerValue != held.triggerValue)
        note(tr("trigger value"), point.triggerValue, held.triggerValue);
    if (orNone(point.accessory) != held.accessory)
        note(tr("accessory"), point.accessory, held.accessory);
    // The move value and speed as written, before the reader made whole numbers of them.
    const QStringList pieces = f.at(13).split(QLatin1Char('|'));
    const QString movesWritten[3] = { point.accessoryValues.value(0),
        PointFile::cleanText(pieces.value(1), true), PointFile::cleanText(pieces.value(2), true) };
    if (movesWritten[0] != held.accessoryValues.value(0))
        note(tr("move kind"), movesWritten[0], held.accessoryValues.value(0));
    const char* const moveKinds[2] = { QT_TR_NOOP("move value"), QT_TR_NOOP("move speed") };
    for (int i = 1; i < 3; ++i) {
        if (!sameNumber(movesWritten[i], held.accessoryValues.value(i)))
            note(tr(moveKinds[i - 1]), movesWritten[i].trimmed(), held.accessoryValues.value(i));
    }
}

void WndTeach::tellOpening(const Opening& opening, bool saveAsks)
{
    QStringList lines;
    if (opening.skipped > 0) {
        lines << tr("Lines of the file that could not be read and were skipped: %1")
                     .arg(opening.skipped);
    }
    if (opening.changedLines > 0) {
        // The box holds three lines: the kinds are named, and the first change in full when
        // no line was skipped.
        const int most = 3;
        QStringList kinds = opening.changedKinds.mid(0, most);
        if (opening.changedKinds.size() > most)
            kinds << QStringLiteral("...");
        const QString count = QString::number(opening.changedLines);
        const QString named = kinds.join(QLatin1String(", "));
        if (opening.skipped > 0) {
            lines << tr("Lines whose values the table shows changed: %1 (%2).").arg(count, named);
        } else {
            lines << tr("Lines whose values the table shows changed: %1 (%2). Line %3: %4.")
                         .arg(count, named, QString::number(opening.firstChangedLine),
                             opening.firstChange);
        }
    }
    if (lines.isEmpty())
        return;
    if (saveAsks) {
        if (opening.changedLines == 0)
            lines << tr("The file keeps them: Save asks for a file name.");
        else if (opening.skipped == 0)
            lines << tr("The file keeps its values: Save asks for a file name.");
        else
            lines << tr("The file keeps them and its values: Save asks for a file name.");
    }
    // The change may quote the file's texts: shown as they stand, never laid out.
    const QString text = lines.join(QLatin1Char('\n'));
    XMessageBox::information(this, QString(),
        Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text);
}

void WndTeach::OnBtnNew()
{
    if (running == 1) {
        refuse(QT_TR_NOOP("running,stop first"));
        return;
    }
    const bool wasSuppressed = suppressSnapshot;
    suppressSnapshot = true;
    TeachTable* table = teachTable();
    table->beginFill();
    for (int r = 0; r < table->rowCount(); ++r) {
        table->removeCellWidget(r, ColTrigger);
        table->removeCellWidget(r, ColValue);
    }
    table->clearContents();
    table->setRowCount(0);
    table->endFill();
    currentFile.clear();
    ui->ctlTrigger->setCurrentIndex(0);
    ui->edtPause->setText(QStringLiteral("0"));
    g_QSerial.send(g_SysConfig.getGcodeQuery());
    if (wasSuppressed)
        return;
    suppressSnapshot = false;
    onTableWidgetChanged();
}

void WndTeach::OnBtnOpen()
{
    if (running == 1) {
        refuse(QT_TR_NOOP("running,stop first"));
        return;
    }
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open File"), getDataDir(), tr("Data Files(*.pmt)"));
    if (path.isEmpty())
        return;
    suppressSnapshot = true;
    Opening opening;
    // A file the table did not take whole is not the one a Save writes over: it keeps the
    // lines left out and the values as written.
    if (readPointFile(path, &opening)) {
        const bool whole = opening.skipped == 0 && opening.changedLines == 0;
        if (whole)
            currentFile = path;
        keptFile = whole ? QString() : QFileInfo(path).absoluteFilePath();
    }
    suppressSnapshot = false;
    onTableWidgetChanged();
    tellOpening(opening, true);
}

void WndTeach::OnBtnSave()
{
    // Never over the G-code file, nor into a folder whose name happens to hold ".gcode".
    if (currentFile.endsWith(QLatin1String(".gcode")))
        currentFile = TeachGcode::pointPathFor(currentFile);
    if (currentFile.isEmpty()
        || (!keptFile.isEmpty() && QFileInfo(currentFile).absoluteFilePath() == keptFile)) {
        OnBtnSaveAs();
        return;
    }
    QString refusal;
    if (!writePointFile(currentFile, &refusal))
        refuse(QT_TR_NOOP("The point file could not be written."), refusal);
}

void WndTeach::OnBtnSaveAs()
{
    QString path = QFileDialog::getSaveFileName(
        this, tr("Save File"), getDataDir(), tr("Data Files(*.pmt)"));
    if (path.isEmpty())
        return;
    if (!path.contains(QLatin1String(".pmt")))
        path += QLatin1String(".pmt");
    QString refusal;
    if (writePointFile(path, &refusal)) {
        currentFile = path;
        // Chosen in the dialog, which asked before replacing it: the file is the user's to write.
        if (QFileInfo(path).absoluteFilePath() == keptFile)
            keptFile.clear();
    } else {
        refuse(QT_TR_NOOP("The point file could not be written."), refusal);
    }
}

void WndTeach::onActionExampleTriggered(bool triggered)
{
    Q_UNUSED(triggered)
    QObject* action = sender();
    if (!action)
        return;
    suppressSnapshot = true;
    Opening opening;
    readPointFile(action->property("FilePath").toString(), &opening);
    suppressSnapshot = false;
    tellOpening(opening, false);
}

// ---- undo history

void WndTeach::onTableWidgetChanged()
{
    if (suppressSnapshot || g_teachSnapshotBusy)
        return;
    g_teachSnapshotBusy = true;
    while (snapshots.size() > snapshotIndex)
        snapshots.removeLast();
    const QString path = appDir() + QStringLiteral("/table.txt");
    QString failure;
    if (!writePointFile(path, &failure)) {
        // The change stays on the table; only the step back to it is missing.
        if (!failure.isEmpty()) {
            g_AppLog.log(QStringLiteral("undo history not written: ") + failure);
            showPlayerNotice(
                tr("This change cannot be undone: the undo history could not be written.")
                + QLatin1Char('\n') + failure);
            m_undoNoticeShown = true;
        }
    } else {
        if (m_undoNoticeShown)
            showPlayerNotice(QString());
        m_undoNoticeShown = false;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QString text = QString::fromUtf8(file.readAll());
            if (snapshots.isEmpty() || text != snapshots.last()) {
                snapshots.append(text);
                ++snapshotIndex;
            }
        }
    }
    if (snapshotIndex != 0)
        ui->BtnUndo->setEnabled(true);
    g_teachSnapshotBusy = false;
}

bool WndTeach::showSnapshot(int index)
{
    // Staged through a file so that the one reader serves files and history alike. When the
    // stage cannot be written, a stale stage must not be loaded in its place.
    const QString stage = getDataDir() + QStringLiteral("table.tmp");
    CheckedSave file(stage);
    if (!file.saveWhole(snapshots.at(index).toUtf8(), QIODevice::WriteOnly | QIODevice::Text)) {
        refuse(QT_TR_NOOP("The undo history could not be loaded."), file.failureLine(stage));
        return false;
    }
    // A snapshot the reader refuses (one beyond its limits) leaves the table and the history
    // where they were; the reader has said why.
    suppressSnapshot = true;
    const bool read = readPointFile(stage);
    suppressSnapshot = false;
    return read;
}

void WndTeach::updateUndoButtons()
{
    ui->BtnUndo->setEnabled(true);
    ui->BtnRedo->setEnabled(true);
    if (snapshotIndex == 1)
        ui->BtnUndo->setEnabled(false);
    if (snapshotIndex == snapshots.size())
        ui->BtnRedo->setEnabled(false);
}

void WndTeach::OnBtnUndo()
{
    if (snapshotIndex <= 1) {
        ui->BtnUndo->setEnabled(false);
        return;
    }
    if (!showSnapshot(snapshotIndex - 2))
        return;
    --snapshotIndex;
    updateUndoButtons();
}

void WndTeach::OnBtnRedo()
{
    if (snapshotIndex == snapshots.size()) {
        ui->BtnRedo->setEnabled(false);
        return;
    }
    if (!showSnapshot(snapshotIndex))
        return;
    ++snapshotIndex;
    updateUndoButtons();
}
