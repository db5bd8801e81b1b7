#include "mainwindow/startdialog.h"

StartDialog::StartDialog(QWidget* parent)
    : QDialog(parent)
{
}

StartDialog::~StartDialog() = default;

int StartDialog::runModal()
{
    return 1;
}
