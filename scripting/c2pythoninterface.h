#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// The bridge between block scripts and the device.
class C2PythonInterface : public QObject {
    Q_OBJECT
public:
    C2PythonInterface();
    ~C2PythonInterface() override;

    static C2PythonInterface* instance();

    int bridgeState() const { return m_state; }

public slots:
    void OnSerialMessage(int type, QString message);

private:
    QDateTime m_runStart;
    QDateTime m_warningTime;
    int m_commandCount = 0;
    bool m_warning = true;
    int m_state = 0;
    QString m_recordFile;
    bool m_recordOnly = false;
};

extern C2PythonInterface g_C2PythonInterface;
