/*
 * Builds the about box and opens web pages from it. The constructor has Ui_AboutDialog create the
 * widgets, then sets the version font, relabels the standard buttons and connects two of them to
 * slots that open the site or the manual, each picked by g_SysConfig.isChinese(). The version
 * number is kept only as the text of a label, and versionText reads it back from there.
 */
#include "mainwindow/aboutdialog.h"

#include "core/desktopbrowser.h"
#include "core/webaddress.h"
#include "core/xsysconfig.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

void Ui_AboutDialog::setupUi(QDialog* AboutDialog)
{
    AboutDialog->setObjectName(QStringLiteral("AboutDialog"));
    AboutDialog->resize(630, 168);
    AboutDialog->setStyleSheet(QString());

    buttonBox = new QDialogButtonBox(AboutDialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setGeometry(320, 111, 291, 51);
    buttonBox->setOrientation(Qt::Horizontal);
    // Abort serves as the Website button; the constructor gives it that text. Abort and Close both
    // have Qt's reject role, so a click on either also rejects the dialog through the connection
    // below, while Help leaves it open.
    buttonBox->setStandardButtons(
        QDialogButtonBox::Abort | QDialogButtonBox::Close | QDialogButtonBox::Help);

    logo = new QLabel(AboutDialog);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setGeometry(9, 31, 131, 101);
    logo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    logo->setStyleSheet(QString());

    Version = new QLabel(AboutDialog);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setGeometry(220, 40, 91, 31);
    Version->setScaledContents(true);
    Version->setWordWrap(false);

    label = new QLabel(AboutDialog);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(150, 80, 471, 21);
    label->setCursor(Qt::ArrowCursor);
    label->setScaledContents(true);

    // Version_2 is the caption and Version the number to its right: this label spans x 150 to 221,
    // the other starts at 220.
    Version_2 = new QLabel(AboutDialog);
    Version_2->setObjectName(QStringLiteral("Version_2"));
    Version_2->setGeometry(150, 40, 71, 31);
    Version_2->setScaledContents(true);
    Version_2->setWordWrap(false);

    // Writes to the labels made above, so it has to come after them.
    retranslateUi(AboutDialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, AboutDialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, AboutDialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(AboutDialog);
}

void Ui_AboutDialog::retranslateUi(QDialog* AboutDialog)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("AboutDialog", text); };
    AboutDialog->setWindowTitle(tr("About"));
    logo->setText(QString());
    Version->setText(tr("3.3.1"));
    label->setText(tr("Copyright (C) ROVANA. All rights reserved."));
    Version_2->setText(tr("Version"));
}

// The flags ask for a title bar with a title but no close button, which leaves closing to the
// button box and the Escape key.
AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , ui(new Ui_AboutDialog)
{
    ui->setupUi(this);

    QFont versionFont(QStringLiteral("Microsoft YaHei"), 13, 75, false);
    ui->Version->setFont(versionFont);
    ui->Version_2->setFont(versionFont);

    const std::pair<QDialogButtonBox::StandardButton, const char*> names[] = {
        { QDialogButtonBox::Ok, QT_TR_NOOP("OK") },
        { QDialogButtonBox::Cancel, QT_TR_NOOP("Cancel") },
        { QDialogButtonBox::Close, QT_TR_NOOP("Close") },
        { QDialogButtonBox::Abort, QT_TR_NOOP("Website") },
    };
    // button() returns null for a button the box does not have, so the OK and Cancel entries are
    // passed over. Help has no entry and keeps Qt's own text.
    for (const auto& name : names) {
        if (QPushButton* button = ui->buttonBox->button(name.first))
            button->setText(tr(name.second));
    }

    for (QObject* child : ui->buttonBox->children()) {
        // The box's children include its layout as well. The exact class name is compared, so the
        // cast below only sees real push buttons.
        if (QLatin1String(child->metaObject()->className()) == QLatin1String("QPushButton")) {
            QPushButton* button = static_cast<QPushButton*>(child);
            button->setMinimumWidth(88);
            button->setMinimumHeight(28);
        }
    }

    connect(ui->buttonBox->button(QDialogButtonBox::Abort), &QPushButton::clicked, this,
        &AboutDialog::onButtonClicked);
    connect(ui->buttonBox->button(QDialogButtonBox::Help), &QPushButton::clicked, this,
        &AboutDialog::onButtonHelp);
}

// Frees the form object alone; the widgets it points to are children of the dialog and go with it.
AboutDialog::~AboutDialog() { delete ui; }

QString AboutDialog::versionText() const { return ui->Version->text().trimmed(); }

void AboutDialog::onButtonClicked()
{
    openInBrowser(this, webAddress(WebPage::Site, g_SysConfig.isChinese()));
}

void AboutDialog::onButtonHelp()
{
    openInBrowser(this, webAddress(WebPage::Manual, g_SysConfig.isChinese()));
}
