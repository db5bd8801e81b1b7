#pragma once

#include "core/usertextfile.h"

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

// The one road of every save that replaces a file: the file is replaced whole, or the old one
// stays as it was and the save says why. Opened through the logged write gate (a pipe, a
// device or a socket at the path is neither opened nor replaced), written to a temporary file
// beside it and renamed over it.
//
// Qt 5.15's QSaveFile keeps a small write in its buffer; on a full disk the flush inside
// commit() fails, is not kept as a write error, and commit() renames the empty temporary file
// over the old one and answers true. Here the buffer is flushed and the flush checked before
// the commit. A failure at any point (the gate, the open, a write, the flush, the rename)
// cancels the save: the temporary file is removed, the old file stays, and failure() holds
// the first reason, as the gate refused the path or as the system said it ("No space left on
// device", "Permission denied").
//
// Two kinds of caller: a whole buffer at once (save()), or a file kept open over a run and
// written as it goes (open(), write() as often as needed, then commit() or cancel()). A save
// that is neither committed nor cancelled is cancelled when the object goes.
class CheckedSave {
public:
    explicit CheckedSave(const QString& path);
    ~CheckedSave();
    CheckedSave(const CheckedSave&) = delete;
    CheckedSave& operator=(const CheckedSave&) = delete;

    // For a file that may sit in a folder where no temporary file can be made: it is then
    // written in place, and a failure there cannot bring the old text back.
    void setDirectWriteFallback(bool enabled) { m_file.setDirectWriteFallback(enabled); }

    // Through the logged gate. False, with failure() set, when the file is not open.
    bool open(QIODevice::OpenMode mode = QIODevice::WriteOnly);
    bool isOpen() const { return m_file.isOpen(); }
    // False once anything has failed; the bytes are then dropped, and the commit refuses.
    bool write(const QByteArray& bytes);
    // Flushes, checks the flush and renames the file over the old one. False, with failure()
    // set and the old file left whole, when the save did not happen.
    bool commit();
    // Drops what was written; the old file stays as it was and no temporary file is left.
    void cancel();

    QString fileName() const { return m_file.fileName(); }
    // Empty while nothing failed; else the gate's refusal (naming the file) or the system's
    // reason for the first failure.
    QString failure() const { return m_failure; }
    // What the gate found at the path: NotAFile when it refused a pipe, a device or a socket.
    UserTextFile::Verdict verdict() const { return m_verdict; }
    // The line for a page that says a failure in a pane: the gate's refusal of a pipe, a device
    // or a socket as it stands (it names the file), else failed, ": " and the reason.
    QString failureLine(const QString& failed) const;

    // A whole buffer: opens, writes and commits. False, with failure() set, when the save did
    // not happen.
    bool saveWhole(const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly);
    // saveWhole() of a save of its own. Answers failure(), empty when saved.
    static QString save(const QString& path, const QByteArray& bytes,
        QIODevice::OpenMode mode = QIODevice::WriteOnly, bool directWriteFallback = false);

private:
    void fail(const QString& reason);

    QSaveFile m_file;
    QString m_failure;
    UserTextFile::Verdict m_verdict = UserTextFile::Verdict::Read;
};
