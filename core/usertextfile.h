#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>
#include <QString>

class QFile;

// A text file that the user opens into a page, read whole before the page changes anything:
// a file that cannot be read leaves what the page shows, and the file it saves to, as they
// were. Files above the caller's limit are refused before they are read, so memory stays
// bounded by the limit whatever the file; a file that is not UTF-8 text (a NUL byte, bytes
// that do not decode) is refused: its lines would reach the device, or an editor, garbled.
// What is not a regular file (a named pipe, a device, a socket) is refused before it is
// opened: opening a pipe for reading waits for a writer, and the window with it.
namespace UserTextFile {

enum class Verdict {
    Read, // text holds the whole file
    Missing, // nothing at the path
    NotOpened, // exists but cannot be opened (a folder, no permission)
    NotAFile, // a named pipe, a device or a socket (also through a link); it was not opened
    TooLarge, // above the limit; nothing was read
    NotText, // holds a NUL byte or is not valid UTF-8
    ReadFailed // opened, but reading stopped with an error
};

struct Result {
    Verdict verdict = Verdict::NotOpened;
    QString text;
    QString error; // the system's reason, for NotOpened and ReadFailed
};

// Reads an opened device whole. A device that tells its size is refused above maxBytes before
// any byte is read; one that does not (a pipe) as soon as more than maxBytes have come.
Result readOpened(QIODevice& device, qint64 maxBytes);
// Opens the file read-only and reads it whole, once check has let it through.
Result read(const QString& path, qint64 maxBytes);

// What stands at the path, told without opening it; a link is followed. Read (with no text)
// for a regular file, else Missing, NotOpened for a folder, or NotAFile.
Result check(const QString& path);
// For the roads that open a file through a reader of their own (pictures, uploads, firmware):
// the NotAFile message when check refuses the path as such, else empty, leaving a missing file
// or a folder to the road's own reader, which refuses those without waiting.
QString notAFile(const QString& path);

// The one gate for the plain writes of a file by a fixed or derived name (a sketch, a script,
// the record of a run): opens file, whose name is set, in mode (a writing one) only once check
// has found a regular file or nothing at the path, as read does. Opening a pipe for writing
// waits for a reader, and the thread with it; a device takes what is written: neither is
// opened. Answers an empty text when the file is open, else the refusal (message() of
// NotAFile, or of NotOpened for a folder or a failed open), with what was found in *verdict
// when asked.
QString openForWriting(QFile& file,
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate,
    Verdict* verdict = nullptr);

// The log's line for a path that check refused as NotAFile: English, naming the whole path.
QString notAFileLogLine(const QString& path);

// The message for a verdict other than Read, naming the file and, for TooLarge, the limit.
QString message(const Result& result, const QString& path, qint64 maxBytes);

}

// The translation context of the messages.
class UserTextFileTexts {
    Q_DECLARE_TR_FUNCTIONS(UserTextFileTexts)
};
