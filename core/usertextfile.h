#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class QIODevice;

// A text file that the user opens into a page, read whole before the page changes anything:
// a file that cannot be read leaves what the page shows, and the file it saves to, as they
// were. Files above the caller's limit are refused before they are read, so memory stays
// bounded by the limit whatever the file; a file that is not UTF-8 text (a NUL byte, bytes
// that do not decode) is refused: its lines would reach the device, or an editor, garbled.
namespace UserTextFile {

enum class Verdict {
    Read, // text holds the whole file
    Missing, // nothing at the path
    NotOpened, // exists but cannot be opened (a folder, no permission)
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
// Opens the file read-only and reads it whole.
Result read(const QString& path, qint64 maxBytes);

// The message for a verdict other than Read, naming the file and, for TooLarge, the limit.
QString message(const Result& result, const QString& path, qint64 maxBytes);

}

// The translation context of the messages.
class UserTextFileTexts {
    Q_DECLARE_TR_FUNCTIONS(UserTextFileTexts)
};
