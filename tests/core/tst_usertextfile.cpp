// The write gate of user and temporary files: a regular file (or none yet) opens for writing;
// what is not a regular file is refused by name before anything opens it, and nothing waits.
#include "core/usertextfile.h"
#include "tests/support/pipeopens.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

// The slots share one temporary folder that lives as long as the test object. What one data row
// leaves in it is still there for the next row, so a row has to clear the names it is going to
// use.
class TestUserTextFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Only builds a path inside the temporary folder and creates nothing. QLatin1String keeps the
    // names to Latin-1.
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

private slots:
    void openForWritingTakesRegularFilesAndNothingElse_data();
    void openForWritingTakesRegularFilesAndNothingElse();
    void openForWritingKeepsTheMode();
};

void TestUserTextFile::openForWritingTakesRegularFilesAndNothingElse_data()
{
    QTest::addColumn<QString>("kind");
    // The verdict travels as an int, so the table does not depend on the enum being registered as
    // a meta-type.
    QTest::addColumn<int>("verdict");
    // Read doubles as the verdict of success here: a file opened for writing reports it too.
    const int opened = int(UserTextFile::Verdict::Read);
    const int notAFile = int(UserTextFile::Verdict::NotAFile);
    QTest::newRow("regular file") << "file" << opened;
    QTest::newRow("nothing yet") << "missing" << opened;
    QTest::newRow("link to a regular file") << "link to a file" << opened;
    QTest::newRow("named pipe") << "pipe" << notAFile;
    QTest::newRow("link to a named pipe") << "link to a pipe" << notAFile;
    QTest::newRow("link to /dev/null") << "link to a device" << notAFile;
    QTest::newRow("folder") << "folder" << int(UserTextFile::Verdict::NotOpened);
}

void TestUserTextFile::openForWritingTakesRegularFilesAndNothingElse()
{
    QFETCH(QString, kind);
    QFETCH(int, verdict);
    QVERIFY(m_dir.isValid());
    const QString target = path("out.txt");
    // QFile::remove takes away a file, a pipe or a link itself, never what the link names. A
    // folder resists it and is left to removeRecursively. The link must go first, so that the
    // recursive removal cannot follow it.
    QFile::remove(target);
    QDir(target).removeRecursively();
    const QString pipe = path("pipe");
    QFile::remove(pipe);
    const QString regular = path("regular.txt");
    QFile::remove(regular);

    if (kind == QLatin1String("file")) {
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("link to a file")) {
        QFile old(regular);
        // The old text is longer than what is written later. If the open did not truncate, "new"
        // over "old text" would read back as "new text".
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old text") == 8);
        old.close();
        QVERIFY(QFile::link(regular, target));
    } else if (kind == QLatin1String("pipe")) {
        // mkfifo wants the path in the system's file name encoding, hence encodeName.
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    } else if (kind == QLatin1String("link to a pipe")) {
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QVERIFY(QFile::link(pipe, target));
    } else if (kind == QLatin1String("link to a device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), target));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(target));
    }
    const bool isPipe = kind.endsWith(QLatin1String("pipe"));
    std::unique_ptr<PipeOpens> counter;
    if (isPipe) {
        // The canonical path leads through a link to the pipe itself. The counter has to be in
        // place before the gate runs, or an open made by the gate would go uncounted.
        counter = std::make_unique<PipeOpens>(QFileInfo(target).canonicalFilePath());
        QVERIFY(counter->isValid());
    }

    QFile file(target);
    // Starts at a verdict that no row expects, so a gate that forgets to set it fails the
    // comparison.
    UserTextFile::Verdict found = UserTextFile::Verdict::Missing;
    const QString refusal = UserTextFile::openForWriting(file, QIODevice::WriteOnly, &found);
    QCOMPARE(int(found), verdict);
    if (verdict == int(UserTextFile::Verdict::Read)) {
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QVERIFY(file.isOpen());
        // For a link, the QFile must keep the link's own path and not take on the resolved one.
        QCOMPARE(file.fileName(), target);
        QCOMPARE(file.write("new"), qint64(3));
        file.close();
        QFile back(target);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), QByteArray("new"));
        // A link stays a link: the file it names was written.
        QCOMPARE(QFileInfo(target).isSymLink(), kind == QLatin1String("link to a file"));
        return;
    }
    QVERIFY(!file.isOpen());
    // The message names the file without its folder, and a folder gets its own wording and
    // verdict.
    const QString expected = verdict == int(UserTextFile::Verdict::NotAFile)
        ? QStringLiteral("out.txt is not a regular file (a pipe, a device or a socket); it was "
                         "not opened.")
        : QStringLiteral("out.txt cannot be opened: it is a folder");
    QCOMPARE(refusal, expected);
    if (counter) {
        QCOMPARE(counter->opens(), 0);
        QCOMPARE(counter->written(), QByteArray());
    }
    // What stood there still does.
    const QFileInfo after(target);
    QCOMPARE(after.isSymLink(), kind.startsWith(QLatin1String("link")));
    // QFileInfo looks through links, so this asks about the pipe or device behind one. A regular
    // file here would mean that the gate had replaced it.
    QVERIFY(after.exists() && !after.isFile());
}

// The mode is the caller's: Truncate empties the file, Append writes after what it holds, and
// a file that cannot be made is refused with the system's reason.
void TestUserTextFile::openForWritingKeepsTheMode()
{
    QVERIFY(m_dir.isValid());
    const QString target = path("record.txt");
    {
        // Each step has its own block because closing the QFile at the end of the block flushes
        // the write before the next step opens the file.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("first\n");
    }
    {
        QFile file(target);
        QCOMPARE(UserTextFile::openForWriting(file, QIODevice::WriteOnly | QIODevice::Append),
            QString());
        file.write("second\n");
    }
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("first\nsecond\n"));
    }
    {
        QFile file(target);
        // With no mode given, the file is emptied by the open alone: the size is read before
        // anything is written.
        QCOMPARE(UserTextFile::openForWriting(file), QString());
        QCOMPARE(file.size(), qint64(0));
    }
    QFile nowhere(path("no such folder/record.txt"));
    // Starts as Read, the verdict of success, so a refusal that leaves it untouched is caught.
    UserTextFile::Verdict found = UserTextFile::Verdict::Read;
    QCOMPARE(UserTextFile::openForWriting(nowhere, QIODevice::WriteOnly, &found),
        QStringLiteral("record.txt cannot be opened: No such file or directory"));
    QCOMPARE(found, UserTextFile::Verdict::NotOpened);
}

// No widgets are used, so a plain core application will do and no display is needed.
QTEST_GUILESS_MAIN(TestUserTextFile)
#include "tst_usertextfile.moc"
