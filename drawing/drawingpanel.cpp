/*
 * Puts a drawing canvas on the screen next to a toolbox for inserting pictures, adding text and
 * setting the pen's Z height, and starts and stops runs of the drawing on the device. The widget
 * tree is built first, then the constructor places the canvas in it and connects the buttons to
 * slots that mostly pass the work on to the canvas. The canvas signals back the state of a run,
 * which swaps the Run and Stop buttons. The Z field has its own path: a button, the wheel or
 * Return leads to one absolute move line on the serial link, checked field by field before it goes
 * out. Faults come back from the canvas as texts, where an empty text means success.
 */
#include "drawing/drawingpanel.h"

#include "core/apppaths.h"
#include "core/customiconstyle.h"
#include "core/machineregistry.h"
#include "core/pictures.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/xmessagebox.h"
#include "drawing/drawingpanelform.h"
#include "drawing/graphicsview.h"
#include "panels/fieldtext.h"
#include "panels/panelformat.h"
#include "panels/wheelguard.h"
#include "panels/xmlpanel.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QTextDocument>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The canvas's base size, which also fixes its proportions: updateDrawRect scales both sides by
// one factor.
constexpr int kCanvasWidth = 735;
constexpr int kCanvasHeight = 505;
constexpr int kThumb = 60;
constexpr int kTextPointSize = 13;

// The two looks that OnButtonDrawClicked exchanges between the Edit and Draw buttons, so that one
// of them is underlined at a time.
const char* const kActiveTab
    = "background:rgb(255,255,255);color:rgb(0,0,0);border-bottom:4px solid rgb(240,203,98);";
const char* const kInactiveTab = "background:rgb(218,220,232);color:rgb(255,255,255);";

QToolButton* stripButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(Pictures::icon(QLatin1String(icon)));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return button;
}

QPushButton* pushButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QWidget* namedWidget(QWidget* parent, const char* name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Passing the owner to the constructor installs the layout on that widget, and a Qt widget holds
// one layout, so call this once per widget. Zero spacing and margins are the starting point; a
// caller that wants gaps sets them afterwards.
template <class Layout> Layout* tightLayout(QWidget* owner, const char* name)
{
    auto* layout = new Layout(owner);
    layout->setObjectName(QLatin1String(name));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The width and height are only the preferred size; the spacer grows along the chosen direction
// and keeps to its minimum in the other. The layout it is added to takes ownership.
QSpacerItem* expanding(int w, int h, bool horizontal = true)
{
    return horizontal ? new QSpacerItem(w, h, QSizePolicy::Expanding, QSizePolicy::Minimum)
                      : new QSpacerItem(w, h, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QSerial& serial() { return g_QSerial; }

// Null when no machine is selected or the selected one is of another class, so callers test the
// result before using it.
QArm6* currentArm() { return qobject_cast<QArm6*>(g_MachineRegistry.currentMachine()); }

}

// Builds the whole widget tree without texts. Each widget gets a parent, which deletes it later,
// and the toolbox pages are added untitled: retranslateUi looks the pages up by index, so it has
// to run after the last addItem.
void Ui_drawingpanel::setupUi(QWidget* page)
{
    page->setObjectName(QStringLiteral("drawingpanel"));
    page->resize(947, 516);
    horizontalLayout_2 = tightLayout<QHBoxLayout>(page, "horizontalLayout_2");

    drawArea = namedWidget(page, "drawArea");
    auto* verticalLayout_2 = tightLayout<QVBoxLayout>(drawArea, "verticalLayout_2");
    widgetControl = namedWidget(drawArea, "widgetControl");
    widgetControl->setFixedHeight(55);
    auto* control = tightLayout<QHBoxLayout>(widgetControl, "horizontalLayoutControl");
    control->addItem(expanding(40, 20));
    widgetArea = namedWidget(widgetControl, "widgetArea");
    widgetArea->setMinimumWidth(100);
    auto* strip = tightLayout<QHBoxLayout>(widgetArea, "horizontalLayout_6");
    BtnNew = stripButton(widgetArea, "BtnNew", ":/res/images/8x/newfile.png");
    BtnInsert = stripButton(widgetArea, "BtnInsert", ":/res/images/8x/open.png");
    BtnDelete = stripButton(widgetArea, "BtnDelete", ":/res/images/8x/delete.png");
    BtnEdit = stripButton(widgetArea, "BtnEdit", ":/res/images/8x/draw_edit.png");
    BtnDraw = stripButton(widgetArea, "BtnDraw", ":/res/images/8x/draw_pen_dis.png");
    label = new QLabel(widgetArea);
    label->setObjectName(QStringLiteral("label"));
    comboBoxSpeed = new QComboBox(widgetArea);
    comboBoxSpeed->setObjectName(QStringLiteral("comboBoxSpeed"));
    comboBoxSpeed->setMinimumWidth(60);
    comboBoxSpeed->addItems({ "200", "400", "600", "800", "1000" });
    BtnRun = stripButton(widgetArea, "BtnRun", ":/res/images/8x/run.png");
    BtnStop = stripButton(widgetArea, "BtnStop", ":/res/images/8x/stoppython.png");
    // The casts give the list a single element type, which the loop needs to deduce it. The order
    // here is the order on the strip, from left to right.
    for (QWidget* w : { static_cast<QWidget*>(BtnNew), static_cast<QWidget*>(BtnInsert),
             static_cast<QWidget*>(BtnDelete), static_cast<QWidget*>(BtnEdit),
             static_cast<QWidget*>(BtnDraw) })
        strip->addWidget(w);
    strip->addItem(expanding(40, 20));
    strip->addWidget(label);
    strip->addWidget(comboBoxSpeed);
    strip->addWidget(BtnRun);
    strip->addWidget(BtnStop);
    control->addWidget(widgetArea);
    widget = namedWidget(widgetControl, "widget");
    tightLayout<QHBoxLayout>(widget, "horizontalLayout");
    control->addWidget(widget);
    control->addItem(expanding(40, 20));
    verticalLayout_2->addWidget(widgetControl);
    graphicsView = namedWidget(drawArea, "graphicsView");
    graphicsView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Left empty here; the constructor puts the canvas into the middle cell.
    gridLayoutgraphicsViewDraw
        = tightLayout<QGridLayout>(graphicsView, "gridLayoutgraphicsViewDraw");
    verticalLayout_2->addWidget(graphicsView);
    horizontalLayout_2->addWidget(drawArea);

    toolBox = new QToolBox(page);
    toolBox->setObjectName(QStringLiteral("toolBox"));
    // Equal minimum and maximum fix the width, so a wider panel gives all the extra space to the
    // drawing area.
    toolBox->setMinimumWidth(265);
    toolBox->setMaximumWidth(265);
    toolBox->setLineWidth(0);
    toolBox->layout()->setSpacing(2);
    const QIcon sectionIcon(QStringLiteral(":/res/images/8x/itemdown.png"));

    pageImage = namedWidget(toolBox, "pageImage");
    pageImage->setMaximumWidth(260);
    auto* gridLayout = tightLayout<QGridLayout>(pageImage, "gridLayout");
    widget_3 = namedWidget(pageImage, "widget_3");
    auto* verticalLayout = tightLayout<QVBoxLayout>(widget_3, "verticalLayout");
    // Replaces the zero spacing that tightLayout has just set.
    verticalLayout->setSpacing(6);
    listWidget = new QListWidget(widget_3);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    widget_4 = namedWidget(widget_3, "widget_4");
    tightLayout<QHBoxLayout>(widget_4, "horizontalLayout_4");
    verticalLayout->addWidget(listWidget);
    verticalLayout->addWidget(widget_4);
    gridLayout->addWidget(widget_3, 0, 0);
    toolBox->addItem(pageImage, sectionIcon, QString());

    pageText = namedWidget(toolBox, "pageText");
    pageText->setMaximumWidth(260);
    auto* verticalLayout_4 = tightLayout<QVBoxLayout>(pageText, "verticalLayout_4");
    plainTextEdit = new QPlainTextEdit(pageText);
    plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    plainTextEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout_3"));
    fontComboBox = new QFontComboBox(pageText);
    fontComboBox->setObjectName(QStringLiteral("fontComboBox"));
    fontComboBox->setMinimumHeight(26);
    btn_AddText = pushButton(pageText, "btn_AddText");
    btn_AddText->setMinimumSize(50, 26);
    row->addWidget(fontComboBox);
    row->addWidget(btn_AddText);
    frame = new QFrame(pageText);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setMaximumHeight(50);
    auto* styles = new QHBoxLayout(frame);
    styles->setObjectName(QStringLiteral("horizontalLayout_5"));
    btnBold = pushButton(frame, "btnBold");
    btnUnderline = pushButton(frame, "btnUnderline");
    btnItalic = pushButton(frame, "btnItalic");
    for (QPushButton* b : { btnBold, btnUnderline, btnItalic }) {
        // Checkable, because the pressed state is where the chosen text style is kept: changedFont
        // reads it back whenever the font family changes.
        b->setCheckable(true);
        styles->addWidget(b);
    }
    verticalLayout_4->addWidget(plainTextEdit, 6);
    verticalLayout_4->addLayout(row, 2);
    verticalLayout_4->addWidget(frame, 2);
    verticalLayout_4->addItem(expanding(20, 160, false));
    toolBox->addItem(pageText, sectionIcon, QString());

    pagePen = namedWidget(toolBox, "pagePen");
    horizontalLayoutWidget = namedWidget(pagePen, "horizontalLayoutWidget");
    // The pen page has no layout of its own, so its children are placed by fixed coordinates and a
    // new control needs its own free rectangle.
    horizontalLayoutWidget->setGeometry(0, 10, 263, 41);
    auto* zRow = tightLayout<QHBoxLayout>(horizontalLayoutWidget, "movePenHeightWidget");
    label_2 = new QLabel(horizontalLayoutWidget);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setAlignment(Qt::AlignCenter);
    btnZDown = pushButton(horizontalLayoutWidget, "btnZDown");
    btnZUp = pushButton(horizontalLayoutWidget, "btnZUp");
    lineEditZnumber = new QLineEdit(horizontalLayoutWidget);
    lineEditZnumber->setObjectName(QStringLiteral("lineEditZnumber"));
    for (QWidget* w : { static_cast<QWidget*>(label_2), static_cast<QWidget*>(btnZDown),
             static_cast<QWidget*>(btnZUp), static_cast<QWidget*>(lineEditZnumber) }) {
        w->setFixedSize(60, 25);
        zRow->addWidget(w);
    }
    label_3 = new QLabel(pagePen);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setGeometry(10, 60, 60, 25);
    label_3->setAlignment(Qt::AlignCenter);
    horizontalSliderStep = new QSlider(Qt::Horizontal, pagePen);
    horizontalSliderStep->setObjectName(QStringLiteral("horizontalSliderStep"));
    horizontalSliderStep->setGeometry(70, 60, 191, 31);
    // Whole steps from 1 to 10. The value is passed as the Z change when Z- or Z+ is pressed.
    horizontalSliderStep->setRange(1, 10);
    horizontalSliderStep->setPageStep(1);
    horizontalSliderStep->setValue(5);
    horizontalSliderStep->setTickPosition(QSlider::TicksAbove);
    btnSetPen = pushButton(pagePen, "btnSetPen");
    btnSetPen->setGeometry(70, 100, 191, 71);
    btnSetPen->setIcon(Pictures::icon(QStringLiteral(":/res/images/8x/setpen.png")));
    btnSetPen->setIconSize(QSize(24, 24));
    toolBox->addItem(pagePen, sectionIcon, QString());

    // An empty section that onBtnPageClicked opens in place of a section being closed, since a
    // toolbox keeps one page open at all times. The constructor hides its title.
    PageTemp = namedWidget(toolBox, "PageTemp");
    toolBox->addItem(PageTemp, QString());
    horizontalLayout_2->addWidget(toolBox);

    retranslateUi(page);
    toolBox->setCurrentWidget(pagePen);
}

void Ui_drawingpanel::retranslateUi(QWidget* page)
{
    Q_UNUSED(page)
    auto tr = [](const char* text) { return QCoreApplication::translate("drawingpanel", text); };
    BtnNew->setText(tr("New"));
    BtnInsert->setText(tr("Insert"));
    BtnDelete->setText(tr("Delete"));
    BtnEdit->setText(tr("Edit"));
    BtnDraw->setText(tr("Draw"));
    label->setText(tr("Speed"));
    BtnRun->setText(tr("Run"));
    BtnStop->setText(tr("Stop"));
    btn_AddText->setText(tr("Add"));
    btnBold->setText(tr("B"));
    btnUnderline->setText(tr("U"));
    btnItalic->setText(tr("I"));
    label_2->setText(tr("Z:"));
    btnZDown->setText(tr("Z-"));
    btnZUp->setText(tr("Z+"));
    label_3->setText(tr("Step:"));
    btnSetPen->setText(tr("Set pen height"));
    // These titles are more than labels: onBtnPageClicked tells the sections apart by them, so no
    // two may be the same in any language.
    toolBox->setItemText(toolBox->indexOf(pageImage), tr("Pattern selection"));
    toolBox->setItemText(toolBox->indexOf(pageText), tr("Write"));
    toolBox->setItemText(toolBox->indexOf(pagePen), tr("Pen set"));
    // The constructor finds this title button by comparing its text with the literal
    // "btnPageTemp", so the text has to stay the same in translation.
    toolBox->setItemText(toolBox->indexOf(PageTemp), tr("btnPageTemp"));
}

drawingpanel::drawingpanel(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_drawingpanel)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAutoFillBackground(true);

    m_view = new GraphicsView(ui->graphicsView);
    m_view->setStyleSheet(QStringLiteral("border-image:url(:res/images/8x/drawbacklight.png);"));
    QGridLayout* grid = ui->gridLayoutgraphicsViewDraw;
    // The canvas has a fixed size, so stretching spacers on its four sides take up the rest of the
    // area and keep it centred.
    grid->addWidget(m_view, 1, 1);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Expanding), 2, 1);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Expanding), 1, 0);
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Expanding), 1, 3);

    // Built as the product has it, but no control opens it.
    m_shapeMenu = new QMenu(this);
    auto* menuStyle = new CustomIconStyle;
    // A widget does not take ownership of a style set on it, so the menu is made its parent to
    // have it deleted along with the menu.
    menuStyle->setParent(m_shapeMenu);
    m_shapeMenu->setStyle(menuStyle);
    for (const char* shape : { QT_TR_NOOP("Line"), QT_TR_NOOP("Rect"), QT_TR_NOOP("Triangle"),
             QT_TR_NOOP("Circular"), QT_TR_NOOP("Ellipse") }) {
        // The untranslated name gives the icon file: "Rect" becomes
        // ":/res/images/8x/draw/rect.png". Translation happens only for the visible text below.
        const QString icon = QStringLiteral(":/res/images/8x/draw/%1.png")
                                 .arg(QString::fromLatin1(shape).toLower());
        m_shapeMenu->addAction(Pictures::icon(icon), tr(shape));
    }

    ui->listWidget->setViewMode(QListView::IconMode);
    ui->listWidget->setIconSize(QSize(kThumb, kThumb));
    ui->listWidget->setResizeMode(QListView::Adjust);
    // In icon mode items can be dragged about by default; Static keeps the thumbnails in their
    // grid.
    ui->listWidget->setMovement(QListView::Static);
    ui->listWidget->setSpacing(10);
    loadSamples();

    connect(m_view, &GraphicsView::syncDrawing, this, &drawingpanel::OnSigDrawingState);
    // Shown once the device's line has been handled: the link is still delivering it.
    connect(m_view, &GraphicsView::runFailed, this, [this](int point, int count, QString reply) {
        QTimer::singleShot(0, this, [this, point, count, reply] {
            // The reply is filled in last, so a "%1" within the device's answer is not taken for a
            // placeholder.
            const QString text
                = tr("The drawing stopped at point %1 of %2: the device answered \"%3\".")
                      .arg(point)
                      .arg(count)
                      .arg(reply);
            // The text holds whatever the device sent. If it could pass for markup it is converted
            // first, so that the box shows the characters as they arrived.
            XMessageBox::warning(this, tr("Warning"),
                Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text);
        });
    });
    connect(ui->BtnNew, &QToolButton::clicked, this, &drawingpanel::OnButtonClearClicked);
    connect(ui->BtnRun, &QToolButton::clicked, this, &drawingpanel::OnButtonRunClicked);
    connect(ui->BtnStop, &QToolButton::clicked, this, &drawingpanel::OnButtonStopClicked);
    connect(ui->BtnEdit, &QToolButton::clicked, this, &drawingpanel::OnButtonEditClicked);
    connect(ui->BtnDraw, &QToolButton::clicked, this, &drawingpanel::OnButtonDrawClicked);
    connect(ui->BtnInsert, &QToolButton::clicked, this, &drawingpanel::OnButtonInsertClicked);
    connect(ui->BtnDelete, &QToolButton::clicked, this, &drawingpanel::OnButtonDeleteClicked);
    connect(ui->fontComboBox, &QFontComboBox::currentFontChanged, this, &drawingpanel::changedFont);
    connect(ui->btn_AddText, &QPushButton::clicked, this, &drawingpanel::OnBtnAddTextClicked);
    connect(ui->btnBold, &QPushButton::clicked, this, &drawingpanel::onBtnBoldClicked);
    connect(ui->btnUnderline, &QPushButton::clicked, this, &drawingpanel::onBtnUnderlineClicked);
    connect(ui->btnItalic, &QPushButton::clicked, this, &drawingpanel::onBtnItalicClicked);

    // Gives the editor the same size that changedFont applies later, so the text does not jump
    // when the first font is picked.
    QFont font = ui->fontComboBox->currentFont();
    font.setPointSize(kTextPointSize);
    ui->plainTextEdit->setFont(font);

    ui->BtnRun->show();
    ui->BtnStop->hide();
    // OnButtonDrawClicked flips the mode, so setting draw mode first makes the panel start in edit
    // mode, with the icons and styles of both buttons set to match.
    m_view->setDrawMode(true);
    OnButtonDrawClicked();
    m_view->setFixedSize(kCanvasWidth, kCanvasHeight);

    connect(ui->btnZDown, &QPushButton::clicked, this, &drawingpanel::onbtnZDownClicked);
    connect(ui->btnZUp, &QPushButton::clicked, this, &drawingpanel::onbtnZUpClicked);
    connect(ui->btnSetPen, &QPushButton::clicked, this, &drawingpanel::onBtnSetPenHeightClicked);
    ui->lineEditZnumber->installEventFilter(this);
    // The guard follows the focus that arms the pen field's wheel (eventFilter asks it).
    WheelGuard::install(ui->lineEditZnumber);
    // The run's speed and the pen's step change only under a wheel the user turns on them.
    WheelGuard::install(ui->comboBoxSpeed);
    WheelGuard::install(ui->horizontalSliderStep);
    auto* validator = new QDoubleValidator(-100, 300, 1, ui->lineEditZnumber);
    // The C locale makes the point the decimal separator whatever the user's settings are. The
    // range is repeated in zField, and the two have to be changed together.
    validator->setLocale(QLocale::c());
    ui->lineEditZnumber->setValidator(validator);

    // The "button" property holds the title of the open section. It starts with the pen section,
    // which setupUi has opened, so that a first click on that title already closes it.
    ui->toolBox->setProperty("button", ui->toolBox->itemText(ui->toolBox->indexOf(ui->pagePen)));
    // The title buttons only: the buttons inside the sections are deeper down, and a second
    // press on one of them would read as a second click on the open section's title.
    const QList<QAbstractButton*> titles
        = ui->toolBox->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (QAbstractButton* title : titles) {
        if (title->text() == QLatin1String("btnPageTemp"))
            title->hide();
        connect(title, &QAbstractButton::clicked, this, &drawingpanel::onBtnPageClicked);
    }
    ui->PageTemp->hide();
}

// The canvas is deleted while ui still exists, because its syncDrawing signal ends in
// OnSigDrawingState, which uses ui. The pointer is then cleared, as many methods take a null
// canvas to mean there is nothing to do. The remaining widgets are children of the panel and go
// with it.
drawingpanel::~drawingpanel()
{
    delete m_view;
    m_view = nullptr;
    delete ui;
}

// Keeps the panel whose pose fields moveRovanaZ reads, without owning it. Null is accepted: it
// clears the pointer and the flag and connects nothing.
void drawingpanel::setXmlPanel(XmlPanel* panel)
{
    m_xmlPanel = panel;
    m_penHeightChanged = false;
    if (!panel)
        return;
    connect(panel, &XmlPanel::penHeightChanged, this, &drawingpanel::onPenHeightChanged);
    connect(panel, &XmlPanel::updateZNumber, this, &drawingpanel::onUpdateZnumber);
}

bool drawingpanel::isRunning() const { return m_view && m_view->isRunning(); }

// The text after the last dot, in its own letter case: "plan.v2.nc" gives "nc". A path without a
// dot comes back whole.
QString drawingpanel::fileSuffix(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.mid(dot + 1);
}

// Chooses the reader by suffix: "nc" goes to the move program reader, anything else is read as
// "x,y,z" lines. Both replace the strokes on the canvas, but a file that cannot be read leaves
// them as they were.
void drawingpanel::openFile(QString path)
{
    if (!m_view)
        return;
    // The readers write the count only on success, so it has to start at 0 for the case of a
    // fault.
    int skipped = 0;
    const QString fault = fileSuffix(path) == QLatin1String("nc")
        ? m_view->loadNcProgram(path, &skipped)
        : m_view->loadDrawing(path, &skipped);
    tellOpened(fault, skipped);
}

// A fault means nothing was loaded and is a warning. Skipped lines mean the rest was loaded, so
// their count is given as information; with neither, the user sees no message.
void drawingpanel::tellOpened(const QString& fault, int skipped)
{
    if (!fault.isEmpty())
        showFault(fault);
    else if (skipped > 0)
        XMessageBox::information(this, QString(),
            tr("Lines of the file that could not be read and were skipped: %1").arg(skipped));
}

void drawingpanel::stopDrawing() { OnButtonStopClicked(); }

// Resets the buttons at once instead of waiting for the canvas to report the end of the run. Also
// reached through stopDrawing and when the panel is hidden.
void drawingpanel::OnButtonStopClicked()
{
    ui->BtnRun->show();
    ui->BtnStop->hide();
    if (m_view)
        m_view->stopRun();
}

// Reads "x,y,z" drawings whatever the name of the chosen file; openFile is the one that also
// handles move programs.
void drawingpanel::OnButtonOpen()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open File"), QStringLiteral("./data/"), tr("Data Files(*.txt)"));
    if (path.isEmpty() || !m_view)
        return;
    int skipped = 0;
    const QString fault = m_view->loadDrawing(path, &skipped);
    tellOpened(fault, skipped);
}

void drawingpanel::OnButtonSave()
{
    QString path = QFileDialog::getSaveFileName(
        this, tr("Save File"), appDir() + QStringLiteral("/data/"), tr("Draw Files(*.txt)"));
    if (path.isEmpty() || !m_view)
        return;
    if (!path.contains(QLatin1String(".txt")))
        path += QLatin1String(".txt");
    // saveDrawing returns an empty text on success, and showFault stays silent on that.
    showFault(m_view->saveDrawing(path));
}

void drawingpanel::OnButtonClearClicked()
{
    if (m_view)
        m_view->clearScene();
}

void drawingpanel::OnButtonRunClicked()
{
    // Checked before anything changes, so without a connection the Run button stays in place and
    // the arm's feed is left alone.
    if (!serial().isOpen()) {
        XMessageBox::warning(this, tr("Warning"), tr("No machine connected"));
        return;
    }
    if (QArm6* arm = currentArm()) {
        bool ok = false;
        // The feed has to be with the arm before the run starts. The entry "400" gives 400; a text
        // that is no whole number gives 0.
        const uint feed = ui->comboBoxSpeed->currentText().toUInt(&ok, 10);
        arm->setFeed(ok ? int(feed) : 0);
    }
    // The buttons are swapped before the start, so that a syncDrawing signal sent while startRun
    // is working has the last word.
    ui->BtnRun->hide();
    ui->BtnStop->show();
    m_view->startRun();
}

void drawingpanel::OnButtonEditClicked() { OnButtonDrawClicked(); }

// Flips between draw and edit mode. The Edit button comes here too, so either button changes the
// mode, whichever of them is lit.
void drawingpanel::OnButtonDrawClicked()
{
    if (!m_view)
        return;
    const bool drawMode = !m_view->isDrawMode();
    m_view->setDrawMode(drawMode);
    // The "_dis" icons belong to the button of the mode that is off: in draw mode Edit gets the
    // dimmed icon and the inactive style, and Draw gets the opposite pair.
    ui->BtnEdit->setIcon(
        Pictures::icon(drawMode ? QStringLiteral(":/res/images/8x/draw_edit_dis.png")
                                : QStringLiteral(":/res/images/8x/draw_edit.png")));
    ui->BtnEdit->setStyleSheet(QLatin1String(drawMode ? kInactiveTab : kActiveTab));
    ui->BtnDraw->setIcon(
        Pictures::icon(drawMode ? QStringLiteral(":/res/images/8x/draw_pen.png")
                                : QStringLiteral(":/res/images/8x/draw_pen_dis.png")));
    ui->BtnDraw->setStyleSheet(QLatin1String(drawMode ? kActiveTab : kInactiveTab));
}

void drawingpanel::OnButtonInsertClicked()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Image File"),
        appDir() + QStringLiteral("/data/"),
        tr("Image Files(*.jpg *.png *.bmp *.svg);; JPEG Files(*.jpg);; PNG Files(*.png);; BMP "
           "Files(*.bmp);; SVG Files(*.svg)"));
    if (!path.isEmpty() && m_view)
        insertPicture(path);
}

void drawingpanel::OnButtonDeleteClicked()
{
    if (m_view)
        m_view->deleteSelected();
}

void drawingpanel::OnBtnAddTextClicked()
{
    const QString text = ui->plainTextEdit->toPlainText();
    if (!m_view || text.isEmpty())
        return;
    QFont font = ui->fontComboBox->currentFont();
    font.setPointSize(kTextPointSize);
    m_view->addText(text, font);
}

// The combo box hands over a font that knows nothing of the style buttons, so bold, underline and
// italic are put back from their pressed states. Otherwise a new family would drop the style while
// its button stayed down.
void drawingpanel::changedFont(QFont f)
{
    f.setPointSize(kTextPointSize);
    if (ui->btnBold->isChecked())
        f.setBold(true);
    if (ui->btnUnderline->isChecked())
        f.setUnderline(true);
    if (ui->btnItalic->isChecked())
        f.setItalic(true);
    ui->plainTextEdit->setFont(f);
}

// Follows the canvas, so the buttons are also right when a run begins or ends without a click on
// them.
void drawingpanel::OnSigDrawingState(bool bDrawing)
{
    ui->BtnRun->setVisible(!bDrawing);
    ui->BtnStop->setVisible(bDrawing);
}

// Takes the picture's path from the item widget's icon text, where loadSamples has stored it. A
// null item or one without a widget does nothing.
void drawingpanel::On_listWidgetItem(QListWidgetItem* item)
{
    QWidget* holder = item ? ui->listWidget->itemWidget(item) : nullptr;
    if (holder && m_view)
        insertPicture(holder->windowIconText());
}

// Needs a canvas: both callers test m_view first.
void drawingpanel::insertPicture(const QString& path) { showFault(m_view->insertPicture(path)); }

// Accepts the result of any canvas call directly, since an empty text means success and shows
// nothing.
void drawingpanel::showFault(const QString& fault)
{
    // The reason names the file: shown as it stands, never laid out.
    if (!fault.isEmpty())
        XMessageBox::warning(this, tr("Warning"),
            Qt::mightBeRichText(fault) ? Qt::convertFromPlainText(fault) : fault);
}

void drawingpanel::onPenHeightChanged() { m_penHeightChanged = true; }

// Changes one attribute on a copy of the editor's font and sets the copy, so family, size and the
// other styles stay. The setter arrives as a pointer to a QFont member, which lets the three style
// buttons share this code.
void drawingpanel::setFontAttribute(void (QFont::*set)(bool), bool on)
{
    QFont font = ui->plainTextEdit->font();
    (font.*set)(on);
    ui->plainTextEdit->setFont(font);
}

void drawingpanel::onBtnBoldClicked()
{
    setFontAttribute(&QFont::setBold, ui->btnBold->isChecked());
}

void drawingpanel::onBtnUnderlineClicked()
{
    setFontAttribute(&QFont::setUnderline, ui->btnUnderline->isChecked());
}

void drawingpanel::onBtnItalicClicked()
{
    setFontAttribute(&QFont::setItalic, ui->btnItalic->isChecked());
}

// Fits the canvas into its area without changing its proportions, and gives the button strip the
// same width. The smaller of the two ratios decides: an area of 1600 by 1010 allows about 2.18 and
// exactly 2, so the canvas becomes 1470 by 1010. Cutting off the fractions keeps it within the
// area.
void drawingpanel::updateDrawRect()
{
    if (!m_view)
        return;
    const QSize area = ui->graphicsView->size();
    const double scale
        = std::min(double(area.width()) / kCanvasWidth, double(area.height()) / kCanvasHeight);
    const int width = int(kCanvasWidth * scale);
    m_view->setFixedSize(width, int(kCanvasHeight * scale));
    ui->widgetArea->setFixedWidth(width);
}

// Only shows the number. Setting the text sends no move, as that takes a step or the Return key.
void drawingpanel::onUpdateZnumber(QString number) { ui->lineEditZnumber->setText(number); }

void drawingpanel::onLineEditZnumberChanged(QString text) { Q_UNUSED(text) }

// The one description of the Z field that stepping, moving and setting the pen height all check
// against, so they accept the same numbers.
FieldText::NumberField drawingpanel::zField() const
{
    // The validator's range: it still lets an empty or half-typed text stand.
    return { ui->lineEditZnumber, QStringLiteral("Z"), { -100, 300 } };
}

// Works out the new Z from the field's text and then moves there. If the text cannot be stepped,
// the field stays as it is and nothing is sent.
void drawingpanel::stepZ(double delta)
{
    QString next;
    if (!FieldText::steppedNumber(this, zField(), delta, &next))
        return;
    // Written before the move, because moveRovanaZ reads Z from the field. With the link closed
    // the number still changes, but no line goes out.
    ui->lineEditZnumber->setText(next);
    moveRovanaZ();
}

// With the slider at 5 this passes -5, and Z+ passes 5.
void drawingpanel::onbtnZDownClicked() { stepZ(-ui->horizontalSliderStep->value()); }

void drawingpanel::onbtnZUpClicked() { stepZ(ui->horizontalSliderStep->value()); }

// Sends one absolute move (G90) that takes Z from this panel and the other five values from the
// jog panel. Everything is checked before the line is put together, so one bad field means that
// nothing is sent rather than part of a pose.
void drawingpanel::moveRovanaZ()
{
    if (!serial().isOpen())
        return;
    // The Z text that passes the check is the text that goes out; the jog panel's pose
    // fields pass their own.
    QString z;
    if (!FieldText::numberForWire(this, zField(), &z))
        return;
    QString pose[5];
    // There is no key for Z here, as its value comes from this panel's own field. The order
    // matters, since the line below picks the values by index.
    const char* const keys[5] = { "px", "py", "pa", "pb", "pc" };
    for (int i = 0; i < 5; ++i) {
        double value = 0;
        if (m_xmlPanel && !m_xmlPanel->checkedValue(QLatin1String(keys[i]), &value))
            return;
        pose[i] = PanelFormat::general(value);
    }
    // The first two values fill X and Y, the Z text comes third, and the last three fill A, B and
    // C. The feed is fixed at 2000; the speed box applies to runs only.
    const QString line = QStringLiteral("M20 G90 G00 X%1 Y%2 Z%3 A%4 B%5 C%6 F2000")
                             .arg(pose[0], pose[1], z, pose[2], pose[3], pose[4]);
    serial().send(line);
}

// Hands the checked Z to the arm as its drawing offset and sends no move from here. Without an arm
// of the right class the number is checked and then dropped.
void drawingpanel::onBtnSetPenHeightClicked()
{
    double z = 0;
    if (!FieldText::numberForWire(this, zField(), nullptr, &z))
        return;
    if (QArm6* arm = currentArm())
        arm->setDrawOffsetZ(float(z));
}

// Lets a second click on an open section's title close it. The toolbox's own slot was connected
// earlier and has already opened the clicked section. Starting at "Pen set", a click on "Pen set"
// finds the same title stored, so the empty page is opened and "btnPageTemp" is stored; the next
// click on "Pen set" finds a different title and leaves the section open.
void drawingpanel::onBtnPageClicked()
{
    // sender() is valid only while a signal is being delivered, so a direct call ends here.
    auto* title = qobject_cast<QAbstractButton*>(sender());
    if (!title)
        return;
    const QString previous = ui->toolBox->property("button").toString();
    ui->toolBox->setProperty("button", title->text());
    if (!previous.isEmpty() && previous == title->text()) {
        ui->toolBox->setCurrentWidget(ui->PageTemp);
        ui->toolBox->setProperty("button", QStringLiteral("btnPageTemp"));
    }
}

// Serves the Z field, on which the constructor installs it. The class name has to be exactly
// "QLineEdit", so objects of other classes pass straight through. Apart from a wheel turn that is
// used up here, events go on to the field as usual.
bool drawingpanel::eventFilter(QObject* watched, QEvent* event)
{
    if (qstrcmp(watched->metaObject()->className(), "QLineEdit") != 0)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel) {
        // Only a field the user clicked or tabbed into moves the pen; otherwise the turn
        // scrolls the section.
        if (WheelGuard::isUnfocusedWheel(watched, event))
            return QWidget::eventFilter(watched, event);
        // One wheel event is one step of 1, however large its delta and whatever the slider says.
        // A purely sideways turn has a delta of 0: it moves nothing but is still used up.
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0)
            stepZ(delta > 0 ? 1 : -1);
        // Taken here, so the section does not scroll away under the field being turned.
        event->accept();
        return true;
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The move goes out on release, and only if the press was seen here as well. A Return
        // pressed elsewhere, for example to close a dialog, and released after the focus came back
        // to this field therefore does not move the arm.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (event->type() == QEvent::KeyPress) {
                m_returnPressedOnZ = true;
            } else if (m_returnPressedOnZ) {
                // Cleared before the move, so that events handled while moveRovanaZ runs cannot
                // set it off a second time.
                m_returnPressedOnZ = false;
                moveRovanaZ();
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        // A press whose release goes to another widget must not count for a later release here.
        m_returnPressedOnZ = false;
    }
    return QWidget::eventFilter(watched, event);
}

// Hiding the panel stops the run, since its Stop button goes out of sight with it. This catches an
// explicit hide of a visible panel; hiding a parent widget does not come through here.
void drawingpanel::setVisible(bool visible)
{
    if (!visible && isVisible())
        OnButtonStopClicked();
    QWidget::setVisible(visible);
}

// Sees only keys that the focused child did not use, so typing a "d" into a text field does not
// delete the selection. The base class is not called, so other keys that arrive here go no further
// up.
void drawingpanel::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_D || event->key() == Qt::Key_Delete) && m_view)
        m_view->deleteSelected();
}

void drawingpanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateDrawRect();
}

// Fits the canvas to the area when the panel appears, replacing the base size that the constructor
// gave it.
void drawingpanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateDrawRect();
}

void drawingpanel::hideEvent(QHideEvent* event) { QWidget::hideEvent(event); }

// Fills the picture list from the samples folder; a missing folder leaves it empty. Each call that
// finds files also adds a click connection, so it belongs in the constructor, run once: after a
// second call one click would insert the picture twice.
void drawingpanel::loadSamples()
{
    ui->listWidget->clear();
    const QDir folder(getResDir() + QStringLiteral("samples/svg"));
    if (!folder.exists())
        return;
    // Sorted by name without regard to case; links and subfolders are left out.
    const QFileInfoList entries = folder.entryInfoList({ "*.png", "*.jpg", "*.svg" },
        QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString path = folder.path() + QLatin1Char('/') + entry.fileName();
        // A file that cannot be read gives a null pixmap of width 0, which skips the scaling. Its
        // item still appears, without a picture.
        QPixmap pixmap(path);
        // Only larger pictures are scaled, with their proportions kept: 120 by 40 becomes 60 by
        // 20, while 32 by 32 stays as it is.
        if (pixmap.width() > kThumb || pixmap.height() > kThumb)
            pixmap = pixmap.scaled(kThumb, kThumb, Qt::KeepAspectRatio, Qt::FastTransformation);
        // Created without a parent, because setItemWidget below hands it over to the list.
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("buttonDrawIconWidget"));
        // Carries the full path to On_listWidgetItem, as the item itself has no text or data to
        // find the file by.
        holder->setWindowIconText(path);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* picture = new QLabel(holder);
        picture->setPixmap(pixmap);
        layout->addWidget(picture);
        // Giving the list to the constructor appends the item, so no separate add is needed.
        auto* item = new QListWidgetItem(ui->listWidget);
        // The item has neither text nor icon to take a size from, so without this hint the row
        // would not make room for the thumbnail.
        item->setSizeHint(QSize(kThumb, kThumb));
        ui->listWidget->setSizeIncrement(kThumb, kThumb);
        ui->listWidget->setItemWidget(item, holder);
    }
    if (!entries.isEmpty())
        connect(ui->listWidget, &QListWidget::itemClicked, this, &drawingpanel::On_listWidgetItem);
}
