/*
 * Prepares the global settings and serial link for the console tests, and reads a rich-text log
 * back as plain lines with their colours.
 */
#include "tests/panels_console/consolebench.h"

#include "core/qserial.h"
#include "core/xsysconfig.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>

ConsoleBench::ConsoleBench()
    : m_app(TempAppDir::ShippedResources)
{
}

// The body runs before the members are destroyed, so the link closes while the temporary folder
// still exists.
ConsoleBench::~ConsoleBench() { g_QSerial.close(); }

bool ConsoleBench::loadSettings()
{
    if (!g_SysConfig.load()) {
        m_error = QStringLiteral("the shipped config.xml did not load");
        return false;
    }
    return true;
}

bool ConsoleBench::openLink(const QString& portPath)
{
    qputenv("ROVANA_EXTRA_PORTS", portPath.toUtf8());
    g_QSerial.init();
    if (!g_QSerial.open(portPath, 115200)) {
        m_error = QStringLiteral("the link did not open ") + portPath;
        return false;
    }
    return true;
}

QList<LoggedLine> loggedLines(const QTextBrowser* log)
{
    QList<LoggedLine> lines;
    const QTextDocument* doc = log->document();
    // An emptied browser still holds one empty block.
    if (doc->isEmpty())
        return lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        LoggedLine line;
        line.text = b.text();
        // A blank line has no fragment, so its colour stays empty; otherwise the first fragment's
        // colour stands for the whole line.
        if (b.begin() != b.end())
            line.colour = b.begin().fragment().charFormat().foreground().color().name().toUpper();
        lines.append(line);
    }
    return lines;
}

QString withoutStamp(const QString& line)
{
    // Anchored at the start: "[12:34:56.789]: ok" becomes "ok", while a stamp further along the
    // line stays.
    static const QRegularExpression stamp(
        QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\]: "));
    QString text = line;
    return text.remove(stamp);
}
