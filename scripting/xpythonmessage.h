#pragma once

#include <QObject>
#include <QString>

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
