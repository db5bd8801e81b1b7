// The application style sheet: every rule in its place, and the looks that follow from them.
#include "ui_mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

// Every rule of the application style sheet, in order: selectors, then declarations.
static const char* const ExpectedRules[][2] = {
    { "QWidget", "border:none; background:rgb(241,242,247); color:rgb(60,63,79)" },
    { "QWidget:disabled", "color:rgb(211,211,211)" },
    { "QGraphicsView, QTableWidget, QTextBrowser, QTextEdit, QPlainTextEdit",
        "border:1px solid rgb(199,201,214); background:rgb(255,255,255)" },
    { "QStackedWidget", "border:0px solid gray" },
    { "QLabel, QLineEdit, QComboBox", "background:transparent" },
    { "QLineEdit", "background:rgb(255,255,255)" },
    { "QTreeWidget", "background:rgb(241,242,247)" },
    { "#infoWidget, #engineermode QTextBrowser", "background:rgb(241,242,247)" },
    { "Pythonprogram QTextBrowser", "background:rgb(241,242,247); border:0px" },
    { "Pythonprogram QPlainTextEdit", "border-radius:0px" },
    { "#infoWidget #widgetVersion, #infoWidget #widget_3, #infoWidget QLabel",
        "background:transparent" },
    { "#line_2, #line_3, #line_4, #line_5",
        "background:rgb(136,138,149); max-height:20px; max-width:1px" },
    { "#line_horizontal_1, #line_horizontal_2, #line_horizontal_3",
        "background:rgb(241,242,247); max-height:2px" },
    { "XmlPanel QLabel", "color:rgb(60,63,79); border-radius:0px" },
    { "QTableWidget::item:selected", "color:rgb(0,0,0); background-color:rgb(240,241,247)" },
    { "QListWidget, QTreeWidget", "outline:0px" },
    { "QListWidget::item", "border:none; height:35px" },
    { "QToolButton::menu-button", "image:url(:/res/images/8x/itemdown.png); width:15px" },
    { "QToolButton::menu-arrow", "image:none" },
    { "QPushButton, QListWidget QToolButton, QToolBox::tab, QToolBox QPushButton, QToolBox "
      "QToolButton, AppVersionDialog QToolButton, StartDialog QToolButton",
        "color:rgb(255,255,255); background:rgb(199,202,214)" },
    { "QPushButton:hover, QListWidget QToolButton:hover, QToolBox::tab:hover, QToolBox "
      "QPushButton:hover, QToolBox QToolButton:hover, AppVersionDialog QToolButton:hover, "
      "StartDialog QToolButton:hover",
        "background:rgb(165,167,181)" },
    { "QPushButton:pressed, QListWidget QToolButton:pressed, QToolBox::tab:pressed, QToolBox "
      "QPushButton:pressed, QToolBox QToolButton:pressed, QPushButton:checked, AppVersionDialog "
      "QToolButton:pressed, StartDialog QToolButton:pressed",
        "background:rgb(136,138,149)" },
    { "QTabWidget QTabBar::tab", "min-width:80px; min-height:31px" },
    { "QToolBox::tab", "padding-left:50px" },
    { "QTreeWidget::item, #listWidgetGCode::item", "height:25px" },
    { "QTreeWidget::item:hover, #listWidgetGCode::item:hover",
        "background-color:rgb(125,214,249)" },
    { "QTreeWidget::item::selected:active, #listWidgetGCode::item::selected:active",
        "background-color:rgb(125,214,249); border-width:0" },
    { "QTreeWidget::item:selected, #listWidgetGCode::item:selected",
        "background-color:rgb(125,214,249)" },
    { "QMenu::item", "padding:8px 32px; background-color:transparent" },
    { "QMenu::item:selected", "background:rgba(199,202,214)" },
    { "QMenu::item:hover", "background:rgba(199,202,214)" },
    { "QMenu::icon::checked", "background:red; border:3px inset red; position:absolute" },
    { "QMenuBar::item", "spacing:20px" },
    { "QLineEdit",
        "background:rgb(253,254,254); border-radius:0px; border:1px solid rgb(199,202,214)" },
    { "QLineEdit:hover", "border-color:rgb(165,167,181)" },
    { "QLineEdit:focus", "border-color:rgb(136,138,149)" },
    { "QComboBox", "border:1px solid rgb(199,202,214); background:transparent" },
    { "QComboBox QWidget", "border-radius:0px" },
    { "QComboBox::drop-down",
        "subcontrol-origin:padding; subcontrol-position:top right; width:20px; "
        "border-left-width:0px; border-left-color:darkgray; border-left-style:solid" },
    { "QComboBox::down-arrow",
        "width:15px; background:transparent; padding:0px 10px 0px 0px; "
        "image:url(:/res/images/8x/itemdown.png)" },
    { "QScrollBar:vertical", "width:10px; background:transparent" },
    { "QScrollBar:horizontal", "height:10px; background:transparent" },
    { "QScrollBar::handle", "background-color:rgb(199,202,214)" },
    { "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal",
        "border:none; background:none" },
    { "QScrollBar::left-arrow:horizontal, QScrollBar::right-arrow:horizontal, "
      "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal",
        "border:none; background:none; color:none" },
    { "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical",
        "border:none; background:none" },
    { "QScrollBar::left-arrow:vertical, QScrollBar::right-arrow:vertical, "
      "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical",
        "border:none; background:none; color:none" },
    { "QDialogButtonBox", "min-width:100px" },
    { "QDialogButtonBox QPushButton", "min-height:30px" },
    { "#btn_connect", "background:transparent" },
    { "#bottomControl, #widgetTitel", "border-radius:0px; background:rgb(60,63,79)" },
    { "#widgetTitel QWidget", "color:rgb(255,255,255); background:transparent" },
    { "#widgetTitel QLabel", "color:rgb(242,242,242)" },
    { "#bottomControl QToolButton",
        "border-radius:0px; background:rgb(60,63,79); color:rgb(136,138,149)" },
    { "#bottomControl QToolButton:hover", "background:rgb(48,50,63); color:rgb(255,255,255)" },
    { "#bottomControl QToolButton:pressed, #bottomControl QToolButton:!enabled",
        "background:rgb(35,36,46); color:rgb(255,255,255)" },
    { "#btnAutoScanCom", "color:rgb(255,255,255); background:rgb(125,214,249)" },
    { "#btnAutoScanCom:hover", "background:rgb(174,228,249)" },
    { "#btnAutoScanCom:pressed", "color:rgb(0,0,0)" },
    { "#btn_reset",
        "color:rgb(255,255,255); width:90px; height:50px; background:rgb(125,214,249)" },
    { "#buttonSend", "background:rgb(125,214,249)" },
    { "#btn_reset:hover, #buttonSend:hover", "background:rgb(174,228,249)" },
    { "#btn_reset:pressed, #buttonSend:pressed", "color:rgb(0,0,0)" },
    { "#btn_zeropos",
        "width:90px; height:50px; background:rgb(240,203,98); color:rgb(255,255,255)" },
    { "#btn_zeropos:hover", "background:rgb(240,215,144)" },
    { "#btn_zeropos:pressed", "color:rgb(0,0,0)" },
    { "#btn_stop", "width:90px; height:50px; background:rgb(221,109,103); color:rgb(255,255,255)" },
    { "#btn_stop:hover", "background:rgb(229,142,138)" },
    { "#btn_stop:pressed", "color:rgb(0,0,0)" },
    { "#btn_continue",
        "width:90px; height:50px; background:rgb(170,211,140); color:rgb(255,255,255)" },
    { "#btn_continue:hover", "background:rgb(190,230,160)" },
    { "#btn_continue:pressed", "color:rgb(0,0,0)" },
    { "#listWidget", "border:1px solid rgb(199,201,214); background:rgb(255,255,255)" },
    { "#listWidget QLabel:hover", "background:rgb(234,235,240)" },
    { "#listWidget QLabel:pressed", "background:rgb(241,242,247)" },
    { "#TeachControlWidget QToolButton, #drawingpanel QToolButton, #BlocklyWindow QToolButton, "
      "#Pythonprogram QToolButton, #GcodeWidget QToolButton",
        "background:transparent; width:60px; height:50px" },
    { "#TeachControlWidget QToolButton:hover, #drawingpanel QToolButton:hover, #BlocklyWindow "
      "QToolButton:hover, #Pythonprogram QToolButton:hover, #GcodeWidget QToolButton:hover",
        "color:rgb(0,0,0); background:rgb(234,235,240)" },
    { "#lineEditRepeatValue", "border:1px solid rgb(199,201,214); border-radius:0px" },
    { "#logo", "image:url(:/res/images/8x/logo.png)" },
    { "#btn_step_1, #btn_step_5, #btn_step_10, #btn_step_15, #btnSpeedDeduct, #btnSpeedAdd",
        "background:transparent; color:rgb(199,202,214); border:1px solid rgb(199,202,214)" },
    { "#btn_step_1:hover, #btn_step_5:hover, #btn_step_10:hover, #btn_step_15:hover, "
      "#btnSpeedDeduct:hover, #btnSpeedAdd:hover",
        "background:transparent; color:rgb(165,167,181); border:1px solid rgb(165,167,181)" },
    { "#btn_step_1:pressed, #btn_step_5:pressed, #btn_step_10:pressed, #btn_step_15:pressed, "
      "#btnSpeedDeduct:pressed, #btnSpeedAdd:pressed",
        "color:rgb(165,167,181); border:1px solid rgb(165,167,181); background:rgb(241,242,247)" },
    { "#buttonDebug, #buttonTeach, #buttonBlockly, #buttonDraw, #buttonPython, #buttonSetting, "
      "#buttonGcode, #buttonScratch, #buttonControlBox, #BtnNew, #BtnOpen, #BtnSave, #BtnSaveAs, "
      "#BtnDel, #BtnUp, #BtnDown, #BtnUndo, #BtnRedo, #BtnCopy, #BtnPaste, #BtnRun, #BtnStop, "
      "#BtnStepRun, #BtnAdd, #BtnExportGCode, #BtnTransmit, #BtnDownload, #BtnUpdate, #BtnInsert, "
      "#BtnDelete, #BtnEdit, #BtnDraw, #buttonHome",
        "border:none; padding-top:2px; padding-bottom:2px" },
    { "StartDialog QTextBrowser", "background:transparent; border:0px" },
    { "#listWidgetGCode", "border:1px solid rgb(199,202,214)" },
    { "#btn_connect, #btn_reset, #btn_zeropos, #btn_continue, #btn_stop",
        "border:none; padding-top:16px; padding-bottom:2px" },
    { "#widget_More QPushButton", "text-align:left; background:transparent; color:rgb(60,63,79)" },
    { "#widget_More QPushButton:hover", "color:rgb(200,200,200)" },
    { "#tableWidgetExamples, #ExamplesWidgetItem, #tableWidgetExamples::item:selected",
        "color:rgb(0,0,0); background:rgb(255,255,255); border:none; outline:0px" },
};

namespace {
// One block of the sheet, with both lists kept in source order. Order counts in the comparison:
// the same selectors written as "B, A" instead of "A, B" make a different rule.
struct Rule {
    QStringList selectors;
    QStringList declarations;
};

// Gives the whole sheet from the Qt resources as text. A resource that can't be opened yields a
// null string, which callers see as empty; parsing that gives no rules, and setting it on the
// application leaves it unstyled.
QString readSheet()
{
    QFile file(QStringLiteral(":/res/qss/mainstyle.qss"));
    // Opened without the Text flag, so line endings come through as they are stored. They do no
    // harm to the parsing, because trimmedParts() collapses all white space.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Splits the text at the separator and normalizes each piece, so that layout in the sheet doesn't
// affect a comparison. For example "border:none;\n height:35px;" split at ';' gives "border:none"
// and "height:35px". Spacing inside a piece still counts: "border: none" is not equal to
// "border:none".
QStringList trimmedParts(const QString& text, QChar separator)
{
    QStringList parts;
    for (const QString& part : text.split(separator)) {
        // Besides trimming the ends, simplified() turns inner runs of spaces and newlines into one
        // space, so a selector wrapped over two lines equals the same selector on one line.
        const QString t = part.simplified();
        // The semicolon after the last declaration leaves an empty piece behind it, which must not
        // count as a declaration.
        if (!t.isEmpty())
            parts << t;
    }
    return parts;
}

// Cuts the sheet into rules by pairing each '{' with the next '}'. This holds only for flat rules
// without nested braces. Comments are not stripped: one standing before a rule would become part
// of that rule's first selector, and ruleMatches() would fail on it.
QList<Rule> parseSheet(const QString& sheet)
{
    QList<Rule> rules;
    int pos = 0;
    while (true) {
        // For "A{x:1}B{y:2}" the first pass finds open = 1 and close = 5, takes "A" and "x:1", and
        // goes on from pos = 6, where "B" begins.
        const int open = sheet.indexOf(QLatin1Char('{'), pos);
        if (open < 0)
            break;
        const int close = sheet.indexOf(QLatin1Char('}'), open);
        // A last rule without its closing brace is dropped, which then shows up as a rule count
        // that is too low.
        if (close < 0)
            break;
        // Only selectors are split at commas. Declarations are split at semicolons, so the commas
        // within rgb(60,63,79) stay inside their value.
        rules.append({ trimmedParts(sheet.mid(pos, open - pos), QLatin1Char(',')),
            trimmedParts(sheet.mid(open + 1, close - open - 1), QLatin1Char(';')) });
        pos = close + 1;
    }
    return rules;
}

// Renders the widget with its children afresh on each call, so it shows the state at that moment.
// The coordinates are those of the grabbed image, and the QColor built from the pixel value is
// opaque, so it compares equal to a plain QColor(r, g, b).
QColor pixel(QWidget* w, int x, int y) { return QColor(w->grab().toImage().pixel(x, y)); }
}

// QtTest runs the private slots in the order of their declaration, on one object. The style sheet
// they set belongs to qApp and so is shared by all of them: a test that sets it has to clear it
// for the next one. As the class has Q_OBJECT in a .cpp file, the .moc include at the end of the
// file is needed.
class TestMainStyle : public QObject {
    Q_OBJECT
private slots:
    void sheetIsUtf8TextWithEveryRule();
    // QtTest pairs this with ruleMatches() by the _data suffix and calls it first; ruleMatches()
    // then runs once per row.
    void ruleMatches_data();
    void ruleMatches();
    void tabOfThePageOnShowIsDarkest();
    void lineEditsEndSquareWhiteAndFramed();
    void separatorLinesStayThin();
    void scrollBarsAreTenPixels();

private:
    QList<Rule> m_rules;
};

// Compares the number of rules only. A rule missing from the end of the table but present in the
// sheet is caught here, since ruleMatches() looks no further than the table goes.
void TestMainStyle::sheetIsUtf8TextWithEveryRule()
{
    const QString sheet = readSheet();
    // Stops here with a clear message; otherwise a missing resource would look like a sheet with
    // zero rules.
    QVERIFY2(!sheet.isEmpty(), "the compiled-in style sheet is missing");
    m_rules = parseSheet(sheet);
    // The size of the whole table divided by the size of one selector and declaration pair is the
    // number of rows. The cast brings the unsigned result to int for the comparison.
    QCOMPARE(m_rules.size(), int(sizeof(ExpectedRules) / sizeof(ExpectedRules[0])));
}

void TestMainStyle::ruleMatches_data()
{
    // The column names and types have to agree with the QFETCH lines in ruleMatches(), and the
    // values streamed into each row have to follow this column order.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("selectors");
    QTest::addColumn<QString>("declarations");
    const int count = int(sizeof(ExpectedRules) / sizeof(ExpectedRules[0]));
    // Row names count from 1 while the index column counts from 0. The number also keeps names
    // distinct where a selector recurs: QLineEdit is both "rule 6" and "rule 34".
    for (int i = 0; i < count; ++i)
        QTest::addRow("rule %d: %s", i + 1, ExpectedRules[i][0])
            << i << QString::fromUtf8(ExpectedRules[i][0])
            << QString::fromUtf8(ExpectedRules[i][1]);
}

// Matches rules by position, not by selector, because in a style sheet the later of two equally
// specific rules wins. A rule inserted in the sheet but not in the table therefore makes the rows
// from that place on fail, and the first failing row points to the spot.
void TestMainStyle::ruleMatches()
{
    QFETCH(int, index);
    QFETCH(QString, selectors);
    QFETCH(QString, declarations);
    // Parsed anew for each row, so a single row can be run alone without the other tests.
    const QList<Rule> rules = parseSheet(readSheet());
    // A failed QVERIFY2 returns from the function, which keeps at(index) below within the list.
    QVERIFY2(index < rules.size(), "the sheet ends before this rule");
    // The expected text goes through the same splitting as the sheet, so both sides are normalized
    // alike.
    QCOMPARE(rules.at(index).selectors, trimmedParts(selectors, QLatin1Char(',')));
    QCOMPARE(rules.at(index).declarations, trimmedParts(declarations, QLatin1Char(';')));
}

// The form under the application's sheet, shown offscreen.
class StyledForm {
public:
    StyledForm()
    {
        // Set before the form is built, so its widgets are polished under the sheet from the
        // start.
        qApp->setStyleSheet(readSheet());
        // The widgets become children of window, and ui merely points at them; those pointers are
        // valid as long as window lives.
        ui.setupUi(&window);
        window.show();
    }
    // Being a destructor, this also runs when a failed check returns early from a test, so the
    // sheet doesn't carry over into the next one. It runs before the members are destroyed, while
    // window still exists.
    ~StyledForm() { qApp->setStyleSheet(QString()); }
    QMainWindow window;
    Ui_MainWindow ui;
};

// Checks the column of page buttons, where the button of the current page is the disabled one. The
// sheet paints that state through "#bottomControl QToolButton:!enabled", with the same colours as
// for a pressed button.
void TestMainStyle::tabOfThePageOnShowIsDarkest()
{
    StyledForm form;
    QToolButton* shown = form.ui.buttonDebug;
    QToolButton* other = form.ui.buttonTeach;
    // The test marks the page by hand; it doesn't switch pages.
    shown->setEnabled(false);
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    // Both tab buttons have a top padding of 2px in the sheet, so the pixel in row 1 shows
    // background and not icon or caption.
    QCOMPARE(pixel(shown, 1, 1), QColor(35, 36, 46));
    QCOMPARE(pixel(other, 1, 1), QColor(60, 63, 79));
    QCOMPARE(pixel(form.ui.widgetTitel, 1, 1), QColor(60, 63, 79));
    // The caption colours follow the state: grey on the column, white on the tab on show.
    QCOMPARE(other->palette().color(QPalette::ButtonText), QColor(136, 138, 149));
    // The colour is asked for in the Disabled group because that is the state of this button.
    // White also shows that the id rule outweighs the general "QWidget:disabled" grey of
    // 211,211,211.
    QCOMPARE(
        shown->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(255, 255, 255));
}

// Shows which of the overlapping QLineEdit rules wins: an earlier one asks for 255,255,255, the
// later one for 253,254,254 with a 1px frame, and the later one must show. A bare host is enough,
// since these rules name no parent.
void TestMainStyle::lineEditsEndSquareWhiteAndFramed()
{
    qApp->setStyleSheet(readSheet());
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* edit = new QLineEdit(&host);
    auto* other = new QLineEdit(&host);
    layout->addWidget(edit);
    layout->addWidget(other);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // Moves the focus off the edit under test, which would otherwise be drawn with its darker
    // focus frame.
    other->setFocus();
    QImage image = edit->grab().toImage();
    // The edit is empty, so its centre shows plain background with no text over it.
    QCOMPARE(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(253, 254, 254));
    // Column 0 is the 1px frame, and half the height keeps the sample away from the corners.
    QCOMPARE(QColor(image.pixel(0, image.height() / 2)), QColor(199, 202, 214));
    // Square corners: the corner pixel is frame, not background of the parent.
    QCOMPARE(QColor(image.pixel(0, 0)), QColor(199, 202, 214));
    // With the focus the frame darkens.
    edit->setFocus();
    // Focus depends on the window becoming active, which can take a few turns of the event loop,
    // so this polls instead of checking once.
    QTRY_VERIFY(edit->hasFocus());
    image = edit->grab().toImage();
    QCOMPARE(QColor(image.pixel(0, image.height() / 2)), QColor(136, 138, 149));
    qApp->setStyleSheet(QString());
}

void TestMainStyle::separatorLinesStayThin()
{
    StyledForm form;
    // These are the lines that the sheet limits to 1px in width and 20px in height. The checks use
    // upper bounds, as the layout may make a line smaller.
    for (QFrame* line : { form.ui.line_2, form.ui.line_3, form.ui.line_4, form.ui.line_5 }) {
        // Style sheet limits reach a widget when it is polished, which for a widget not yet shown
        // may still be to come.
        line->ensurePolished();
        // The object name as message tells which of the lines failed.
        QVERIFY2(line->width() <= 1, qPrintable(line->objectName()));
        QVERIFY2(line->height() <= 20, qPrintable(line->objectName()));
    }
}

// Asks for the size hints, not the actual geometry, because a table with nothing to scroll may
// keep its bars hidden. The thickness is the width of the vertical bar but the height of the
// horizontal one.
void TestMainStyle::scrollBarsAreTenPixels()
{
    StyledForm form;
    QTableWidget* table = form.ui.tableWidgetExamples;
    table->verticalScrollBar()->ensurePolished();
    table->horizontalScrollBar()->ensurePolished();
    QCOMPARE(table->verticalScrollBar()->sizeHint().width(), 10);
    QCOMPARE(table->horizontalScrollBar()->sizeHint().height(), 10);
}

// Supplies a main() that creates the QApplication, without which neither the widgets nor qApp
// could be used.
QTEST_MAIN(TestMainStyle)
#include "tst_mainstyle.moc"
