#pragma once

#include <QString>
#include <QWidget>

// Builds one child widget of a form laid out in code: object name and fixed geometry.
template <class T> T* make(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    T* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}
