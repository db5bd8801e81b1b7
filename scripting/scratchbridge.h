#pragma once

#include <QObject>
#include <QString>

class ScratchWidget;

// What the Scratch block pages reach over their web channel as the object "content": the
// calls that the pages' scripts make, under the names they use, relayed to the page. The page
// widget itself is not published, so nothing else of it (close, hide, setStyleSheet, a
// MicroPython run of arbitrary code without the device check) is within the pages' reach.
// GUI thread only.
class ScratchBridge : public QObject {
    Q_OBJECT
public:
    explicit ScratchBridge(ScratchWidget* page);

public slots:
    void recvAdruinoUpdateCode(QString code);
    void recvPythonUpdateCode(QString code);
    void switchToDevice(QString code);
    void verifyCodeToDevice();
    void uploadCodeToDevice();
    void runPython();
    void sendErrorMessage(QString code);

private:
    ScratchWidget* m_page;
};
