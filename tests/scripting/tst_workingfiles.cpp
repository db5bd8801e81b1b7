#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "drawing/graphicsview.h"
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "scripting/scriptrunguard.h"
#include "tests/support/fulldisk.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QFile>
#include <QLabel>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Two hundred moves, about 20 kB: more than the room the short row leaves.
QString longScript()
{
    QString script = QStringLiteral("from PythonCallBack import *\n");
    for (int i = 1; i <= 200; ++i)
        script += QStringLiteral("sendMessage('G0 X%1 Y0')  # move %1 of 200, with a comment to "
                                 "make the line long\n")
                      .arg(i);
    return script;
}

const QByteArray OldScript = "sendMessage('G0 X999')\n";

} // namespace

// The files a run writes and then runs or reads, on a disk that has no room for them: the
// Python page's working script and the drawing page's traced outlines. Nothing runs, nothing
// reaches the device, the old file stays whole, and the page says which file and why.
class TestWorkingFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_app;
    std::unique_ptr<SimDevice> m_dev;

private slots:
    void initTestCase() { g_QSerial.init(); }

    void init()
    {
        m_app.reset(new TempAppDir(TempAppDir::ShippedResources));
        QVERIFY(m_app->isValid());
        QVERIFY(g_SysConfig.load());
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
        m_app.reset();
    }

    void pythonRunOnAFullDiskRunsNothing_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no room") << qint64(0) << QStringLiteral("No space left on device");
        // A short write: the rest, written again, meets the system's reason.
        QTest::newRow("less room than the script")
            << qint64(8192) << QStringLiteral("No space left on device");
    }
    void pythonRunOnAFullDiskRunsNothing()
    {
        QFETCH(qint64, room);
        QFETCH(QString, reason);
        const QString name = QStringLiteral("temprun.py");
        FullDisk disk(m_app->path(), { name });
        if (!disk.isValid())
            QSKIP(qPrintable(disk.errorString()));
        QVERIFY(m_app->writeFile(name, OldScript));
        QVERIFY(disk.fill());
        if (room > 0) {
            QFile filler(m_app->path() + QLatin1Char('/') + FullDisk::filler());
            QVERIFY(filler.resize(filler.size() - room));
        }

        Pythonprogram page;
        page.editor()->setPlainText(longScript());
        page.findChild<QToolButton*>(QStringLiteral("BtnRun"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page.isRunning(), WaitBoundMs);

        const QStringList shown = page.output()->toPlainText().split(QLatin1Char('\n'));
        const QString said
            = QStringLiteral("The script was not run: temprun.py could not be written: ");
        QVERIFY2(shown.last().startsWith(said) && shown.last().size() > said.size(),
            qPrintable(shown.join('|')));
        qInfo("%s", qPrintable(shown.last()));
        if (!reason.isEmpty())
            QCOMPARE(shown.last(), said + reason);
        QVERIFY2(!shown.contains(QStringLiteral("python script execution complete.")),
            qPrintable(shown.join('|')));
        QCOMPARE(m_dev->receivedLines(), QList<QByteArray>());
        QCOMPARE(m_app->readFile(name), OldScript);
        QCOMPARE(disk.madeHere(), QStringList { name });
    }

    // The outlines go through a file that the run reads back: a full disk ends the run before
    // it starts, with the file and the reason, and the previous run's G-code is not drawn again.
    void drawingRunOnAFullDiskSaysWhy()
    {
        const QString svg = QFileInfo(GraphicsView::tracedSvgPath()).fileName();
        const QString gcode = QFileInfo(GraphicsView::gcodePath()).fileName();
        FullDisk disk(m_app->path(), { svg, gcode });
        if (!disk.isValid())
            QSKIP(qPrintable(disk.errorString()));
        QVERIFY(m_app->writeFile(gcode, "G00 X10 Y10 Z5\nG01 X100 Y100 Z0\n"));
        QVERIFY(disk.fill());

        GraphicsView view;
        view.setDrawMode(true);
        view.setFixedSize(735, 505);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.scene()->addRect(QRectF(300, 200, 60, 40), Qt::NoPen, Qt::black);
        view.startRun();

        QVERIFY(!view.isRunning());
        QVERIFY(view.points().isEmpty());
        const auto* notice = view.findChild<QLabel*>(QStringLiteral("labelRunNotice"));
        QVERIFY2(notice && notice->isVisible(), "the page said nothing");
        QCOMPARE(notice->text(),
            QStringLiteral("The drawing's SVG file could not be written: %1: No space left on "
                           "device")
                .arg(svg));
        QTest::qWait(100);
        QCOMPARE(m_dev->receivedLines(), QList<QByteArray>());
        QCOMPARE(disk.madeHere(), QStringList { gcode });
    }
};

QTEST_MAIN(TestWorkingFiles)
#include "tst_workingfiles.moc"
