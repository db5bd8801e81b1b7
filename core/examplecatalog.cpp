/*
 * Lists the built-in examples and makes the writable copy opened in place of one. Entry paths lack
 * the application folder, so it must be put in front before makeWorkingCopy() can read them.
 * workingCopyPath() gives the target.
 */
#include "core/examplecatalog.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

QList<ExampleCatalog::Entry> ExampleCatalog::builtIn()
{
    return {
        { QT_TRANSLATE_NOOP("MainWindow", "Block Handling: Suction Cups"),
            QT_TRANSLATE_NOOP(
                "MainWindow", "Use suction cups to move an object from position A to position B"),
            QT_TRANSLATE_NOOP("MainWindow", "Kelvra*1, Block*1, Air Pump Set*1"),
            "/res/example/blockly/example_1.blockly", "/res/example/gcode/example_1.gcode" },
        { QT_TRANSLATE_NOOP("MainWindow", "Production Line: Calligraphy Writing"),
            QT_TRANSLATE_NOOP(
                "MainWindow", "Calligraphy writing using slide rails and robotic arms"),
            QT_TRANSLATE_NOOP("MainWindow", "Kelvra*1, slide rail set*1, calligraphy set*1"),
            "/res/example/blockly/example_2.blockly", "/res/example/gcode/example_2.gcode" },
    };
}

QString ExampleCatalog::workingCopyPath(const QString& appFolder, const QString& examplePath)
{
    // Only the suffix survives: example_1.gcode and example_2.gcode both map to
    // /res/example.gcode, so the later copy replaces the earlier.
    return appFolder + QStringLiteral("/res/example.") + QFileInfo(examplePath).suffix();
}

bool ExampleCatalog::makeWorkingCopy(const QString& examplePath, const QString& copyPath)
{
    // QFile::copy() refuses an existing target. exists() follows links and answers false for a
    // dangling one, hence the separate link test.
    if (QFileInfo::exists(copyPath) || QFileInfo(copyPath).isSymLink())
        QFile::remove(copyPath);
    // Not the save road, and whole all the same: QFile::copy writes a temporary file beside the
    // copy and renames it only once every block and the flush went in.
    if (!QFile::copy(examplePath, copyPath))
        return false;
    QFile copy(copyPath);
    return copy.setPermissions(
        copy.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
