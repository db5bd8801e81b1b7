#pragma once

#include <QString>
#include <QTextDocument>

// A tool tip that shows text from the device, a file or the user as it stands: Qt lays a tool
// tip out as rich text when it looks like markup, so such a text goes out escaped.
inline QString plainToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap) : text;
}
