/*
 * Builds the modal dialog for a locked arm and handles its three buttons. Ui_OperateTip places the
 * widgets on the frame inherited from CautionFrame, and OperateTip owns that object and connects
 * each button to a lambda. Homing and closing both end in close(), so the result of exec() does
 * not tell them apart; homingSent() does. The help button opens a manual page and leaves the
 * dialog up.
 */
#include "mainwindow/operatetip.h"

#include "core/desktopbrowser.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "mainwindow/cautionframe.h"

#include <QPushButton>
#include <QUrl>

class Ui_OperateTip : public CautionFrame {
public:
    QPushButton* btnClose;
    QLabel* label_3;
    QPushButton* btnHoming;
    QLabel* labelText;
    QPushButton* btnUseHelp;

    void setupUi(QDialog* dialog)
    {
        // Has to run first: page, the parent of the widgets below, belongs to the base class.
        setupFrame(dialog, "OperateTip", 739, 232);
        btnClose = new QPushButton(page);
        btnClose->setObjectName(QStringLiteral("btnClose"));
        btnClose->setGeometry(QRect(610, 140, 111, 51));
        label_3 = picture(page, QRect(10, 30, 81, 81), QStringLiteral(":/res/images/8x/sigh.png"));
        btnHoming = new QPushButton(page);
        btnHoming->setObjectName(QStringLiteral("btnHoming"));
        btnHoming->setGeometry(QRect(470, 140, 131, 51));
        btnHoming->setStyleSheet(
            QStringLiteral("QPushButton{color:rgb(255,255,255);background:rgb(125,214,249);}\n"
                           "QPushButton:hover{background:rgb(174,228,249);}\n"
                           "QPushButton:pressed{color:rgb(0,0,0);}"));
        labelText = text(page, QRect(120, 20, 611, 101));
        btnUseHelp = new QPushButton(page);
        btnUseHelp->setObjectName(QStringLiteral("btnUseHelp"));
        btnUseHelp->setGeometry(QRect(40, 160, 201, 31));
        btnUseHelp->setStyleSheet(QString::fromLatin1(linkStyle()));
        retranslateUi(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        // Ui_OperateTip is no QObject, so the texts below are looked up through OperateTip::tr, in
        // that class's context.
        dialog->setWindowTitle(QStringLiteral("OperateTip"));
        labelTitle->setText(OperateTip::tr("Careful"));
        btnClose->setText(OperateTip::tr("Close"));
        btnHoming->setText(OperateTip::tr("Homing"));
        labelText->setText(OperateTip::tr(
            "When the mechanical arm is in the locked state, it can continue to move "
            "only after homing.\nA protection mechanism for the mechanical arm when "
            "locked."));
        btnUseHelp->setText(OperateTip::tr("What is Homing"));
    }
};

OperateTip::OperateTip(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_OperateTip)
{
    ui->setupUi(this);
    // setWindowFlags replaces the whole set, so Qt::Dialog is repeated to keep this a window of
    // its own although it has a parent.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    connect(ui->btnHoming, &QPushButton::clicked, this, [this] {
        // The line is handed to the port before the signal, so a directly connected listener runs
        // after the send and before the dialog closes.
        g_QSerial.send(QStringLiteral("$h"));
        emit homingSent();
        close();
    });
    connect(ui->btnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(ui->btnUseHelp, &QPushButton::clicked, this, [this] {
        openInBrowser(this, QUrl(g_SysConfig.isChinese()
                ? QStringLiteral("https://rovana.example/cn/manual/quick-start/")
                : QStringLiteral("https://rovana.example/manual/quick-start/")));
    });
}

// Frees only the holder of the pointers; the widgets are children and go with the dialog. It is
// defined here because the header only forward-declares Ui_OperateTip.
OperateTip::~OperateTip() { delete ui; }
