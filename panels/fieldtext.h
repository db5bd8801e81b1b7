#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

// Field texts that go onto the wire as part of a device line. The link ends each line with a
// line feed, so a line break typed or pasted into a field would start a second command; every
// other control character is refused with it, as no setting or move holds one.
class FieldText {
    Q_DECLARE_TR_FUNCTIONS(FieldText)
public:
    // Control characters (C0, DEL, C1) and the Unicode line and paragraph separators.
    static bool isControlCharacter(QChar c);
    static bool hasControlCharacters(const QString& text);

    // True when none of the fields holds a control character. Otherwise the first such field
    // takes the focus with its text selected, a warning says why nothing is sent, and the
    // answer is false: the caller sends none of its lines.
    static bool acceptForWire(QWidget* parent, const QList<QLineEdit*>& fields);
};
