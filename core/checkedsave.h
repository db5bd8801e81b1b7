#pragma once

#include "core/usertextfile.h"

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <functional>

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
// A write that the file took only in part (a disk that fills midway) sets no error in Qt; the
// rest is written again, so that the reason is the system's ("No space left on device").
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
    // written in place. Its old text is read before the open empties it (the whole file, and
    // only where the folder refuses a temporary file), and a save that fails or is cancelled
    // there writes the old text back and cuts the file to its length: the old bytes fitted
    // before. Where even that fails, damaged() is true and failure() says the file is damaged.
    void setDirectWriteFallback(bool enabled);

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
    // True when a save written in place failed and its old text could not be put back: the
    // file holds neither text whole.
    bool damaged() const { return m_damaged; }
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

    // For tests. beforeOpen runs between the read of the old text and the open, where another
    // program may put another file in the path's place. commit stands in for the save file's
    // commit, which in Qt 5.15 answers true for every save written in place (a cancelled one
    // and one whose close failed too), so that a failed one can be tried.
    struct Seams {
        std::function<void()> beforeOpen;
        std::function<bool(QSaveFile&)> commit;
    };
    void setSeams(Seams seams) { m_seams = std::move(seams); }

private:
    void fail(const QString& reason);
    QString systemReason();
    void keepOldText();
    void noteInPlace();
    void putBack();

    QSaveFile m_file;
    QString m_failure;
    UserTextFile::Verdict m_verdict = UserTextFile::Verdict::Read;
    bool m_fallback = false;
    bool m_damaged = false;
    // The text at the path before an open that may write in place, and which file held it.
    QByteArray m_oldText;
    bool m_oldKnown = false;
    quint64 m_oldDevice = 0;
    quint64 m_oldInode = 0;
    // While a save writes in place: a descriptor of its own on the file (QSaveFile's goes with
    // its close), through which the old text is put back.
    bool m_inPlace = false;
    int m_inPlaceFd = -1;
    Seams m_seams;
};
