#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>
#include <QString>

class QFileDevice;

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

// The one gate for every write of a file: the plain writes (a sketch, a script, the record of
// a run) and the saves through QSaveFile alike. Opens file, whose name is set, in mode (a
// writing one) only once check has found a regular file or nothing at the path, as read does.
// Opening a pipe for writing waits for a reader, and the thread with it; a device takes what
// is written; a save file, which follows links, renames its temporary file over either and
// leaves a regular file where the pipe or the device node stood: none is opened. Answers an
// empty text when the file is open, else the refusal (message() of NotAFile, or of NotOpened
// for a folder or a failed open), with what was found in *verdict when asked. A refusal made
// before the open leaves the file's own error() at NoError.
QString openForWriting(QFileDevice& file,
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate,
    Verdict* verdict = nullptr);

// openForWriting for a write that says its refusal: a NotAFile refusal is also logged
// (notAFileLogLine), as the start logs the files it refuses.
QString openForWritingLogged(
    QFileDevice& file, QIODevice::OpenMode mode, Verdict* verdict = nullptr);

// For a page that says a failed write as a line in a pane: openForWritingLogged, answering an
// empty text when the file is open, else failureLine(failed, ...) of the refusal.
QString openOrWhy(QFileDevice& file, QIODevice::OpenMode mode, const QString& failed);

// The pane's line for a write that failed: the refusal of a pipe, a device or a socket as it
// stands (it names the file), else failed, ": " and the reason.
QString failureLine(const QString& failed, Verdict verdict, const QString& reason);

// Why a write through openForWriting failed, for a message with a place for the reason: the
// gate's refusal when it refused before the open (a pipe, a device, a folder), else the file's
// own error (a failed open, write or commit), as the file would have said it.
QString writeFailure(const QFileDevice& file, const QString& refusal);

// The log's line for a path that check refused as NotAFile: English, naming the whole path.
QString notAFileLogLine(const QString& path);

// The message for a verdict other than Read, naming the file and, for TooLarge, the limit.
QString message(const Result& result, const QString& path, qint64 maxBytes);

}

// The translation context of the messages.
class UserTextFileTexts {
    Q_DECLARE_TR_FUNCTIONS(UserTextFileTexts)
};
