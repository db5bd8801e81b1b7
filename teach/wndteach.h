#pragma once

#include <QString>
#include <QWidget>

class XmlPanel;

// The teaching page: records poses from the jog panel and plays them back.
class WndTeach : public QWidget {
    Q_OBJECT
public:
    explicit WndTeach(QWidget* parent = nullptr);
    ~WndTeach() override;

    void setXmlPanel(XmlPanel* panel);
    XmlPanel* xmlPanel() const { return m_xmlPanel; }

    // Asks the player to stop (play state 2).
    void requestStop();
    int playState() const { return m_playState; }

public slots:
    void OnSerialMessage(int type, QString message);

private:
    XmlPanel* m_xmlPanel = nullptr;
    int m_playState = 0;
};
