#pragma once

#include <QDialog>
#include <QString>

// The settings dialog: fills its fields from the device's setting lines.
class ParamDialog : public QDialog {
    Q_OBJECT
public:
    explicit ParamDialog(QWidget* parent = nullptr);
    ~ParamDialog() override;

signals:
    // The user changed the model or the language: the program must restart.
    void sigResetApp();

public slots:
    void OnSerialMessage(int type, QString message);
};
