#pragma once

#include <QList>
#include <QString>

// The example programs shipped with the program and their working copies. An example is
// never opened in place: it is copied to one working file per suffix in the resource folder,
// so that saving or editing the opened program never touches the shipped file.
class ExampleCatalog {
public:
    // One built-in example. The texts are the catalogue sources of the main window's context;
    // the paths are relative to the application folder and begin with "/".
    struct Entry {
        const char* title;
        const char* description;
        const char* materials;
        const char* blockFile;
        const char* gcodeFile;
    };

    // The built-in examples in table order.
    static QList<Entry> builtIn();

    // "<app folder>/res/example.<suffix of the example>".
    static QString workingCopyPath(const QString& appFolder, const QString& examplePath);

    // Replaces the working copy with the example. The copy is made writable for its owner,
    // because the pages that open it (the G-code page opens files read-write) would refuse a
    // copy of a read-only installed example.
    static bool makeWorkingCopy(const QString& examplePath, const QString& copyPath);
};
