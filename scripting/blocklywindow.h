#pragma once

#include <QString>
#include <QWidget>

class BlocklySpliter;
class QHBoxLayout;
class QSplitter;
class ScriptWnd;
class XmlPanel;

// The block programming page: the block editor, the script pane with the generated Python, and
// a side panel that holds the shared jog panel while the page is shown.
class BlocklyWindow : public QWidget {
    Q_OBJECT
public:
    explicit BlocklyWindow(QWidget* parent = nullptr);
    ~BlocklyWindow() override;

    void setXmlPanel(XmlPanel* panel);
    XmlPanel* xmlPanel() const { return m_xmlPanel; }
    // Opens a block file ("blockly") or a point file ("pmt") in the editor.
    void openFile(QString path);
    // Aborts a running block script.
    void stopScript();

    BlocklySpliter* host() const { return m_host; }
    ScriptWnd* scriptPane() const { return m_scriptWnd; }
    QWidget* sidePanel() const { return m_side; }
    // The block file that Save writes; empty when there is none.
    QString currentFile() const;

    static constexpr int SidePanelWidth = 265;

public slots:
    void onPythonScriptRunStatus(bool status);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QHBoxLayout* m_layout = nullptr;
    QSplitter* m_splitter = nullptr;
    BlocklySpliter* m_host = nullptr;
    ScriptWnd* m_scriptWnd = nullptr;
    XmlPanel* m_xmlPanel = nullptr;
    QWidget* m_side = nullptr;
    QHBoxLayout* m_sideLayout = nullptr;
};
