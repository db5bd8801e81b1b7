#pragma once

#include <QComboBox>
#include <QString>

// A combo box that names itself in every change of its current item, so one receiver can
// serve the boxes of many table rows and tell them apart.
class QComboBoxEx : public QComboBox {
    Q_OBJECT
public:
    explicit QComboBoxEx(QWidget* parent = nullptr);

signals:
    void sigIndexChanged(QComboBoxEx* box, const QString& text);

public slots:
    void OnIndexChanged(const QString& text);
};
