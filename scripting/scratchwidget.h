#pragma once

#include <QString>
#include <QWidget>

class XmlPanel;

// The Scratch page: the Scratch editor and the board build and upload tool.
class ScratchWidget : public QWidget {
    Q_OBJECT
public:
    explicit ScratchWidget(QWidget* parent = nullptr);
    ~ScratchWidget() override;

    void setXmlPanel(XmlPanel* panel);
    XmlPanel* xmlPanel() const { return m_xmlPanel; }

    // The port handed to the board tool after "--port".
    QString portName;

public slots:
    void OnSerialMessage(int type, QString message);

private:
    XmlPanel* m_xmlPanel = nullptr;
};
