#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The file that an Export or a Download records its run's lines into. The write gate
// (UserTextFile) checks it once, as the run empties it; the file is then opened once, without
// creating it, and held open for the run. Every line costs a few system calls and no more:
// - stat of the path first: what is not a regular file (a pipe, a device) is never written;
// - the file the run emptied, known by the device and inode of the held descriptor: a file put
//   in its place (moved aside and a new one made, as an editor saves; or removed and made
//   anew) ends the run, as a removed one does, rather than take the later lines alone. Held
//   open, the emptied file keeps its inode number, so no new file can be given it: a file
//   system that hands a freed number to the next file made (ext4) cannot pass a new file off
//   as the record. A path that names that inode also means the file is still linked, so a
//   removed record is never written on unseen;
// - the path's permission to write, as an open would check it: a record made read-only during
//   the run takes no more lines, although the held descriptor could still write;
// - written unbuffered, so that a full disk fails the line here and not in a later flush.
// A line the file did not take whole is cut off again: the record holds whole lines only.
// One thread appends at a time; the object is set before the run's thread starts or on it.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Keeps the path of a file that the run has emptied through the write gate, and opens the
    // file that stands there now (a file of another kind is not opened). Closes the one held.
    void setPath(const QString& path);
    void clear() { setPath(QString()); }
    bool isSet() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

    // Appends line and a line end. Empty when the file took both, else why not, as the page
    // says it: the file's name and the system's reason.
    QString appendLine(const QByteArray& line) const;

    // The run's end: closes the file and forgets the path. Empty, or why the file did not keep
    // what it took (some file systems, NFS, report a failed write only at the close).
    QString finish();

    // The message for a line that the file at path did not take.
    static QString failureText(const QString& path, const QString& reason);

private:
    // Closes the descriptor; 0, or the errno of a close that failed.
    int closeFile();

    QString m_path;
    QByteArray m_native; // the path in the system's file-name encoding, encoded once
    // The file the run emptied, open to append; -1 when nothing, or no regular file, could be
    // opened at the path as it was set (m_openError then says why, 0 for another kind).
    int m_fd = -1;
    int m_openError = 0;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

// The translation context of the messages.
class RecordFileTexts {
    Q_DECLARE_TR_FUNCTIONS(RecordFileTexts)
};
