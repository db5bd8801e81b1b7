#pragma once

#include <QUrl>

class QWidget;

// Opens a web page in the desktop's browser (through openDesktopUrl, which tests replace).
// When no browser can be started, a message over the parent says so and shows the address in a
// read-only field, selected, so that the user can copy it and open it by hand. Answers whether
// a browser took the address.
bool openInBrowser(QWidget* parent, const QUrl& url);
