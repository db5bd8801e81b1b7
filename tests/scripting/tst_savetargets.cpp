// Every save of the program with a named pipe or a device node in its target's place, directly
// or through a link: one table of save x kind of target. A save file renames its temporary file
// over what stands at the path, and a direct write opens it: either would leave a regular file
// where the pipe or the node stood (as root, through a link to the system's own null device),
// or wait on the pipe. Each save refuses it unopened and says so (in its message, or the log for
// a save nobody watches), and the pipe or the node is still one afterwards; a regular file in
// the same place is saved as before. The device rows need root for mknod; they make their own
// null device in the test's folder, never a link to a real one.
//
// The same saves with the target's folder on a full filesystem: the old file stays whole, no
// temporary file is left beside it, and the save says so in the page's usual place, naming the
// file and the system's reason.
#include "core/applog.h"
#include "core/qserial.h"
#include "core/usertextfile.h"
#include "core/xsysconfig.h"
#include "drawing/drawingpanel.h"
#include "drawing/gcodegenerator.h"
#include "drawing/graphicsview.h"
#include "panels/controlboxwidget.h"
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "scripting/scriptwnd.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/fulldisk.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/pipeopens.h"
#include "tests/support/simcontrolbox.h"
#include "tests/support/testwaits.h"
#include "tests/support/fileoverrides.h"
#include "tests/teach/teachbench.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

enum class Report { Box, Pane, Log };

struct Save {
    const char* name;
    const char* file; // below the app folder
    Report report;
    const char* said; // the save's own words for a failure, kept beside the refusal
    const char* written; // part of what a regular file holds afterwards ("": only changed)
    // What the save says on a full disk: %1 the target's path, %2 the system's reason.
    const char* full;
};

// The saves: what the user chooses in a save dialog, and the fixed names the program writes.
// The locked-folder rows are the saves that write in place when no temporary file can be made
// beside the target: there a pipe would be opened, and a device written to.
const Save Saves[] = {
    { "teach Save As", "data/points.pmt", Report::Box, "The point file could not be written.",
        "machine:Kelvary", "The point file could not be written.\n%1: %2" },
    { "teach undo history", "table.txt", Report::Log, "", "machine:Kelvary",
        "undo history not written: %1: %2" },
    { "teach undo stage", "data/table.tmp", Report::Box, "The undo history could not be loaded",
        "machine:Kelvary", "The undo history could not be loaded.\n%1: %2" },
    { "teach G-code export", "data/points.gcode", Report::Box,
        "The G-code file could not be written.", "",
        "The G-code file could not be written.\n%1: %2" },
    { "Python Save", "data/script.py", Report::Pane, "", "print(2)",
        "Save file failed script: %2" },
    { "block Save", "data/blocks.blockly", Report::Pane, "Unable to write the block file",
        "<xml>saved</xml>", "Unable to write the block file %1: %2" },
    { "block script", "tmpkzq.py", Report::Pane, "Unable to write the script file", "api.home()",
        "Unable to write the script file %1: %2" },
    { "script pane Save", "data/pane.py", Report::Pane, "Unable to write the script file",
        "print(3)", "Unable to write the script file %1: %2" },
    { "drawing Save", "data/drawing.txt", Report::Box, "", "",
        "The drawing could not be saved to %1: %2" },
    { "drawing trace G-code", "data/trace.gcode", Report::Log, "", "G", "trace.gcode: %2" },
    { "drawing trace G-code, locked folder", "locked/trace.gcode", Report::Log, "", "G",
        "trace.gcode: %2" },
    { "controller box Read file", "data/back.gcode", Report::Pane, "Save file failed", "G0 X1",
        "Save file failed %1: %2" },
    { "settings", "res/config.xml", Report::Log, "config save failed", "<config",
        "config save failed: %1: %2" },
    { "settings, locked folder", "res/config.xml", Report::Log, "config save failed", "<config",
        "config save failed: %1: %2" },
};

// How one save is made: the page it needs, what runs it and what it showed.
struct Rig {
    TeachBench bench; // the app folder, with the shipped resources
    ModalAnswerer answerer;
    std::function<void()> run;
    std::function<QString()> shown;
    std::unique_ptr<QWidget> page;
    bool skipped = false; // the locked folder could not be arranged
    QString target;
    bool box = false; // the save says a failure in a message box
    bool chooses = false; // the target is chosen in a save dialog
    WndTeach* teach = nullptr;
    std::shared_ptr<QString> told = std::make_shared<QString>(); // a bare call's own answer
};

const char* const Kinds[]
    = { "regular file", "pipe", "link to a pipe", "device", "link to a device" };

}

class TestSaveTargets : public QObject {
    Q_OBJECT

    SimControlBox m_box;

    // Makes the page a save needs and says how to run the save and read what it showed.
    void arrange(const Save& s, Rig& rig)
    {
        TeachBench& bench = rig.bench;
        ModalAnswerer& answerer = rig.answerer;
        const QString save = QLatin1String(s.name);
        TempAppDir& app = bench.app();
        QVERIFY(app.isValid());
        QVERIFY(g_SysConfig.load());
        rig.target = app.path() + QLatin1Char('/') + QLatin1String(s.file);
        rig.box = s.report == Report::Box;
        const QString target = rig.target;
        const QString logFile = QStringLiteral("data/error.log");
        if (save.startsWith(QLatin1String("teach"))) {
            QVERIFY(bench.setFamily(6));
            WndTeach* teach = bench.page();
            rig.teach = teach;
            if (save == QLatin1String("teach undo history")) {
                rig.run = [teach] { teach->OnBtnAdd(); };
                // The log, then the page's notice under the table.
                rig.shown = [&app, logFile, teach] {
                    const auto* notice
                        = teach->findChild<QLabel*>(QStringLiteral("labelPlayerNotice"));
                    return QString::fromUtf8(app.readFile(logFile))
                        + (notice && notice->isVisible() ? notice->text() : QString());
                };
            } else if (save == QLatin1String("teach undo stage")) {
                teach->OnBtnAdd();
                teach->OnBtnAdd();
                QCOMPARE(teach->snapshotPosition(), 2);
                rig.run = [teach] { teach->OnBtnUndo(); };
            } else {
                teach->OnBtnAdd();
                const bool exporting = save.contains(QLatin1String("export"));
                rig.chooses = true;
                rig.run = [teach, exporting] {
                    if (exporting)
                        teach->form()->BtnExportGCode->click();
                    else
                        teach->OnBtnSaveAs();
                    QTRY_VERIFY_WITH_TIMEOUT(!teach->isRunning(), WaitBoundMs);
                };
            }
        } else if (save == QLatin1String("Python Save")) {
            auto* python = new Pythonprogram;
            rig.page.reset(python);
            python->editor()->setPlainText(QStringLiteral("print(2)\n"));
            rig.chooses = true;
            rig.run
                = [python] { python->findChild<QToolButton*>(QStringLiteral("BtnSave"))->click(); };
            rig.shown = [python] { return python->output()->toPlainText(); };
        } else if (save.startsWith(QLatin1String("block"))) {
            auto* blocks = new BlocklyWindow;
            rig.page.reset(blocks);
            BlocklySpliter* host = blocks->host();
            if (save == QLatin1String("block Save")) {
                rig.chooses = true;
                rig.run = [host] { host->recvSaveBlockly(QStringLiteral("<xml>saved</xml>")); };
            } else {
                rig.run = [host] { host->receiveJsText(QStringLiteral("api.home()")); };
            }
            rig.shown = [blocks] { return blocks->scriptPane()->logPane()->toPlainText(); };
        } else if (save == QLatin1String("script pane Save")) {
            auto* pane = new ScriptWnd;
            rig.page.reset(pane);
            pane->showCode(QStringLiteral("print(3)"));
            rig.chooses = true;
            rig.run = [pane] { pane->OnBtnSaveScript(); };
            rig.shown = [pane] { return pane->logPane()->toPlainText(); };
        } else if (save == QLatin1String("drawing Save")) {
            auto* drawing = new drawingpanel;
            rig.page.reset(drawing);
            // A stroke of a few points, so that the save has something to write.
            QVERIFY(app.writeFile(QStringLiteral("data/stroke.txt"), "1,2,0\n3,4,0\n5,6,0\n"));
            QCOMPARE(
                drawing->graphicsView()->loadDrawing(app.dataPath(QStringLiteral("stroke.txt"))),
                QString());
            rig.chooses = true;
            rig.run = [drawing] { drawing->OnButtonSave(); };
        } else if (save == QLatin1String("controller box Read file")) {
            m_box.setProgram("demo", { "G0 X1", "G1 Y2" });
            QVERIFY(g_QSerial.open(m_box.portPath(), 115200));
            auto* controls = new ControlBoxWidget;
            rig.page.reset(controls);
            controls->show(); // refreshes the list of stored programs
            controls->findChild<QComboBox*>(QStringLiteral("comboBoxFileList"))
                ->setCurrentText(QStringLiteral("demo"));
            rig.chooses = true;
            rig.run = [controls] {
                QTest::mouseClick(controls->findChild<QPushButton*>(QStringLiteral("btnReadFile")),
                    Qt::LeftButton);
            };
            rig.shown = [controls] {
                return controls->findChild<QTextBrowser*>(QStringLiteral("textBrowserMessage"))
                    ->toPlainText();
            };
        } else {
            const bool settings = save.startsWith(QLatin1String("settings"));
            auto config = std::make_shared<XSysConfig>();
            if (settings)
                QVERIFY(config->load());
            const std::shared_ptr<QString> told = rig.told;
            const auto write = [settings, config, target, told] {
                bool saved;
                if (settings) {
                    saved = config->save();
                } else {
                    QString failure;
                    saved = GcodeGenerator().generate(
                        "M0 0 L1 1", target.toUtf8().constData(), {}, &failure);
                    *told += failure;
                }
                if (!saved)
                    *told += QStringLiteral("\nanswered false");
            };
            if (save.endsWith(QLatin1String("locked folder"))) {
                rig.run = [write, target, &rig] {
                    // No temporary file can be made beside the target: the save writes in
                    // place, on a thread for which the folder's permissions hold even as root.
                    const QString folder = QFileInfo(target).absolutePath();
                    QVERIFY(QFile::setPermissions(folder,
                        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                            | QFile::ReadOther | QFile::ExeOther));
                    const bool arranged = runWithoutFileOverrides(
                        [&] { return !QFileInfo(folder).isWritable(); }, write);
                    QFile::setPermissions(
                        folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                    rig.skipped = !arranged;
                };
            } else {
                rig.run = write;
            }
        }
        const bool box = s.report == Report::Box;
        if (box) {
            rig.shown = [&answerer] { return answerer.last().text; };
        } else if (s.report == Report::Log && !rig.shown) {
            const std::shared_ptr<QString> told = rig.told;
            rig.shown = [&app, logFile, told] {
                return QString::fromUtf8(app.readFile(logFile)) + *told;
            };
        }
    }

    // Queues the answers to the save's dialogs (the target chosen and replaced, its message
    // box accepted) and runs it.
    static void runSave(const Rig& rig, ModalAnswerer& answerer, const QString& target, bool box)
    {
        if (rig.chooses)
            answerer.chooseFile(target).clickButton(QStringLiteral("Yes")); // and replace it
        if (box)
            answerer.accept();
        rig.run();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_box.start(), qPrintable(m_box.errorString()));
        // The link lists the simulated box's port among those it may open.
        qputenv("ROVANA_EXTRA_PORTS", m_box.portPath().toUtf8());
        g_QSerial.init();
    }
    void cleanupTestCase() { g_QSerial.shutdown(); }

    void everySaveRefusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("kind");
        for (const Save& save : Saves) {
            for (const char* kind : Kinds)
                QTest::addRow("%s, %s", save.name, kind) << QString(save.name) << QString(kind);
        }
    }

    void everySaveRefusesWhatIsNoRegularFile()
    {
        QFETCH(QString, save);
        QFETCH(QString, kind);
        const Save& s = *std::find_if(std::begin(Saves), std::end(Saves),
            [&save](const Save& each) { return save == QLatin1String(each.name); });
        const bool device = kind.endsWith(QLatin1String("device"));
        if (device && ::geteuid() != 0)
            QSKIP("a device node is made with mknod, which needs root");
        const bool regular = kind == QLatin1String("regular file");

        // What the save does, with the page it needs made beforehand; what it showed.
        Rig rig;
        arrange(s, rig);
        if (QTest::currentTestFailed())
            return;
        TempAppDir& app = rig.bench.app();
        ModalAnswerer& answerer = rig.answerer;
        const QString& target = rig.target;
        const bool box = rig.box;
        const auto& shown = rig.shown;
        // What stands at the target: a regular file with an old text, or a pipe or a device
        // node there or elsewhere with a link to it.
        const QByteArray old = "old\n";
        QString node = target;
        QFile::remove(target);
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        if (kind.startsWith(QLatin1String("link"))) {
            node = app.path() + QStringLiteral("/node");
            QVERIFY(QFile::link(node, target));
        }
        const QByteArray nodeName = QFile::encodeName(node);
        if (regular) {
            QVERIFY(app.writeFile(QLatin1String(s.file), old));
        } else if (device) {
            if (::mknod(nodeName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("mknod refused here: no device node can be made");
        } else {
            QCOMPARE(::mkfifo(nodeName.constData(), 0600), 0);
        }
        const QString before = box ? QString() : shown();

        // A reader holds the node open, so that an open for writing counts instead of
        // waiting for one.
        std::unique_ptr<PipeOpens> opens;
        if (!regular) {
            opens = std::make_unique<PipeOpens>(node);
            QVERIFY(opens->isValid());
        }
        runSave(rig, answerer, target, box && !regular);
        if (QTest::currentTestFailed())
            return;
        if (rig.skipped)
            QSKIP("cannot make the folder read-only for this process");
        if (!regular) {
            // The pipe or the node is still what it was, and the link still names it; nothing
            // opened it.
            struct stat st { };
            QCOMPARE(::stat(nodeName.constData(), &st), 0);
            if (device) {
                QVERIFY2(S_ISCHR(st.st_mode), "the device node was replaced");
                QCOMPARE(st.st_rdev, makedev(1, 3));
            } else {
                QVERIFY2(S_ISFIFO(st.st_mode), "the pipe was replaced");
            }
            if (node != target) {
                QCOMPARE(::lstat(QFile::encodeName(target).constData(), &st), 0);
                QVERIFY2(S_ISLNK(st.st_mode), "the link was replaced");
            }
            QCOMPARE(opens->opens(), 0);
            QCOMPARE(opens->written(), QByteArray());
        }
        QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
        QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().value(0).text));
        QVERIFY2(answerer.allAnswered(), "a dialog that the save should have shown never came");
        const QString after = shown().mid(before.size());
        const QString refusal = QFileInfo(target).fileName() + " is not a regular file";
        if (regular) {
            QVERIFY2(!after.contains(refusal), qPrintable(after));
            QVERIFY(QFileInfo(target).isFile());
            const QByteArray saved = app.readFile(QLatin1String(s.file));
            QVERIFY2(saved != old && saved.contains(s.written), saved.constData());
            return;
        }
        if (s.report == Report::Log) {
            QVERIFY2(after.contains(UserTextFile::notAFileLogLine(target)), qPrintable(after));
        } else {
            QVERIFY2(after.contains(refusal), qPrintable(after));
            qInfo("%s", qPrintable(after.trimmed().section(QLatin1Char('\n'), -2)));
        }
        QVERIFY2(after.contains(QLatin1String(s.said)), qPrintable(after));
    }

    void everySaveOnAFullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("save");
        // A save written in place in a locked folder takes the room its old text frees: on a
        // full disk it succeeds as anywhere else, and has no temporary file to keep.
        for (const Save& save : Saves) {
            if (!QByteArray(save.name).endsWith("locked folder"))
                QTest::newRow(save.name) << QString(save.name);
        }
    }

    void everySaveOnAFullDiskKeepsTheOldFile()
    {
        QFETCH(QString, save);
        const Save& s = *std::find_if(std::begin(Saves), std::end(Saves),
            [&save](const Save& each) { return save == QLatin1String(each.name); });
        Rig rig;
        arrange(s, rig);
        if (QTest::currentTestFailed())
            return;
        const QString name = QFileInfo(rig.target).fileName();
        const QString folder = QFileInfo(rig.target).absolutePath();
        TempAppDir& app = rig.bench.app();
        QVERIFY(QDir().mkpath(folder));
        // The log is open on the disk before the folder fills, and goes on taking lines.
        g_AppLog.log(QStringLiteral("a full disk for ") + save);
        const QString before = rig.box ? QString() : rig.shown();

        // The target's folder alone on a full filesystem; the old file the last thing written.
        QByteArray old = app.readFile(QLatin1String(s.file));
        if (old.isEmpty())
            old = "the old file, whole\n";
        QFile::remove(rig.target);
        FullDisk disk(folder, { name });
        if (!disk.isValid())
            QSKIP(qPrintable(disk.errorString()));
        QVERIFY(app.writeFile(QLatin1String(s.file), old));
        QVERIFY(disk.fill());

        runSave(rig, rig.answerer, rig.target, rig.box);
        if (QTest::currentTestFailed())
            return;
        if (rig.skipped)
            QSKIP("cannot make the folder read-only for this process");
        QVERIFY2(rig.answerer.errors().isEmpty(), qPrintable(rig.answerer.errors().join('\n')));
        QVERIFY2(rig.answerer.unexpected().isEmpty(), qPrintable(rig.answerer.unexpected().value(0).text));
        QVERIFY2(rig.answerer.allAnswered(), "a dialog that the save should have shown never came");
        // Nothing left beside the file: no temporary file.
        QCOMPARE(disk.madeHere(), QStringList { name });
        const QString after = rig.shown().mid(before.size());
        QCOMPARE(app.readFile(QLatin1String(s.file)), old);
        const QString said
            = QString::fromUtf8(s.full)
                  .replace(QLatin1String("%1"), rig.target)
                  .replace(QLatin1String("%2"), QLatin1String("No space left on device"));
        if (rig.box) {
            QCOMPARE(after, said);
        } else {
            // A line of its own (in the log, after the time).
            const QStringList lines = after.split(QLatin1Char('\n'));
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                         [&said](const QString& line) {
                             return line == said || line.endsWith(QLatin1Char(' ') + said);
                         }),
                qPrintable(after + "\n-- not said: " + said));
        }
        for (const char* done : { "complete", "finish" })
            QVERIFY2(!after.contains(QLatin1String(done)), qPrintable(after));
        if (save == QLatin1String("teach undo stage")) {
            // The failed step back leaves the table and the history where they were.
            QCOMPARE(rig.bench.rows(), 2);
            QCOMPARE(rig.teach->snapshotPosition(), 2);
        }
        if (save.startsWith(QLatin1String("settings"))
            || save.startsWith(QLatin1String("drawing trace")))
            QVERIFY2(rig.told->contains(QLatin1String("answered false")), qPrintable(*rig.told));
    }

    // A locked install (res/ read-only, config.xml writable: the settings are rewritten in
    // place) on a full disk, with a setting longer than the old file's last page: the write
    // fails midway, the old text goes back whole, the save says why, and the next start reads
    // the file.
    void lockedSettingsOnAFullDiskStayWhole()
    {
        TempAppDir app(TempAppDir::ShippedResources);
        QVERIFY(app.isValid());
        const QString res = app.path() + QStringLiteral("/res");
        const QString target = app.resPath(QStringLiteral("config.xml"));
        const QByteArray old = app.readFile(QStringLiteral("res/config.xml"));
        QVERIFY(!old.isEmpty());
        QVERIFY(QFile::remove(target));
        FullDisk disk(res, { QStringLiteral("config.xml") });
        if (!disk.isValid())
            QSKIP(qPrintable(disk.errorString()));
        QVERIFY(app.writeFile(QStringLiteral("res/config.xml"), old));
        QVERIFY(disk.fill());

        XSysConfig config;
        QVERIFY(config.load());
        config.setSerialPort(QString(6000, QLatin1Char('p')));
        QVERIFY(QFile::setPermissions(res,
            QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther));
        bool saved = true;
        const bool arranged = runWithoutFileOverrides(
            [&] { return !QFileInfo(res).isWritable(); }, [&] { saved = config.save(); });
        QFile::setPermissions(res, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!arranged)
            QSKIP("cannot make the folder read-only for this process");

        QVERIFY(!saved);
        QCOMPARE(config.saveFault(),
            QStringLiteral("config save failed: ") + target
                + QStringLiteral(": No space left on device"));
        QVERIFY(!config.saveDamaged());
        QCOMPARE(app.readFile(QStringLiteral("res/config.xml")), old);
        QCOMPARE(disk.madeHere(), QStringList { QStringLiteral("config.xml") });
        XSysConfig next;
        QVERIFY2(next.load(), qPrintable(next.loadFault()));
    }

    void cleanup()
    {
        if (g_QSerial.isOpen())
            g_QSerial.close();
    }
};

QTEST_MAIN(TestSaveTargets)
#include "tst_savetargets.moc"
