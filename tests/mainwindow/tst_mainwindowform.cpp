// The main window's form: its widget tree, names, geometry, texts and pictures.
#include "ui_mainwindow.h"

#include <QAction>
#include <QGridLayout>
#include <QMainWindow>
#include <QTextBlock>
#include <QTranslator>
#include <QtTest>

// Builds the Ui_MainWindow form on a fresh QMainWindow and compares the result with fixed
// expectations, without ever showing the window. The window and form pointers are shared through
// two members that are rebuilt around each test and each data row, so no test sees what another
// one changed. Functions ending in _data fill a table, and the function of the same name then runs
// once per row. Helpers count objects and spacers and bring images to one format for comparison.
// The translation tests build a second window while a translator is installed, because the form's
// texts are looked up during setupUi.
Q_DECLARE_METATYPE(QMargins)

namespace {
// Objects of the form: everything named below the window except Qt's own helpers.
QMap<QString, int> countByClass(QMainWindow& window)
{
    // Each object is counted under its exact class name, so a QLabel adds to "QLabel" and not also
    // to its base QFrame. The search is recursive, and layouts and actions are found as well
    // because they are QObjects too.
    QMap<QString, int> counts;
    for (QObject* o : window.findChildren<QObject*>()) {
        const QString name = o->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))
            || name.startsWith(QLatin1Char('_')))
            continue;
        counts[QString::fromLatin1(o->metaObject()->className())]++;
    }
    return counts;
}

// Descends into layouts nested directly in this one, but not into the layout of a widget held by
// it, because a widget item returns null from layout(). A caller that visits each widget's own
// layout once therefore counts no spacer twice. The pointer must not be null.
int countSpacers(QLayout* layout)
{
    int n = 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->spacerItem())
            ++n;
        else if (item->layout())
            n += countSpacers(item->layout());
    }
    return n;
}

// Premultiplied, as pixmaps hold pictures: comparing in that form loses nothing on either side.
QImage argb(const QImage& image)
{
    // QImage equality also compares the pixel format, so both sides of a comparison have to pass
    // through here. A null image stays null.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage resourceImage(const QString& path)
{
    // A path that cannot be loaded gives a null image, not an error. Two null images compare
    // equal, so a caller that must notice a lost picture has to test for null itself.
    return argb(QImage(QStringLiteral(":/res/images/") + path));
}

// Marks every text looked up in the main window's context, so the test sees the look-up.
class MarkingTranslator : public QTranslator {
public:
    // Replaces the catalogue look-up with a rule: in the context "MainWindow" the source "COMMAND"
    // becomes "@COMMAND". The source is decoded as UTF-8, which keeps the Chinese action texts
    // intact behind the mark.
    QString translate(
        const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "MainWindow") == 0)
            return QStringLiteral("@") + QString::fromUtf8(source);
        // A null string means that this translator has no translation, so Qt goes on to the next
        // translator or falls back to the source text. Texts of other contexts thus stay unmarked.
        return QString();
    }
    // The base class reports itself empty when no catalogue is loaded. This translator makes its
    // texts without one, so it has to say that it is not empty.
    bool isEmpty() const override { return false; }
};
}

// Qt Test runs the private slots as tests in the order of their declaration, except init, cleanup
// and the _data functions, which it calls by their names. A new table-driven test needs both
// slots, with names that differ only in the _data suffix.
class TestMainWindowForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void holdsEveryMemberByClass();
    void windowTakesNameOnlyWhenUnnamed();
    void windowProperties();
    void actionsAreChineseAndUnplaced();
    void regionsSitInTheCentralGrid();
    void tabColumnOrderAndIcons_data();
    void tabColumnOrderAndIcons();
    void onlyHomeTabStartsDisabled();
    void fixedGeometries_data();
    void fixedGeometries();
    void sizeLimits_data();
    void sizeLimits();
    void layoutSpacingAndMargins_data();
    void layoutSpacingAndMargins();
    void stackedPagesInOrderAndFirstShown();
    void connectionBarContents();
    void contentAreaIsEmptyLayoutForPages();
    void statusLineIsRedTenPoint();
    void homePageFontReachesChildren();
    void examplesTableIsReadOnly();
    void helpTextHasTenParagraphsInSimSun();
    void picturesAreScaledResources_data();
    void picturesAreScaledResources();
    void textsGoThroughMainWindowContext();
    void cataloguesTranslateTheForm_data();
    void cataloguesTranslateTheForm();

private:
    // Root of the widget tree. Deleting it deletes the form's widgets, layouts and actions with
    // it.
    QMainWindow* m_window = nullptr;
    // Gives access to the form's objects by member name. The pointers are valid only as long as
    // m_window lives.
    Ui_MainWindow* m_ui = nullptr;
};

// Runs before each test and again before each row of a table-driven test. The window is passed in
// without an object name, which the test of the default name relies on.
void TestMainWindowForm::init()
{
    m_window = new QMainWindow;
    m_ui = new Ui_MainWindow;
    m_ui->setupUi(m_window);
}

// Runs after each test or row, also when it failed, so both objects are released on every path.
// The form object goes first while the widgets it points to still exist, and resetting the
// pointers leaves nothing dangling between tests.
void TestMainWindowForm::cleanup()
{
    delete m_ui;
    m_ui = nullptr;
    delete m_window;
    m_window = nullptr;
}

void TestMainWindowForm::holdsEveryMemberByClass()
{
    const QMap<QString, int> counts = countByClass(*m_window);
    // The whole map is compared, so a class missing from this list fails just like a wrong count.
    // Adding a named object to the form means raising its number here. The five QStackedWidgets,
    // for example, are stackedWidgetMain, stackedWidgetConnect, stackedWidget,
    // stackedWidgetExample and stackedWidgetTool.
    const QMap<QString, int> expected = {
        { "QAction", 4 },
        { "QWidget", 33 },
        { "QLabel", 47 },
        { "QToolButton", 32 },
        { "QPushButton", 9 },
        { "QGroupBox", 8 },
        { "QFrame", 6 },
        { "QStackedWidget", 5 },
        { "QComboBox", 3 },
        { "QTableWidget", 1 },
        { "QTextBrowser", 1 },
        { "QGridLayout", 11 },
        { "QHBoxLayout", 10 },
        { "QVBoxLayout", 8 },
    };
    QCOMPARE(counts, expected);

    // Spacers are not QObjects, so findChildren cannot return them and the class count above
    // misses them. They are reached through the layouts instead: each widget's own layout is the
    // start, and countSpacers follows the nested ones.
    int spacers = 0;
    for (QWidget* w : m_window->findChildren<QWidget*>()) {
        if (w->layout() && !w->objectName().startsWith(QLatin1String("qt_")))
            spacers += countSpacers(w->layout());
    }
    QCOMPARE(spacers, 14);
}

// Covers both cases of the naming rule. The window from init had no name and receives
// "MainWindow", while one named "Shell" beforehand keeps its name after setupUi.
void TestMainWindowForm::windowTakesNameOnlyWhenUnnamed()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("MainWindow"));
    QMainWindow named;
    named.setObjectName(QStringLiteral("Shell"));
    Ui_MainWindow ui;
    ui.setupUi(&named);
    QCOMPARE(named.objectName(), QStringLiteral("Shell"));
}

void TestMainWindowForm::windowProperties()
{
    // The window is never shown, so this is the size given by the form, before a screen or window
    // manager could change it.
    QCOMPARE(m_window->size(), QSize(1362, 775));
    QCOMPARE(m_window->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(m_window->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Rovana Studio"));
    QVERIFY(m_window->styleSheet().isEmpty());
    QCOMPARE(m_window->centralWidget(), m_ui->centralWidget);
}

void TestMainWindowForm::actionsAreChineseAndUnplaced()
{
    const QList<QPair<QAction*, QString>> actions = { { m_ui->close, QStringLiteral("关闭") },
        { m_ui->settings, QStringLiteral("设置") }, { m_ui->script, QStringLiteral("脚本") },
        { m_ui->actionAbout, QStringLiteral("关于") } };
    // The actions belong to the window, so they are deleted with it, but no menu, tool bar or
    // other widget has them added. No translator is installed here, so the texts are the source
    // texts themselves.
    for (const auto& a : actions) {
        QCOMPARE(a.first->text(), a.second);
        QCOMPARE(a.first->parent(), m_window);
        QVERIFY(a.first->associatedWidgets().isEmpty());
        QVERIFY(a.first->shortcut().isEmpty());
    }
}

void TestMainWindowForm::regionsSitInTheCentralGrid()
{
    QGridLayout* grid = m_ui->gridLayout;
    // Packs a widget's grid position into one list, so that a single comparison covers row,
    // column, row span and column span, in that order.
    auto cell = [grid](QWidget* w) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rowSpan, &columnSpan);
        return QList<int> { row, column, rowSpan, columnSpan };
    };
    // Read together, the three cells describe the frame of the window: the title region starts at
    // column 0 of row 0 and spans columns 0 to 2, and below it in row 1 stand bottomControl in
    // column 0 and the main stack in column 2.
    QCOMPARE(cell(m_ui->bottomControl), (QList<int> { 1, 0, 1, 1 }));
    QCOMPARE(cell(m_ui->widgetTitel), (QList<int> { 0, 0, 1, 3 }));
    QCOMPARE(cell(m_ui->stackedWidgetMain), (QList<int> { 1, 2, 1, 1 }));
    QCOMPARE(grid->spacing(), 0);
    // The title bar's buttons live in their two frames, in the order the user sees them.
    QCOMPARE(m_ui->btnTitleLanguage->parentWidget(), m_ui->frameMainSet);
    QCOMPARE(m_ui->btnTitleClose->parentWidget(), m_ui->frameSizeContorl);
    // Indexes count layout items from 0, so positions 0 and 2 put exactly one item between the
    // minimise and close buttons.
    QCOMPARE(m_ui->horizontalLayout_2->indexOf(m_ui->btnTitleMin), 0);
    QCOMPARE(m_ui->horizontalLayout_2->indexOf(m_ui->btnTitleClose), 2);
    QCOMPARE(m_ui->btnTitleLanguage->font().pointSize(), 8);
    QCOMPARE(m_ui->btnTitleLanguage->text(), QStringLiteral("EN"));
    QCOMPARE(m_ui->btnAppUpdate->text(), QStringLiteral("\u2191"));
    QCOMPARE(m_ui->btnErrorLog->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The icon-only style keeps the text from being drawn but does not remove it, so it can still
    // be read back.
    QCOMPARE(m_ui->btnErrorLog->text(), QStringLiteral("LOG"));
    QCOMPARE(m_ui->labelTitleVersion->parentWidget(), m_ui->widget_2);
}

void TestMainWindowForm::tabColumnOrderAndIcons_data()
{
    // The position is the index in verticalLayout. The last two columns hold bare file names,
    // which the test completes with the folder and the extension.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("iconSize");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("disabled");
    // The home tab differs from the other rows in two ways: its icon is 64 pixels wide instead of
    // 28 or 30, and the same picture serves the normal and the disabled state.
    QTest::newRow("home") << "buttonHome" << 0 << "HOME" << 64 << "left_Icon"
                          << "left_Icon";
    QTest::newRow("command") << "buttonDebug" << 1 << "COMMAND" << 28 << "lefg_cmd"
                             << "lefg_cmd_hover";
    QTest::newRow("teaching") << "buttonTeach" << 2 << "TEACHING" << 28 << "left_teach"
                              << "left_teach_hover";
    QTest::newRow("blockly") << "buttonBlockly" << 3 << "BLOCKLY" << 28 << "lefg_blockly"
                             << "lefg_blockly_hover";
    QTest::newRow("drawing") << "buttonDraw" << 4 << "DRAWING" << 28 << "left_draw"
                             << "left_draw_hover";
    QTest::newRow("python") << "buttonPython" << 5 << "PYTHON" << 28 << "left_python"
                            << "left_python_hover";
    QTest::newRow("gcode") << "buttonGcode" << 6 << "GCODE" << 28 << "left_gcode"
                           << "left_gcode_hover";
    QTest::newRow("scratch") << "buttonScratch" << 7 << "SCRATCH" << 30 << "left_scratch"
                             << "left_scratch_hover";
    QTest::newRow("box") << "buttonControlBox" << 8 << "Box" << 30 << "left_controlbox"
                         << "left_controlbox_hover";
    QTest::newRow("setting") << "buttonSetting" << 9 << "SETTING" << 28 << "left_set"
                             << "left_set_hover";
}

void TestMainWindowForm::tabColumnOrderAndIcons()
{
    QFETCH(QString, name);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(int, iconSize);
    QFETCH(QString, normal);
    QFETCH(QString, disabled);
    // Searching below bottomControl, not the whole window, also proves that the tab sits inside
    // the column. A wrong name or class gives null, which the next line catches before the pointer
    // is used.
    auto* button = m_ui->bottomControl->findChild<QToolButton*>(name);
    QVERIFY(button);
    QCOMPARE(m_ui->verticalLayout->indexOf(button), position);
    QCOMPARE(button->text(), text);
    QCOMPARE(button->iconSize(), QSize(iconSize, iconSize));
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // The name "left_teach" becomes "8x/left_teach.png" here and ":/res/images/8x/left_teach.png"
    // in resourceImage.
    const QImage normalImage = resourceImage(QStringLiteral("8x/%1.png").arg(normal));
    const QImage disabledImage = resourceImage(QStringLiteral("8x/%1.png").arg(disabled));
    QVERIFY(!normalImage.isNull());
    // The icon is asked for its pixmap at the picture's own size, because a smaller request would
    // return a scaled copy whose pixels differ from the file.
    QCOMPARE(argb(button->icon().pixmap(normalImage.size(), QIcon::Normal).toImage()), normalImage);
    // The tab of the page on show is disabled and shows its highlighted image.
    QCOMPARE(argb(button->icon().pixmap(disabledImage.size(), QIcon::Disabled).toImage()),
        disabledImage);
    // The spacer after the ten tabs takes the rest of the column.
    QCOMPARE(m_ui->verticalLayout->count(), 11);
    QVERIFY(m_ui->verticalLayout->itemAt(10)->spacerItem());
}

void TestMainWindowForm::onlyHomeTabStartsDisabled()
{
    // Names starting with "qt_" belong to helper widgets that Qt creates inside its own controls,
    // so their state is not the form's to decide.
    for (QWidget* w : m_window->findChildren<QWidget*>()) {
        if (w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // isEnabled() also takes the ancestors into account, so a disabled container would show up
        // here through each of its children. One comparison covers both cases: false is expected
        // for buttonHome and true for the others.
        QCOMPARE(w->isEnabled(), w != m_ui->buttonHome);
        // isHidden() reports the widget's own flag, so it stays meaningful although the window is
        // never shown, where isVisible() would be false throughout. Pages of a stack are exempt,
        // because a QStackedWidget hides the pages that are not current.
        QVERIFY2(!w->isHidden() || w->objectName().startsWith(QLatin1String("page"))
                || qobject_cast<QStackedWidget*>(w->parentWidget()),
            qPrintable(w->objectName() + " is hidden in the form"));
    }
}

void TestMainWindowForm::fixedGeometries_data()
{
    // A geometry is relative to the parent widget, so each row names the parent too. The same
    // rectangle under another parent would be another place in the window.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("labelTitleVersion") << "labelTitleVersion"
                                       << "widget_2" << QRect(0, 7, 61, 21) << "";
    QTest::newRow("comPort") << "comPort"
                             << "widgetVersion" << QRect(260, 10, 101, 31) << "";
    QTest::newRow("line_2") << "line_2"
                            << "widgetVersion" << QRect(0, 15, 15, 21) << "";
    QTest::newRow("label_2") << "label_2"
                             << "widgetVersion" << QRect(210, 10, 49, 28) << "Com:";
    QTest::newRow("line_4") << "line_4"
                            << "widgetVersion" << QRect(0, 57, 15, 21) << "";
    QTest::newRow("labelRovana") << "labelRovana"
                                 << "widgetVersion" << QRect(10, 57, 191, 21) << "";
    QTest::newRow("line_3") << "line_3"
                            << "widgetVersion" << QRect(200, 57, 15, 21) << "";
    QTest::newRow("labelBox") << "labelBox"
                              << "widgetVersion" << QRect(210, 57, 191, 21) << "";
    QTest::newRow("comboBox") << "comboBox"
                              << "widgetVersion" << QRect(80, 10, 111, 31) << "";
    QTest::newRow("line_5") << "line_5"
                            << "widgetVersion" << QRect(200, 15, 15, 21) << "";
    QTest::newRow("label_3") << "label_3"
                             << "widgetVersion" << QRect(10, 10, 71, 28) << "Device";
    // The button joins the port list without a gap: comPort starts at x 260 and is 101 wide, so
    // the next free column is 361, where this one begins. Moving or widening one of them means
    // adjusting the other.
    QTest::newRow("btnAutoScanCom") << "btnAutoScanCom"
                                    << "widgetVersion" << QRect(361, 10, 45, 31) << "Auto";
    QTest::newRow("btnWeb") << "btnWeb"
                            << "widget_9" << QRect(29, 30, 251, 51) << "Go to the official website";
    QTest::newRow("btnWebUpdate") << "btnWebUpdate"
                                  << "widget_9" << QRect(30, 100, 251, 51) << "Check for updates";
    QTest::newRow("label_pageIndex_2") << "label_pageIndex_2"
                                       << "page_1" << QRect(430, 640, 181, 41) << "";
    QTest::newRow("stackedWidgetExample") << "stackedWidgetExample"
                                          << "page_1" << QRect(40, 80, 1101, 631) << "";
    QTest::newRow("btnHome_1") << "btnHome_1"
                               << "page_1" << QRect(10, 20, 51, 51) << "";
    QTest::newRow("label_30") << "label_30"
                              << "page_1" << QRect(100, 60, 331, 51) << "Example";
    QTest::newRow("stackedWidgetTool") << "stackedWidgetTool"
                                       << "widget_5" << QRect(80, 120, 1011, 521) << "";
    QTest::newRow("btnHelpUp") << "btnHelpUp"
                               << "widget_5" << QRect(30, 330, 51, 51) << "<";
    QTest::newRow("btnHelpDown") << "btnHelpDown"
                                 << "widget_5" << QRect(1090, 330, 51, 51) << ">";
    QTest::newRow("label_pageIndex") << "label_pageIndex"
                                     << "widget_5" << QRect(430, 650, 181, 31) << "";
    QTest::newRow("label_6") << "label_6"
                             << "widget_5" << QRect(100, 60, 331, 51) << "More Introduction";
    QTest::newRow("groupBox_3") << "groupBox_3"
                                << "pageTool_1" << QRect(10, 10, 311, 501) << "";
    QTest::newRow("textBrowser") << "textBrowser"
                                 << "groupBox_4" << QRect(410, 110, 251, 371) << "";
    QTest::newRow("label_21") << "label_21"
                              << "groupBox_5" << QRect(60, 160, 171, 51) << "Steering gear clamp";
    QTest::newRow("label_22") << "label_22"
                              << "groupBox_5" << QRect(230, 160, 211, 61)
                              << "Single head pneumatic suction cup";
    QTest::newRow("label_20") << "label_20"
                              << "groupBox_5" << QRect(490, 240, 71, 121) << "";
    QTest::newRow("labelTeahGif") << "labelTeahGif"
                                  << "pageTool_3" << QRect(340, 60, 641, 391) << "";
    QTest::newRow("label_29") << "label_29"
                              << "groupBox_7" << QRect(10, 230, 291, 41) << "Teach programming";
    QTest::newRow("label_32")
        << "label_32"
        << "groupBox_8" << QRect(10, 270, 291, 111)
        << "Based on the graphical programming interface of Google blockly, by dragging and "
           "dropping command blocks, you can create robot projects like a puzzle";
}

void TestMainWindowForm::fixedGeometries()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    auto* w = m_window->findChild<QWidget*>(name);
    // The lookup returns null when the name is gone or the object is not a widget, and everything
    // below dereferences it.
    QVERIFY(w);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), geometry);
    // The text column counts only for labels and buttons. For other widgets, such as combo boxes,
    // stacks and group boxes, the empty string in the table is not compared with anything.
    if (auto* label = qobject_cast<QLabel*>(w))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(button->text(), text);
}

void TestMainWindowForm::sizeLimits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QSize>("maximum");
    // Qt's default maximum, meaning that no limit is set in that direction. In the minimum column
    // the same role falls to 0.
    const int no = QWIDGETSIZE_MAX;
    QTest::newRow("bottomControl") << "bottomControl" << QSize(0, 680) << QSize(90, no);
    // Equal minimum and maximum heights fix the bar at 32 pixels, while its width stays free to
    // follow the window.
    QTest::newRow("widgetTitel") << "widgetTitel" << QSize(0, 32) << QSize(no, 32);
    QTest::newRow("labelTitleIcon") << "labelTitleIcon" << QSize(260, 30) << QSize(260, 30);
    QTest::newRow("widgetErrorLog") << "widgetErrorLog" << QSize(32, 32) << QSize(no, no);
    QTest::newRow("infoWidget") << "infoWidget" << QSize(0, 0) << QSize(no, 90);
    QTest::newRow("stackedWidgetConnect")
        << "stackedWidgetConnect" << QSize(0, 0) << QSize(100, 90);
    // The maximum set after the minimum leaves the minimum wider than the maximum.
    QTest::newRow("btn_connect") << "btn_connect" << QSize(100, 90) << QSize(90, 90);
    QTest::newRow("labelLoadingGif") << "labelLoadingGif" << QSize(60, 60) << QSize(no, no);
    // The width of 410 leaves room for the fixed children: btnAutoScanCom, the rightmost of the
    // first line, ends at 361 + 45 = 406.
    QTest::newRow("widgetVersion") << "widgetVersion" << QSize(410, 0) << QSize(no, no);
    QTest::newRow("label_2") << "label_2" << QSize(0, 28) << QSize(49, no);
    QTest::newRow("widget_4") << "widget_4" << QSize(180, 90) << QSize(no, no);
    QTest::newRow("btn_mode_joint") << "btn_mode_joint" << QSize(0, 0) << QSize(180, no);
    QTest::newRow("horizontalWidget") << "horizontalWidget" << QSize(0, 0) << QSize(no, 90);
    QTest::newRow("btn_reset") << "btn_reset" << QSize(90, 70) << QSize(90, 70);
    QTest::newRow("comboBoxResetArc") << "comboBoxResetArc" << QSize(0, 0) << QSize(90, 20);
    QTest::newRow("btn_zeropos") << "btn_zeropos" << QSize(90, 90) << QSize(90, 90);
    QTest::newRow("btn_continue") << "btn_continue" << QSize(90, 90) << QSize(90, 90);
    QTest::newRow("btn_stop") << "btn_stop" << QSize(180, 90) << QSize(180, 90);
    QTest::newRow("widget_6") << "widget_6" << QSize(0, 20) << QSize(1172, 20);
    QTest::newRow("widgetMainTech") << "widgetMainTech" << QSize(0, 0) << QSize(300, 266);
    QTest::newRow("widgetMainItntroduce")
        << "widgetMainItntroduce" << QSize(0, 0) << QSize(300, 266);
    QTest::newRow("widget_More") << "widget_More" << QSize(0, 0) << QSize(1000, 170);
    QTest::newRow("btnMainTopWidget") << "btnMainTopWidget" << QSize(180, 45) << QSize(no, no);
    QTest::newRow("btnMainControl") << "btnMainControl" << QSize(0, 33) << QSize(no, no);
    QTest::newRow("stackedWidget") << "stackedWidget" << QSize(0, 0) << QSize(1172, 725);
    // Fixed positions do not push their parent wider, so the minimum has to hold the children:
    // btnHelpDown reaches 1090 + 51 = 1141 of 1150 across, and label_pageIndex reaches 650 + 31 =
    // 681 of 700 down.
    QTest::newRow("widget_5") << "widget_5" << QSize(1150, 700) << QSize(no, no);
}

void TestMainWindowForm::sizeLimits()
{
    QFETCH(QString, name);
    QFETCH(QSize, minimum);
    QFETCH(QSize, maximum);
    auto* w = m_window->findChild<QWidget*>(name);
    QVERIFY(w);
    // These are the limits set on the widget itself, not the size hints that a layout works out
    // from the contents.
    QCOMPARE(w->minimumSize(), minimum);
    QCOMPARE(w->maximumSize(), maximum);
}

void TestMainWindowForm::layoutSpacingAndMargins_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("spacing");
    // A column type must be known to Qt's meta-type system, which is what the Q_DECLARE_METATYPE
    // line at the top provides for QMargins.
    QTest::addColumn<QMargins>("margins");
    const QMargins none(0, 0, 0, 0);
    // QMargins takes left, top, right and bottom, so this bar is indented by 10 on the left and on
    // the right only.
    QTest::newRow("title bar") << "horizontalLayout_6" << 6 << QMargins(10, 0, 10, 0);
    QTest::newRow("tab column") << "verticalLayout" << 0 << none;
    QTest::newRow("connection bar") << "horizontalLayout_5" << 0 << none;
    QTest::newRow("homing column (nested)") << "verticalLayout_5" << 6 << none;
    QTest::newRow("content") << "ContentLayout" << 0 << QMargins(5, 5, 5, 5);
    QTest::newRow("status line") << "horizontalLayout_10" << 0 << QMargins(12, 0, 0, 2);
    QTest::newRow("more card") << "gridLayout_6" << 6 << QMargins(11, 11, 11, 11);
    // The bottom value -1 is a mark and not a margin. The test understands it for the bottom side
    // only, so a -1 in another position would be compared literally.
    QTest::newRow("example table page") << "gridLayout_10" << 6 << QMargins(0, 61, 0, -1);
    QTest::newRow("help page") << "gridLayout_9" << 0 << none;
}

void TestMainWindowForm::layoutSpacingAndMargins()
{
    QFETCH(QString, name);
    QFETCH(int, spacing);
    QFETCH(QMargins, margins);
    // A nested layout is a QObject child of the layout around it, so this recursive search finds
    // it as well as those set directly on a widget.
    auto* layout = m_window->findChild<QLayout*>(name);
    QVERIFY(layout);
    // For a grid, spacing() gives a value only if the horizontal and vertical spacings are equal,
    // and -1 otherwise. A match therefore confirms both.
    QCOMPARE(layout->spacing(), spacing);
    if (margins.bottom() >= 0) {
        QCOMPARE(layout->contentsMargins(), margins);
    } else {
        // -1: the style's default margin remains on that side.
        const QMargins m = layout->contentsMargins();
        // The real bottom margin depends on the style, so it is swapped for the mark before
        // comparing: (0, 61, 0, b) becomes (0, 61, 0, -1). The next line then asks only that b is
        // positive.
        QCOMPARE(QMargins(m.left(), m.top(), m.right(), -1), margins);
        QVERIFY(m.bottom() > 0);
    }
}

void TestMainWindowForm::stackedPagesInOrderAndFirstShown()
{
    // Lists the page names by index, so the comparisons below fix the number of pages as well as
    // their order. A page selected by number depends on that order: pageExample, for instance, is
    // index 2 of stackedWidgetMain.
    auto pages = [](QStackedWidget* stack) {
        QStringList names;
        for (int i = 0; i < stack->count(); ++i)
            names << stack->widget(i)->objectName();
        return names;
    };
    QCOMPARE(pages(m_ui->stackedWidgetMain),
        QStringList({ "pageControl", "pageMain", "pageExample", "pageBook", "pageEndTools" }));
    QCOMPARE(pages(m_ui->stackedWidgetConnect), QStringList({ "pageConnect", "pageLoading" }));
    QCOMPARE(pages(m_ui->stackedWidget), QStringList({ "page_1", "page_2" }));
    QCOMPARE(pages(m_ui->stackedWidgetExample), QStringList({ "page", "page_3" }));
    QCOMPARE(pages(m_ui->stackedWidgetTool),
        QStringList({ "pageTool_1", "pageTool_2", "pageTool_3", "pageTool_4" }));
    for (QStackedWidget* stack : m_window->findChildren<QStackedWidget*>())
        QCOMPARE(stack->currentIndex(), 0);
    // A layout is also a QObject child of its widget, so an empty child list already rules one
    // out, and the next line states it directly.
    QVERIFY(m_ui->pageEndTools->children().isEmpty());
    QVERIFY(!m_ui->pageEndTools->layout());
}

void TestMainWindowForm::connectionBarContents()
{
    QCOMPARE(m_ui->btn_connect->text(), QStringLiteral("CONNECTED"));
    QVERIFY(m_ui->btn_connect->icon().isNull());
    QCOMPARE(m_ui->btn_mode_joint->text(), QStringLiteral("JOINT MODE"));
    QCOMPARE(m_ui->btn_mode_coord->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QVERIFY(m_ui->btn_mode_coord->icon().isNull());
    QStringList items;
    for (int i = 0; i < m_ui->comboBoxResetArc->count(); ++i) {
        items << m_ui->comboBoxResetArc->itemText(i);
        // The entries carry no user data, so only the index or the text tells them apart, and the
        // text changes with the language.
        QVERIFY(!m_ui->comboBoxResetArc->itemData(i).isValid());
    }
    QCOMPARE(items, QStringList({ "Robot", "End Tools", "Slider", "Robot+Slider" }));
    QCOMPARE(m_ui->comPort->count(), 0);
    QCOMPARE(m_ui->comboBox->count(), 0);
    QCOMPARE(m_ui->label_2->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(m_ui->label_3->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(m_ui->line_2->frameShape(), QFrame::VLine);
    QCOMPARE(m_ui->line_2->frameShadow(), QFrame::Sunken);
    // The empty string at index 2 stands for an item that is not a widget. For such an item
    // widget() is null, the loop yields an empty name, and the two compare equal.
    const QStringList bar
        = { "stackedWidgetConnect", "widgetVersion", "", "widget_4", "horizontalWidget" };
    for (int i = 0; i < bar.size(); ++i) {
        QLayoutItem* item = m_ui->horizontalLayout_5->itemAt(i);
        QCOMPARE(item->widget() ? item->widget()->objectName() : QString(), bar.at(i));
    }
    QCOMPARE(m_ui->btn_reset->text(), QStringLiteral("HOMING"));
    QCOMPARE(m_ui->btn_zeropos->text(), QStringLiteral("ZERO POS"));
    QCOMPARE(m_ui->btn_continue->text(), QStringLiteral("PAUSE"));
    QCOMPARE(m_ui->btn_stop->text(), QStringLiteral("STOP"));
    // An icon is never enlarged but is scaled down to the requested size, so this match holds only
    // while the picture fits into 32 by 32 pixels.
    QCOMPARE(argb(m_ui->btn_stop->icon().pixmap(32, 32).toImage()),
        resourceImage(QStringLiteral("8x/stop.png")));
    QCOMPARE(m_ui->labelLoadingText->alignment(), Qt::AlignCenter);
}

void TestMainWindowForm::contentAreaIsEmptyLayoutForPages()
{
    auto* layout = m_ui->ContentWidget->findChild<QHBoxLayout*>(QStringLiteral("ContentLayout"));
    QVERIFY(layout);
    // The layout exists but holds no items, so whatever the content area is to show has to be
    // added to it after setupUi.
    QCOMPARE(layout->count(), 0);
    QCOMPARE(m_ui->verticalLayout_2->indexOf(m_ui->infoWidget), 0);
    QCOMPARE(m_ui->verticalLayout_2->indexOf(m_ui->ContentWidget), 1);
    QCOMPARE(m_ui->verticalLayout_2->indexOf(m_ui->widget_6), 2);
}

void TestMainWindowForm::statusLineIsRedTenPoint()
{
    QCOMPARE(m_ui->labelSysState->font().pointSize(), 10);
    // The colour is given in the style sheet, which is compared as plain text. Even a change of
    // spacing in the rule has to be repeated here.
    QCOMPARE(m_ui->labelSysState->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
    QVERIFY(m_ui->labelSysState->text().isEmpty());
    QVERIFY(m_ui->labelRovana->text().isEmpty());
}

void TestMainWindowForm::homePageFontReachesChildren()
{
    // The casts give the list one element type, which the braced initializer needs because the
    // members are of different widget classes.
    for (QWidget* w : { static_cast<QWidget*>(m_ui->btnMainExample),
             static_cast<QWidget*>(m_ui->btnMainTopWidget),
             static_cast<QWidget*>(m_ui->btnMainIntroduce), static_cast<QWidget*>(m_ui->btnWeb),
             static_cast<QWidget*>(m_ui->btnWebUpdate) }) {
        // font() returns the resolved font, including what a widget takes over from its parents,
        // so the check holds whether the size is set on the widget or further up.
        QCOMPARE(w->font().pointSize(), 11);
        QVERIFY2(w->font().bold(), qPrintable(w->objectName()));
    }
    QCOMPARE(m_ui->gridLayout_7->contentsMargins().top(), 80);
    QCOMPARE(m_ui->btnHelpUp->font().pointSize(), 20);
    QCOMPARE(m_ui->btnHelpUp->styleSheet(),
        QStringLiteral(
            "QToolButton{color:rgb(255,255,255);background:rgb(0,189,227);border-radius:5px;}\n"
            "QToolButton:hover{color:rgb(0,0,0);}"));
    QCOMPARE(m_ui->label_6->font().pointSize(), 18);
    QVERIFY(m_ui->label_6->font().bold());
}

void TestMainWindowForm::examplesTableIsReadOnly()
{
    // This stops editing by the user only. The program can still add rows and columns, of which
    // the form defines none.
    QCOMPARE(m_ui->tableWidgetExamples->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(m_ui->tableWidgetExamples->columnCount(), 0);
    QCOMPARE(m_ui->tableWidgetExamples->rowCount(), 0);
}

void TestMainWindowForm::helpTextHasTenParagraphsInSimSun()
{
    QTextDocument* doc = m_ui->textBrowser->document();
    // Each paragraph of the rich text is one text block, so the block count is the paragraph
    // count.
    QCOMPARE(doc->blockCount(), 10);
    QCOMPARE(doc->begin().text(),
        QStringLiteral(
            "PWM signal output interface-connect to [air pump] or [steering gear clamp]"));
    QCOMPARE(doc->lastBlock().text(),
        QStringLiteral("USB communication interface-connect to [USB cable]"));
    // A new cursor stands at position 0. At the start of a block charFormat() describes the
    // character that follows, so the two checks below cover the first character of the text.
    QTextCursor cursor(doc);
    QCOMPARE(cursor.charFormat().fontFamily(), QStringLiteral("SimSun"));
    QCOMPARE(cursor.charFormat().fontPointSize(), 9.0);
}

void TestMainWindowForm::picturesAreScaledResources_data()
{
    // Paths are relative to the image folder that resourceImage puts in front.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("image");
    QTest::newRow("title icon") << "labelTitleIcon"
                                << "8x/title_icon.png";
    QTest::newRow("loading") << "labelLoadingGif"
                             << "8x/logo.png";
    QTest::newRow("home example card") << "labelMainExample"
                                       << "helpwidget/main1.jpg";
    QTest::newRow("home tutorial card") << "labelMainTeach"
                                        << "helpwidget/main2.jpg";
    QTest::newRow("home material card") << "labelMainIntroduce"
                                        << "helpwidget/main3.png";
    QTest::newRow("example logo") << "label_34"
                                  << "8x/rovana.png";
    QTest::newRow("controller") << "label_4"
                                << "helpwidget/multibox.png";
    QTest::newRow("controller detail") << "label_8"
                                       << "helpwidget/multiboxdetailed.png";
    QTest::newRow("end tool 6") << "label_20"
                                << "helpwidget/endtool6.png";
    // Loading an animated GIF as a still image yields its first frame, so that is what both sides
    // of the comparison contain.
    QTest::newRow("teach animation") << "labelTeahGif"
                                     << "gif/teachdetailed.gif";
    QTest::newRow("blockly animation") << "labelBlocklyGif"
                                       << "gif/blocklydetailed.gif";
    QTest::newRow("blockly icon") << "label_33"
                                  << "helpwidget/blocklyicon.png";
}

void TestMainWindowForm::picturesAreScaledResources()
{
    QFETCH(QString, name);
    QFETCH(QString, image);
    auto* label = m_window->findChild<QLabel*>(name);
    QVERIFY(label);
    QVERIFY(label->hasScaledContents());
    // The label keeps the original pixmap and scales only when painting, so the pixels can be
    // compared with the file in spite of the scaled contents.
    const QPixmap picture = label->pixmap(Qt::ReturnByValue);
    // This has to come before the comparison, because a lost resource would leave both sides null
    // and therefore equal.
    QVERIFY2(!picture.isNull(), "picture missing from the resources");
    QCOMPARE(argb(picture.toImage()), resourceImage(image));
}

void TestMainWindowForm::textsGoThroughMainWindowContext()
{
    MarkingTranslator translator;
    // The translator must be in place before setupUi, which copies the texts into the widgets. The
    // window built by init already has its texts, so a second one is needed.
    QCoreApplication::installTranslator(&translator);
    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);
    // The copied texts stay in the widgets after the removal. Doing it before the comparisons
    // matters, because a failing comparison leaves the function at once and would skip it.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(window.windowTitle(), QStringLiteral("@Rovana Studio"));
    QCOMPARE(ui.buttonDebug->text(), QStringLiteral("@COMMAND"));
    QCOMPARE(ui.comboBoxResetArc->itemText(3), QStringLiteral("@Robot+Slider"));
    QCOMPARE(ui.close->text(), QStringLiteral("@关闭"));
    QCOMPARE(ui.label_7->text(), QStringLiteral("@Multi-function controller"));
    // Empty texts are set without a look-up.
    QVERIFY(ui.labelSysState->text().isEmpty());
    QVERIFY(ui.labelTitleVersion->text().isEmpty());
    QVERIFY(ui.labelTitleIcon->toolTip().isEmpty());
}

void TestMainWindowForm::cataloguesTranslateTheForm_data()
{
    // The second column is the expected text of buttonDebug and the third the first paragraph of
    // the help text, both in the language of the catalogue.
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("firstHelpParagraph");
    QTest::newRow("ja")
        << "tool_ja" << QString::fromUtf8("コマンド")
        << QString::fromUtf8(
               "PWM信号出力インターフェース-[エアポンプ]または[サーボグリッパー]に接続");
    QTest::newRow("ko") << "tool_ko" << QString::fromUtf8("명령")
                        << QString::fromUtf8(
                               "PWM 신호 출력 인터페이스-[에어 펌프] 또는 [서보 그리퍼]에 연결");
    QTest::newRow("zh_cn") << "tool_zh_cn" << QString::fromUtf8("命令")
                           << QString::fromUtf8("PWM信号输出接口-连接[气泵]或[舵机夹爪]");
}

void TestMainWindowForm::cataloguesTranslateTheForm()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, command);
    QFETCH(QString, firstHelpParagraph);
    QTranslator translator;
    // For "tool_ja" the path is ":/res/translator/tool_ja.qm". load() returns false when the file
    // is missing or unreadable, and the test stops here instead of comparing untranslated texts.
    QVERIFY(translator.load(QStringLiteral(":/res/translator/%1.qm").arg(catalogue)));
    QCoreApplication::installTranslator(&translator);
    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(ui.buttonDebug->text(), command);
    QCOMPARE(ui.textBrowser->document()->begin().text(), firstHelpParagraph);
    // A translation has to keep the paragraph structure of the help text, so the count is the same
    // as for the source text.
    QCOMPARE(ui.textBrowser->document()->blockCount(), 10);
    // Names and symbols read the same in every language.
    QCOMPARE(window.windowTitle(), QStringLiteral("Rovana Studio"));
    QCOMPARE(ui.buttonBlockly->text(), QStringLiteral("BLOCKLY"));
    QCOMPARE(ui.btnHelpUp->text(), QStringLiteral("<"));
    // The homing target is a word; the Chinese source texts of the actions stay in Chinese.
    QVERIFY(ui.comboBoxResetArc->itemText(0) != QLatin1String("Robot"));
    // Only the Chinese catalogue may give the source text back. In Japanese or Korean an unchanged
    // text would mean that the look-up found nothing.
    if (catalogue == QLatin1String("tool_zh_cn"))
        QCOMPARE(ui.settings->text(), QString::fromUtf8("设置"));
    else
        QVERIFY(ui.settings->text() != QString::fromUtf8("设置"));
}

// Supplies main() with a QApplication, which must exist before the first widget is created. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestMainWindowForm)
#include "tst_mainwindowform.moc"
