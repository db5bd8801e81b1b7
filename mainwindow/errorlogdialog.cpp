/*
 * Keeps the error log as the rows of a table widget, with no separate list behind it. addErrorRow
 * appends a row whose first column holds a tick button, the All and Invert buttons change those
 * ticks, and Clear removes the ticked rows and signals how many remain. Column sizing follows the
 * content: stretched while the table is empty, fitted to the texts once it has rows. Showing the
 * dialog lays a translucent label over the parent window, and hiding it closes that label.
 */
#include "mainwindow/errorlogdialog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTableWidget>

// Creates the widgets and holds plain pointers to them. They are owned by the dialog through their
// parents and layouts, so deleting this object leaves them alone.
class Ui_ErrorLogDialog {
public:
    QGridLayout* gridLayout;
    QTableWidget* tableWidgetErrorLog;
    QHBoxLayout* horizontalLayout;
    QPushButton* btnAll;
    QPushButton* btnInvert;
    QSpacerItem* horizontalSpacer;
    QPushButton* btnClear;
    QPushButton* btnHelp;

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("ErrorLogDialog"));
        dialog->resize(1060, 530);
        gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(6);
        gridLayout->setContentsMargins(11, 11, 11, 11);

        tableWidgetErrorLog = new QTableWidget(dialog);
        tableWidgetErrorLog->setObjectName(QStringLiteral("tableWidgetErrorLog"));
        tableWidgetErrorLog->setFocusPolicy(Qt::NoFocus);
        tableWidgetErrorLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tableWidgetErrorLog->setSelectionBehavior(QAbstractItemView::SelectRows);
        tableWidgetErrorLog->verticalHeader()->setVisible(false);
        gridLayout->addWidget(tableWidgetErrorLog, 0, 0);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(10);
        // Only the side margins are set; top and bottom keep the values the layout already has.
        const QMargins m = horizontalLayout->contentsMargins();
        horizontalLayout->setContentsMargins(10, m.top(), 10, m.bottom());

        auto makeButton = [dialog](const char* name, int minWidth) {
            auto* b = new QPushButton(dialog);
            b->setObjectName(QString::fromLatin1(name));
            b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
            b->setMinimumWidth(minWidth);
            return b;
        };
        btnAll = makeButton("btnAll", 120);
        // The 37 pixel minimum here sets the height of the whole button row, because the other
        // buttons' size policy lets them grow to it.
        btnAll->setMinimumSize(120, 37);
        horizontalLayout->addWidget(btnAll);
        btnInvert = makeButton("btnInvert", 120);
        horizontalLayout->addWidget(btnInvert);
        // Takes up the spare width, which keeps the selection buttons at the left and the others
        // at the right.
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer);
        btnClear = makeButton("btnClear", 140);
        horizontalLayout->addWidget(btnClear);
        btnHelp = makeButton("btnHelp", 140);
        horizontalLayout->addWidget(btnHelp);
        gridLayout->addLayout(horizontalLayout, 1, 0);

        retranslateUi(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QStringLiteral("ErrorLogDialog"));
        // Uses the dialog's tr(), so the texts are looked up in the ErrorLogDialog translation
        // context.
        btnAll->setText(ErrorLogDialog::tr("Select All"));
        btnInvert->setText(ErrorLogDialog::tr("Select Invert"));
        btnClear->setText(ErrorLogDialog::tr("Clear alarm"));
        btnHelp->setText(ErrorLogDialog::tr("Fault Code Manual"));
    }
};

ErrorLogDialog::ErrorLogDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_ErrorLogDialog)
{
    ui->setupUi(this);
    // Replaces the untranslated title that setupUi has just set, so it must follow that call.
    setWindowTitle(tr("Error"));
    initTable();
    // These connections are matched by name at run time: after renaming a slot the string here
    // must change too, or the button stops working with no compile error.
    connect(ui->btnAll, SIGNAL(clicked()), this, SLOT(onBtnAllClicked()));
    connect(ui->btnInvert, SIGNAL(clicked()), this, SLOT(onBtnInvertClicked()));
    connect(ui->btnClear, SIGNAL(clicked()), this, SLOT(onBtnClearClicked()));
    connect(ui->btnHelp, SIGNAL(clicked()), this, SLOT(onBtnHelpClicked()));
    ui->btnHelp->hide();
}

ErrorLogDialog::~ErrorLogDialog()
{
    // The overlay is a child of the parent window, not of this dialog, so it is deleted here. If
    // the parent has already destroyed it, the QPointer is null and the delete does nothing.
    delete m_overlay;
    delete ui;
}

// Empties the table and sets its six columns. The first has no heading, as it holds the tick
// buttons.
void ErrorLogDialog::initTable()
{
    QTableWidget* table = ui->tableWidgetErrorLog;
    table->setRowCount(0);
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels(
        { QString(), tr("Grade"), tr("ErrorCode"), tr("Type"), tr("Explain"), tr("Solution") });
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

// Appends one row and does not merge repeats: the same code reported twice gives two rows. No
// signal is sent from here, so a caller that shows the count reads rowCount() afterwards.
void ErrorLogDialog::addErrorRow(ErrorEntry entry)
{
    QTableWidget* table = ui->tableWidgetErrorLog;
    QHeaderView* header = table->horizontalHeader();
    header->setStretchLastSection(true);
    // The call for all columns comes first, since it would otherwise undo the separate mode of
    // column 5. That column is then sized from this entry's solution text plus 10 pixels.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(5, QHeaderView::Interactive);
    table->setColumnWidth(5, QFontMetrics(table->font()).boundingRect(entry.solution).width() + 10);

    const int row = table->rowCount();
    table->setRowCount(row + 1);

    auto* tick = new QRadioButton(table);
    // Radio buttons with a common parent normally exclude one another; switching that off lets
    // several rows be ticked at once.
    tick->setAutoExclusive(false);
    tick->setIcon(QIcon(entry.grade > 0 ? QStringLiteral(":/res/images/8x/error1.png")
                                        : QStringLiteral(":/res/images/8x/error0.png")));
    // The table takes ownership of the button and deletes it with the row.
    table->setCellWidget(row, 0, tick);

    const QStringList texts
        = { QString::number(entry.grade), entry.code, entry.type, entry.explain, entry.solution };
    for (int i = 0; i < texts.size(); ++i) {
        auto* item = new QTableWidgetItem(texts.at(i));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // The explanation (3) and the solution (4) are the long texts, so they can also be read in
        // full as tooltips.
        if (i >= 3)
            item->setToolTip(texts.at(i));
        // Shifted by one because column 0 holds the tick: the grade goes to column 1 and the
        // solution to column 5.
        table->setItem(row, i + 1, item);
    }
}

int ErrorLogDialog::rowCount() { return ui->tableWidgetErrorLog->rowCount(); }

namespace {
// Null when the row has no cell widget or one of another type; the callers test for it.
QRadioButton* tickOf(QTableWidget* table, int row)
{
    return qobject_cast<QRadioButton*>(table->cellWidget(row, 0));
}
}

void ErrorLogDialog::onBtnAllClicked()
{
    QTableWidget* table = ui->tableWidgetErrorLog;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QRadioButton* tick = tickOf(table, row))
            tick->setChecked(true);
    }
}

void ErrorLogDialog::onBtnInvertClicked()
{
    QTableWidget* table = ui->tableWidgetErrorLog;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QRadioButton* tick = tickOf(table, row))
            tick->setChecked(!tick->isChecked());
    }
}

void ErrorLogDialog::onBtnClearClicked()
{
    QTableWidget* table = ui->tableWidgetErrorLog;
    // Runs from the bottom because removing a row moves the later ones up. With rows 1 and 2
    // ticked, an upward count would remove 1, find the old row 2 at index 1 and step past it.
    for (int row = table->rowCount() - 1; row >= 0; --row) {
        QRadioButton* tick = tickOf(table, row);
        if (tick && tick->isChecked())
            table->removeRow(row);
    }
    // An empty table goes back to the stretched columns that initTable chose.
    if (table->rowCount() == 0)
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Sent on each click, even when no row was ticked and the number is unchanged.
    emit sigUpdateErrorNumber(table->rowCount());
}

void ErrorLogDialog::onBtnHelpClicked() { }

void ErrorLogDialog::showEvent(QShowEvent* event)
{
    // An overlay from an earlier showing is replaced, so the new one gets the parent's present
    // size. It does not follow later resizing.
    delete m_overlay;
    m_overlay = nullptr;
    if (QWidget* host = parentWidget()) {
        m_overlay = new QLabel(host);
        m_overlay->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 50%);"));
        m_overlay->setFixedSize(host->size());
        m_overlay->move(0, 0);
        m_overlay->show();
    }
    QDialog::showEvent(event);
}

void ErrorLogDialog::hideEvent(QHideEvent* event)
{
    // Closing only hides the label; it is deleted at the next showing or in the destructor.
    if (m_overlay)
        m_overlay->close();
    QDialog::hideEvent(event);
}
