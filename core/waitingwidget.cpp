/*
 * Lays out an animated picture above a message in a two-row grid. The constructor builds the form,
 * applies the text and optional colour, then passes the picture label and a movie to
 * Pictures::playWhileVisible(). The labels and the movie are children of the widget and go with
 * it, so the destructor deletes only the form object.
 */
#include "core/waitingwidget.h"

#include "core/pictures.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QMovie>
#include <QPixmap>

class Ui_WaitingWidget {
public:
    QGridLayout* gridLayout;
    QLabel* labelGif;
    QLabel* labelMessage;

    void setupUi(QWidget* widget)
    {
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("WaitingWidget"));
        widget->resize(643, 508);
        // Without a selector this rule also reaches the child labels, which fill the widget
        // because margins and spacing are 0.
        widget->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 50%);"));
        gridLayout = new QGridLayout(widget);
        gridLayout->setSpacing(0);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setContentsMargins(0, 0, 0, 0);
        labelGif = new QLabel(widget);
        labelGif->setObjectName(QStringLiteral("labelGif"));
        // A pixmap holds a single frame of the file; the motion comes from the QMovie made in the
        // constructor.
        labelGif->setPixmap(QPixmap(QStringLiteral(":/res/images/paying.gif")));
        labelGif->setScaledContents(false);
        labelGif->setAlignment(Qt::AlignCenter);
        gridLayout->addWidget(labelGif, 0, 0, 1, 1);
        labelMessage = new QLabel(widget);
        labelMessage->setObjectName(QStringLiteral("labelMessage"));
        QFont font;
        font.setPointSize(20);
        font.setBold(true);
        font.setWeight(75);
        labelMessage->setFont(font);
        labelMessage->setAlignment(Qt::AlignCenter);
        gridLayout->addWidget(labelMessage, 1, 0, 1, 1);
        // Height is shared 8 to 2: at 508 pixels the picture row gets about 406 and the message
        // row about 102.
        gridLayout->setRowStretch(0, 8);
        gridLayout->setRowStretch(1, 2);
        retranslateUi(widget);
    }

    // The picture label has no text (a text would replace its picture); the owner supplies
    // the message.
    void retranslateUi(QWidget* widget)
    {
        Q_UNUSED(widget);
        labelMessage->setText(QString());
    }
};

WaitingWidget::WaitingWidget(QWidget* parent, QString text, QString colour)
    : QWidget(parent)
    , ui(new Ui_WaitingWidget)
{
    ui->setupUi(this);
    ui->labelMessage->setText(text);
    // The label's own sheet sets only the text colour, for example "color:red", so the background
    // rule above still applies to it.
    if (!colour.isEmpty())
        ui->labelMessage->setStyleSheet(QStringLiteral("color:%1").arg(colour));
    auto* movie = new QMovie(QStringLiteral(":/res/images/paying.gif"), QByteArray(), this);
    // It plays while the screen is up.
    Pictures::playWhileVisible(ui->labelGif, movie);
}

WaitingWidget::~WaitingWidget() { delete ui; }
