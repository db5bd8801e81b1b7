#include "scripting/blocklywindow.h"

#include "core/qserial.h"
#include "panels/xmlpanel.h"
#include "scripting/blocklyspliter.h"
#include "scripting/c2pythoninterface.h"
#include "scripting/scriptwnd.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSplitter>

BlocklyWindow::BlocklyWindow(QWidget* parent)
    : QWidget(parent)
{
    // Not "BlocklyWindow": that is the editor's form, whose tool-button style would otherwise
    // reach the jog panel's buttons in the side panel.
    setObjectName(QStringLiteral("BlocklyPage"));
    // The script pane's thread object hands device lines to the bridge.
    connect(&g_QSerial, SIGNAL(sigMessage(int, QString)), C2PythonInterface::instance(),
        SLOT(OnSerialMessage(int, QString)), Qt::UniqueConnection);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_host = new BlocklySpliter(m_splitter);
    m_host->setMinimumWidth(400);
    m_scriptWnd = new ScriptWnd(m_splitter);
    m_scriptWnd->setMinimumWidth(200);
    connect(m_host, &BlocklySpliter::operateMessage, m_scriptWnd, &ScriptWnd::OnScritLog);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_splitter);
    m_host->setScriptWnd(m_scriptWnd);

    m_side = new QWidget(this);
    m_side->setFixedWidth(SidePanelWidth);
    m_sideLayout = new QHBoxLayout(m_side);
    m_sideLayout->setContentsMargins(0, 0, 0, 0);
    m_sideLayout->setSpacing(0);
    m_layout->addWidget(m_side);

    connect(m_scriptWnd, &ScriptWnd::pythonScriptRunStatus, this,
        &BlocklyWindow::onPythonScriptRunStatus);
}

BlocklyWindow::~BlocklyWindow()
{
    m_host->setScriptWnd(nullptr);
    // The pane first: its destruction waits for a running block script, which may still be
    // reporting to the pane's log.
    delete m_scriptWnd;
    m_scriptWnd = nullptr;
    delete m_host;
    m_host = nullptr;
    delete m_splitter;
    m_splitter = nullptr;
}

void BlocklyWindow::setXmlPanel(XmlPanel* panel)
{
    m_xmlPanel = panel;
    m_host->setXmlPanel(panel);
}

void BlocklyWindow::openFile(QString path) { m_host->openFile(path); }

void BlocklyWindow::stopScript()
{
    if (m_scriptWnd)
        m_scriptWnd->stopScript();
}

QString BlocklyWindow::currentFile() const { return m_host->getCurrentFile(); }

void BlocklyWindow::onPythonScriptRunStatus(bool status) { m_host->setRunning(status); }

void BlocklyWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = event->size().width();
    m_host->setMaximumWidth(width - 300);
    m_scriptWnd->setMaximumWidth(width - 600);
}

void BlocklyWindow::showEvent(QShowEvent* event)
{
    // Takes the panel from whichever page held it before.
    if (m_xmlPanel && m_sideLayout)
        m_sideLayout->addWidget(m_xmlPanel);
    QWidget::showEvent(event);
}

void BlocklyWindow::hideEvent(QHideEvent* event)
{
    if (m_xmlPanel && m_sideLayout)
        m_sideLayout->removeWidget(m_xmlPanel);
    QWidget::hideEvent(event);
}
