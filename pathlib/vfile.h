#pragma once

#include <QtGlobal>

#include <exception>
#include <string>

class QFile;

// A file opened in the constructor. A failed open throws a std::exception (without text of its
// own) unless the caller asks for the quiet form, which leaves getFile() null; callers of that
// form test getFile() before anything else. Paths are byte strings in the system's encoding,
// UTF-8 on Linux.
class VFile
{
public:
    static constexpr quint16 WRITE = 1; // write-only, truncated; missing folders are made first
    static constexpr quint16 READ = 4;  // read-only; both flags together: read-write, truncated

    VFile(const std::string& path, quint16 flags, bool noThrow = false);
    // Existence form: opens nothing, and throws when no file of that name exists.
    explicit VFile(const std::string& path);
    VFile(const VFile&) = delete;
    VFile& operator=(const VFile&) = delete;
    virtual ~VFile();

    qint64 getLength() const;
    void close();
    QFile* getFile() const { return file; }
    bool flush();
    std::string getPath() const { return path; }

    // One folder level, relative to the current folder.
    static bool createFolder(const std::string& path);
    static bool doesFileExist(const std::string& path);
    static bool doesFolderExist(const std::string& path);
    // Removes the file; whether that worked is of no interest to the callers.
    static void eraseFile(const std::string& path);
    static void reportException(const std::exception& e);

private:
    std::string path;
    QFile* file = nullptr;
};
