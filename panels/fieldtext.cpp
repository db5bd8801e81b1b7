#include "panels/fieldtext.h"

#include "core/xmessagebox.h"

#include <QLineEdit>

#include <algorithm>

bool FieldText::isControlCharacter(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool FieldText::hasControlCharacters(const QString& text)
{
    return std::any_of(text.begin(), text.end(), isControlCharacter);
}

bool FieldText::acceptForWire(QWidget* parent, const QList<QLineEdit*>& fields)
{
    // The warning takes the focus from the field, whose editing-finished handler may ask again
    // while it is open: one warning at a time.
    static bool warning = false;
    for (QLineEdit* field : fields) {
        if (!field || !hasControlCharacters(field->text()))
            continue;
        if (warning)
            return false;
        warning = true;
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        XMessageBox::warning(parent, tr("Warning"),
            tr("A field holds a line break or another control character, which the device would "
               "read as a further command. Nothing was sent; please correct the selected "
               "field."));
        warning = false;
        return false;
    }
    return true;
}
