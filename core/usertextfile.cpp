/*
 * Guards how user files are opened, and turns each outcome into a verdict and a sentence for the
 * user. Reading goes from check() through the open to readOpened(), which collects the bytes under
 * the limit and decodes them at the end. Writing goes through openForWriting(), which asks the
 * same check() first; the logged and pane variants wrap it and add only reporting. No state is
 * kept between calls: the verdict, text and error travel in Result, and message() words them.
 */
#include "core/usertextfile.h"

#include "core/applog.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <cstring>

namespace UserTextFile {

namespace {
    const qint64 ChunkBytes = 1 << 20;

    // The text of bytes without NUL that decode as UTF-8, decoded once; false otherwise.
    bool decodeText(const QByteArray& bytes, QString* text)
    {
        // NUL is valid UTF-8 and would pass the decoder, so it is looked for separately.
        if (std::memchr(bytes.constData(), 0, size_t(bytes.size())))
            return false;
        QTextCodec::ConverterState state;
        const QString decoded
            = QTextCodec::codecForMib(106)->toUnicode(bytes.constData(), bytes.size(), &state);
        // A sequence cut at the end of the file is left over in the state, not counted invalid.
        if (state.invalidChars != 0 || state.remainingChars != 0)
            return false;
        *text = decoded;
        return true;
    }

    // The limit as the messages name it, in binary megabytes: every limit is a whole number of
    // them.
    QString limitText(qint64 maxBytes)
    {
        // The shift drops any fraction: 5242880 gives 5, but a limit of one and a half megabytes
        // would read as 1.
        return UserTextFileTexts::tr("%1 MB").arg(maxBytes >> 20);
    }
}

Result readOpened(QIODevice& device, qint64 maxBytes)
{
    Result result;
    if (!device.isSequential() && device.size() > maxBytes) {
        result.verdict = Verdict::TooLarge;
        return result;
    }
    QByteArray bytes;
    if (!device.isSequential())
        bytes.reserve(int(device.size()));
    for (;;) {
        // Asks for up to one byte beyond the limit, to tell a full text from one too long: with a
        // limit of 10 and 10 bytes held it wants 1 more, and getting it makes 11. The size never
        // exceeds the limit here, so at least 1 is wanted.
        qint64 want = qMin(ChunkBytes, maxBytes + 1 - bytes.size());
        // A file tells its size: a read of what is left of it (and a byte more, should it have
        // grown) needs no buffer of a whole chunk, which a small file would pay for each time.
        if (!device.isSequential())
            want = qMin(want, qMax<qint64>(1, device.size() - bytes.size() + 1));
        const QByteArray chunk = device.read(want);
        if (chunk.isEmpty()) {
            // An empty read is either the end or a failure; for a device with a size, atEnd()
            // tells which.
            if (!device.isSequential() && !device.atEnd()) {
                result.verdict = Verdict::ReadFailed;
                result.error = device.errorString();
                return result;
            }
            break;
        }
        bytes += chunk;
        // Still needed after the size test above: a file can grow while it is read, and a
        // sequential device gave no size to test.
        if (bytes.size() > maxBytes) {
            result.verdict = Verdict::TooLarge;
            return result;
        }
    }
    // Decoded only when whole, since a character of several bytes may straddle two chunks.
    if (!decodeText(bytes, &result.text)) {
        result.verdict = Verdict::NotText;
        return result;
    }
    result.verdict = Verdict::Read;
    return result;
}

Result check(const QString& path)
{
    Result result;
    // The kind comes from stat, which follows links; nothing is opened.
    const QFileInfo info(path);
    // A link whose target is gone also counts as missing, because exists() follows it.
    if (!info.exists()) {
        result.verdict = Verdict::Missing;
    } else if (info.isDir()) {
        // A folder opens on Linux but reads nothing: it is no file the user meant.
        result.verdict = Verdict::NotOpened;
        result.error = UserTextFileTexts::tr("it is a folder");
    } else if (!info.isFile()) {
        result.verdict = Verdict::NotAFile;
    } else {
        result.verdict = Verdict::Read;
    }
    return result;
}

QString notAFile(const QString& path)
{
    const Result result = check(path);
    // The limit of 0 is never shown: message() uses it for TooLarge alone, which check() does not
    // return.
    return result.verdict == Verdict::NotAFile ? message(result, path, 0) : QString();
}

QString openForWriting(QFileDevice& file, QIODevice::OpenMode mode, Verdict* verdict)
{
    const QString path = file.fileName();
    Result result = check(path);
    // Missing is no refusal here, as opening for writing can create the file. It becomes Read so
    // that message() answers an empty text after a good open.
    if (result.verdict == Verdict::Missing || result.verdict == Verdict::Read) {
        result.verdict = Verdict::Read;
        if (!file.open(mode)) {
            result.verdict = Verdict::NotOpened;
            result.error = file.errorString();
        }
    }
    if (verdict)
        *verdict = result.verdict;
    return message(result, path, 0);
}

QString openForWritingLogged(QFileDevice& file, QIODevice::OpenMode mode, Verdict* verdict)
{
    // Needs no initial value: openForWriting() sets it on every path when given a pointer.
    Verdict found;
    const QString refusal = openForWriting(file, mode, &found);
    if (found == Verdict::NotAFile)
        g_AppLog.log(notAFileLogLine(file.fileName()));
    if (verdict)
        *verdict = found;
    return refusal;
}

QString openOrWhy(QFileDevice& file, QIODevice::OpenMode mode, const QString& failed)
{
    Verdict found;
    const QString refusal = openForWritingLogged(file, mode, &found);
    return file.isOpen() ? QString() : failureLine(failed, found, writeFailure(file, refusal));
}

QString failureLine(const QString& failed, Verdict verdict, const QString& reason)
{
    return verdict == Verdict::NotAFile ? reason : failed + QLatin1String(": ") + reason;
}

QString writeFailure(const QFileDevice& file, const QString& refusal)
{
    // The refusal counts only while the file has no error of its own; after a good open it is
    // empty, and a later write error is told by errorString().
    return file.error() == QFileDevice::NoError && !refusal.isEmpty() ? refusal
                                                                      : file.errorString();
}

QString notAFileLogLine(const QString& path)
{
    return path
        + QStringLiteral(" is not a regular file (a pipe, a device or a socket); it was "
                         "not opened");
}

Result read(const QString& path, qint64 maxBytes)
{
    Result result = check(path);
    if (result.verdict != Verdict::Read)
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.verdict = Verdict::NotOpened;
        result.error = file.errorString();
        return result;
    }
    return readOpened(file, maxBytes);
}

QString message(const Result& result, const QString& path, qint64 maxBytes)
{
    const QString name = QFileInfo(path).fileName();
    switch (result.verdict) {
    case Verdict::Read:
        return QString();
    case Verdict::Missing:
        return UserTextFileTexts::tr("%1 does not exist.").arg(name);
    case Verdict::NotOpened:
        // The two-argument arg() replaces both places in one pass, so a file name that contains
        // "%2" is left as it is.
        return UserTextFileTexts::tr("%1 cannot be opened: %2").arg(name, result.error);
    case Verdict::NotAFile:
        return UserTextFileTexts::tr("%1 is not a regular file (a pipe, a device or a socket); "
                                     "it was not opened.")
            .arg(name);
    case Verdict::TooLarge:
        return UserTextFileTexts::tr("%1 is larger than %2, the most this page opens; it was "
                                     "not read.")
            .arg(name, limitText(maxBytes));
    case Verdict::NotText:
        return UserTextFileTexts::tr("%1 is not a text file (it holds a NUL byte or is not "
                                     "UTF-8); it was not read.")
            .arg(name);
    case Verdict::ReadFailed:
        return UserTextFileTexts::tr("%1 could not be read whole: %2").arg(name, result.error);
    }
    // The switch has no default, so a compiler can warn when a new verdict lacks its message; this
    // return covers a value outside the enumerators.
    return QString();
}

}
