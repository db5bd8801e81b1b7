#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What the panel file said about one control of a jog-panel row, kept beside its widget.
struct XmlControlItem {
    QString kind; // element name in lower case
    QString pname;
    QString text;
    QString event;
    QString tip;
    QString buttonid;
    QString comboxid;
    QString type;
    QString itemcode;
    float minnum = 0;
    float maxnum = 0;
    QWidget* widget = nullptr;
    // button and edit: [gcode]; check box: [checked, uncheck]
    QStringList commands;
};
