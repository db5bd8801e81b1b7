// libFuzzer harness: arbitrary bytes as a teaching point file through the block XML converter.
// The document must always be well formed, open with "<xml>" and close with "</xml>"; a file
// the converter refuses gives a reason and no document at all.
#include "scripting/blocklyconvert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>

namespace {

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

    QString refusal;
    const QString xml = BlocklyPointConverter::pointFileToXml(path, &refusal);
    // A refused file gives nothing: no program cut short at the line it refused.
    if (!refusal.isEmpty()) {
        if (!xml.isEmpty())
            fail("blocks of a refused file", xml);
        return 0;
    }
    // Bytes that are no UTF-8 text are not read at all.
    if (xml.isEmpty())
        return 0;
    if (!xml.startsWith(QLatin1String("<xml>")) || !xml.endsWith(QLatin1String("</xml>")))
        fail("not one document", xml);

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
