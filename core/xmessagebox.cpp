/*
 * Shows modal message boxes, with or without a parent. The static helpers differ in icon, Yes
 * button and link, and all go through runBox(), which builds the box, runs exec() and turns the
 * dialog result into one of two codes. Within that run exec() lays the overlay, showEvent() places
 * the box, and eventFilter() moves it while its title is dragged. The link's URL travels from
 * setLink() to the click handler as a property of the button.
 */
#include "core/xmessagebox.h"

#include "core/desktopbrowser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QUrl>
#include <QVariant>

// The box's form. Its children stand at fixed places: the box never grows with its text.
class Ui_XMessageBox {
public:
    QLabel* labelIcon;
    QLabel* labelText;
    QPushButton* btnClose;
    QPushButton* btnYes;
    QFrame* frameTitle;
    QHBoxLayout* horizontalLayout;
    QLabel* labelTitle;
    QPushButton* btnUrl;

    void setupUi(QDialog* box)
    {
        if (box->objectName().isEmpty())
            box->setObjectName(QStringLiteral("XMessageBox"));
        box->resize(445, 144);
        box->setStyleSheet(QString());
        labelIcon = new QLabel(box);
        labelIcon->setObjectName(QStringLiteral("labelIcon"));
        labelIcon->setGeometry(QRect(10, 50, 41, 41));
        labelText = new QLabel(box);
        labelText->setObjectName(QStringLiteral("labelText"));
        labelText->setGeometry(QRect(60, 40, 381, 61));
        labelText->setWordWrap(true);
        btnClose = new QPushButton(box);
        btnClose->setObjectName(QStringLiteral("btnClose"));
        btnClose->setGeometry(QRect(360, 110, 71, 24));
        btnYes = new QPushButton(box);
        btnYes->setObjectName(QStringLiteral("btnYes"));
        btnYes->setGeometry(QRect(270, 110, 71, 24));
        frameTitle = new QFrame(box);
        frameTitle->setObjectName(QStringLiteral("frameTitle"));
        frameTitle->setGeometry(QRect(0, 0, 451, 34));
        frameTitle->setFrameShape(QFrame::StyledPanel);
        frameTitle->setFrameShadow(QFrame::Raised);
        horizontalLayout = new QHBoxLayout(frameTitle);
        horizontalLayout->setSpacing(0);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(10, 0, 10, 0);
        labelTitle = new QLabel(frameTitle);
        labelTitle->setObjectName(QStringLiteral("labelTitle"));
        labelTitle->setStyleSheet(QString());
        horizontalLayout->addWidget(labelTitle);
        btnUrl = new QPushButton(box);
        btnUrl->setObjectName(QStringLiteral("btnUrl"));
        btnUrl->setGeometry(QRect(10, 110, 221, 23));
        // The button's own sheet takes precedence over the one set on the box, so the link keeps
        // its plain look, also under the pointer.
        btnUrl->setStyleSheet(QStringLiteral("text-decoration:underline;\n"
                                             "background:transparent;\n"
                                             "color: rgb(0, 0, 255);"));
        retranslateUi(box);
    }

    void retranslateUi(QDialog* box)
    {
        box->setWindowTitle(QCoreApplication::translate("XMessageBox", "Dialog"));
        labelIcon->setText(QString());
        labelText->setText(QString());
        btnClose->setText(QCoreApplication::translate("XMessageBox", "Close"));
        btnYes->setText(QCoreApplication::translate("XMessageBox", "Yes"));
        labelTitle->setText(QString());
        btnUrl->setText(QCoreApplication::translate("XMessageBox", "help"));
    }
};

namespace {

// One drag at a time is possible, so all boxes share the drag state.
bool dragging = false;
// Distance from the box's top left corner to the point where the title was grabbed, in screen
// pixels.
QPoint dragOffset;

// Both answers are non-zero, so a caller must compare with the value and not test for true.
constexpr int kYes = 0x4000;
constexpr int kNo = 0x10000;

const char* const kUrlProperty = "url";

QString boxStyleSheet()
{
    // Order matters between rules of equal weight: a pressed button is usually hovered too, and
    // the later pressed rule wins. The two "#" rules are more specific than the QWidget rule and
    // so override its light background.
    static const char* const rules[] = {
        "QWidget{background:rgb(247,247,250);}",
        "QPushButton,QToolButton{background:rgb(199,202,214);color:rgb(255,255,255);}",
        "QPushButton:hover,QToolButton:hover{background:rgb(165,167,181);}",
        "QPushButton:pressed,QToolButton:pressed,QPushButton:!enabled,QToolButton:!enabled"
        "{background:rgb(136,138,149);color:rgb(0,0,0);}",
        "#frameTitle{background:rgb(60,63,79);}",
        "#labelTitle{background:transparent;color:#FFFFFF;}",
    };
    QString sheet;
    for (const char* rule : rules)
        sheet += QLatin1String(rule) + QLatin1String("\t\t\t\t\t");
    return sheet;
}

int runBox(QWidget* parent, const QString& title, const QString& text, QMessageBox::Icon icon,
    bool showYes, const QString& linkText = QString(), const QString& url = QString())
{
    // On the heap behind a guard: should the parent die while the box runs, it takes the box
    // with it, and a box on this stack frame would then be destroyed twice.
    QPointer<XMessageBox> box
        = new XMessageBox(parent, title, text, QMessageBox::standardIcon(icon), showYes);
    // The helpers without a link leave both strings null and skip this call; setLink() itself
    // turns down empty strings.
    if (!linkText.isNull() || !url.isNull())
        box->setLink(linkText, url);
    const int result = box->exec();
    // If the parent has already destroyed the box, the guard is null and the delete does nothing.
    delete box.data();
    // Only the Yes button leads to accept(). Close and the Escape key both reject the dialog and
    // give kNo.
    return result == QDialog::Accepted ? kYes : kNo;
}

} // namespace

XMessageBox::XMessageBox(
    QWidget* parent, const QString& title, const QString& text, const QPixmap& icon, bool showYes)
    : QDialog(parent)
    , ui(new Ui_XMessageBox)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    ui->btnYes->setVisible(showYes);
    // A frameless window has no system title bar to drag, so the label's mouse events are watched
    // in its place.
    ui->labelTitle->installEventFilter(this);
    ui->labelTitle->setText(title);
    ui->labelText->setText(text);
    ui->labelIcon->setPixmap(icon);
    ui->btnUrl->hide();
    connect(ui->btnYes, SIGNAL(clicked()), this, SLOT(accept()));
    connect(ui->btnClose, SIGNAL(clicked()), this, SLOT(reject()));
    QPushButton* link = ui->btnUrl;
    // The URL is read at the click and not here, because setLink() runs only after construction.
    connect(link, &QPushButton::clicked, this, [this, link]() {
        openInBrowser(this, QUrl(link->property(kUrlProperty).toString(), QUrl::TolerantMode));
    });
    setStyleSheet(boxStyleSheet());
}

XMessageBox::~XMessageBox()
{
    // The title label outlives the form object by a moment; the filter must not see it then.
    ui->labelTitle->removeEventFilter(this);
    delete ui;
}

int XMessageBox::information(QWidget* parent, const QString& title, const QString& text)
{
    return runBox(parent, title, text, QMessageBox::Information, false);
}

int XMessageBox::question(QWidget* parent, const QString& title, const QString& text)
{
    return runBox(parent, title, text, QMessageBox::Question, true);
}

int XMessageBox::warning(QWidget* parent, const QString& title, const QString& text)
{
    return runBox(parent, title, text, QMessageBox::Warning, false);
}

int XMessageBox::questionWithLink(
    QWidget* parent, const QString& title, const QString& text, QString linkText, QString url)
{
    return runBox(parent, title, text, QMessageBox::Question, true, linkText, url);
}

void XMessageBox::setLink(QString linkText, QString url)
{
    if (linkText.isEmpty() || url.isEmpty())
        return;
    ui->btnUrl->setText(linkText);
    ui->btnUrl->setVisible(true);
    ui->btnUrl->setProperty(kUrlProperty, QVariant(url));
}

int XMessageBox::exec()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return QDialog::exec();

    // The overlay dims the parent and keeps clicks off it while the box runs.
    QPointer<QWidget> overlay = new QWidget(parent);
    overlay->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 40%);"));
    // rect() is in the parent's own coordinates and starts at 0,0, which is what a child's
    // geometry needs; geometry() would shift the overlay by the parent's position.
    overlay->setGeometry(parent->rect());
    overlay->show();
    const int result = QDialog::exec();
    // If the parent died, this box died with it, so from here on only local variables may be used,
    // no members.
    if (overlay) {
        overlay->close();
        delete overlay.data();
    }
    return result;
}

void XMessageBox::showEvent(QShowEvent* event)
{
    Q_UNUSED(event);
    QWidget* parent = parentWidget();
    if (!parent) {
        const QWidget* desktop = QApplication::desktop();
        // On a desktop of 1920 by 1080 the 445 by 144 box goes to x = 1475 / 2 = 737 and y = 936 /
        // 2 = 468.
        move((desktop->width() - width()) / 2, (desktop->height() - height()) / 2);
        return;
    }
    // Centred on the outermost widget (the main window), even when a page inside it is the
    // parent that the overlay dims.
    QWidget* top = parent;
    // The climb does not stop at window borders: from a page in a child dialog it goes on to the
    // window that owns the dialog. The cast of a null parent gives null and ends it.
    while (auto* up = qobject_cast<QWidget*>(top->parent()))
        top = up;
    const QRect g = top->geometry();
    // For a main window at 100,100 of size 1000 by 700, x = 100 + 555 / 2 = 377 and y = 100 + 556
    // / 2 = 378.
    move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
}

bool XMessageBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->labelTitle)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        dragging = true;
        // Keeping the offset stops the box from jumping to the pointer. With the box at 100,50 and
        // a press at 130,60 it is 30,10; moving the pointer to 230,160 puts the box at 200,150.
        dragOffset = static_cast<QMouseEvent*>(event)->globalPos() - pos();
        return true;
    case QEvent::MouseButtonRelease:
        dragging = false;
        return true;
    case QEvent::MouseMove:
        if (dragging)
            move(static_cast<QMouseEvent*>(event)->globalPos() - dragOffset);
        return true;
    default:
        // False lets the label handle the event itself; painting and resizing depend on that.
        return false;
    }
}
