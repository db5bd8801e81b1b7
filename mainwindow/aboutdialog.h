#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;

// The about box's form.
class Ui_AboutDialog {
public:
    QDialogButtonBox* buttonBox;
    QLabel* logo;
    QLabel* Version;
    QLabel* label;
    QLabel* Version_2;

    void setupUi(QDialog* AboutDialog);
    void retranslateUi(QDialog* AboutDialog);
};

// The about box: version, logo, rights notice, "Website", Help and "Close".
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    // The shown version, trimmed.
    QString versionText() const;

    const Ui_AboutDialog* form() const { return ui; }

public slots:
    void onButtonClicked();
    void onButtonHelp();

private:
    Ui_AboutDialog* ui;
};
