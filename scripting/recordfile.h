#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The file that an Export or a Download records its run's lines into. The write gate
// (UserTextFile) checks it once, as the run empties it; every line after that is appended by
// an open of its own, a few system calls and no more:
// - stat first: what is not a regular file (a pipe, a device) is never opened;
// - opened without creating it: a record removed during the run is not made anew with the
//   run's later lines alone, which would pass for the whole program; and not kept open for
//   the run, which would write on into a removed file that nobody can read;
// - opened non-blocking, so that a pipe put in its place since the stat never holds the
//   thread, and its kind checked again on the open descriptor;
// - the file the run emptied, known by its device and inode taken as the path is set: a file
//   put in its place (the record moved aside and a new one made, as an editor saves) ends the
//   run, as a removed one does, rather than take the later lines alone;
// - written unbuffered, so that a full disk fails the line here and not in a later flush.
// A line the file did not take whole is cut off again: the record holds whole lines only.
// One thread appends at a time; the object itself is set before the run's thread starts.
class RecordFile {
public:
    // Keeps the path of a file that the run has emptied through the write gate, and which
    // file stands there now.
    void setPath(const QString& path);
    void clear() { setPath(QString()); }
    bool isSet() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

    // Appends line and a line end. Empty when the file took both, else why not, as the page
    // says it: the file's name and the system's reason.
    QString appendLine(const QByteArray& line) const;

    // The message for a line that the file at path did not take.
    static QString failureText(const QString& path, const QString& reason);

private:
    QString m_path;
    QByteArray m_native; // the path in the system's file-name encoding, encoded once
    // The file the run emptied; not known when nothing stood at the path as it was set.
    bool m_known = false;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

// The translation context of the messages.
class RecordFileTexts {
    Q_DECLARE_TR_FUNCTIONS(RecordFileTexts)
};
