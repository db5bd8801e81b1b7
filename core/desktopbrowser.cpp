#include "core/desktopbrowser.h"

#include "core/launcher.h"
#include "core/xmessagebox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

bool openInBrowser(QWidget* parent, const QUrl& url)
{
    if (openDesktopUrl(url))
        return true;
    // On the heap behind a guard, as every message box: a parent that dies takes it along.
    QPointer<XMessageBox> box = new XMessageBox(parent,
        QCoreApplication::translate("DesktopBrowser", "Message"),
        QCoreApplication::translate(
            "DesktopBrowser", "No web browser could be started. Open this address by hand:"),
        QMessageBox::standardIcon(QMessageBox::Information), false);
    // The box's text above, the address below it, both within the box's fixed frame.
    if (auto* text = box->findChild<QLabel*>(QStringLiteral("labelText"))) {
        text->setTextFormat(Qt::PlainText);
        text->setGeometry(60, 38, 371, 34);
    }
    auto* address = new QLineEdit(url.toString(), box);
    address->setObjectName(QStringLiteral("lineAddress"));
    address->setReadOnly(true);
    address->setGeometry(60, 76, 371, 24);
    // All of it selected, with the cursor at its start so that the field shows where it begins.
    address->setCursorPosition(address->text().size());
    address->cursorBackward(true, address->text().size());
    address->setFocus();
    box->exec();
    delete box.data();
    return false;
}
