// What the user is told when the settings could not be saved: a line on the terminal and a box
// over the window still up. A save written in place whose old text went back says the file
// keeps what it held; one that could not put it back has damaged the file, and says so.
// The saves run in a locked install (res/ read-only, config.xml writable, so the settings are
// rewritten in place) on a full filesystem of the test's own.
#include "core/xsysconfig.h"
#include "mainwindow/startdialog.h"
#include "tests/support/fulldisk.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"
#include "tests/support/fileoverrides.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QWidget>
#include <QtTest>

#include <cstdio>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the process writes on its standard error while the call runs.
QByteArray standardErrorOf(const std::function<void()>& call)
{
    QTemporaryFile capture;
    if (!capture.open())
        return "(standard error not captured)";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(int(capture.handle()), STDERR_FILENO);
    call();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

} // namespace

class TestSettingsNotSaved : public QObject {
    Q_OBJECT

private slots:
    void failedSaveSaysWhatTheFileHolds_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("fault");
        QTest::newRow("old text put back")
            << true << QStringLiteral("the settings were not saved")
            << QStringLiteral(
                   "The settings could not be saved; the settings file keeps what it held before.")
            << QStringLiteral("No space left on device");
        // The old text is read before the open empties the file; a file the save may write
        // but not read has none to put back.
        QTest::newRow("old text not readable, file damaged")
            << false << QStringLiteral("the settings file is damaged")
            << QStringLiteral("The settings could not be saved, and the settings file was "
                              "damaged: it holds neither the old settings nor the new ones whole.")
            << QStringLiteral("No space left on device; the file is damaged: it was rewritten in "
                              "place, and its old text could not be read to be put back");
    }

    void failedSaveSaysWhatTheFileHolds()
    {
        QFETCH(bool, readable);
        QFETCH(QString, line);
        QFETCH(QString, box);
        QFETCH(QString, fault);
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
        QVERIFY(g_SysConfig.load());
        // Longer than the page the old text held: the write runs out of room midway.
        g_SysConfig.setSerialPort(QString(6000, QLatin1Char('p')));
        const QByteArray file = QFile::encodeName(target);
        const QByteArray folder = QFile::encodeName(res);
        QCOMPARE(::chmod(file.constData(), readable ? 0600 : 0200), 0);
        QCOMPARE(::chmod(folder.constData(), 0555), 0);
        bool saved = true;
        const bool arranged = runWithoutFileOverrides(
            [&] {
                return !QFileInfo(res).isWritable() && QFileInfo(target).isWritable()
                    && QFileInfo(target).isReadable() == readable;
            },
            [&] { saved = g_SysConfig.save(); });
        ::chmod(folder.constData(), 0755);
        ::chmod(file.constData(), 0644);
        if (!arranged)
            QSKIP("cannot make the folder read-only and the file unreadable for this process");
        QVERIFY(!saved);
        const QString said
            = QStringLiteral("config save failed: ") + target + QStringLiteral(": ") + fault;
        QCOMPARE(g_SysConfig.saveFault(), said);
        if (readable)
            QCOMPARE(app.readFile(QStringLiteral("res/config.xml")), old);

        QWidget window;
        window.show();
        ModalAnswerer answerer;
        answerer.clickButton(QStringLiteral("btnClose"));
        const QByteArray errors
            = standardErrorOf([&window] { StartDialog::tellSettingsNotSaved(&window); });
        QCOMPARE(QString::fromLocal8Bit(errors),
            QStringLiteral("rovana-studio: ") + line + QStringLiteral(": ") + said
                + QLatin1Char('\n'));
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.last().text, box + QLatin1Char('\n') + said);
        // With no window up, the terminal alone is told, the same.
        QCOMPARE(QString::fromLocal8Bit(
                     standardErrorOf([] { StartDialog::tellSettingsNotSaved(nullptr); })),
            QString::fromLocal8Bit(errors));
        QCOMPARE(answerer.seen().size(), 1);
    }
};

QTEST_MAIN(TestSettingsNotSaved)
#include "tst_settingsnotsaved.moc"
