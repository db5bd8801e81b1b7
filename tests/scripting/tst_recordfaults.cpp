#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "scripting/qscriptthread.h"
#include "scripting/recordfile.h"
#include "scripting/scriptrunguard.h"
#include "scripting/scriptwnd.h"
#include "scripting/xpythonthread.h"
#include "tests/support/ext4folder.h"
#include "tests/support/fulldisk.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/pipeopens.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the page shows as the run's first line is recorded: the script then waits for the test to
// break the record, and records long lines until one fails (a full disk fails only the line
// that needs a new block).
QString recordingScript(const QString& head, const QString& say, const QString& go)
{
    return head
        + QStringLiteral("import os, time\n"
                         "sendMessage('G0 X1')\n"
                         "%1('recorded')\n"
                         "deadline = time.monotonic() + 20\n"
                         "while not os.path.exists('%2') and time.monotonic() < deadline:\n"
                         "    time.sleep(0.005)\n"
                         "for i in range(2, 120):\n"
                         "    sendMessage('G0 X%d ; %s' % (i, 'p' * 100))\n")
              .arg(say, go);
}

} // namespace

// A record file (an Export's or a Download's) that stops taking the run's lines midway, on the
// Python page and the block page: removed, another file put in its place (moved aside, or
// removed and made anew on a file system that gives the new file the old one's inode number),
// made read-only, or its disk full. The run ends with the file and the reason, never as complete;
// the line the record did not take does not go to the device; the record holds whole lines, a
// removed one is not made anew, and a file put in its place takes none of them.
class TestRecordFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_app;
    std::unique_ptr<SimDevice> m_dev;
    std::unique_ptr<FullDisk> m_disk;
    std::unique_ptr<Ext4Folder> m_ext4;

    // In data/, where a Download records.
    QString recordPath() const { return m_app->dataPath(QStringLiteral("rec.gcode")); }
    QString goPath() const { return m_app->path() + QStringLiteral("/go"); }
    static QString movedPath(const QString& record) { return record + QStringLiteral(".moved"); }

    // Why the fault cannot be made here (a full disk, or a read-only file for root, needs the
    // small disk); empty when it can.
    QString cannotMake(const QString& fault) const
    {
        if (fault == QLatin1String("remade")) {
            // data/ on an ext4 of the test's own, else where it is, if that file system hands a
            // removed file's inode number on.
            const QString here = Ext4Folder::inodeReuse(m_app->dataPath(QString()));
            if (here.isEmpty() || m_ext4->isValid())
                return here;
            return QStringLiteral("no ext4 of the test's own: %1; and in the temporary folder, %2")
                .arg(m_ext4->errorString(), here);
        }
        if (fault == QLatin1String("removed") || fault == QLatin1String("replaced")
            || (fault == QLatin1String("read-only") && ::geteuid() != 0))
            return QString();
        return m_disk->isValid()
            ? QString()
            : QStringLiteral("the fault needs a mount of the test's own: ") + m_disk->errorString();
    }

    // Breaks the record as the fault says, then lets the script go on; the reason the page
    // should give, empty when the fault could not be made.
    QString breakRecord(const QString& fault, const QString& record) const
    {
        QString reason;
        if (fault == QLatin1String("removed")) {
            if (QFile::remove(record))
                reason = qt_error_string(ENOENT);
        } else if (fault == QLatin1String("replaced")) {
            // Moved aside and a new empty file made in its place, as an editor saves.
            if (QFile::rename(record, movedPath(record))
                && QFile(record).open(QIODevice::WriteOnly))
                reason = QStringLiteral(
                    "it is no longer the file the run emptied: another file was put in its place");
        } else if (fault == QLatin1String("remade")) {
            // Removed and a new empty file made at once: where nothing else holds the record,
            // the new file is given its inode number.
            if (QFile::remove(record) && QFile(record).open(QIODevice::WriteOnly))
                reason = QStringLiteral(
                    "it is no longer the file the run emptied: another file was put in its place");
        } else if (fault == QLatin1String("read-only")) {
            if (::chmod(QFile::encodeName(record).constData(), 0444) == 0)
                reason = qt_error_string(EACCES);
            // Root writes a file whatever its mode: the file itself becomes read-only.
            if (!reason.isEmpty() && ::geteuid() == 0)
                reason = FullDisk::makeReadOnly(record) ? qt_error_string(EROFS) : QString();
        } else if (m_disk->fill()) {
            reason = qt_error_string(ENOSPC);
        }
        QFile(goPath()).open(QIODevice::WriteOnly);
        return reason;
    }

    // After the run: a removed record is not made anew; any other holds whole lines, the first
    // as before. The device got the script lines the record took when the run sends its lines,
    // else none.
    QString afterFault(const QString& fault, const QString& record, bool sends) const
    {
        QStringList moves;
        for (const QByteArray& line : m_dev->receivedLines()) {
            if (line.startsWith("G0"))
                moves << QString::fromLatin1(line);
        }
        QStringList lines { QStringLiteral("G0 X1") };
        QFile file(record);
        if (fault == QLatin1String("replaced")) {
            // The run's lines are in the file it emptied, the one put in its place took none.
            QFile moved(movedPath(record));
            if (!moved.open(QIODevice::ReadOnly) || moved.readAll() != "G0 X1\n")
                return QStringLiteral("the moved record does not hold the run's first line");
            if (!file.open(QIODevice::ReadOnly) || !file.readAll().isEmpty())
                return QStringLiteral("the file put in the record's place took lines");
        } else if (fault == QLatin1String("removed")) {
            if (file.exists())
                return QStringLiteral("the removed record was made anew");
        } else if (fault == QLatin1String("remade")) {
            if (!file.open(QIODevice::ReadOnly) || !file.readAll().isEmpty())
                return QStringLiteral("the file made anew in the record's place took lines");
        } else {
            if (!file.open(QIODevice::ReadOnly))
                return QStringLiteral("the record does not open: ") + file.errorString();
            const QByteArray bytes = file.readAll();
            if (!bytes.startsWith("G0 X1\n") || !bytes.endsWith('\n'))
                return QStringLiteral("the record is not whole lines: ")
                    + QString::fromLatin1(bytes);
            lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (fault == QLatin1String("read-only") && lines.size() != 1)
                return QStringLiteral("the read-only record took more lines");
            if (fault == QLatin1String("full") && lines.size() < 2)
                return QStringLiteral("the full disk took none of the room its last block had");
        }
        if (moves != (sends ? lines : QStringList()))
            return QStringLiteral("the device got \"%1\"").arg(moves.join(QLatin1Char('|')));
        return QString();
    }

private slots:
    void initTestCase()
    {
        g_QSerial.init();
    }

    void init()
    {
        m_app.reset(new TempAppDir(TempAppDir::ShippedResources));
        QVERIFY(g_SysConfig.load());
        // data/, where a Download records and the Export's dialog is pointed, on the small disk;
        // or on an ext4 of its own for a record removed and made anew.
        if (QByteArray(QTest::currentDataTag()).endsWith("remade"))
            m_ext4.reset(new Ext4Folder(m_app->dataPath(QString())));
        else
            m_disk.reset(new FullDisk(m_app->dataPath(QString())));
        m_dev.reset(new SimDevice());
        QVERIFY2(m_dev->start(), qPrintable(m_dev->errorString()));
        qputenv("ROVANA_EXTRA_PORTS", m_dev->portPath().toUtf8());
        QVERIFY(g_QSerial.open(m_dev->portPath(), 115200));
        QTest::qWait(50);
        m_dev->clearReceived();
    }

    void cleanup()
    {
        QCOMPARE(ScriptRunGuard::holder(), QString());
        g_QSerial.close();
        m_dev.reset();
        m_disk.reset();
        m_ext4.reset();
        m_app.reset();
    }

    // A pipe or a device put in the record's place during the run is never opened (a pipe
    // would hold the script thread, a device take the program); a link to a regular file
    // to the record itself records through to it, as every write of the program does.
    void whatIsNoRegularFileIsNeverOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("link to /dev/null") << "link to /dev/null";
        QTest::newRow("link to a regular file") << "link to a regular file";
    }
    void whatIsNoRegularFileIsNeverOpened()
    {
        QFETCH(QString, kind);
        const QString path = m_app->path() + QStringLiteral("/rec.gcode");
        QVERIFY(m_app->writeFile(QStringLiteral("rec.gcode"), QByteArray()));
        RecordFile record;
        record.setPath(path);
        QCOMPARE(record.appendLine("G0 X1"), QString());
        if (kind == QLatin1String("link to a regular file")) {
            // The record itself, moved and linked to from its place.
            const QString target = m_app->path() + QStringLiteral("/target.gcode");
            QVERIFY(QFile::rename(path, target));
            QVERIFY(QFile::link(target, path));
            QCOMPARE(record.appendLine("G0 X2"), QString());
            QCOMPARE(m_app->readFile(QStringLiteral("target.gcode")), QByteArray("G0 X1\nG0 X2\n"));
            QVERIFY(QFileInfo(path).isSymLink());
            return;
        }
        QVERIFY(QFile::remove(path));
        std::unique_ptr<PipeOpens> pipe;
        QVERIFY(placeNotRegular(kind, path, pipe));
        const QString refusal = record.appendLine("G0 X2");
        QVERIFY2(refusal.startsWith(RecordFile::failureText(path, QString()))
                && refusal.contains(QStringLiteral("no longer a regular file")),
            qPrintable(refusal));
        const QString touched = notRegularFault(path, pipe.get());
        QVERIFY2(touched.isEmpty(), qPrintable(touched));
    }

    void faults_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("fault");
        for (const char* road : { "Export", "Download" }) {
            for (const char* fault : { "removed", "replaced", "remade", "read-only", "full" })
                QTest::addRow("%s, %s", road, fault) << QString(road) << QString(fault);
        }
    }

    void pythonPageEndsWithTheReason_data() { faults_data(); }
    void pythonPageEndsWithTheReason()
    {
        QFETCH(QString, road);
        QFETCH(QString, fault);
        const QString skip = cannotMake(fault);
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        const QString record = recordPath();
        Pythonprogram page;
        const auto output
            = [&page] { return page.output()->toPlainText().split(QLatin1Char('\n')); };
        page.editor()->setPlainText(
            recordingScript(QStringLiteral("from PythonCallBack import *\n"),
                QStringLiteral("receiveMessage"), goPath()));
        ModalAnswerer answerer;
        if (road == QLatin1String("Export"))
            answerer.chooseFile(record);
        else
            answerer.enterText(QStringLiteral("rec"));
        page.findChild<QToolButton*>(
                road == QLatin1String("Export") ? "BtnExportGCode" : "BtnDownload")
            ->click();
        QVERIFY(answerer.allAnswered());
        QTRY_VERIFY_WITH_TIMEOUT(output().contains(QStringLiteral("recorded")), WaitBoundMs);

        const QString reason = breakRecord(fault, record);
        QVERIFY2(!reason.isEmpty(), "the fault could not be made");
        QTRY_VERIFY_WITH_TIMEOUT(!page.isRunning(), WaitBoundMs);

        // The reason, then the run's end, which is never "complete".
        const QStringList shown = output();
        QCOMPARE(shown.mid(shown.size() - 2),
            QStringList(
                { RecordFile::failureText(record, reason), XPythonThread::endedEarlyText() }));
        QVERIFY(!shown.contains(QStringLiteral("python script execution complete.")));
        // The page sends the script's lines on an Export too, with a device open.
        const QString damage = afterFault(fault, record, true);
        QVERIFY2(damage.isEmpty(), qPrintable(damage));
    }

    void blockPageEndsWithTheReason_data() { faults_data(); }
    void blockPageEndsWithTheReason()
    {
        QFETCH(QString, road);
        QFETCH(QString, fault);
        const QString skip = cannotMake(fault);
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        const QString record = recordPath();
        ScriptWnd pane;
        const QString code = recordingScript(
            QStringLiteral("from BlocklyCallBack import *\nimport time\ntime.sleep(0.005)\n"),
            QStringLiteral("Log"), goPath());
        pane.showCode(code);
        pane.runCode(code, road == QLatin1String("Export") ? record : "rec|" + record);
        const auto log = [&pane] { return pane.logPane()->toPlainText(); };
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(QStringLiteral("recorded")), WaitBoundMs);

        const QString reason = breakRecord(fault, record);
        QVERIFY2(!reason.isEmpty(), "the fault could not be made");
        const QString endedEarly = QScriptThread::endedEarlyText(QStringLiteral("tmpkzq"));
        QTRY_VERIFY_WITH_TIMEOUT(!pane.scriptThread().isRunning()
                && (log().contains(endedEarly) || log().contains("done!")),
            WaitBoundMs);

        // The reason, then the run's end: no "save GCode complete!".
        QCOMPARE(log().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QStringList({ QStringLiteral("recorded"), RecordFile::failureText(record, reason),
                endedEarly }));
        // An export only records; a download sends what it records.
        const QString damage = afterFault(fault, record, road == QLatin1String("Download"));
        QVERIFY2(damage.isEmpty(), qPrintable(damage));
    }

    // The record is held open for the run only: a run that recorded to its end lets the file go,
    // so that a record removed afterwards frees its room and the next run's is told apart.
    void recordIsLetGoAtTheRunsEnd_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("Python page") << "Python";
        QTest::newRow("block page") << "block";
    }
    void recordIsLetGoAtTheRunsEnd()
    {
        QFETCH(QString, page);
        const QString record = recordPath();
        const QString moves = QStringLiteral("sendMessage('G0 X1')\nsendMessage('G0 X2')\n");
        const auto heldOpen = [&record] {
            const QString file = QFileInfo(record).canonicalFilePath();
            QDir fds(QStringLiteral("/proc/self/fd"));
            for (const QString& fd :
                fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                if (QFile::symLinkTarget(fds.filePath(fd)) == file)
                    return true;
            }
            return false;
        };
        if (page == QLatin1String("Python")) {
            Pythonprogram program;
            program.editor()->setPlainText(
                QStringLiteral("from PythonCallBack import *\n") + moves);
            ModalAnswerer answerer;
            answerer.chooseFile(record);
            program.findChild<QToolButton*>("BtnExportGCode")->click();
            QVERIFY(answerer.allAnswered());
            QTRY_VERIFY_WITH_TIMEOUT(!program.isRunning(), WaitBoundMs);
            QVERIFY2(program.output()->toPlainText().endsWith(
                         QStringLiteral("python script execution complete.")),
                qPrintable(program.output()->toPlainText()));
        } else {
            ScriptWnd pane;
            const QString code = QStringLiteral("from BlocklyCallBack import *\n") + moves;
            pane.showCode(code);
            pane.runCode(code, record);
            QTRY_VERIFY_WITH_TIMEOUT(!pane.scriptThread().isRunning()
                    && pane.logPane()->toPlainText().contains(QStringLiteral("done!")),
                WaitBoundMs);
            QVERIFY2(pane.logPane()->toPlainText().contains(QStringLiteral("save GCode complete!")),
                qPrintable(pane.logPane()->toPlainText()));
        }
        QCOMPARE(m_app->readFile(QStringLiteral("data/rec.gcode")), QByteArray("G0 X1\nG0 X2\n"));
        QVERIFY2(!heldOpen(), "the program still holds the record open after the run's end");
    }
};

QTEST_MAIN(TestRecordFaults)
#include "tst_recordfaults.moc"
