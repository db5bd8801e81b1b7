#pragma once

#include <QWidget>

class QComboBox;
class QHBoxLayout;

// A compact tool widget: a tool combo and an action combo; choosing an action sends the
// commands bound to it for the chosen tool.
class MComboBoxWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MComboBoxWidget(QWidget* parent = nullptr);
    ~MComboBoxWidget() override;

    // A negative width leaves that combo as it is.
    void setComboWidths(int first, int second);
    void setSpacing(int spacing);

    QComboBox* firstCombo() const { return comboBoxFirst; }
    QComboBox* secondCombo() const { return comboBoxSecond; }

public slots:
    void onFirstActivated(const QString& qstrTemp);
    void onSecondActivated(const QString& qstrTemp);

private:
    QHBoxLayout* horizontalLayout;
    QComboBox* comboBoxFirst;
    QComboBox* comboBoxSecond;
};
