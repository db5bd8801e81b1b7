#include "core/qcomboboxex.h"

QComboBoxEx::QComboBoxEx(QWidget* parent)
    : QComboBox(parent)
{
    // The text overload reports program and user changes alike, clearing included ("").
    connect(this, SIGNAL(currentIndexChanged(const QString&)), this,
        SLOT(OnIndexChanged(const QString&)));
}

void QComboBoxEx::OnIndexChanged(const QString& text) { emit sigIndexChanged(this, text); }
