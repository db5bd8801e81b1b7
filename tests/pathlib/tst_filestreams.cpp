/*
 * Checks how VFile opens, creates and refuses files, and how VArchive moves lines and single bytes
 * through an open VFile. Each test works in a fresh temporary folder made by init(). Input files
 * are written and results read back with plain QFile helpers, so the classes under test do not
 * vouch for themselves. An archive holds on to a file declared before it, and inner blocks end
 * both before the bytes on disk are compared. The permission test also lowers the thread's
 * capabilities, because root would otherwise pass every mode check.
 */
#include "pathlib/varchive.h"
#include "pathlib/vfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::string local(const QString& path)
{
    return path.toUtf8().toStdString();
}

// QVERIFY returns from this helper only, so after a failure the test is marked failed but the
// caller carries on. The file is closed on return, so its content is complete when the caller
// opens it.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened distinct from an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// Root reads and writes a file whatever its mode through two capabilities. While one of these
// lives, the calling thread works without them, so the mode binds root as it binds a user; a
// user has neither to drop. ok() is false when the thread's capabilities could not be changed.
class FileModesBind {
public:
    FileModesBind()
    {
        // The current sets are stored first, as the destructor restores from them. If this fails,
        // m_ok stays false and the destructor changes nothing.
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = { m_saved[0], m_saved[1] };
        // Version 3 splits each set into two 32-bit words, and both capabilities, numbers 1 and 2,
        // fall in the first, so the bits cleared are 2 and 4. Only the effective set is lowered;
        // the permitted set keeps them, which is what lets the destructor raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_ok = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~FileModesBind()
    {
        if (m_ok)
            syscall(SYS_capset, &m_header, m_saved);
    }
    bool ok() const { return m_ok; }

private:
    // A pid of 0 means the calling thread.
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] = {};
    bool m_ok = false;
};

// An exception and a null file both count as a refusal. The file is closed again before the result
// reaches the caller.
bool opens(const std::string& path, quint16 flags)
{
    try {
        VFile file(path, flags);
        return file.getFile() != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}
}

class TestFileStreams : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writeLineEndsWithCrLf();
    void readLineSplitsLines_data();
    void readLineSplitsLines();
    void readMultilineJoinsContinuations_data();
    void readMultilineJoinsContinuations();
    void bytesRoundTripAndReadingPastTheEndGivesZero();
    void failedOpenThrowsUnlessToldNot();
    void writeCreatesMissingFoldersAndTruncates();
    void existenceFormThrowsOnlyForMissingFiles();
    void fileVanishingBeforeTheOpenThrows();
    void unreadableFilesThrow();
    void folderAndEraseHelpers();

private:
    QString path(const QString& name) const { return dir->filePath(name); }
    QScopedPointer<QTemporaryDir> dir;
};

void TestFileStreams::init()
{
    // Replacing the old QTemporaryDir also deletes the previous test's folder.
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void TestFileStreams::writeLineEndsWithCrLf()
{
    {
        VFile file(local(path("out.txt")), VFile::WRITE);
        VArchive archive(&file, VArchive::STORE);
        QVERIFY(archive.isStoring());
        archive.writeLine("abc");
        archive.writeString("d\te");
    }
    // writeLine() adds CR LF while writeString() adds nothing, and the tab is written as it is.
    QCOMPARE(readBytes(path("out.txt")), QByteArray("abc\r\nd\te"));
}

// Each row: the file, the keep-tabs switch, and every call until the one that answers false,
// as "line|answer|position".
void TestFileStreams::readLineSplitsLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("keepTabs");
    QTest::addColumn<QStringList>("calls");
    // The position counts bytes consumed: "a", CR and LF give 3, then "b" gives 4. A last line
    // without LF still answers true; only the call after it answers false.
    QTest::newRow("CR LF, last line without LF")
        << QByteArray("a\r\nb") << false << QStringList { "a|1|3", "b|1|4", "|0|4" };
    // The dropped CR still counts, so two characters of text leave the position at 4.
    QTest::newRow("CR inside a line is dropped")
        << QByteArray("a\rb\n") << false << QStringList { "ab|1|4", "|0|4" };
    QTest::newRow("tab becomes a blank") << QByteArray("a\tb") << false
                                         << QStringList { "a b|1|3", "|0|3" };
    QTest::newRow("tab kept") << QByteArray("a\tb") << true << QStringList { "a\tb|1|3", "|0|3" };
    // An empty line is not the end: LF alone moves to 1, CR LF to 3, and both answer true.
    QTest::newRow("empty lines answer true")
        << QByteArray("\n\r\nx") << false << QStringList { "|1|1", "|1|3", "x|1|4", "|0|4" };
    QTest::newRow("empty file") << QByteArray() << false << QStringList { "|0|0" };
}

void TestFileStreams::readLineSplitsLines()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, keepTabs);
    QFETCH(QStringList, calls);
    writeBytes(path("in.txt"), content);
    VFile file(local(path("in.txt")), VFile::READ);
    VArchive archive(&file, VArchive::LOAD);
    QVERIFY(archive.isLoading());
    quint32 position = 0;
    QStringList got;
    for (int i = 0; i < calls.size(); ++i) {
        // The old text shows that readLine() clears the line even when it answers false.
        std::string line = "stale";
        const bool answer = archive.readLine(position, line, keepTabs);
        got << QString("%1|%2|%3").arg(QString::fromStdString(line)).arg(answer).arg(position);
    }
    QCOMPARE(got, calls);
}

void TestFileStreams::readMultilineJoinsContinuations_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("joiner");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("answer");
    // The joiner takes the backslash's place, so the blank before it and the joiner give two
    // blanks.
    QTest::newRow("blank before the backslash stays")
        << QByteArray("one \\\ntwo\n") << " " << "one  two" << true;
    QTest::newRow("blanks behind the backslash go")
        << QByteArray("one\\   \ntwo\n") << " " << "one two" << true;
    // The answer is false because the file ends where another line was due, yet the joiner has
    // already been added.
    QTest::newRow("last line ends in a backslash")
        << QByteArray("one\\\n") << " " << "one " << false;
    QTest::newRow("last line ends in a backslash, no LF")
        << QByteArray("one\\") << "+" << "one+" << false;
    // The first line gives "a+", the second "b +" once the blank behind its backslash is gone, and
    // "c" ends the join, leaving "d" unread.
    QTest::newRow("several continuations, CR LF")
        << QByteArray("a\\\r\nb \\ \r\nc\r\nd") << "+" << "a+b +c" << true;
    // Trailing blanks are removed even where no backslash follows the text.
    QTest::newRow("no continuation") << QByteArray("plain  \nnext") << " " << "plain" << true;
    QTest::newRow("lone backslash line")
        << QByteArray("\\\nx") << "-" << "-x" << true;
}

void TestFileStreams::readMultilineJoinsContinuations()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, joiner);
    QFETCH(QString, line);
    QFETCH(bool, answer);
    writeBytes(path("in.txt"), content);
    VFile file(local(path("in.txt")), VFile::READ);
    VArchive archive(&file, VArchive::LOAD);
    quint32 position = 0;
    std::string got;
    QCOMPARE(archive.readMultiline(position, got, false, joiner.toStdString()), answer);
    QCOMPARE(QString::fromStdString(got), line);
}

void TestFileStreams::bytesRoundTripAndReadingPastTheEndGivesZero()
{
    {
        VFile file(local(path("bytes.bin")), VFile::WRITE);
        // The extra bits must not matter: 0xFE has bit 0 clear, so STORE's own bit still decides
        // and the archive stores.
        VArchive archive(&file, VArchive::STORE | 0xFE);
        archive << static_cast<signed char>(-1) << static_cast<unsigned char>(0x80);
    }
    QCOMPARE(readBytes(path("bytes.bin")), QByteArray("\xFF\x80", 2));

    VFile file(local(path("bytes.bin")), VFile::READ | 8);
    QCOMPARE(file.getLength(), qint64(2));
    VArchive archive(&file, 0xFE); // only bit 0 counts: loading
    QVERIFY(archive.isLoading());
    signed char s = 0;
    unsigned char u = 0;
    archive >> s >> u;
    QCOMPARE(int(s), -1);
    QCOMPARE(int(u), 0x80);
    // Reading exactly to the end does not set the flag; it takes the third read, of a byte that is
    // not there.
    QVERIFY(!archive.readPastEnd());
    // A value other than 0 proves that the failed read really writes the 0.
    u = 7;
    archive >> u;
    QCOMPARE(int(u), 0);
    QVERIFY(archive.readPastEnd());
}

void TestFileStreams::failedOpenThrowsUnlessToldNot()
{
    const std::string missing = local(path("missing.txt"));
    QVERIFY_EXCEPTION_THROWN(VFile(missing, VFile::READ), std::exception);
    // The third argument suppresses the exception, leaving an object with a null file that still
    // knows its path.
    VFile quiet(missing, VFile::READ, true);
    QVERIFY(quiet.getFile() == nullptr);
    QCOMPARE(quiet.getPath(), missing);
    // A write into a folder that cannot be made (a file stands in its place) fails too.
    writeBytes(path("plain"), "x");
    QVERIFY_EXCEPTION_THROWN(VFile(local(path("plain/sub/f.txt")), VFile::WRITE),
        std::exception);
}

void TestFileStreams::writeCreatesMissingFoldersAndTruncates()
{
    // A non-ASCII name: paths are UTF-8 byte strings.
    const QString target = path(QString::fromUtf8("a/b\xc3\xa4/f.txt"));
    {
        VFile file(local(target), VFile::WRITE);
        QVERIFY(file.getFile()->isOpen());
    }
    QVERIFY(QFileInfo(target).isFile());
    QCOMPARE(QFileInfo(target).size(), qint64(0));
    QVERIFY(VFile::doesFileExist(local(target)));

    writeBytes(path("full.txt"), "old content");
    {
        // WRITE truncates even when combined with READ, so the 11 old bytes are gone before
        // anything is written.
        VFile file(local(path("full.txt")), VFile::WRITE | VFile::READ);
        QCOMPARE(file.getLength(), qint64(0));
        file.getFile()->write("new");
        QVERIFY(file.flush());
        QCOMPARE(file.getLength(), qint64(3));
    }
    QCOMPARE(readBytes(path("full.txt")), QByteArray("new"));
}

void TestFileStreams::existenceFormThrowsOnlyForMissingFiles()
{
    QVERIFY_EXCEPTION_THROWN(VFile(local(path("nothing"))), std::exception);
    writeBytes(path("there.txt"), "abc");
    // Without flags the constructor only checks that the file exists: getFile() is set but not
    // open.
    VFile file(local(path("there.txt")));
    QVERIFY(file.getFile() != nullptr);
    QVERIFY(!file.getFile()->isOpen());
}

void TestFileStreams::fileVanishingBeforeTheOpenThrows()
{
    writeBytes(path("brief.txt"), "abc");
    QVERIFY(VFile::doesFileExist(local(path("brief.txt"))));
    // This form holds no open handle, so an earlier successful check does not help the later open
    // once the file is removed.
    VFile existing(local(path("brief.txt")));
    QVERIFY(QFile::remove(path("brief.txt")));
    QVERIFY(!opens(local(path("brief.txt")), VFile::READ));
}

void TestFileStreams::unreadableFilesThrow()
{
    QVERIFY(QDir(dir->path()).mkdir("folder"));
    QVERIFY(!opens(local(path("folder")), VFile::READ));
    QVERIFY(!opens(local(path("folder")), VFile::WRITE));
    // Flags without a direction open nothing.
    writeBytes(path("f.txt"), "abc");
    QVERIFY(!opens(local(path("f.txt")), 8));
    // An empty permission set leaves a mode under which not even the owner may read.
    QVERIFY(QFile::setPermissions(path("f.txt"), QFileDevice::Permissions()));
    {
        // The guard lives just for this block, so the capabilities are back before the mode is
        // changed again.
        const FileModesBind modesBind;
        QVERIFY(modesBind.ok());
        QVERIFY(!opens(local(path("f.txt")), VFile::READ));
    }
    // The same file opens once its mode allows it: the refusal above was the mode's.
    QVERIFY(QFile::setPermissions(path("f.txt"), QFileDevice::ReadOwner));
    {
        const FileModesBind modesBind;
        QVERIFY(opens(local(path("f.txt")), VFile::READ));
    }
}

void TestFileStreams::folderAndEraseHelpers()
{
    const QString before = QDir::currentPath();
    // The helpers get relative names, so the current folder is switched for them. Their results
    // are kept and checked only after it is restored, since a failing QVERIFY returns at once and
    // would leave the process in the temporary folder.
    QVERIFY(QDir::setCurrent(dir->path()));
    const bool made = VFile::createFolder("made");
    const bool deep = VFile::createFolder("x/y"); // one level only
    const bool exists = VFile::doesFolderExist("made");
    QDir::setCurrent(before);
    QVERIFY(made);
    QVERIFY(!deep);
    QVERIFY(exists);
    QVERIFY(QFileInfo(path("made")).isDir());
    // The refused "x/y" must not leave its parent behind either.
    QVERIFY(!VFile::doesFolderExist(local(path("x"))));

    writeBytes(path("gone.txt"), "abc");
    VFile::eraseFile(local(path("gone.txt")));
    QVERIFY(!QFile::exists(path("gone.txt")));
    VFile::eraseFile(local(path("gone.txt"))); // absent: quietly nothing
}

// These tests need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestFileStreams)
#include "tst_filestreams.moc"
