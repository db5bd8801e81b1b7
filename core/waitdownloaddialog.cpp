/*
 * Runs one progress dialog that all callers share through instance(). The constructor builds the
 * form once, and each show resets the bar, the text and failedFlag, so one object serves many
 * downloads. During a download the caller feeds setText() and setValue(), then ends with
 * finished() or failed(); the flag set by failed() turns a later finished() into a no-op.
 */
#include "core/waitdownloaddialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTimer>

// Holds pointers only. The widgets are children of the dialog and the spacer belongs to the
// layout, so deleting this object frees none of them.
class Ui_WaitDownloadDialog {
public:
    QGridLayout* gridLayout;
    QSpacerItem* horizontalSpacer;
    QPushButton* btnClose;
    QProgressBar* progressBar;
    QLabel* label;

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("WaitDownloadDialog"));
        dialog->resize(451, 114);
        gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        horizontalSpacer = new QSpacerItem(343, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        // The expanding spacer takes the spare width of row 2 and so keeps the Close button at the
        // right edge.
        gridLayout->addItem(horizontalSpacer, 2, 1, 1, 1);
        btnClose = new QPushButton(dialog);
        btnClose->setObjectName(QStringLiteral("btnClose"));
        btnClose->setMinimumSize(QSize(80, 0));
        gridLayout->addWidget(btnClose, 2, 2, 1, 1);
        progressBar = new QProgressBar(dialog);
        progressBar->setObjectName(QStringLiteral("progressBar"));
        // This 20 is not seen in use, because showEvent() puts the bar back to 0.
        progressBar->setValue(20);
        progressBar->setTextVisible(false);
        progressBar->setOrientation(Qt::Horizontal);
        gridLayout->addWidget(progressBar, 0, 0, 1, 3);
        label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("label"));
        gridLayout->addWidget(label, 1, 0, 1, 3);
        retranslateUi(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("WaitDownloadDialog", "Dialog"));
        btnClose->setText(QCoreApplication::translate("WaitDownloadDialog", "关闭"));
        label->setText(QString());
    }
};

namespace {
// Guarded: the dialog belongs to its first parent and dies with it.
QPointer<WaitDownloadDialog> sharedDialog;
}

WaitDownloadDialog* WaitDownloadDialog::instance(QWidget* parent)
{
    if (!sharedDialog)
        sharedDialog = new WaitDownloadDialog(parent);
    return sharedDialog;
}

WaitDownloadDialog::WaitDownloadDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_WaitDownloadDialog)
{
    ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    failedFlag = false;
    // The slot is looked up by its name at run time. Renaming it means changing this string and
    // the one in finished(), as the compiler checks neither.
    connect(ui->btnClose, SIGNAL(clicked()), this, SLOT(onBtnCloseClicked()));
}

WaitDownloadDialog::~WaitDownloadDialog() { delete ui; }

void WaitDownloadDialog::setText(QString text) { ui->label->setText(text); }

// The bar keeps its default range of 0 to 100, so value is a percentage; QProgressBar ignores a
// value outside the range.
void WaitDownloadDialog::setValue(int value) { ui->progressBar->setValue(value); }

void WaitDownloadDialog::finished()
{
    // Leaves the failure text in place and starts no timer, so the dialog stays open for the user
    // to read it.
    if (failedFlag)
        return;
    ui->progressBar->setValue(ui->progressBar->maximum());
    ui->label->setText(tr("Finished"));
    // Not cancelled by an earlier Close or a new show: the close comes 3 s after this call.
    QTimer::singleShot(3000, this, SLOT(onBtnCloseClicked()));
}

void WaitDownloadDialog::failed(QString text)
{
    failedFlag = true;
    ui->label->setText(text);
}

void WaitDownloadDialog::showEvent(QShowEvent* event)
{
    // Text or progress set before the dialog is shown is overwritten here, so callers must show it
    // first and fill it afterwards.
    failedFlag = false;
    ui->progressBar->setValue(0);
    ui->label->setText(tr("Downloading..."));
    QDialog::showEvent(event);
}

// Closing only hides the dialog, since delete-on-close is not set; instance() then hands out the
// same object again.
void WaitDownloadDialog::onBtnCloseClicked() { close(); }
