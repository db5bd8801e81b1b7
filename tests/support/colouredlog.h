#pragma once

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

// A page's rich-text log as "colour text" per entry: the colour of the entry's first fragment in
// upper case ("#DD6D67"), or "-" for an entry without text, which has no fragment to carry one.
// The text is cut at keep characters when keep is not negative (a device's garbage can fill a
// megabyte). An empty log has no entries.
inline QStringList colouredEntries(const QTextDocument& doc, int keep = -1)
{
    QStringList entries;
    if (doc.isEmpty())
        return entries;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QString colour = QStringLiteral("-");
        QTextBlock::iterator it = block.begin();
        if (!it.atEnd())
            colour = it.fragment().charFormat().foreground().color().name().toUpper();
        entries << colour + QLatin1Char(' ') + block.text().left(keep);
    }
    return entries;
}
