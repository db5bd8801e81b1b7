/*
 * Shows the homing warning in the shared caution frame and reacts to two buttons: one sends a stop
 * command over the serial link and closes the dialog, the other opens a help page. While the
 * dialog is visible a dark label covers the parent window. Nothing in the class detects the end of
 * homing.
 */
#include "mainwindow/homingwaiting.h"

#include "core/desktopbrowser.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "mainwindow/cautionframe.h"

#include <QPushButton>
#include <QUrl>

class Ui_HomingWaiting : public CautionFrame {
public:
    QLabel* label_3;
    QLabel* labelText;
    QPushButton* btnUseHelp;
    QPushButton* btnStopHoming;

    // setupFrame has to run first, because it creates the page that the other widgets are placed
    // on. Positions are fixed and must fit the 740 by 230 dialog: the text ends at x 731, and both
    // buttons end at y 191, where the title strip leaves the page at most 198.
    void setupUi(QDialog* dialog)
    {
        setupFrame(dialog, "HomingWaiting", 740, 230);
        label_3
            = picture(page, QRect(10, 30, 81, 81), QStringLiteral(":/res/images/8x/error1.png"));
        labelText = text(page, QRect(120, 10, 611, 121));
        btnUseHelp = new QPushButton(page);
        btnUseHelp->setObjectName(QStringLiteral("btnUseHelp"));
        btnUseHelp->setGeometry(QRect(20, 160, 241, 31));
        btnUseHelp->setStyleSheet(QString::fromLatin1(linkStyle()));
        btnStopHoming = new QPushButton(page);
        btnStopHoming->setObjectName(QStringLiteral("btnStopHoming"));
        btnStopHoming->setGeometry(QRect(510, 140, 191, 51));
        retranslateUi(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QStringLiteral("HomingWaiting"));
        // The dialog has no window frame, so this label is the title the user sees.
        labelTitle->setText(HomingWaiting::tr("Careful"));
        labelText->setText(
            HomingWaiting::tr("The device is returning to zero!Please do not touch the equipment!\n"
                              "In case of special circumstances, click the emergency stop button "
                              "to terminate the equipment operation."));
        btnUseHelp->setText(HomingWaiting::tr("Problems occur homing"));
        btnStopHoming->setText(HomingWaiting::tr("Emergency stop"));
    }
};

HomingWaiting::HomingWaiting(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_HomingWaiting)
{
    ui->setupUi(this);
    // Changing the flags hides a window that is already visible, so this belongs in the
    // constructor, before the first show.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    connect(ui->btnStopHoming, &QPushButton::clicked, this, [this] {
        // The command is sent before close(), so the warning stays up until send returns.
        g_QSerial.send(QStringLiteral("%"));
        close();
    });
    connect(ui->btnUseHelp, &QPushButton::clicked, this, [this] {
        openInBrowser(this, QUrl(g_SysConfig.isChinese()
                ? QStringLiteral("https://rovana.example/cn/manual/homing-problems/")
                : QStringLiteral("https://rovana.example/manual/homing-problems/")));
    });
}

HomingWaiting::~HomingWaiting()
{
    // The parent window owns the overlay and may have destroyed it already; the QPointer is then
    // null and the delete has no effect.
    delete m_overlay;
    delete ui;
}

void HomingWaiting::showEvent(QShowEvent* event)
{
    // The QPointer clears itself on deletion, so without a parent window it stays null and
    // hideEvent has nothing to close.
    delete m_overlay;
    if (QWidget* host = parentWidget()) {
        m_overlay = new QLabel(host);
        m_overlay->setStyleSheet(QStringLiteral("background-color:rgba(0, 0, 0, 80%);"));
        m_overlay->setFixedSize(host->size());
        m_overlay->move(0, 0);
        m_overlay->show();
    }
    QDialog::showEvent(event);
}

void HomingWaiting::hideEvent(QHideEvent* event)
{
    if (m_overlay)
        m_overlay->close();
    QDialog::hideEvent(event);
}
