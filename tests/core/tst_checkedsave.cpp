// The save road: a save that fails at any step (the gate, the open, a write, the flush, the
// rename) leaves the old file whole and no temporary file beside it, and gives the reason as
// the system said it. The full-disk rows run on a small tmpfs of the test's own; the rename
// row on a sticky folder where the old file belongs to another user, for a thread that lost
// the capability to ignore that. The in-place rows use the save's seams for what another
// program or a later Qt may do between its steps.
#include "core/checkedsave.h"
#include "core/usertextfile.h"
#include "tests/support/fulldisk.h"
#include "tests/support/tempappdir.h"
#include "tests/support/fileoverrides.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <thread>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const QByteArray Old = "the old file, whole\n";

// Drops CAP_FOWNER for the calling thread: the sticky folder's rule then holds even as root.
bool dropOwnerOverride()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~(1u << CAP_FOWNER);
    data[0].permitted &= ~(1u << CAP_FOWNER);
    return syscall(SYS_capset, &header, data) == 0;
}

enum class Fault { None, FullSmallWrite, FullLargeWrite, RenameRefused, NoFolder, Pipe };

// How a save written in place ends without being saved.
enum class InPlaceEnd { Cancelled, CommitFails };

}

class TestCheckedSave : public QObject {
    Q_OBJECT

private slots:
    void failureAtAnyStepKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<QString>("reason");
        const struct {
            const char* name;
            Fault fault;
            const char* reason;
        } rows[] = {
            { "saved", Fault::None, "" },
            // Kept in the buffer: only the flush before the rename can fail.
            { "flush fails on a full disk", Fault::FullSmallWrite, "No space left on device" },
            // Larger than the buffer: the write itself fails.
            { "write fails on a full disk", Fault::FullLargeWrite, "No space left on device" },
            { "rename refused", Fault::RenameRefused, "Operation not permitted" },
            { "folder missing", Fault::NoFolder, "No such file or directory" },
            { "pipe in the file's place", Fault::Pipe,
                "target.txt is not a regular file (a pipe, a device or a socket); it was not "
                "opened." },
        };
        for (const auto& row : rows) {
            for (bool streamed : { false, true }) {
                QTest::addRow("%s, %s", row.name, streamed ? "streamed" : "whole")
                    << int(row.fault) << streamed << QString(row.reason);
            }
        }
    }

    void failureAtAnyStepKeepsTheOldFile()
    {
        QFETCH(int, fault);
        QFETCH(bool, streamed);
        QFETCH(QString, reason);
        const Fault f = Fault(fault);
        TempAppDir app;
        const QString folder = app.path() + QStringLiteral("/data/sub");
        QVERIFY(QDir().mkpath(folder));
        QString target = folder + QStringLiteral("/target.txt");
        const QByteArray bytes = f == Fault::FullLargeWrite ? QByteArray(1 << 20, 'n') : "new\n";

        std::unique_ptr<FullDisk> disk;
        if (f == Fault::FullSmallWrite || f == Fault::FullLargeWrite) {
            disk = std::make_unique<FullDisk>(folder);
            if (!disk->isValid())
                QSKIP(qPrintable(disk->errorString()));
        }
        if (f == Fault::NoFolder)
            target = folder + QStringLiteral("/gone/target.txt");
        else if (f == Fault::Pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else
            QVERIFY(app.writeFile(QStringLiteral("data/sub/target.txt"), Old));
        if (disk)
            QVERIFY(disk->fill());
        if (f == Fault::RenameRefused) {
            if (::geteuid() != 0)
                QSKIP("the rename row gives the old file to another user, which needs root");
            const QByteArray dir = QFile::encodeName(folder);
            QCOMPARE(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
            QCOMPARE(::chown(dir.constData(), 65534, 65534), 0);
            QCOMPARE(::chmod(dir.constData(), 01777), 0);
        }

        QString failure;
        bool committed = false;
        std::thread saver([&] {
            if (f == Fault::RenameRefused && !dropOwnerOverride())
                return;
            if (!streamed) {
                failure = CheckedSave::save(target, bytes);
                committed = failure.isEmpty();
                return;
            }
            CheckedSave file(target);
            file.open();
            // A file kept open over a run, written a line at a time.
            for (int at = 0; at < bytes.size(); at += 4096)
                file.write(bytes.mid(at, 4096));
            committed = file.commit();
            failure = file.failure();
        });
        saver.join();

        QCOMPARE(committed, reason.isEmpty());
        QCOMPARE(failure, reason);
        if (f == Fault::NoFolder) {
            QVERIFY(!QFile::exists(target));
        } else if (f == Fault::Pipe) {
            QVERIFY(QFileInfo(target).exists() && !QFileInfo(target).isFile());
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), reason.isEmpty() ? bytes : Old);
        }
        // Nothing left beside it: no temporary file.
        const QStringList left = disk ? disk->madeHere()
                                      : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden
                                          | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(
            left, QStringList(f == Fault::NoFolder ? QStringList() : QStringList { "target.txt" }));
    }

    // A disk with some room left, less than the new text needs: the file takes part of a
    // write and the rest fails. The reason is the system's, whichever way the save goes: a
    // temporary file renamed over the old one, or, in a folder where none can be made, the file
    // itself rewritten, its old text put back.
    void runningOutOfRoomSaysWhy_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<int>("freeKb");
        QTest::addColumn<int>("sizeKb");
        for (bool inPlace : { false, true }) {
            for (bool streamed : { false, true }) {
                const char* road = inPlace ? "in place" : "temporary file";
                const char* how = streamed ? "streamed" : "whole";
                // Not a whole number of the save file's 16 kB buffers: a streamed save's flush
                // is cut midway too.
                for (int size : { 25, 250 }) {
                    QTest::addRow("%s, %s, 20 kB free, %d kB", road, how, size)
                        << inPlace << streamed << 20 << size;
                }
                // No room at all: in place the new text has only the old one's page.
                if (inPlace)
                    QTest::addRow("%s, %s, full, 25 kB", road, how)
                        << inPlace << streamed << 0 << 25;
            }
        }
    }

    void runningOutOfRoomSaysWhy()
    {
        QFETCH(bool, inPlace);
        QFETCH(bool, streamed);
        QFETCH(int, freeKb);
        QFETCH(int, sizeKb);
        TempAppDir app;
        const QString folder = app.path() + QStringLiteral("/data/sub");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/target.txt");
        FullDisk disk(folder);
        if (!disk.isValid())
            QSKIP(qPrintable(disk.errorString()));
        QVERIFY(app.writeFile(QStringLiteral("data/sub/target.txt"), Old));
        QVERIFY(disk.fill());
        if (freeKb > 0) {
            QFile filler(folder + QLatin1Char('/') + FullDisk::filler());
            QVERIFY(filler.resize(filler.size() - freeKb * 1024));
        }
        const QByteArray bytes(sizeKb * 1024, 'n');
        const QByteArray dir = QFile::encodeName(folder);
        if (inPlace)
            QCOMPARE(::chmod(dir.constData(), 0555), 0);

        QString failure;
        bool committed = false;
        bool damaged = false;
        const auto save = [&] {
            CheckedSave file(target);
            file.setDirectWriteFallback(true);
            if (!streamed) {
                committed = file.saveWhole(bytes);
            } else {
                file.open();
                for (int at = 0; at < bytes.size(); at += 4096)
                    file.write(bytes.mid(at, 4096));
                committed = file.commit();
            }
            failure = file.failure();
            damaged = file.damaged();
        };
        bool arranged = true;
        if (inPlace)
            arranged = runWithoutFileOverrides(
                [&] { return ::access(dir.constData(), W_OK) != 0; }, save);
        else
            save();
        ::chmod(dir.constData(), 0755);
        if (!arranged)
            QSKIP("cannot make the folder read-only for this process");

        QVERIFY(!committed);
        QVERIFY(!damaged);
        QCOMPARE(failure, QStringLiteral("No space left on device"));
        QCOMPARE(app.readFile(QStringLiteral("data/sub/target.txt")), Old);
        QCOMPARE(disk.madeHere(), QStringList { "target.txt" });
    }

    // In place, with the room the open freed taken by another writer before the text comes: the
    // old text cannot go back either, and the save says the file is damaged, never only that it
    // was not saved.
    void inPlaceWithNoRoomToPutBackSaysDamaged()
    {
        TempAppDir app;
        const QString folder = app.path() + QStringLiteral("/data/sub");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/target.txt");
        FullDisk disk(folder);
        if (!disk.isValid())
            QSKIP(qPrintable(disk.errorString()));
        QVERIFY(app.writeFile(QStringLiteral("data/sub/target.txt"), Old));
        QVERIFY(disk.fill());
        const QByteArray dir = QFile::encodeName(folder);
        QCOMPARE(::chmod(dir.constData(), 0555), 0);
        bool opened = false;
        bool committed = true;
        bool damaged = false;
        QString failure;
        const bool arranged = runWithoutFileOverrides(
            [&] { return ::access(dir.constData(), W_OK) != 0; },
            [&] {
                CheckedSave file(target);
                file.setDirectWriteFallback(true);
                opened = file.open();
                disk.fill();
                file.write(QByteArray(8192, 'n'));
                committed = file.commit();
                damaged = file.damaged();
                failure = file.failure();
            });
        ::chmod(dir.constData(), 0755);
        if (!arranged)
            QSKIP("cannot make the folder read-only for this process");
        QVERIFY(opened);
        QVERIFY(!committed);
        QVERIFY(damaged);
        QCOMPARE(failure,
            QStringLiteral("No space left on device; the file is damaged: it was rewritten in "
                           "place, and its old text could not be put back (No space left on "
                           "device)"));
        QCOMPARE(disk.madeHere(), QStringList { "target.txt" });
    }

    // In place, a save that is not saved puts back the text it read, and only into the file it
    // read it from: another file put in the path's place before the open never gets the first
    // one's text (its own was never read: the save says the file is damaged). A commit that
    // fails once the new text is in puts the old text back.
    void inPlaceFailurePutsBackOnlyThatFilesText_data()
    {
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<int>("end");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QString>("damage");
        const QString unread = QStringLiteral("the file is damaged: it was rewritten in place, "
                                              "and its old text could not be read to be put back");
        QTest::newRow("cancelled") << false << int(InPlaceEnd::Cancelled) << Old << QString();
        QTest::newRow("cancelled, the file replaced between the read and the open")
            << true << int(InPlaceEnd::Cancelled) << QByteArray("new\n") << unread;
        QTest::newRow("commit fails") << false << int(InPlaceEnd::CommitFails) << Old << QString();
        QTest::newRow("commit fails, the file replaced between the read and the open")
            << true << int(InPlaceEnd::CommitFails) << QByteArray("new\n") << unread;
    }

    void inPlaceFailurePutsBackOnlyThatFilesText()
    {
        QFETCH(bool, replaced);
        QFETCH(int, end);
        QFETCH(QByteArray, left);
        QFETCH(QString, damage);
        TempAppDir app;
        const QString folder = app.path() + QStringLiteral("/data/sub");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/target.txt");
        QVERIFY(app.writeFile(QStringLiteral("data/sub/target.txt"), Old));
        const QByteArray dir = QFile::encodeName(folder);
        QCOMPARE(::chmod(dir.constData(), 0555), 0);

        bool swapped = !replaced;
        bool opened = false;
        bool committed = true;
        bool damaged = false;
        QString failure;
        const auto save = [&] {
            CheckedSave file(target);
            file.setDirectWriteFallback(true);
            CheckedSave::Seams seams;
            if (replaced) {
                // Another program saves the file its own way, a new file renamed over the old
                // one; the folder's owner opens the folder for it.
                seams.beforeOpen = [&] {
                    const QString other = folder + QStringLiteral("/other.txt");
                    QFile another(other);
                    swapped = ::chmod(dir.constData(), 0755) == 0
                        && another.open(QIODevice::WriteOnly)
                        && another.write("another program's text\n") > 0 && another.flush()
                        && ::rename(QFile::encodeName(other).constData(),
                               QFile::encodeName(target).constData())
                            == 0
                        && ::chmod(dir.constData(), 0555) == 0;
                };
            }
            if (InPlaceEnd(end) == InPlaceEnd::CommitFails) {
                // The file closed with the new text in it, and the commit answering false.
                seams.commit = [](QSaveFile& saved) {
                    saved.commit();
                    return false;
                };
            }
            file.setSeams(seams);
            opened = file.open();
            file.write("new\n");
            if (InPlaceEnd(end) == InPlaceEnd::Cancelled) {
                file.cancel();
                committed = false;
            } else {
                committed = file.commit();
            }
            damaged = file.damaged();
            failure = file.failure();
        };
        const bool arranged
            = runWithoutFileOverrides([&] { return ::access(dir.constData(), W_OK) != 0; }, save);
        ::chmod(dir.constData(), 0755);
        if (!arranged)
            QSKIP("cannot make the folder read-only for this process");

        QVERIFY2(swapped, "the other program's file was not put in the path's place");
        QVERIFY(opened);
        QVERIFY(!committed);
        QCOMPARE(app.readFile(QStringLiteral("data/sub/target.txt")), left);
        QCOMPARE(damaged, !damage.isEmpty());
        if (!damage.isEmpty())
            QVERIFY2(failure.endsWith(damage), qPrintable(failure));
        if (InPlaceEnd(end) == InPlaceEnd::CommitFails)
            QVERIFY2(!failure.isEmpty(), "a failed commit said nothing");
        QCOMPARE(QDir(folder).entryList(
                     QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList { "target.txt" });
    }

    // Cancelled after writing: the old file as it was, no temporary file.
    void cancelKeepsTheOldFile()
    {
        TempAppDir app;
        QVERIFY(app.writeFile(QStringLiteral("data/target.txt"), Old));
        const QString target = app.dataPath(QStringLiteral("target.txt"));
        {
            CheckedSave file(target);
            QVERIFY(file.open());
            QVERIFY(file.write("half"));
            file.cancel();
            QVERIFY(!file.commit());
        }
        {
            CheckedSave file(target); // neither committed nor cancelled
            QVERIFY(file.open());
            QVERIFY(file.write("half"));
        }
        QCOMPARE(app.readFile(QStringLiteral("data/target.txt")), Old);
        QCOMPARE(QDir(app.dataPath(QString())).entryList(QDir::Files | QDir::Hidden),
            QStringList { "target.txt" });
    }
};

QTEST_GUILESS_MAIN(TestCheckedSave)
#include "tst_checkedsave.moc"
