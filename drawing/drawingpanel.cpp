#include "drawing/drawingpanel.h"

#include "drawing/graphicsview.h"

#include <QVBoxLayout>

// The page takes no device lines: its moves wait for their replies themselves.
drawingpanel::drawingpanel(QWidget* parent)
    : QWidget(parent)
    , m_view(new GraphicsView(this))
{
    setObjectName(QStringLiteral("drawingpanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view->setDrawMode(true);
    m_view->setFixedSize(735, 505);
    layout->addWidget(m_view);
}

drawingpanel::~drawingpanel() = default;

void drawingpanel::setXmlPanel(XmlPanel* panel) { m_xmlPanel = panel; }

void drawingpanel::stopDrawing() { OnButtonStopClicked(); }

void drawingpanel::openFile(QString path) { Q_UNUSED(path) }

void drawingpanel::OnButtonStopClicked()
{
    m_running = false;
    if (m_view->isRunning())
        m_view->stopRun();
}
