#pragma once

#include <QString>
#include <QWidget>

// The G-code page: sends a G-code file line by line or downloads it to the controller box.
class GcodeWidget : public QWidget {
    Q_OBJECT
public:
    explicit GcodeWidget(QWidget* parent = nullptr);
    ~GcodeWidget() override;

    void setFile(QString path);
    // Sets the flag that the sender tests before each line.
    void stop();
    bool isStopped() const { return m_stop; }
    // The base name of the file last set: the program name of a download to the box.
    QString programName() const { return m_programName; }

private:
    QString m_programName;
    bool m_stop = false;
};
