#pragma once

#include <QObject>
#include <QString>

#include <atomic>

// Relays what the Python page's scripts print.
class XPythonMessage : public QObject {
    Q_OBJECT
public:
    XPythonMessage();
    ~XPythonMessage() override;

signals:
    void pythonMessage(QString text);
};

extern XPythonMessage g_pythonMessage;

// While one of these names a file, every line the script module sends is appended to it.
extern QString g_pythonExportFile;
extern QString g_pythonDownloadFile;

// How the Python page's script waits for the device: written by the script thread (a line
// sent) and by the GUI thread (replies, Stop, the start of a run).
enum PythonRunState {
    RunReady = 0, // the next line may be sent
    RunAwaitingOk = 1, // a line was sent; the next one waits for "ok"
    RunFailed = 2, // the last line failed; the next one is sent without waiting
    RunStopRequested = 3, // the next line fails and the script ends
};
extern std::atomic<int> g_pythonRunState;
