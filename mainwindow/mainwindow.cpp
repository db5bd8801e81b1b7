#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

#include "core/applanguage.h"
#include "core/applog.h"
#include "core/exitcodes.h"
#include "core/machineregistry.h"
#include "core/pictures.h"
#include "core/qarm.h"
#include "core/qserial.h"
#include "core/usertextfile.h"
#include "core/waitdownloaddialog.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "drawing/drawingpanel.h"
#include "drawing/graphicsview.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/startdialog.h"
#include "mainwindow/versiondialog.h"
#include "mainwindow/windowkeys.h"
#include "mainwindow/xtopwidget.h"
#include "panels/controlboxwidget.h"
#include "panels/engineermode.h"
#include "panels/wheelguard.h"
#include "panels/xmlpanel.h"
#include "params/paramdialog.h"
#include "scripting/blocklywindow.h"
#include "scripting/gcodewidget.h"
#include "scripting/pythonprogram.h"
#include "scripting/scratchwidget.h"
#include "teach/wndteach.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QPointer>

namespace {
// Ctrl+Alt+Shift+I makes every key release that reaches the window a jog key as well.
bool s_keyForward = false;

bool isAltOnly(Qt::KeyboardModifiers modifiers)
{
    return modifiers == Qt::AltModifier || modifiers == (Qt::AltModifier | Qt::KeypadModifier);
}

// The letters of the window's Alt shortcuts.
bool isShortcutKey(int key)
{
    switch (key) {
    case Qt::Key_B:
    case Qt::Key_C:
    case Qt::Key_D:
    case Qt::Key_E:
    case Qt::Key_H:
    case Qt::Key_M:
    case Qt::Key_N:
    case Qt::Key_P:
    case Qt::Key_S:
    case Qt::Key_T:
    case Qt::Key_Z:
        return true;
    default:
        return false;
    }
}

// Closes the popups that show, as a click outside them does, so that the window under them
// gets the key a shortcut of its own binds.
void closePopups()
{
    QWidget* last = nullptr;
    while (QWidget* popup = QApplication::activePopupWidget()) {
        // One that refuses to close stays.
        if (popup == last)
            break;
        last = popup;
        popup->close();
    }
}

bool isMaximisedOrFullScreen(Qt::WindowStates state)
{
    // Whole-value comparison: a minimised maximised window counts as neither.
    return state == Qt::WindowMaximized || state == Qt::WindowFullScreen;
}

const char* const MaxIcon = ":/res/images/8x/maxwin.png";
const char* const RestoreIcon = ":/res/images/8x/maxingwin.png";
}

bool MainWindow::keyForwarding() { return s_keyForward; }

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
{
    // Set before the tree exists: changing the flags later polishes the whole tree again.
    setWindowFlags(Qt::FramelessWindowHint);
    ui->setupUi(this);
    m_homingDialog = nullptr;
    // These labels show device text: a reply holding a tag must not be laid out or load files.
    for (QLabel* label : { ui->labelSysState, ui->labelRovana, ui->labelBox })
        label->setTextFormat(Qt::PlainText);

    connect(ui->settings, SIGNAL(triggered(bool)), this, SLOT(OnSettings()));
    connect(ui->script, SIGNAL(triggered(bool)), this, SLOT(OnOpenFile()));
    connect(ui->close, SIGNAL(triggered(bool)), this, SLOT(OnClose()));
    connect(ui->actionAbout, SIGNAL(triggered(bool)), this, SLOT(OnAbout()));
    connect(ui->buttonDebug, SIGNAL(clicked()), this, SLOT(ShowDebugPanel()));
    connect(ui->buttonTeach, SIGNAL(clicked()), this, SLOT(ShowTeachPanel()));
    connect(ui->buttonDraw, SIGNAL(clicked()), this, SLOT(ShowDrawPanel()));
    connect(ui->buttonBlockly, SIGNAL(clicked()), this, SLOT(ShowBlocklyPanel()));
    connect(ui->buttonSetting, SIGNAL(clicked()), this, SLOT(OnSettings()));
    connect(ui->btnTitleSetting, SIGNAL(clicked()), this, SLOT(OnSettings()));
    connect(ui->buttonGcode, SIGNAL(clicked()), this, SLOT(onBtnGcodeClicked()));
    connect(ui->buttonScratch, SIGNAL(clicked()), this, SLOT(onBtnScratchClicked()));
    connect(ui->buttonControlBox, SIGNAL(clicked()), this, SLOT(onBtnControlboxClicked()));
    connect(ui->buttonHome, SIGNAL(clicked()), this, SLOT(ShowHomeWidget()));

    connect(ui->btn_connect, SIGNAL(clicked()), this, SLOT(ConnectSerial()));
    // Each button selects its own mode; Alt+M toggles (SwitchMode).
    connect(ui->btn_mode_joint, &QToolButton::clicked, this, [this] { selectRunMode(ArmJointMode); });
    connect(ui->btn_mode_coord, &QToolButton::clicked, this,
        [this] { selectRunMode(ArmCartesianMode); });
    connect(ui->btn_reset, SIGNAL(clicked()), this, SLOT(slotReset()));
    connect(ui->btn_stop, SIGNAL(clicked()), this, SLOT(slotStop()));
    connect(ui->btn_continue, SIGNAL(clicked()), this, SLOT(onBtnContinue()));
    connect(ui->btn_zeropos, SIGNAL(clicked()), this, SLOT(onButtonZero()));

    connect(ui->btnTitleClose, SIGNAL(clicked()), this, SLOT(OnClose()));
    connect(ui->btnTitleMax, SIGNAL(clicked()), this, SLOT(onShowMaxWindow()));
    connect(ui->btnTitleMin, SIGNAL(clicked()), this, SLOT(onShowMinWindow()));
    connect(ui->btnTitleFont, SIGNAL(clicked()), this, SLOT(onBtnTitleFont()));
    connect(ui->btnTitleLanguage, SIGNAL(clicked()), this, SLOT(onBtnTitleLang()));
    connect(ui->btnTitleHelp, SIGNAL(clicked()), this, SLOT(OnAbout()));
    connect(ui->btnAppUpdate, SIGNAL(clicked()), this, SLOT(onBtnAppUpdateClicked()));

    connect(ui->btnMainExample, SIGNAL(clicked()), this, SLOT(onBtnMainExampleClicked()));
    connect(ui->btnMainTopWidget, SIGNAL(clicked()), this, SLOT(onBtnMainTopWidgetClicked()));
    connect(ui->btnMainIntroduce, SIGNAL(clicked()), this, SLOT(onBtnToolHelpClicked()));
    connect(ui->btnWeb, SIGNAL(clicked()), this, SLOT(onBtnWebClicked()));
    connect(ui->btnUseDoc, &QToolButton::clicked, this, [this] { openDocumentPage(); });
    connect(ui->btnWebUpdate, SIGNAL(clicked()), this, SLOT(onBtnWebUpdateClicked()));
    connect(ui->btnHome_1, SIGNAL(clicked()), this, SLOT(ShowHomeWidget()));
    connect(ui->btnHome_2, SIGNAL(clicked()), this, SLOT(ShowHomeWidget()));
    connect(ui->stackedWidgetExample, SIGNAL(currentChanged(int)), this,
        SLOT(onExampleCurrentChanged(int)));

    buildErrorTable();
    m_errorBadge = nullptr;
    createErrorLog();

    ui->stackedWidgetConnect->setCurrentIndex(0);
    // Animations play only while they are in view (a hidden one would go on decoding frames).
    Pictures::playWhileVisible(ui->labelLoadingGif,
        new QMovie(QStringLiteral(":/res/images/gif/loading.gif"), QByteArray(), this));
    ui->labelLoadingText->hide();

    // The help pages' animations start from their first frame whenever their page comes up.
    Pictures::playWhileVisible(ui->labelTeahGif,
        new QMovie(QStringLiteral(":/res/images/gif/teachdetailed.gif"), QByteArray(), this));
    Pictures::playWhileVisible(ui->labelBlocklyGif,
        new QMovie(QStringLiteral(":/res/images/gif/blocklydetailed.gif"), QByteArray(), this));

    ui->btnMainControl->setProperty("index", 0);
    ui->btnMainEndTool->setProperty("index", 1);
    ui->btnMainTechPro->setProperty("index", 2);
    ui->btnMainBlocklyPro->setProperty("index", 3);
    connect(ui->btnMainControl, SIGNAL(clicked()), this, SLOT(onBtnToolHelpClicked()));
    connect(ui->btnMainEndTool, SIGNAL(clicked()), this, SLOT(onBtnToolHelpClicked()));
    connect(ui->btnMainTechPro, SIGNAL(clicked()), this, SLOT(onBtnToolHelpClicked()));
    connect(ui->btnMainBlocklyPro, SIGNAL(clicked()), this, SLOT(onBtnToolHelpClicked()));
    connect(ui->btnHelpUp, SIGNAL(clicked()), this, SLOT(onBtnToolUpClicked()));
    connect(ui->btnHelpDown, SIGNAL(clicked()), this, SLOT(onBtnToolDownClicked()));
    connect(ui->stackedWidgetTool, SIGNAL(currentChanged(int)), this,
        SLOT(onHelpToolCurrentChanged(int)));

    connect(ui->btnErrorLog, &QToolButton::clicked, this, [this] { showErrorLog(); });
    ui->btnAppUpdate->hide();

    connect(&m_tickTimer, SIGNAL(timeout()), this, SLOT(OnTick()));
    connect(&g_QSerial.poseWatch(), &PoseWatch::followWanted, this,
        &MainWindow::followArmUntilStands);

    m_xmlPanel = new XmlPanel();
    connect(m_xmlPanel, SIGNAL(updateToolName(int)), this, SLOT(onUpdateToolName(int)));
    m_xmlPanel->setObjectName(QStringLiteral("wdg_debug_control"));
    m_xmlPanel->setResizeMode(QListView::Adjust);

    ui->comboBox->addItem(QStringLiteral("Kelvary"));
    ui->comboBox->addItem(QStringLiteral("ZK7/Q6"));
    ui->comboBox->addItem(QStringLiteral("Brix3"));
    if (g_SysConfig.is3Axis()) {
        ui->comboBoxResetArc->setItemText(0, QStringLiteral("Brix3"));
        reloadMachine(QStringLiteral("Brix3"));
        ui->comboBox->setCurrentText(QStringLiteral("Brix3"));
    } else if (g_SysConfig.is4Axis()) {
        ui->comboBoxResetArc->setItemText(0, QStringLiteral("ZK7/Q6"));
        reloadMachine(QStringLiteral("Q6"));
        ui->comboBox->setCurrentText(QStringLiteral("ZK7/Q6"));
    } else {
        reloadMachine(QStringLiteral("Kelvary"));
        ui->comboBox->setCurrentText(QStringLiteral("Kelvary"));
    }
    // Connected only now, so that the first selection asks nothing.
    connect(ui->comboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onCurrentIndexChanged(int)));

    // The construction order below is also the order in which the pages receive device lines.
    // Each page is built in the content area that holds it, so the layout moves none of them.
    QWidget* area = ui->ContentWidget;
    m_debugPanel = new engineermode(area);
    m_drawPanel = new drawingpanel(area);
    m_teachPanel = new WndTeach(area);
    m_blocklyWindow = new BlocklyWindow(area);
    m_pythonProgram = new Pythonprogram(area);
    m_gcodeWidget = new GcodeWidget(area);
    m_scratchWidget = new ScratchWidget(area);
    m_controlBoxWidget = new ControlBoxWidget(area);

    m_scratchWidget->setXmlPanel(m_xmlPanel);
    ui->buttonPython->hide();
    connect(ui->buttonPython, SIGNAL(clicked()), this, SLOT(OnShowPython()));

    if (m_debugPanel) {
        m_debugPanel->setXmlPanel(m_xmlPanel);
        connect(m_debugPanel, SIGNAL(sigCommand(QString)), this, SLOT(OnSigCommand(QString)));
    }
    if (m_teachPanel)
        m_teachPanel->setXmlPanel(m_xmlPanel);
    if (m_blocklyWindow)
        m_blocklyWindow->setXmlPanel(m_xmlPanel);
    if (m_drawPanel) {
        connect(m_drawPanel->graphicsView(), SIGNAL(syncDrawing(bool)), this,
            SLOT(OnSigDrawingState(bool)));
        m_drawPanel->setXmlPanel(m_xmlPanel);
    }

    if (auto* content
        = ui->ContentWidget->findChild<QHBoxLayout*>(QStringLiteral("ContentLayout"))) {
        const QList<QWidget*> pages = { m_debugPanel, m_drawPanel, m_teachPanel, m_blocklyWindow,
            m_pythonProgram, m_gcodeWidget, m_scratchWidget, m_controlBoxWidget };
        for (QWidget* page : pages) {
            if (page)
                content->addWidget(page);
        }
    }

    ui->btn_connect->setIcon(Pictures::icon(QStringLiteral(":/res/images/8x/connect_dis.png")));
    ui->btn_connect->setText(tr("UNCONNECTED"));

    connect(
        &g_QSerial, SIGNAL(sigMessage(int, QString)), this, SLOT(OnSerialMessage(int, QString)));
    connect(&g_QSerial, SIGNAL(sigOnDeviceChanged(int, QString)), this,
        SLOT(OnSerialDeviceChanged(int, QString)));

    // Only the tabs are hidden: every page is built, and Alt+B / Alt+P still reach theirs.
    if (!g_SysConfig.isBlocklyEnabled())
        ui->buttonBlockly->hide();
    if (g_SysConfig.isPythonEnabled())
        ui->buttonPython->show();
    ui->buttonGcode->setVisible(g_SysConfig.isGcodeItemEnabled());
    ui->buttonScratch->setVisible(g_SysConfig.isScratchItemEnabled());
    ui->buttonControlBox->setVisible(g_SysConfig.isControlBoxEnabled());

    m_keyClock.start();
    // On the application, so that the filter sees a key before the widget that has the focus
    // does (a web view's own focus widget included): the letter of a shortcut never types into
    // a field. The title bar's mouse events come through it as well.
    QCoreApplication::instance()->installEventFilter(this);

    OnSwitchMode(0, 0);

    ui->btnTitleFont->hide();

    m_languageMenu = new QMenu(this);
    for (int id = 1; id <= 4; ++id) {
        QAction* action = m_languageMenu->addAction(g_AppLanguage.languages.value(id));
        action->setProperty("Language", id);
    }
    ui->btnTitleLanguage->setText(g_AppLanguage.name(g_SysConfig.getLanguage().toInt()));
    if (g_SysConfig.getLanguage() == QLatin1String("1")) {
        QFont font = ui->btn_connect->font();
        font.setPointSize(8);
        ui->btn_connect->setFont(font);
    }

    m_boxStatus = tr("Not connected");
    m_armStatus = tr("Not connected");
    ui->labelRovana->setText(QStringLiteral("ROVANA: ") + m_armStatus);
    ui->labelBox->setText(QStringLiteral("Norvo: ") + m_boxStatus);

    WaitDownloadDialog::instance(this)->close();

    m_versionDialog = new AppVersionDialog(this);
    connect(m_versionDialog, SIGNAL(startUpdateApp()), this, SLOT(onStartUpdateApp()));
    connect(
        m_versionDialog, SIGNAL(appUpdateError(QString)), this, SLOT(onAppUpdateError(QString)));

    m_topWidget = new XTopWidget(this);
    connect(m_topWidget, SIGNAL(currentWidgetIndex(int)), this, SLOT(onCurrentTopWidgetIndex(int)));
    connect(m_topWidget, SIGNAL(endTopWidget()), this, SLOT(onCloseTopWidget()));
    m_topWidget->close();

    ResetContent(0);

    if (!g_SysConfig.getShowHelp())
        m_topWidget->show();

    ui->btn_continue->setProperty("gcode", QStringLiteral("~"));

    connect(&m_outputTimer, SIGNAL(timeout()), this, SLOT(onTimeouOutputMsgShow()));
    m_outputTimer.start(10);

    // Port paths (a simulated device's link, say) are longer than the box: its list opens as
    // wide as the longest of them.
    connect(ui->comPort->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        QComboBox* box = ui->comPort;
        int widest = box->width();
        for (int i = 0; i < box->count(); ++i)
            widest = qMax(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)) + 30);
        box->view()->setMinimumWidth(widest);
    });
    // Filling the combo before connecting it keeps the fill from opening a port.
    const QList<QextPortInfo> ports = g_QSerial.getAvailablePorts();
    for (const QextPortInfo& info : ports)
        ui->comPort->addItem(info.portName);
    connect(
        ui->comPort, SIGNAL(currentIndexChanged(QString)), this, SLOT(onSelectComPort(QString)));
    connect(ui->btnAutoScanCom, SIGNAL(clicked()), this, SLOT(onBtnScanComClicked()));
    // A wheel turned over the connection bar on its way elsewhere would open another port
    // (ending the run on this one), ask to restart for another family, or change what Home
    // does: the boxes take it only once the user clicked or tabbed into them.
    for (QComboBox* box : { ui->comPort, ui->comboBox, ui->comboBoxResetArc })
        WheelGuard::install(box);

    buildExamples();

    m_paramDialog = new ParamDialog(this);
    m_paramDialog->close();
    connect(m_paramDialog, SIGNAL(sigResetApp()), this, SLOT(ResetWindow()));
    connect(m_paramDialog, &ParamDialog::jointTargetSent, m_xmlPanel, &XmlPanel::showJointTarget);
}

MainWindow::~MainWindow()
{
    // No event reaches a window that is being taken apart.
    QCoreApplication::instance()->removeEventFilter(this);
    // The jog panel goes first: the pages may still hold it in their layouts.
    delete m_xmlPanel;
    m_xmlPanel = nullptr;
    delete m_blocklyWindow;
    m_blocklyWindow = nullptr;
    delete ui;
    ui = nullptr;
    delete m_debugPanel;
    m_debugPanel = nullptr;
    delete m_drawPanel;
    m_drawPanel = nullptr;
    delete m_teachPanel;
    m_teachPanel = nullptr;
}

// ---- page switch

void MainWindow::ResetContent(int index)
{
    if (index != ui->stackedWidgetMain->currentIndex())
        ui->stackedWidgetMain->setCurrentIndex(index);

    const QList<QWidget*> pages = { m_debugPanel, m_drawPanel, m_teachPanel, m_blocklyWindow,
        m_pythonProgram, m_gcodeWidget, m_scratchWidget, m_controlBoxWidget };
    for (QWidget* page : pages) {
        if (page)
            page->hide();
    }

    const QList<QWidget*> tabs
        = { ui->buttonHome, ui->buttonDebug, ui->buttonDraw, ui->buttonTeach, ui->buttonBlockly,
              ui->buttonPython, ui->buttonGcode, ui->buttonScratch, ui->buttonControlBox };
    for (QWidget* tab : tabs)
        tab->setEnabled(true);
}

bool MainWindow::showPage(QWidget* page, QWidget* tab)
{
    ResetContent(0);
    if (!page)
        return false;
    page->show();
    // The disabled image of a tab is its highlighted one.
    tab->setEnabled(false);
    return true;
}

void MainWindow::sendStatusQuery() { g_QSerial.send(g_SysConfig.getGcodeQuery()); }

void MainWindow::ShowDebugPanel()
{
    if (!showPage(m_debugPanel, ui->buttonDebug))
        return;
    autoConnect(false);
    sendStatusQuery();
}

void MainWindow::ShowTeachPanel()
{
    if (!showPage(m_teachPanel, ui->buttonTeach))
        return;
    autoConnect(false);
    sendStatusQuery();
}

void MainWindow::ShowDrawPanel()
{
    if (!showPage(m_drawPanel, ui->buttonDraw))
        return;
    autoConnect(false);
    QMachine* machine = g_MachineRegistry.currentMachine();
    if (!machine)
        return;
    // Drawing works in Cartesian coordinates; the mode change reloads the jog panel first.
    if (auto* arm = qobject_cast<QArm*>(machine))
        arm->SwitchRunMode(1);
    g_QSerial.send(g_SysConfig.getGcodeCartesian());
    sendStatusQuery();
    onUpdateToolName(0);
}

void MainWindow::ShowBlocklyPanel()
{
    if (!showPage(m_blocklyWindow, ui->buttonBlockly))
        return;
    autoConnect(false);
    sendStatusQuery();
}

void MainWindow::OnShowPython()
{
    ResetContent(0);
    if (!m_pythonProgram)
        return;
    // This tab is disabled before its page comes up.
    ui->buttonPython->setEnabled(false);
    m_pythonProgram->show();
    autoConnect(false);
}

void MainWindow::onBtnGcodeClicked()
{
    if (!showPage(m_gcodeWidget, ui->buttonGcode))
        return;
    autoConnect(false);
}

void MainWindow::onBtnScratchClicked() { showPage(m_scratchWidget, ui->buttonScratch); }

void MainWindow::onBtnControlboxClicked() { showPage(m_controlBoxWidget, ui->buttonControlBox); }

void MainWindow::ShowHomeWidget()
{
    // The central area always shows the working page; the home page is never selected.
}

// ---- dialogs and files

void MainWindow::OnSettings()
{
    if (!g_QSerial.isOpen())
        autoConnect(false);

    QWidget* dim = new QWidget(this);
    dim->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 160);"));
    dim->setGeometry(rect());
    // Tied to the overlay's life, so a later run of the dialog does not reach a dead overlay.
    connect(m_paramDialog, &QDialog::finished, dim, [dim](int) { dim->close(); });
    dim->show();

    g_QSerial.send(QStringLiteral("$$"));
    m_paramDialog->exec();
    delete dim;
}

void MainWindow::OnAbout()
{
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::OnClose() { close(); }

void MainWindow::OnOpenFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open File"), QCoreApplication::applicationDirPath(), tr("All Files(*.*)"));
    if (path.isEmpty())
        return;
    if (m_drawPanel)
        m_drawPanel->openFile(path);
}

void MainWindow::OnDebugFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, tr("Open File"), QCoreApplication::applicationDirPath(), tr("All Files(*.*)"));
    if (path.isEmpty())
        return;
    // Before the open: a pipe would hold the window there, and a device would send without end.
    const QString notAFile = UserTextFile::notAFile(path);
    if (!notAFile.isEmpty()) {
        XMessageBox::information(this, QString(), notAFile);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // The link ends every line itself; a line end kept from the file would send an empty line.
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        g_QSerial.send(QString::fromUtf8(line));
    }
    file.close();
}

// ---- keyboard and title bar

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return shortcutEvent(watched, static_cast<QKeyEvent*>(event));
    default:
        break;
    }
    if (watched == ui->widgetTitel)
        return titleBarEvent(event);
    return false;
}

KeyHolds::Moment MainWindow::keyMoment(const QKeyEvent* key) const
{
    return { key->timestamp(), m_keyClock.elapsed() };
}

bool MainWindow::servesAltKey(const QWidget* widget, int key) const
{
    if (WindowKeys::keysWindow(widget) == this) {
        // The window's popup (a menu) keeps the letters of its own entries.
        return widget->window() == this || !WindowKeys::claimsAltKey(widget->window(), key);
    }
    return key == Qt::Key_S && !WindowKeys::altKeyTaker(widget, key);
}

bool MainWindow::shortcutEvent(QObject* watched, QKeyEvent* key)
{
    if (!watched->isWidgetType())
        return false;
    const QWidget* widget = static_cast<QWidget*>(watched);
    const int code = key->key();
    const KeyHolds::Moment at = keyMoment(key);
    const QWidget* window = WindowKeys::keysWindow(widget);

    if (key->type() != QEvent::KeyRelease) {
        if (!KeyHolds::isHeldKey(code))
            return false;
        const bool alt = isAltOnly(key->modifiers());
        const bool chord = alt && isShortcutKey(code) && servesAltKey(widget, code);
        switch (m_holds.judge(code, key->isAutoRepeat(), at, window, chord)) {
        case KeyHolds::Press::Left:
            // The hold is that window's until the key comes up: its mnemonic, its button's
            // Return, its field. A popup's window binds the chord for it: the popup closes, so
            // that the chord is looked up in its window (a Save dialog's "&Save" under the
            // name field's completer list).
            if (key->type() == QEvent::ShortcutOverride && alt && code >= Qt::Key_A
                && code <= Qt::Key_Z && widget->window() != window
                && WindowKeys::altKeyTaker(widget, code) == window)
                closePopups();
            return false;
        case KeyHolds::Press::Shortcut:
            // The override is claimed as typing, so that no mnemonic or other shortcut takes
            // the key; its press then ends here, before the field.
            if (key->type() == QEvent::KeyPress)
                m_holds.press(code, key->isAutoRepeat(), at);
            break;
        case KeyHolds::Press::Dropped:
            // A repeat of a hold begun in a window that no longer has the keys (the dialog its
            // press closed): no shortcut, and nothing of this window types or acts on it.
            break;
        }
        key->accept();
        return true;
    }

    // A release acts only for a press the window took, but wherever it comes: in a dialog that
    // opened meanwhile, or after Alt came up. A press that went elsewhere (a dialog's "&No"
    // that closed the dialog, Return on its button) is the dialog's, and its release here does
    // nothing.
    if (m_holds.isDown(code)) {
        if (s_keyForward && m_xmlPanel && widget->window() == this)
            m_xmlPanel->keyPressEvent(key);
        // STOP on every release of S, its repeats included; the other shortcuts once per hold.
        // Settled before the action runs: it may pump events that bring further keys.
        const bool actedBefore = m_holds.release(code, at);
        if (code == Qt::Key_S || !actedBefore)
            runShortcut(code);
        m_holds.settle(code, m_keyClock.elapsed());
        // The field never saw the press; it does not see the release either.
        key->accept();
        return true;
    }
    if (KeyHolds::isHeldKey(code) && m_holds.releaseElsewhere(code, at, window)) {
        key->accept();
        return true;
    }

    if (watched != this)
        return false;
    if (s_keyForward && m_xmlPanel)
        m_xmlPanel->keyPressEvent(key);
    if (code == Qt::Key_I
        && key->modifiers() == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) {
        g_AppLog.debug("---- xml control %d", int(s_keyForward));
        s_keyForward = !s_keyForward;
    }
    return false;
}

void MainWindow::runShortcut(int key)
{
    switch (key) {
    case Qt::Key_B:
        ShowBlocklyPanel();
        break;
    case Qt::Key_C:
        ShowDebugPanel();
        break;
    case Qt::Key_D:
        ShowDrawPanel();
        break;
    case Qt::Key_E:
        ConnectSerial();
        break;
    case Qt::Key_H:
        slotReset();
        break;
    case Qt::Key_M:
        SwitchMode();
        break;
    case Qt::Key_N:
        onBtnContinue();
        break;
    case Qt::Key_P:
        OnShowPython();
        break;
    case Qt::Key_S:
        slotStop();
        break;
    case Qt::Key_T:
        ShowTeachPanel();
        break;
    case Qt::Key_Z:
        onButtonZero();
        break;
    default:
        break;
    }
}

bool MainWindow::titleBarEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        m_dragOffset = static_cast<QMouseEvent*>(event)->globalPos() - pos();
        return true;
    case QEvent::MouseMove:
        if (m_dragging)
            move(static_cast<QMouseEvent*>(event)->globalPos() - m_dragOffset);
        return true;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        return true;
    case QEvent::MouseButtonDblClick:
        onShowMaxWindow();
        return true;
    default:
        return false;
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Shortcuts act on key releases (eventFilter); presses are accepted and dropped.
    event->accept();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The drawing run and the G-code sender are left alone here.
    stopScriptRuns();
    event->accept();
}

void MainWindow::stopScriptRuns()
{
    if (m_teachPanel)
        m_teachPanel->requestStop();
    if (m_blocklyWindow)
        m_blocklyWindow->stopScript();
    if (m_pythonProgram)
        m_pythonProgram->stopScript();
}

void MainWindow::ResetWindow()
{
    g_AppLog.debug("软件重启");
    // Saved first so that the new instance reads what was changed. A save that failed would
    // start it with the old settings: the window stays up and says why instead, and the change
    // that asked for the restart is dropped, so that the exit save writes what the program runs
    // with and the boxes show it again before the box says so.
    if (!g_SysConfig.save()) {
        if (g_SysConfig.dropRestartChange())
            showRestartSettings();
        StartDialog::tellSettingsNotSaved(this);
        return;
    }
    // Returns at once; main answers the exit code by starting the program anew.
    QTimer::singleShot(100, [] { QCoreApplication::exit(RestartExitCode); });
}

void MainWindow::onShowMaxWindow()
{
    if (isMaximisedOrFullScreen(windowState())) {
        showNormal();
        ui->btnTitleMax->setIcon(Pictures::icon(QString::fromLatin1(RestoreIcon)));
    } else {
        showMaximized();
        ui->btnTitleMax->setIcon(Pictures::icon(QString::fromLatin1(MaxIcon)));
    }
}

void MainWindow::onShowMinWindow() { showMinimized(); }

QPoint MainWindow::belowButton(QWidget* button) const
{
    const QPoint cursor = QCursor::pos();
    const QPoint local = button->mapFromGlobal(cursor);
    return QPoint(cursor.x() - local.x(), cursor.y() + button->height() - local.y());
}

void MainWindow::onBtnTitleFont()
{
    static QFontComboBox* chooser = new QFontComboBox();
    chooser->setWindowFlags(Qt::FramelessWindowHint);
    const QPoint cursor = QCursor::pos();
    const QPoint local = ui->btnTitleFont->mapFromGlobal(cursor);
    const QPoint at = belowButton(ui->btnTitleFont);
    g_AppLog.debug(
        "---- pos %d,%d %d,%d %d,%d", cursor.x(), cursor.y(), local.x(), local.y(), at.x(), at.y());
    chooser->move(at);
    chooser->show();
}

void MainWindow::onBtnTitleLang()
{
    if (!m_languageMenu)
        return;
    m_languageMenu->move(belowButton(ui->btnTitleLanguage));
    QAction* chosen = m_languageMenu->exec();
    if (!chosen)
        return;
    if (g_AppLanguage.name(g_SysConfig.getLanguage().toInt()) == chosen->text())
        return;
    const XSysConfig::RestartChange change(g_SysConfig);
    g_SysConfig.setLanguage(QString::number(g_AppLanguage.id(chosen->text())));
    const int answer = XMessageBox::question(this, tr("Restart"),
        tr("You need to restart the program after modifying the language. Do you want to restart "
           "now?"));
    if (answer != 0x4000)
        return;
    ResetWindow();
}

void MainWindow::onCurrentTopWidgetIndex(int index)
{
    if (index == 2)
        ShowDebugPanel();
}

void MainWindow::onBtnMainTopWidgetClicked()
{
    if (isMaximisedOrFullScreen(windowState())) {
        showNormal();
        ui->btnTitleMax->setIcon(Pictures::icon(QString::fromLatin1(RestoreIcon)));
    }
    if (m_topWidget) {
        m_topWidget->show();
        m_topWidget->setDoNotRemind(g_SysConfig.getShowHelp());
    }
}

void MainWindow::onCloseTopWidget()
{
    if (ui->buttonHome->isEnabled())
        autoConnect(false);
}
