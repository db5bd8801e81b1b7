#pragma once

#include <QWidget>

// The program's main window.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Selects the command page, starts the automatic connection and queries the status.
    void ShowDebugPanel();

public slots:
    // Ends the event loop after 100 ms with the restart exit code.
    void ResetWindow();
};
