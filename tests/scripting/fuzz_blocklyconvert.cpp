// libFuzzer harness: arbitrary bytes as a teaching point file through the block XML converter.
// The document must always be well formed, open with "<xml>" and close with "</xml>", and the
// version-mismatch box appear at most once per file, with its own title and text, and then
// with no document at all.
#include "core/xmessagebox.h"
#include "scripting/blocklyconvert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>

namespace {

int g_boxes = 0;
QString g_boxTitle;
QString g_boxText;

void silent(QtMsgType, const QMessageLogContext&, const QString&) { }

void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.left(400).toUtf8().constData());
    std::abort();
}

bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

// The harness has no windows: the box the converter shows is recorded here instead.
int XMessageBox::information(QWidget*, const QString& title, const QString& text)
{
    ++g_boxes;
    g_boxTitle = title;
    g_boxText = text;
    return 0x10000;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir(QFileInfo("/dev/shm").isWritable()
            ? "/dev/shm/fuzz-blocklyconvert-XXXXXX"
            : QDir::tempPath() + "/fuzz-blocklyconvert-XXXXXX");
    static const QString path = dir.filePath("points.pmt");
    static const bool once = (qInstallMessageHandler(silent), true);
    (void)once;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        fail("fixture not written", path);
    file.close();

    g_boxes = 0;
    const QString xml = BlocklyPointConverter::pointFileToXml(path);
    // A file the box refuses gives nothing: no program cut short at the line it refused.
    if (g_boxes == 1 && !xml.isEmpty())
        fail("blocks of a refused file", xml);
    if (g_boxes == 0
        && (!xml.startsWith(QLatin1String("<xml>")) || !xml.endsWith(QLatin1String("</xml>"))))
        fail("not one document", xml);
    if (g_boxes > 1)
        fail("the box showed more than once", QString::number(g_boxes));
    if (g_boxes == 1
        && (g_boxTitle != QLatin1String("Error")
            || g_boxText != QLatin1String("File version mismatch")))
        fail("a box of another text", g_boxTitle + " / " + g_boxText);
    // A refused file gives no document at all, checked above.
    if (g_boxes == 1)
        return 0;

    const QVector<uint> chars = xml.toUcs4();
    for (uint c : chars) {
        if (!isXmlChar(c))
            fail("a character XML cannot carry", QString::number(c, 16));
    }
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        fail("not well formed",
            reader.errorString() + " at " + QString::number(reader.characterOffset()));
    return 0;
}
