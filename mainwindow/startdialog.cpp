/*
 * Shows the quick start window, with its connection steps, download buttons and language menu, and
 * reports whether the user chose to start. Ui_StartDialog creates the widgets and their texts; the
 * StartDialog constructor then connects them, so setupUi has to come first. runModal() blocks
 * until the window closes and returns m_startFlag, which only the start button sets. Choosing
 * another language writes it to g_SysConfig and, if the user agrees, ResetWindow() saves the
 * settings and starts the program again. The window has no system frame, so an event filter on the
 * title strip moves it.
 */
#include "mainwindow/startdialog.h"

#include "mainwindow/formbuild.h"

#include "core/applanguage.h"
#include "core/desktopbrowser.h"
#include "core/launcher.h"
#include "core/webaddress.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QTextBrowser>
#include <QToolButton>

#include <cstdio>

namespace {

// The weight follows the flag in spite of the name: 75 is QFont::Bold and 50 is QFont::Normal, so
// boldFont(15, false) gives a plain 15 point font.
QFont boldFont(int pointSize, bool bold)
{
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setWeight(bold ? 75 : 50);
    return font;
}

// The text is filled in later by retranslateUi. Without topLeft the label keeps QLabel's default
// alignment, left and vertically centred; the font is bold in either case.
QLabel* textLabel(QWidget* parent, const char* name, int x, int y, int w, int h, int points,
    bool topLeft, bool wrap)
{
    QLabel* label = make<QLabel>(parent, name, x, y, w, h);
    label->setFont(boldFont(points, true));
    if (topLeft)
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap);
    return label;
}

QLabel* pictureLabel(
    QWidget* parent, const char* name, int x, int y, int w, int h, const char* path)
{
    QLabel* label = make<QLabel>(parent, name, x, y, w, h);
    label->setPixmap(QPixmap(QString::fromLatin1(path)));
    // The picture is stretched to the label's rectangle, so its proportions follow w and h, not
    // the image.
    label->setScaledContents(true);
    return label;
}

QFrame* horizontalLine(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    QFrame* line = make<QFrame>(parent, name, x, y, w, h);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QToolButton* bigButton(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    QToolButton* button = make<QToolButton>(parent, name, x, y, w, h);
    button->setFont(boldFont(15, false));
    return button;
}

// The language setting as a language id; anything not a number is 0, whose name is empty.
int languageId()
{
    // A stored "3" gives 3 and "en" gives 0. The range is not checked here: a number outside the
    // menu's 1 to 4 is passed on as it is.
    bool ok = false;
    const int id = g_SysConfig.getLanguage().toInt(&ok, 10);
    return ok ? id : 0;
}

} // namespace

// Positions are fixed pixels for a 1262 by 765 window; there is no layout, so a longer translation
// has to fit the rectangle given here. The dialog's style sheet sets the defaults for the buttons
// and text browsers, and single widgets override it with their own.
void Ui_StartDialog::setupUi(QDialog* StartDialog)
{
    StartDialog->setObjectName(QStringLiteral("StartDialog"));
    StartDialog->resize(1262, 765);
    StartDialog->setFont(boldFont(13, true));
    StartDialog->setStyleSheet(
        QStringLiteral("QDialog{background:rgb(241,242,247);}\n"
                       "QTextBrowser{background:rgb(255,255,255);border-radius:15px;}\n"
                       "QToolButton{color:rgb(0,0,0);background:rgb(226,226,226);}\n"
                       "QToolButton:hover{background:rgb(163,166,179);}"));

    btnStart = bigButton(StartDialog, "btnStart", 1040, 640, 211, 51);
    btnStart->setStyleSheet(
        QStringLiteral("QToolButton{color:rgb(255,255,255);background:rgb(0,189,227);}\n"
                       "QToolButton:hover{background:rgb(163,166,179);}"));
    btnUpdate = bigButton(StartDialog, "btnUpdate", 770, 640, 261, 51);
    checkBox = make<QCheckBox>(StartDialog, "checkBox", 1040, 710, 191, 31);
    checkBox->setLayoutDirection(Qt::LeftToRight);
    labelImage
        = pictureLabel(StartDialog, "labelImage", 0, 239, 761, 451, ":/res/images/gif/process.gif");

    widgetTitel = make<QWidget>(StartDialog, "widgetTitel", 0, 0, 1271, 32);
    widgetTitel->setStyleSheet(QString());
    btnClose = make<QToolButton>(widgetTitel, "btnClose", 1230, 0, 31, 31);
    btnClose->setIcon(QIcon(QStringLiteral(":/res/images/8x/cloaswin.png")));
    btnClose->setIconSize(QSize(32, 32));
    labelSoftwareName = pictureLabel(
        widgetTitel, "labelSoftwareName", 10, 3, 260, 30, ":/res/images/8x/title_icon.png");
    labelSoftwareName->setFixedSize(260, 30);
    btnTitleLanguage = make<QToolButton>(widgetTitel, "btnTitleLanguage", 1180, 0, 41, 30);
    btnTitleLanguage->setFont(boldFont(8, false));
    btnTitleLanguage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    label = pictureLabel(StartDialog, "label", 40, 140, 141, 21, ":/res/images/8x/rovana.png");
    label_2 = textLabel(StartDialog, "label_2", 40, 160, 591, 61, 33, false, false);
    label_3 = textLabel(StartDialog, "label_3", 760, 170, 271, 61, 15, false, true);
    label_4 = textLabel(StartDialog, "label_4", 1040, 170, 221, 61, 15, false, true);
    // The text browsers serve as white cards behind the labels. Siblings created later are stacked
    // on top, so each browser has to be created before the labels, lines and button that lie on
    // it. For example, label_6 at 780,250 falls inside this card, which spans 770 to 1031 across
    // and 240 to 611 down.
    textBrowser = make<QTextBrowser>(StartDialog, "textBrowser", 770, 240, 261, 371);
    label_5 = textLabel(StartDialog, "label_5", 1040, 400, 221, 41, 11, false, true);
    textBrowser_2 = make<QTextBrowser>(StartDialog, "textBrowser_2", 1040, 240, 211, 161);
    textBrowser_3 = make<QTextBrowser>(StartDialog, "textBrowser_3", 1040, 440, 211, 171);
    label_6 = textLabel(StartDialog, "label_6", 780, 250, 111, 31, 13, true, false);
    label_7 = textLabel(StartDialog, "label_7", 780, 280, 241, 71, 11, true, true);
    line_horizontal_1 = horizontalLine(StartDialog, "line_horizontal_1", 780, 360, 241, 16);
    line_horizontal_2 = horizontalLine(StartDialog, "line_horizontal_2", 780, 470, 241, 16);
    label_8 = textLabel(StartDialog, "label_8", 780, 400, 241, 71, 11, true, true);
    label_9 = textLabel(StartDialog, "label_9", 780, 370, 111, 31, 13, true, false);
    label_10 = textLabel(StartDialog, "label_10", 780, 510, 241, 101, 11, true, true);
    label_11 = textLabel(StartDialog, "label_11", 780, 480, 111, 31, 13, false, false);
    line_horizontal_3 = horizontalLine(StartDialog, "line_horizontal_3", 1050, 330, 191, 16);
    label_12 = textLabel(StartDialog, "label_12", 1050, 280, 191, 51, 11, true, true);
    label_13 = textLabel(StartDialog, "label_13", 1050, 250, 191, 31, 13, true, false);
    label_14 = textLabel(StartDialog, "label_14", 1050, 340, 191, 51, 11, true, true);
    label_15 = textLabel(StartDialog, "label_15", 1050, 440, 191, 51, 13, false, true);
    label_16 = textLabel(StartDialog, "label_16", 1050, 500, 191, 51, 11, true, true);
    btnDownloadDrive = bigButton(StartDialog, "btnDownloadDrive", 1050, 560, 191, 41);
    btnDownloadDrive->setStyleSheet(QStringLiteral("border-radius:5px;"));

    // Writes through the widget pointers, so it has to follow the creation of all of them.
    retranslateUi(StartDialog);
    QMetaObject::connectSlotsByName(StartDialog);
}

void Ui_StartDialog::retranslateUi(QDialog* StartDialog)
{
    // This class has no tr() of its own; the lambda looks texts up in the "StartDialog" context,
    // and the translation files must use the same one.
    auto tr = [](const char* text) { return QCoreApplication::translate("StartDialog", text); };
    StartDialog->setWindowTitle(tr("StartDialog"));
    btnStart->setText(tr("Now start using"));
    btnUpdate->setText(tr("Check for updates"));
    checkBox->setText(tr("No reminder"));
    // A placeholder: the constructor replaces it with the current language's name. Calling
    // retranslateUi again later would bring "EN" back.
    btnTitleLanguage->setText(tr("EN"));
    label_2->setText(tr("Quick start steps"));
    label_3->setText(tr("Connect data cables and modules"));
    label_4->setText(tr("Connect the power supply"));
    label_5->setText(tr("Install driver"));
    label_6->setText(tr("IDC cable"));
    label_7->setText(tr("Connect the robot arm and the multi-function controller AA`"));
    label_8->setText(tr("Connect multi-function controller and computer BB`"));
    label_9->setText(tr("USB cable"));
    label_10->setText(
        tr("Connect to the corresponding interface of the multi-function controller"));
    label_11->setText(tr("End tool"));
    label_12->setText(tr("Connect to the robot C"));
    label_13->setText(tr("Power supply"));
    label_14->setText(tr("Press the robot power D"));
    label_15->setText(tr("Download and install"));
    label_16->setText(tr("ROVANA studio and CH340 drive"));
    btnDownloadDrive->setText(tr("Download link"));
}

// Takes the widgets from setupUi and adds what needs the dialog object: the animation, the
// connections, the drag filter and the language menu. m_startFlag starts at 0, the value
// runModal() returns if the window is closed without starting.
StartDialog::StartDialog(QWidget* parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    m_startFlag = 0;
    m_dragging = false;
    setWindowFlags(Qt::FramelessWindowHint);

    m_movie = new QMovie(QStringLiteral(":/res/images/gif/process.gif"));
    // Replaces the still picture that setupUi loaded from the same file. The label does not take
    // ownership of the movie, which is why the destructor deletes it.
    ui.labelImage->setMovie(m_movie);

    ui.btnClose->setStyleSheet(QStringLiteral("background: transparent;"));

    connect(ui.btnStart, &QToolButton::clicked, this, &StartDialog::onBtnStartClicked);
    connect(ui.btnUpdate, &QToolButton::clicked, this, &StartDialog::onBtnUpdateClicked);
    // The driver button shares the update button's slot, so both open the same download page.
    connect(ui.btnDownloadDrive, &QToolButton::clicked, this, &StartDialog::onBtnUpdateClicked);
    connect(ui.checkBox, &QCheckBox::clicked, this, &StartDialog::onCheckBoxClicked);
    connect(ui.btnClose, &QToolButton::clicked, this, &QDialog::close);

    // With the system frame gone, this strip is what the user drags; eventFilter() turns its mouse
    // events into window moves.
    ui.widgetTitel->installEventFilter(this);

    // The action's text is the only link back to a language: showLanguageMenu() passes it to
    // g_AppLanguage.id(), so the names must stay distinct and unaltered.
    m_languageMenu = new QMenu(this);
    for (int id = 1; id <= 4; ++id)
        m_languageMenu->addAction(g_AppLanguage.name(id));

    ui.btnTitleLanguage->setStyleSheet(QStringLiteral("background: transparent; color:#FFFFFF;"));
    ui.btnTitleLanguage->setText(currentLanguageName());
    connect(ui.btnTitleLanguage, &QToolButton::clicked, this, &StartDialog::showLanguageMenu);
}

StartDialog::~StartDialog()
{
    // The movie was created without a parent, so nothing else frees it. The label is still alive
    // here, as child widgets are destroyed after this body.
    if (m_movie) {
        m_movie->stop();
        delete m_movie;
        m_movie = nullptr;
    }
}

// Blocks in a local event loop until the dialog closes. The answer comes from m_startFlag rather
// than from the result of exec(), which close() does not set to accepted.
int StartDialog::runModal()
{
    exec();
    return m_startFlag;
}

QString StartDialog::currentLanguageName() const { return g_AppLanguage.name(languageId()); }

void StartDialog::onBtnStartClicked()
{
    // Setting the flag after close() is in time: close() only asks the loop in exec() to end, and
    // exec() returns to runModal() once this slot has finished.
    close();
    m_startFlag = 1;
}

void StartDialog::onBtnUpdateClicked()
{
    // The language is read at each click, so the page matches the setting of that moment.
    openInBrowser(this, webAddress(WebPage::Download, g_SysConfig.isChinese()));
}

void StartDialog::onCheckBoxClicked() { g_SysConfig.setShowStart(ui.checkBox->isChecked()); }

void StartDialog::showLanguageMenu()
{
    if (!m_languageMenu)
        return;
    // The cursor's global position minus its position within the button gives the button's top
    // left corner on the screen; adding the height puts the menu just below. With the cursor at
    // 1000,300 and at 10,5 inside a button 30 high, the corner is 990,295 and the menu opens at
    // 990,325.
    const QPoint below = QCursor::pos() - ui.btnTitleLanguage->mapFromGlobal(QCursor::pos())
        + QPoint(0, ui.btnTitleLanguage->height());
    m_languageMenu->move(below);
    QAction* chosen = m_languageMenu->exec(below);
    // exec() returns null when the menu is dismissed. That, or picking the language already in
    // use, leaves the settings untouched and asks nothing.
    if (!chosen || chosen->text() == currentLanguageName())
        return;

    // Constructed before setLanguage() and kept until this function returns, so it spans the
    // change, the question and ResetWindow(). Keep it a named local: a temporary would end at
    // once.
    const XSysConfig::RestartChange change(g_SysConfig);
    g_SysConfig.setLanguage(QString::number(g_AppLanguage.id(chosen->text())));
    const int answer = XMessageBox::question(this, tr("Restart"),
        tr("You need to restart the program after modifying the language. Do you want to restart "
           "now?"));
    // This answer leaves without a save or a restart from here; any other value goes on to
    // ResetWindow().
    if (answer == 0x10000)
        return;
    ResetWindow();
}

void StartDialog::ResetWindow()
{
    // Saved first so that the new instance reads the chosen language. A refused save drops the
    // choice: the save on the way out (or the window's exit save) would write it otherwise.
    if (!g_SysConfig.save()) {
        g_SysConfig.dropRestartChange();
        tellSettingsNotSaved(this);
        return;
    }
    // quit() only tells the event loops to end and then returns, so the new process is still
    // started by the next line before this one winds down.
    QCoreApplication::quit();
    startDetachedProcess(QCoreApplication::applicationFilePath(), QStringList());
}

void StartDialog::tellSettingsNotSaved(QWidget* window)
{
    const QString fault = g_SysConfig.saveFault();
    // A save written in place that could not put the old text back has cut the file: the
    // next start will refuse it, and the user is told so rather than that it is unchanged.
    const bool damaged = g_SysConfig.saveDamaged();
    // Written before the window check, so the reason reaches stderr even when there is no window
    // to show a message on.
    std::fprintf(stderr, "rovana-studio: %s: %s\n",
        damaged ? "the settings file is damaged" : "the settings were not saved",
        qPrintable(fault));
    if (!window)
        return;
    const QString text = (damaged
            ? tr("The settings could not be saved, and the settings file was damaged: it holds "
                 "neither the old settings nor the new ones whole.")
            : tr("The settings could not be saved; the settings file keeps what it held before."))
        + QLatin1Char('\n') + fault;
    // The reason names a folder of the user's: shown as it stands, never laid out.
    XMessageBox::warning(window, tr("Error"),
        Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text);
}

// Handles only events of the title strip; other watched objects go to the base class. Clicks on
// the strip's buttons are taken by the buttons and do not start a drag.
bool StartDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui.widgetTitel)
        return QDialog::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        // Keeps the distance from the window's corner to the cursor, so the window does not jump
        // when the move begins. A press at 500,210 with the window at 400,200 stores 100,10;
        // moving the cursor to 530,250 then puts the window at 430,240.
        m_dragOffset = static_cast<QMouseEvent*>(event)->globalPos() - pos();
        return false;
    case QEvent::MouseMove:
        if (m_dragging)
            move(static_cast<QMouseEvent*>(event)->globalPos() - m_dragOffset);
        return false;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        // The release is consumed here, while presses and moves return false and still reach the
        // strip.
        return true;
    default:
        return false;
    }
}

void StartDialog::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

void StartDialog::showEvent(QShowEvent* event)
{
    // The frames are scaled to the label's size before the animation starts, which happens on
    // showing rather than in the constructor, so nothing plays while the dialog has yet to appear.
    if (m_movie) {
        m_movie->setScaledSize(ui.labelImage->size());
        m_movie->start();
    }
    QDialog::showEvent(event);
}
