#pragma once

#include <QString>

#include "tests/support/tempappdir.h"

class QTextBrowser;

// A temporary app folder with the shipped resources and the settings loaded from it; the
// test then opens the one serial link on its simulated device with openLink().
class ConsoleBench {
public:
    ConsoleBench();
    ~ConsoleBench();

    bool loadSettings();
    // Opens g_QSerial on the pseudo-terminal; false with a reason in error().
    bool openLink(const QString& portPath);
    QString error() const { return m_error; }
    TempAppDir& app() { return m_app; }

private:
    TempAppDir m_app;
    QString m_error;
};

// One logged line of a rich-text log: its plain text and the colour it is shown in.
struct LoggedLine {
    QString text;
    QString colour; // "#rrggbb", upper case
};
QList<LoggedLine> loggedLines(const QTextBrowser* log);
// The text after the "[hh:mm:ss.zzz]: " stamp of a console line (the whole text when absent).
QString withoutStamp(const QString& line);
