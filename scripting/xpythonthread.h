#pragma once

#include <QString>
#include <QThread>

// Runs one Python page script in the embedded interpreter, on its own thread. One object
// serves every run of the page; each run starts the thread again.
class XPythonThread : public QThread {
    Q_OBJECT
public:
    explicit XPythonThread(QObject* parent = nullptr);

    // Starts a run of the file. False when the file is missing or another script run (of this
    // page or of the block page) holds the interpreter; refused() then says which.
    bool runFile(const QString& path);
    bool refused() const { return m_refused; }

    static QString guardOwner() { return QStringLiteral("Python"); }
    // The last line of a run that failed short of its end (a line not sent, its link ended).
    static QString endedEarlyText();

signals:
    void pythonRunStatus(bool running);
    void pythonMessage(QString text);

protected:
    void run() override;

private:
    void endRun();

    QString m_path;
    bool m_refused = false;
};
