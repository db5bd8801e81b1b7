#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A folder on a filesystem with no room left: a small tmpfs mounted over it in a mount
// namespace of the test process's own, so that no other process sees it and it goes with the
// process. The entries that stood in the folder stay reachable where they were (each one
// mounted through from the disk), except those named to be left out: a row's target file is
// made afresh on the small filesystem, the log and the resources beside it stay as they were.
// Needs root (CAP_SYS_ADMIN); without it isValid() is false and errorString() says why, for
// the row's skip message.
//
// The namespace is per thread: FullDisk::enterOwnNamespace() runs while the test's static
// objects are made, before any thread exists, through the object this header defines; threads
// started later share it, and so do the processes the test starts. In a chroot the test starts
// again inside the namespace, so that its own path (/proc/self/exe) stays a path of the root.
// Where no namespace can be made the process stays as it was.
class FullDisk {
public:
    // Idempotent. False when the process may not have a mount namespace of its own.
    static bool enterOwnNamespace();
    // Why enterOwnNamespace() failed: the call and the system's reason; empty when it did not.
    static QString namespaceError();
    // The processes started from now on make namespaces of their own instead of sharing this
    // one (a check that runs test programs in its namespace).
    static void letChildrenMakeTheirOwn();

    explicit FullDisk(const QString& folder, const QStringList& leftOut = {},
        const QString& size = QStringLiteral("256k"));
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // Takes the room that is left, so that the next block a write needs fails with "No space
    // left on device". The file it fills is named filler().
    bool fill();
    static QString filler() { return QStringLiteral(".filler"); }
    // The folder's entries now that are neither kept from the disk nor the filler.
    QStringList madeHere() const;

    // Makes a file read-only for root too (root writes a file whatever its mode): the file is
    // bound onto itself and the binding made read-only, in the test's own namespace.
    static bool makeReadOnly(const QString& path);

private:
    QString m_folder;
    QStringList m_kept;
    QList<QString> m_mounts; // innermost last
    QString m_error;
};

namespace {
[[maybe_unused]] const bool fullDiskNamespaceEntered = FullDisk::enterOwnNamespace();
}
