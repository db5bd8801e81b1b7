#pragma once

#include <QString>
#include <QWidget>

// The Python page: editor, output pane and script runner.
class Pythonprogram : public QWidget {
    Q_OBJECT
public:
    explicit Pythonprogram(QWidget* parent = nullptr);
    ~Pythonprogram() override;

    // Asks a running script to stop at its next device command.
    void stopScript();
    bool stopRequested() const { return m_stopRequested; }

public slots:
    void OnSerialMessage(int type, QString message);

private:
    bool m_stopRequested = false;
};
