/*
 * Shows a guide in steps over a fixed-size overlay, dimming everything but the area each step is
 * about. XTopWidget is the overlay: it owns the dark strips and places the guide, XTopMainWidget,
 * whose stacked pages hold the texts and buttons. A Next or Previous click goes through turnTo(),
 * which switches the page and emits currentWidgetIndex; the overlay answers by moving the guide
 * and showing the strip that step needs. A Skip click emits endWindet, on which the overlay hands
 * over the reminder tick, closes all its pieces and emits endTopWidget. Page sizes, guide
 * rectangles and strips are fixed pixel values that must fit together.
 */
#include "mainwindow/xtopwidget.h"

#include "mainwindow/formbuild.h"

#include "core/pictures.h"
#include "core/xsysconfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVariant>

namespace {

// The leading dot limits the rule to plain QWidget objects, leaving out subclasses. The shade is
// the one XTopMainWidget::paintEvent() fills with; change both together, or strips and guide will
// differ visibly.
const char* const kDimStyle = ".QWidget{background-color: rgba(0, 0, 0, 160);}";
// Set on a step's panel and inherited by everything inside it, so the labels, buttons and group
// boxes need no styling of their own. ".QWidget" matches the panel itself but not those
// subclasses, which have their own rules.
const char* const kPanelStyle
    = ".QWidget{border-radius:15px;background-color: rgb(241,242,247);border-width:1px;}\n"
      "QLabel{background:transparent;}\n"
      "QToolButton{color:rgb(255,255,255);background:rgb(0,189,227);border-radius:5px;}\n"
      "QToolButton:hover{background:rgb(163,166,179);}\n"
      "QPushButton{color:rgb(0,189,227);text-decoration:underline;}\n"
      "QPushButton:hover{color:rgb(0,0,0);}\n"
      "QGroupBox{background-color: rgb(255, 255, 255);border-radius:15px;}\n";
const char* const kLogo = ":/res/images/8x/rovana.png";

// The step rectangles below add up to this size: 90 + 1272 and 1092 + 270 both give 1362, and 32 +
// 743 gives 775.
constexpr int kOverlayWidth = 1362;
constexpr int kOverlayHeight = 775;

enum class FontKind { Plain, Title, Heading, Button };

// Title and Button are both 16 points and differ in weight; Plain returns the application's font
// unchanged.
QFont fontOf(FontKind kind)
{
    QFont font;
    switch (kind) {
    case FontKind::Title:
        font.setPointSize(16);
        font.setBold(true);
        break;
    case FontKind::Heading:
        font.setPointSize(14);
        font.setBold(true);
        break;
    case FontKind::Button:
        font.setPointSize(16);
        break;
    case FontKind::Plain:
        break;
    }
    return font;
}

QLabel* label(
    QWidget* parent, const char* name, int x, int y, int w, int h, FontKind font = FontKind::Plain)
{
    QLabel* l = make<QLabel>(parent, name, x, y, w, h);
    // Plain makes no setFont() call, so the label goes on inheriting its parent's font.
    if (font != FontKind::Plain)
        l->setFont(fontOf(font));
    return l;
}

// A wrapped description label; `align` true for left and vertically centred text.
QLabel* wrapped(QWidget* parent, const char* name, int x, int y, int w, int h,
    Qt::Alignment align = Qt::Alignment())
{
    QLabel* l = label(parent, name, x, y, w, h);
    l->setWordWrap(true);
    // An empty alignment counts as false and leaves QLabel's own default in place.
    if (align)
        l->setAlignment(align);
    return l;
}

// The picture is stretched to exactly w by h whatever its proportions, so the size given should
// match its shape. A path that cannot be loaded leaves an empty label.
QLabel* image(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& path)
{
    QLabel* l = make<QLabel>(parent, name, x, y, w, h);
    l->setPixmap(QPixmap(path));
    l->setScaledContents(true);
    return l;
}

QToolButton* toolButton(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    QToolButton* b = make<QToolButton>(parent, name, x, y, w, h);
    b->setFont(fontOf(FontKind::Button));
    return b;
}

// The guide's own style sheet makes every QWidget in it transparent; this one, set directly on the
// panel, wins over the inherited one and gives the panel its light background.
QWidget* panel(QWidget* page, const char* name, int x, int y, int w, int h)
{
    QWidget* p = make<QWidget>(page, name, x, y, w, h);
    p->setStyleSheet(QString::fromLatin1(kPanelStyle));
    return p;
}

// The form struct is no QObject and has no tr() of its own. The context must stay equal to the one
// in the QT_TRANSLATE_NOOP marks below, or those texts will not be found in the translations.
QString tr(const char* text) { return QCoreApplication::translate("XTopMainWidget", text); }

} // namespace

// The guide's form.
struct Ui_XTopMainWidget {
    QGridLayout* gridLayout;
    QStackedWidget* stackedWidget;
    // The stack counts from 0, so page_1 is index 0 and page_5 is index 4. page_2 gets no content
    // but still holds index 1, which the buttons and the overlay's switch rely on.
    QWidget* page_1;
    QWidget* page_2;
    QWidget* page_3;
    QWidget* page_4;
    QWidget* page_5;

    // page_1
    QWidget* widget;
    QPushButton* btnSkip1;
    QLabel* label;
    QLabel* label_2;
    QLabel* label_4;
    QLabel* label_5;
    QLabel* label_7;
    QLabel* label_8;
    // One text per navigation row, in the same order as the icons in setupPage1() and the names in
    // retranslateUi().
    QLabel* pageTexts[7];
    QToolButton* btnNext1;

    // page_3
    QWidget* widget_2;
    QPushButton* btnPrevious3;
    QPushButton* btnSkip3;
    QLabel* label_10;
    QLabel* label_14;
    QLabel* label3_1;
    QToolButton* btnNext3;
    // headings3[i] and descriptions3[i] belong to the same box; the box table in setupPage3() and
    // both text tables in retranslateUi() must keep this order.
    QLabel* headings3[5];
    QLabel* descriptions3[5];
    QWidget* widgetBackground_3;
    QLabel* label3Image;

    // page_4
    QWidget* widget_3;
    QPushButton* btnPrevious4;
    QPushButton* btnSkip4;
    QLabel* label_32;
    QLabel* label_35;
    QLabel* label_34;
    QLabel* label3_13;
    QLabel* label_36;
    QLabel* label_37;
    QLabel* label3_14;
    QToolButton* btnNext4;

    // page_5
    QWidget* widget_4;
    QLabel* label_38;
    // The reminder tick is held here alone: the overlay sets it from outside and reads it back
    // when the guide ends.
    QCheckBox* checkBox;
    QToolButton* btnSkip5;
    QPushButton* btnPrevious5;
    QLabel* label_39;
    QLabel* label3_15;
    QLabel* label_40;
    QLabel* label3_16;

    // The order matters: the pages must exist before the setupPage functions put panels on them,
    // and retranslateUi() comes last because it writes through the label and button pointers they
    // set.
    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("XTopMainWidget"));
        form->resize(1272, 775);
        gridLayout = new QGridLayout(form);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        // With no spacing or margins the stack fills the whole form, so page coordinates are also
        // guide coordinates.
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(form);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        gridLayout->addWidget(stackedWidget, 0, 0);

        page_1 = addPage("page_1");
        page_2 = addPage("page_2");
        page_3 = addPage("page_3");
        page_4 = addPage("page_4");
        page_5 = addPage("page_5");
        setupPage1();
        setupPage3();
        setupPage4();
        setupPage5();
        retranslateUi(form);
    }

    // Adding the page makes the stack its parent and owner and gives it the next free index, so
    // the order of the calls decides the step numbers.
    QWidget* addPage(const char* name)
    {
        QWidget* page = new QWidget();
        page->setObjectName(QString::fromLatin1(name));
        stackedWidget->addWidget(page);
        return page;
    }

    void setupPage1()
    {
        widget = panel(page_1, "widget", 10, 0, 321, 711);
        image(widget, "label_3", 10, 40, 88, 14, QString::fromLatin1(kLogo));
        btnSkip1 = make<QPushButton>(widget, "btnSkip1", 180, 10, 131, 21);
        // The member named label hides the helper function of that name inside this struct; the
        // leading :: reaches the function.
        label = ::label(widget, "label", 10, 50, 281, 51, FontKind::Title);
        label_2 = ::label(widget, "label_2", 10, 100, 251, 41, FontKind::Heading);
        QGroupBox* groupBox = make<QGroupBox>(widget, "groupBox", 10, 140, 301, 71);
        image(groupBox, "label_6", 20, 10, 31, 51, QStringLiteral(":/res/images/8x/left_Icon.png"));
        label_4 = ::label(groupBox, "label_4", 60, 10, 121, 16);
        label_5 = wrapped(groupBox, "label_5", 60, 27, 241, 41);
        label_7 = ::label(widget, "label_7", 10, 210, 251, 41, FontKind::Heading);
        QGroupBox* groupBox_2 = make<QGroupBox>(widget, "groupBox_2", 10, 250, 301, 401);
        label_8 = wrapped(groupBox_2, "label_8", 10, 0, 271, 51);
        // Made as a QFrame, so the panel's ".QWidget" rule does not paint it. The underline rule
        // sits on this frame to reach the row texts and no other label.
        QWidget* frame_2 = make<QFrame>(groupBox_2, "frame_2", 60, 50, 221, 351);
        frame_2->setStyleSheet(QStringLiteral("QLabel{border-bottom:1px solid rgb(228,228,228);}"));
        static const char* const icons[7] = { "lefg_cmd.png", "left_teach.png", "lefg_blockly.png",
            "left_draw.png", "left_python.png", "left_gcode.png", "left_set.png" };
        // Icons are placed in the group box and texts in the frame, which starts 50 pixels lower,
        // hence the different offsets. In row 3 the icon is at 50 + 150 = 200, and the text at 150
        // inside the frame is at 200 too.
        for (int row = 0; row < 7; ++row) {
            const QByteArray iconName = "labelPageIcon" + QByteArray::number(row + 1);
            const QByteArray textName = "labelPageText" + QByteArray::number(row + 1);
            image(groupBox_2, iconName.constData(), 10, 50 + 50 * row, 41, 41,
                QStringLiteral(":/res/images/8x/") + QLatin1String(icons[row]));
            pageTexts[row] = wrapped(frame_2, textName.constData(), 0, 50 * row, 211, 41);
        }
        btnNext1 = toolButton(widget, "btnNext1", 50, 660, 201, 41);
    }

    void setupPage3()
    {
        widget_2 = panel(page_3, "widget_2", 10, 10, 1251, 261);
        image(widget_2, "label_12", 10, 60, 88, 14, QString::fromLatin1(kLogo));
        btnPrevious3 = make<QPushButton>(widget_2, "btnPrevious3", 210, 20, 121, 21);
        btnSkip3 = make<QPushButton>(widget_2, "btnSkip3", 340, 20, 121, 21);
        label_10 = ::label(widget_2, "label_10", 10, 70, 281, 51, FontKind::Title);
        QGroupBox* groupBox_3 = make<QGroupBox>(widget_2, "groupBox_3", 10, 130, 461, 71);
        label_14 = ::label(groupBox_3, "label_14", 10, 10, 161, 41, FontKind::Heading);
        label3_1
            = wrapped(groupBox_3, "label3_1", 180, 10, 281, 41, Qt::AlignLeft | Qt::AlignVCenter);
        btnNext3 = toolButton(widget_2, "btnNext3", 1010, 210, 231, 41);

        // What differs between the five boxes of the status step; their top edge and height are
        // the same for all. headingWidth is kept apart from width because the first box has a
        // heading narrower than itself, 171 against 181.
        struct Box {
            const char* box;
            int x;
            int width;
            const char* heading;
            int headingWidth;
            const char* desc;
        };
        // The x positions leave 9 pixels between neighbours: the first box ends at 590 + 181 = 771
        // and the next starts at 780. The last ends at 1110 + 131 = 1241, inside the panel's 1251.
        static const Box boxes[5] = {
            { "groupBox_4", 590, 181, "label_16", 171, "label3_3" },
            { "groupBox_5", 780, 101, "label_18", 101, "label3_8" },
            { "groupBox_6", 890, 101, "label_28", 101, "label3_9" },
            { "groupBox_7", 1000, 101, "label_29", 101, "label3_10" },
            { "groupBox_8", 1110, 131, "label_30", 131, "label3_11" },
        };
        for (int i = 0; i < 5; ++i) {
            const Box& b = boxes[i];
            QGroupBox* group = make<QGroupBox>(widget_2, b.box, b.x, 20, b.width, 181);
            headings3[i] = wrapped(group, b.heading, 0, 0, b.headingWidth, 71);
            // wrapped() takes no font kind, so the heading font is set afterwards.
            headings3[i]->setFont(fontOf(FontKind::Heading));
            descriptions3[i]
                = wrapped(group, b.desc, 0, 80, b.width, 91, Qt::AlignLeft | Qt::AlignTop);
        }

        widgetBackground_3 = make<QWidget>(page_3, "widgetBackground_3", 230, 270, 581, 281);
        label3Image = make<QLabel>(widgetBackground_3, "label3Image", 0, 10, 580, 280);
        label3Image->setAlignment(Qt::AlignCenter);
    }

    // The panel's place depends on the guide's rectangle for this step, 1092 by 745: it ends at
    // 760 + 321 = 1081 across and 90 + 651 = 741 down. Moving or enlarging it can push it out of
    // view.
    void setupPage4()
    {
        widget_3 = panel(page_4, "widget_3", 760, 90, 321, 651);
        image(widget_3, "label_31", 10, 50, 88, 14, QString::fromLatin1(kLogo));
        btnPrevious4 = make<QPushButton>(widget_3, "btnPrevious4", 60, 10, 121, 21);
        btnPrevious4->setLayoutDirection(Qt::RightToLeft);
        btnSkip4 = make<QPushButton>(widget_3, "btnSkip4", 190, 10, 121, 21);
        label_32 = ::label(widget_3, "label_32", 10, 60, 281, 51, FontKind::Title);
        label_35 = ::label(widget_3, "label_35", 10, 130, 251, 31, FontKind::Title);
        QGroupBox* groupBox_9 = make<QGroupBox>(widget_3, "groupBox_9", 10, 170, 301, 131);
        label_34 = ::label(groupBox_9, "label_34", 10, 0, 281, 31, FontKind::Heading);
        label3_13
            = wrapped(groupBox_9, "label3_13", 10, 30, 281, 81, Qt::AlignLeft | Qt::AlignVCenter);
        label_36 = ::label(widget_3, "label_36", 10, 380, 251, 31, FontKind::Title);
        QGroupBox* groupBox_10 = make<QGroupBox>(widget_3, "groupBox_10", 10, 420, 301, 101);
        label_37 = ::label(groupBox_10, "label_37", 10, 10, 281, 31, FontKind::Heading);
        label3_14
            = wrapped(groupBox_10, "label3_14", 10, 40, 281, 61, Qt::AlignLeft | Qt::AlignVCenter);
        btnNext4 = toolButton(widget_3, "btnNext4", 40, 590, 241, 41);
    }

    // The guide is 683 pixels high in this step and the panel ends at 430 + 251 = 681, so there
    // are just 2 pixels to spare below it.
    void setupPage5()
    {
        widget_4 = panel(page_5, "widget_4", 100, 430, 1051, 251);
        image(widget_4, "label_33", 10, 30, 88, 14, QString::fromLatin1(kLogo));
        label_38 = ::label(widget_4, "label_38", 10, 40, 511, 51, FontKind::Title);
        checkBox = make<QCheckBox>(widget_4, "checkBox", 540, 50, 201, 21);
        checkBox->setChecked(false);
        btnSkip5 = toolButton(widget_4, "btnSkip5", 760, 40, 271, 41);
        btnPrevious5 = make<QPushButton>(widget_4, "btnPrevious5", 910, 10, 121, 21);
        btnPrevious5->setLayoutDirection(Qt::RightToLeft);
        QGroupBox* groupBox_11 = make<QGroupBox>(widget_4, "groupBox_11", 10, 90, 1031, 71);
        label_39 = ::label(groupBox_11, "label_39", 10, 20, 241, 31, FontKind::Heading);
        label3_15
            = wrapped(groupBox_11, "label3_15", 260, 0, 761, 71, Qt::AlignLeft | Qt::AlignVCenter);
        QGroupBox* groupBox_12 = make<QGroupBox>(widget_4, "groupBox_12", 10, 170, 1031, 71);
        label_40 = ::label(groupBox_12, "label_40", 10, 20, 221, 31, FontKind::Heading);
        label3_16
            = wrapped(groupBox_12, "label3_16", 260, 0, 761, 71, Qt::AlignLeft | Qt::AlignVCenter);
    }

    // Writes every text of the form and touches neither the page shown nor the tick, so it can run
    // again once setupUi() has created the widgets.
    void retranslateUi(QWidget* form)
    {
        form->setWindowTitle(tr("XTopMainWidget"));
        btnSkip1->setText(tr("Skip all guide"));
        label->setText(tr("Onboarding Guide"));
        label_2->setText(tr("Home button"));
        label_4->setText(tr("Click"));
        label_5->setText(tr("Quick return to the home page"));
        label_7->setText(tr("Navigation Bar"));
        label_8->setText(tr("Click the icon to enter the function page"));
        // The macro merely marks the strings for the translation tools; the lookup happens in the
        // loop below, in the language loaded at that time.
        static const char* const pages[7]
            = { QT_TRANSLATE_NOOP("XTopMainWidget", "Command control"),
                  QT_TRANSLATE_NOOP("XTopMainWidget", "Teach"),
                  QT_TRANSLATE_NOOP("XTopMainWidget", "Graphical programming"),
                  QT_TRANSLATE_NOOP("XTopMainWidget", "Drawing"),
                  QT_TRANSLATE_NOOP("XTopMainWidget", "Python language control"),
                  QT_TRANSLATE_NOOP("XTopMainWidget", "Gcode control"),
                  QT_TRANSLATE_NOOP("XTopMainWidget", "Settings page") };
        for (int row = 0; row < 7; ++row)
            pageTexts[row]->setText(tr(pages[row]));
        btnNext1->setText(tr("Next step"));

        btnPrevious3->setText(tr("< Previous step"));
        btnSkip3->setText(tr("Skip all guide"));
        label_10->setText(tr("Onboarding Guide"));
        label_14->setText(tr("Status Bar"));
        label3_1->setText(tr("View and change current status"));
        btnNext3->setText(tr("Next step"));
        static const char* const headings[5]
            = { QT_TRANSLATE_NOOP("XTopMainWidget", "Control mode"),
                  QT_TRANSLATE_NOOP("XTopMainWidget", "Homing"),
                  QT_TRANSLATE_NOOP("XTopMainWidget", "Zero position"),
                  QT_TRANSLATE_NOOP("XTopMainWidget", "Pause resume"),
                  QT_TRANSLATE_NOOP("XTopMainWidget", "Emergency stop") };
        static const char* const descriptions[5] = {
            QT_TRANSLATE_NOOP(
                "XTopMainWidget", "Switch between angle control mode and coordinate control mode"),
            QT_TRANSLATE_NOOP("XTopMainWidget", "The first use must be homing"),
            QT_TRANSLATE_NOOP("XTopMainWidget", "Return to original position"),
            QT_TRANSLATE_NOOP("XTopMainWidget", "Continue execution instruction before pause"),
            QT_TRANSLATE_NOOP("XTopMainWidget", "Emergency stop the working manipulator"),
        };
        // Needs both tables in the order of the boxes, or a description would end up under another
        // box's heading.
        for (int i = 0; i < 5; ++i) {
            headings3[i]->setText(tr(headings[i]));
            descriptions3[i]->setText(tr(descriptions[i]));
        }

        btnPrevious4->setText(tr("< Previous step"));
        btnSkip4->setText(tr("Skip all guide"));
        label_32->setText(tr("Onboarding Guide"));
        label_35->setText(tr("Motion control"));
        label_34->setText(tr("Live Control Bar"));
        label3_13->setText(tr("Control the robot arm by clicking buttons or entering values"));
        label_36->setText(tr("End tool control"));
        label_37->setText(tr("End tool Bar"));
        label3_14->setText(tr("Switch or customize the end tool and then control"));
        btnNext4->setText(tr("Next step"));

        label_38->setText(tr("Onboarding Guide"));
        checkBox->setText(tr("Do not remind again"));
        btnSkip5->setText(tr("End navigation"));
        btnPrevious5->setText(tr("< Previous step"));
        label_39->setText(tr("Information Bar"));
        label3_15->setText(
            tr("You can send instructions to the device, such as \"$$\",\"GCode\", so as to "
               "complete operations such as movement, parameter setting, etc"));
        label_40->setText(tr("Tooltip Bar"));
        label3_16->setText(
            tr("When there is an error in the equipment, you can know the status information "
               "of the robot arm. When there is a problem, you should check this column first."));
    }
};

XTopMainWidget::XTopMainWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_XTopMainWidget)
{
    ui->setupUi(this);
    ui->label3Image->hide();

    // A braced list needs a single element type, and the last button is a QToolButton while the
    // others are QPushButtons; the casts bring them to their common base.
    for (QAbstractButton* skip :
        { static_cast<QAbstractButton*>(ui->btnSkip1), static_cast<QAbstractButton*>(ui->btnSkip3),
            static_cast<QAbstractButton*>(ui->btnSkip4),
            static_cast<QAbstractButton*>(ui->btnSkip5) })
        connect(skip, &QAbstractButton::clicked, this, &XTopMainWidget::onBtnSkip);

    // "btnindex" steers past the empty second page: Next shows n + 1, Previous n - 1.
    const std::pair<QToolButton*, int> nexts[]
        = { { ui->btnNext1, 1 }, { ui->btnNext3, 2 }, { ui->btnNext4, 3 } };
    // The stored numbers 1, 2 and 3 lead to indexes 2, 3 and 4. The first page stores 1 rather
    // than its own index 0, and that is what skips the empty page.
    for (const auto& next : nexts) {
        next.first->setProperty("btnindex", next.second);
        connect(next.first, &QToolButton::clicked, this, &XTopMainWidget::onBtnNext);
    }
    // Here 1, 3 and 4 lead back to indexes 0, 2 and 3; the third page stores 1 rather than its own
    // index 2 for the same reason.
    const std::pair<QPushButton*, int> previouses[]
        = { { ui->btnPrevious3, 1 }, { ui->btnPrevious4, 3 }, { ui->btnPrevious5, 4 } };
    for (const auto& previous : previouses) {
        previous.first->setProperty("btnindex", previous.second);
        connect(previous.first, &QPushButton::clicked, this, &XTopMainWidget::onBtnPrevious);
    }

    QMovie* movie = new QMovie(QStringLiteral(":/res/images/gif/mode.gif"), QByteArray(), this);
    // It plays while its guide page is up.
    Pictures::playWhileVisible(ui->label3Image, movie);
}

// The widgets are owned by this object through Qt's parent chain; ui is just the struct that
// points to them.
XTopMainWidget::~XTopMainWidget() { delete ui; }

bool XTopMainWidget::isChecked() const { return ui->checkBox->isChecked(); }

void XTopMainWidget::setChecked(bool checked) { ui->checkBox->setChecked(checked); }

// Counts from 0 with the empty page included, so the steps are 0, 2, 3 and 4.
int XTopMainWidget::currentIndex() const { return ui->stackedWidget->currentIndex(); }

// The page is switched before the signal goes out, so a listener asking for currentIndex() gets
// the new step. The overlay moves the guide during the emit, and the repaint is requested after
// that.
void XTopMainWidget::turnTo(int index)
{
    ui->stackedWidget->setCurrentIndex(index);
    emit currentWidgetIndex(index);
    update();
}

// Takes the sender as a tool button, else as a push button; anything else is ignored.
static QAbstractButton* senderButton(QObject* sender)
{
    if (auto* tool = qobject_cast<QToolButton*>(sender))
        return tool;
    return qobject_cast<QPushButton*>(sender);
}

// The target comes from the clicked button's "btnindex", not from the page now shown. Called
// directly rather than by a signal there is no sender, and nothing happens.
void XTopMainWidget::onBtnNext()
{
    if (QAbstractButton* button = senderButton(sender()))
        turnTo(button->property("btnindex").toInt() + 1);
}

void XTopMainWidget::onBtnPrevious()
{
    if (QAbstractButton* button = senderButton(sender()))
        turnTo(button->property("btnindex").toInt() - 1);
}

// Serves the three skip buttons and "End navigation" alike. The overlay handles the signal at once
// and has already closed the guide when close() runs here; that call still matters for a guide
// used without an overlay.
void XTopMainWidget::onBtnSkip()
{
    emit endWindet();
    close();
}

void XTopMainWidget::paintEvent(QPaintEvent*)
{
    // The guide dims what it covers with the panels' own shade; only its explanation panel stands
    // out.
    QPainter painter(this);
    // Black at 160 of 255, about 63 percent, so what lies beneath stays recognisable.
    painter.fillRect(rect(), QColor(0, 0, 0, 160));
}

void XTopMainWidget::showEvent(QShowEvent* event)
{
    // Each showing starts on the first step without telling anyone.
    ui->stackedWidget->setCurrentIndex(0);
    // The page is set directly rather than through turnTo(), so no signal reaches the overlay;
    // XTopWidget::showEvent() therefore has to set the first step's position itself.
    QWidget::showEvent(event);
}

XTopWidget::XTopWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("XTopWidget"));
    resize(kOverlayWidth, kOverlayHeight);
    retranslateUi();

    m_guide = new XTopMainWidget(this);
    // Closing a child marks it as hidden, so showing the overlay does not bring it up by itself;
    // showEvent() decides when it appears. The strips below are closed for the same reason.
    m_guide->close();
    // The reminder box keeps the style's own drawing: a transparent background would give the
    // style a transparent frame colour, and the empty box would not show until ticked.
    m_guide->setStyleSheet(
        QStringLiteral("QWidget{ background:transparent;}\nQCheckBox{ background:none;}"));

    // Goes through the addresses of the members, so each pointer is filled in place. The strips
    // share one style and get their positions later, when they are shown.
    for (QWidget** dim : { &m_top, &m_left, &m_right }) {
        *dim = new QWidget(this);
        (*dim)->setStyleSheet(QString::fromLatin1(kDimStyle));
        (*dim)->close();
    }
    m_top->setObjectName(QStringLiteral("topPanel"));
    m_left->setObjectName(QStringLiteral("leftPanel"));
    m_right->setObjectName(QStringLiteral("rightPanel"));

    connect(m_guide, &XTopMainWidget::endWindet, this, &XTopWidget::onCloseClicked);
    connect(
        m_guide, &XTopMainWidget::currentWidgetIndex, this, &XTopWidget::onCurrentTopWidgetIndex);
}

XTopWidget::~XTopWidget() = default;

// Covers the overlay's own title; the guide's texts are set by its form.
void XTopWidget::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("XTopWidget", "XTopWidget"));
}

// The tick survives until the guide ends, since showing the guide resets the page and not the box.
void XTopWidget::setChecked(bool checked) { m_guide->setChecked(checked); }

// Puts the pieces in place for the first step. The top strip set here stays for all steps, while
// the side strips stay closed until onCurrentTopWidgetIndex() calls for one.
void XTopWidget::showEvent(QShowEvent* event)
{
    m_top->setGeometry(0, 0, kOverlayWidth, 32);
    m_top->show();
    m_guide->setGeometry(90, 32, 1276, 743);
    m_guide->show();
    QWidget::showEvent(event);
}

void XTopWidget::onCurrentTopWidgetIndex(int index)
{
    // Each step uses at most one side strip, so both are closed first and the cases below reopen
    // the one they need; otherwise a strip from the previous step would stay.
    m_left->close();
    m_right->close();
    // Passed on before the guide is moved, so listeners run while it still has the previous step's
    // rectangle.
    emit currentWidgetIndex(index);

    switch (index) {
    // The guide covers everything from x = 90 and y = 32, leaving the 90-pixel column at the left
    // undimmed.
    case 0:
        m_guide->setGeometry(90, 32, 1272, 743);
        break;
    // The guide starts at y = 122, so the band from 32 to 122 right of x = 90 stays clear, and the
    // left strip dims the column the first step had left open. What reaches below the overlay is
    // clipped.
    case 2:
        m_guide->setGeometry(90, 122, 1272, 743);
        m_left->setGeometry(0, 32, 90, 725);
        m_left->show();
        break;
    // The guide ends at x = 1092 and the strip dims the 270 pixels beside it down to y = 122; the
    // area under the strip stays clear.
    case 3:
        m_guide->setGeometry(0, 32, 1092, 745);
        m_right->setGeometry(1092, 32, 270, 90);
        m_right->show();
        break;
    // The guide takes the full width but ends at 32 + 683 = 715, which leaves the lowest 60 pixels
    // undimmed.
    case 4:
        m_guide->setGeometry(0, 32, 1362, 683);
        break;
    // Index 1, the empty page, would land here and keep the old rectangle; the buttons do not lead
    // to it.
    default:
        break;
    }
}

void XTopWidget::onCloseClicked()
{
    // Passes the tick as it stands: true means "Do not remind again" is ticked.
    g_SysConfig.setShowHelp(m_guide->isChecked());

    // Closed whether or not the program is the active application: a panel left open here
    // would still dim its area at the next showing.
    for (QWidget* piece : { m_top, m_left, m_right, static_cast<QWidget*>(m_guide) })
        piece->close();
    close();
    // Sent last, so whoever listens finds the overlay closed and the setting already handed over.
    emit endTopWidget();
}
