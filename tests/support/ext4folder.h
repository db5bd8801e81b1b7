#pragma once

#include <QString>

// Makes the test's own mount namespace as the test starts, before any thread exists.
#include "tests/support/fulldisk.h"

// A folder on a small ext4 file system of the test's own: a fresh image file attached to a
// loop device and mounted over the folder in the test process's own mount namespace (the one
// FullDisk makes), so that no other process sees it; the loop device lets go of the image
// once the mount is gone. ext4 hands the inode number of a removed file to the next file made
// in its folder, which no other process takes first on a file system nobody else writes to.
// Needs root (CAP_SYS_ADMIN), a loop device and mkfs.ext4; where one is missing isValid() is
// false and errorString() names the step that failed, for the row's skip message.
class Ext4Folder {
public:
    // folder must exist; what it holds is out of sight while the mount stands.
    explicit Ext4Folder(const QString& folder);
    ~Ext4Folder();
    Ext4Folder(const Ext4Folder&) = delete;
    Ext4Folder& operator=(const Ext4Folder&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // Empty when a file removed from folder (held open by nobody) gives its inode number to the
    // next file made there; else why not, for the row's skip message.
    static QString inodeReuse(const QString& folder);

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_error;
};
