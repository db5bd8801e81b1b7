#pragma once

#include <QString>
#include <QWidget>

class GraphicsView;
class XmlPanel;

// The drawing and engraving page.
class drawingpanel : public QWidget {
    Q_OBJECT
public:
    explicit drawingpanel(QWidget* parent = nullptr);
    ~drawingpanel() override;

    GraphicsView* graphicsView() const { return m_view; }
    void setXmlPanel(XmlPanel* panel);
    XmlPanel* xmlPanel() const { return m_xmlPanel; }

    void stopDrawing();
    // "nc" files are engraving programs, anything else a drawing file.
    void openFile(QString path);
    bool isRunning() const { return m_running; }

public slots:
    void OnButtonStopClicked();

private:
    GraphicsView* m_view = nullptr;
    XmlPanel* m_xmlPanel = nullptr;
    bool m_running = false;
};
