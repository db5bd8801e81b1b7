/*
 * Builds a wait screen whose one visible part is a fixed-size picture label in the middle of a
 * grid. The constructor runs setupUi() first, because the movie is scaled to the label and then
 * handed to Pictures together with it. Spacers keep the label centred however large the dialog
 * becomes.
 */
#include "core/qwaitdialog.h"

#include "core/pictures.h"

#include <QCoreApplication>
#include <QMovie>

void Ui_QWaitDialog::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("QWaitDialog"));
    dialog->resize(600, 600);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // The four expanding spacers surround the middle cell of a 3 by 3 grid and share the spare
    // room, so the label at row 1, column 1 stays centred.
    verticalSpacer = new QSpacerItem(20, 26, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(verticalSpacer, 0, 1, 1, 1);
    horizontalSpacer = new QSpacerItem(26, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(horizontalSpacer, 1, 0, 1, 1);
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    // Equal minimum and maximum pin the label to 256 by 256. Setting the minimum also enlarges it
    // at once, so its size can be read before any layout has run.
    label->setMinimumSize(QSize(256, 256));
    label->setMaximumSize(QSize(256, 256));
    label->setStyleSheet(QStringLiteral("background-color: transparent;"));
    label->setAlignment(Qt::AlignCenter);
    gridLayout->addWidget(label, 1, 1, 1, 1);
    horizontalSpacer_2 = new QSpacerItem(26, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(horizontalSpacer_2, 1, 2, 1, 1);
    verticalSpacer_2 = new QSpacerItem(20, 26, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(verticalSpacer_2, 2, 1, 1, 1);
    retranslateUi(dialog);
}

void Ui_QWaitDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("QWaitDialog", "QWaitDialog"));
    label->setText(QString());
}

QWaitDialog::QWaitDialog(QWidget* parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    // The dialog as parent deletes the movie with itself.
    auto* movie = new QMovie(QStringLiteral(":/res/images/123.gif"), QByteArray(), this);
    movie->setScaledSize(ui.label->size());
    // It plays while the screen is up.
    Pictures::playWhileVisible(ui.label, movie);
}

void QWaitDialog::onBtnTempClicked() { close(); }
