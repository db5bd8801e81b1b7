#pragma once

#include <QDialog>
#include <QString>

class Ui_WaitDownloadDialog;
class QShowEvent;

// The shared frameless progress dialog of a download: bar, status label and Close button.
// Every show restarts it at 0 with "Downloading..."; finished() completes it and closes it
// 3 s later unless failed() came first, in which case the failure stays until Close.
class WaitDownloadDialog : public QDialog {
    Q_OBJECT
public:
    // The first call creates the shared dialog with this parent; later calls return it and
    // ignore their argument. Should that parent have destroyed it, the next call makes anew.
    static WaitDownloadDialog* instance(QWidget* parent);

    explicit WaitDownloadDialog(QWidget* parent);
    ~WaitDownloadDialog() override;

    void setText(QString text);
    void setValue(int value);
    void finished();
    void failed(QString text);

    bool failedFlag = false;

public slots:
    void onBtnCloseClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui_WaitDownloadDialog* ui;
};
