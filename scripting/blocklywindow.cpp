#include "scripting/blocklywindow.h"

#include "core/qserial.h"
#include "scripting/c2pythoninterface.h"

BlocklyWindow::BlocklyWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BlocklyWindow"));
    // The script pane's thread object hands device lines to the bridge.
    connect(&g_QSerial, SIGNAL(sigMessage(int, QString)), C2PythonInterface::instance(),
        SLOT(OnSerialMessage(int, QString)), Qt::UniqueConnection);
}

BlocklyWindow::~BlocklyWindow() = default;

void BlocklyWindow::setXmlPanel(XmlPanel* panel) { m_xmlPanel = panel; }

void BlocklyWindow::openFile(QString path) { m_currentFile = path; }

void BlocklyWindow::stopScript() { ++m_stopRequests; }
