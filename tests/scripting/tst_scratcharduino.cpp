// The Scratch page's Verify with the real Arduino tool that the set-up installs: the sketch the
// page's generator makes of every toolbox block builds for the Arduino Mega 2560, and a sketch
// that does not compile shows the compiler's reason in the page's output.
#include "scripting/scratchwidget.h"

#include "tests/support/tempappdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace {

// A build starts a Java program and compiles the board's core: minutes on a loaded machine.
constexpr int BuildBoundMs = 600000;

} // namespace

class TestScratchArduino : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("arduino")).isEmpty())
            QFAIL("the Debian package arduino is installed by the set-up (scripts/setup.sh)");
        // The sketch of the page's own generator, made by its code in Node.
        QProcess node;
        node.start(QStringLiteral(ROVANA_NODE), { QStringLiteral(ROVANA_SKETCH_SCRIPT) });
        QVERIFY(node.waitForFinished(60000));
        QCOMPARE(node.exitCode(), 0);
        m_sketch = QString::fromUtf8(node.readAllStandardOutput());
        QVERIFY2(m_sketch.contains("armSend(") && m_sketch.contains("void loop()"),
            qPrintable(m_sketch));
    }

    void init()
    {
        m_dir.reset(new TempAppDir());
        QVERIFY(m_dir->isValid());
        // The shipped tool, as the build copies it into the app folder.
        const QString tool = QStringLiteral("res/scratch/arduino/arduino_debug.exe");
        QVERIFY(QDir().mkpath(m_dir->resPath(QStringLiteral("scratch/arduino"))));
        QVERIFY(QFile::copy(TempAppDir::shippedResDir() + "/scratch/arduino/arduino_debug.exe",
            m_dir->path() + "/" + tool));
        m_page.reset(new ScratchWidget());
    }

    void cleanup()
    {
        m_page.reset();
        m_dir.reset();
    }

    void generatedSketchBuilds()
    {
        m_page->recvAdruinoUpdateCode(m_sketch);
        m_page->verifyCodeToDevice();
        QTRY_COMPARE_WITH_TIMEOUT(progress()->value(), 100, BuildBoundMs);
        QCOMPARE(result()->toPlainText(), QStringLiteral("Success"));
        // "build.path=temp" of the app folder holds the board's image.
        QVERIFY(QFileInfo(m_dir->path() + "/temp/temp.ino.hex").size() > 0);
    }

    void compilerReasonReachesTheOutput()
    {
        m_page->recvAdruinoUpdateCode(m_sketch + "\nint broken = ;\n");
        m_page->verifyCodeToDevice();
        QTRY_COMPARE_WITH_TIMEOUT(progress()->value(), 100, BuildBoundMs);
        const QString shown = result()->toPlainText();
        QVERIFY2(shown.contains("error: expected primary-expression")
                && shown.contains("int broken")
                && shown.endsWith("\nBuild failed or upload failed"),
            qPrintable(shown));
    }

private:
    QProgressBar* progress() { return m_page->form()->progressBar; }
    QTextBrowser* result() { return m_page->form()->textBrowserResult; }

    QString m_sketch;
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<ScratchWidget> m_page;
};

QTEST_MAIN(TestScratchArduino)
#include "tst_scratcharduino.moc"
