#pragma once

#include <QDialog>

// The welcome dialog shown before the main window.
class StartDialog : public QDialog
{
    Q_OBJECT
public:
    explicit StartDialog(QWidget* parent = nullptr);
    ~StartDialog() override;

    // Runs the dialog; 0 when it ended without "Now start using".
    int runModal();
};
