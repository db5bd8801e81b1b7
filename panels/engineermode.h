#pragma once

#include <QString>
#include <QWidget>

class XmlPanel;

// The command page: a raw console to the device.
class engineermode : public QWidget
{
    Q_OBJECT
public:
    explicit engineermode(QWidget* parent = nullptr);
    ~engineermode() override;

    // Keeps the shared jog panel, which the page shows beside its console.
    void setXmlPanel(XmlPanel* panel);
    XmlPanel* xmlPanel() const { return m_xmlPanel; }

    // Appends a time-stamped line in the given colour to the console.
    void appendConsoleLine(const char* text, const char* colour);

signals:
    // A trimmed line that the user entered.
    void sigCommand(QString cmd);

public slots:
    void OnSerialMessage(int type, QString message);

private:
    XmlPanel* m_xmlPanel = nullptr;
};
