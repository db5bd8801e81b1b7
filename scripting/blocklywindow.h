#pragma once

#include <QString>
#include <QWidget>

class XmlPanel;

// The block programming page: block editor and script pane.
class BlocklyWindow : public QWidget {
    Q_OBJECT
public:
    explicit BlocklyWindow(QWidget* parent = nullptr);
    ~BlocklyWindow() override;

    void setXmlPanel(XmlPanel* panel);
    XmlPanel* xmlPanel() const { return m_xmlPanel; }
    // Opens a block file ("blockly") or a point file ("pmt").
    void openFile(QString path);
    // Aborts a running block script.
    void stopScript();
    int stopRequests() const { return m_stopRequests; }
    // The block or point file last handed to the editor.
    QString currentFile() const { return m_currentFile; }

private:
    XmlPanel* m_xmlPanel = nullptr;
    int m_stopRequests = 0;
    QString m_currentFile;
};
