// The firmware upgrade with the real flashers that the set-up installs: avrdude for the arm and
// the program of res/controlbox/ (esptool-js over serialport) for the controller box, each
// against a simulated boot loader on a pseudo-terminal and against one that does not answer.
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "params/firmwareupgrade.h"
#include "params/paramdialog.h"
#include "tests/params/flasherpeers.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <thread>

#include <signal.h>

#include <memory>

namespace {

// Intel HEX records of data at address 0, 16 bytes a record, and the end record.
QByteArray intelHex(const QByteArray& data)
{
    QByteArray out;
    for (int at = 0; at < data.size(); at += 16) {
        const QByteArray chunk = data.mid(at, 16);
        QByteArray record;
        record.append(char(chunk.size())).append(char(at >> 8)).append(char(at & 0xff));
        record.append(char(0)).append(chunk);
        quint8 sum = 0;
        for (char c : record)
            sum += quint8(c);
        record.append(char(quint8(-sum)));
        out += ':' + record.toHex().toUpper() + "\r\n";
    }
    return out + ":00000001FF\r\n";
}

// The processes whose command line holds every one of the texts (arguments joined by blanks).
QList<qint64> processesWith(const QList<QByteArray>& texts)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == QCoreApplication::applicationPid())
            continue;
        QFile file(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = file.readAll().replace('\0', ' ');
        if (std::all_of(
                texts.begin(), texts.end(), [&](const QByteArray& t) { return line.contains(t); }))
            found.append(pid);
    }
    return found;
}

QByteArray randomBytes(int size)
{
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = char(QRandomGenerator::global()->bounded(256));
    return out;
}

} // namespace

class TestFlashers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void appFolderHasTheFirmwareFolders();
    void reasonOfFlasherOutput_data();
    void reasonOfFlasherOutput();
    void armUploadReachesTheBootLoader_data();
    void armUploadReachesTheBootLoader();
    void armBoardThatDoesNotAnswer();
    void armFlasherKilledFromOutsideTakesAvrdudeWithIt();
    void boxUploadReachesTheRomLoader();
    void boxFlasherFailures_data();
    void boxFlasherFailures();

private:
    ParamDialog* openDialog(PtyPeer& peer);
    // Clicks the button; the run blocks until the flasher ended and its message was answered.
    void runUpgrade(const char* button, ModalAnswerer& answerer);
    QString message() const { return find<QLabel>("labelUpgradeMessage")->text(); }
    template <class T> T* find(const char* name) const
    {
        return m_dialog->findChild<T*>(QLatin1String(name));
    }

    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<ParamDialog> m_dialog;
    QList<int> m_events;
    QMetaObject::Connection m_watch;
};

void TestFlashers::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("avrdude")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        QFAIL("avrdude and node are installed by the set-up (scripts/setup.sh)");
    g_QSerial.init();
    g_QSerial.portEnumerator()->blockSignals(true);
    m_watch = connect(&g_QSerial, &QSerial::sigMessage, this, [this](int type, const QString&) {
        if (type == SerialOpened || type == SerialClosed)
            m_events.append(type);
    });
}

void TestFlashers::cleanupTestCase()
{
    disconnect(m_watch);
    g_QSerial.shutdown();
}

void TestFlashers::init()
{
    // A blank in the app folder: every path must stay one argument.
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources, QStringLiteral("app folder")));
    QVERIFY(m_dir->isValid());
    // The box flasher's packages, which the build puts beside the app folder's resources.
    QVERIFY(QFile::link(QStringLiteral(ROVANA_BUILD_APP_DIR "/res/controlbox/node_modules"),
        m_dir->resPath(QStringLiteral("controlbox/node_modules"))));
    QVERIFY(m_dir->replaceInFile(QStringLiteral("res/config.xml"),
        { { QStringLiteral("<debug>0</debug>"), QStringLiteral("<debug>1</debug>") } }));
    QVERIFY(g_SysConfig.load());
    m_events.clear();
    FirmwareUpgrade::setWaitLimitMs(30000);
}

void TestFlashers::cleanup()
{
    m_dialog.reset();
    g_QSerial.close();
    qunsetenv("ROVANA_EXTRA_PORTS");
    m_dir.reset();
}

ParamDialog* TestFlashers::openDialog(PtyPeer& peer)
{
    if (!peer.start()) {
        qWarning("%s", qPrintable(peer.errorString()));
        return nullptr;
    }
    qputenv("ROVANA_EXTRA_PORTS", peer.portPath().toUtf8());
    // Opened before the dialog is shown: a port event closes a shown dialog.
    m_dialog.reset(new ParamDialog());
    if (!g_QSerial.open(peer.portPath(), 115200))
        return nullptr;
    m_dialog->show();
    m_events.clear();
    return m_dialog.get();
}

void TestFlashers::runUpgrade(const char* button, ModalAnswerer& answerer)
{
    // The message comes once the flasher has ended, which takes seconds.
    answerer.setTimeout(120000);
    find<QPushButton>(button)->click();
    // Closed for the flasher, opened again on the same port afterwards.
    QCOMPARE(m_events, QList<int>({ SerialClosed, SerialOpened }));
    QVERIFY(g_QSerial.isOpen());
}

// ---- where the firmware goes

void TestFlashers::appFolderHasTheFirmwareFolders()
{
    // The build's app folder holds, empty, every folder an upgrade takes its file from.
    for (const char* family : { "Kelvary", "Brix3", "ZK7/Q6" }) {
        const QString folder = FirmwareUpgrade::armFolder(QLatin1String(family));
        const QString built = QStringLiteral(ROVANA_BUILD_APP_DIR "/res/")
            + folder.mid(m_dir->resPath(QString()).size());
        QVERIFY2(QFileInfo(built).isDir(), qPrintable(built + " is missing"));
    }
    const QString box = QStringLiteral(ROVANA_BUILD_APP_DIR "/res/")
        + FirmwareUpgrade::controlBoxFolder().mid(m_dir->resPath(QString()).size());
    QVERIFY2(QFileInfo(box).isDir(), qPrintable(box + " is missing"));
}

// ---- the reason a flasher gives

void TestFlashers::reasonOfFlasherOutput_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("reason");
    QTest::newRow("nothing") << QByteArray() << "";
    QTest::newRow("bars and marks are no reason")
        << QByteArray("Writing | ################################################## | 100% "
                      "0.10s\r\n\n##########\n\navrdude done.  Thank you.\n\n")
        << "";
    QTest::newRow("last four lines, bars between them dropped") << QByteArray(
        "Connecting...\nzeroth\nfirst\nWriting | #### | 8% 0.01s\rsecond\r\nthird\n"
        "fourth\n") << "first\nsecond\nthird\nfourth";
    QTest::newRow("a long reason keeps its end") << QByteArray(400, 'x')
            + "\n" << QString(QChar(0x2026)) + QString(299, QLatin1Char('x'));
}

void TestFlashers::reasonOfFlasherOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(QString, reason);
    QCOMPARE(FirmwareUpgrade::flasherReason(output), reason);
}

// ---- the arm: avrdude

void TestFlashers::armUploadReachesTheBootLoader_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "arm v2.hex";
    // avrdude reads "-U flash:w:<file>:i" by its colons: the file goes to it as a copy.
    QTest::newRow("colon in the name") << "arm:v2.hex";
}

void TestFlashers::armUploadReachesTheBootLoader()
{
    QFETCH(QString, name);
    const QByteArray program = randomBytes(1000);
    QVERIFY(m_dir->writeFile("res/hexfile/" + name, intelHex(program)));
    Stk500v2Peer board;
    QVERIFY(openDialog(board));
    ModalAnswerer answerer;
    runUpgrade("btnbaseRovanaUpdate", answerer);
    QVERIFY2(
        answerer.seen().isEmpty(), qPrintable("a failed upload said: " + answerer.last().text));
    QCOMPARE(message(), QStringLiteral("Upgrade Complete"));
    QCOMPARE(find<QProgressBar>("progressBarUpgrade")->value(), 100);
    QVERIFY(board.signedOn());
    QVERIFY(board.pagesWritten() > 0);
    QCOMPARE(board.flash().left(program.size()), program);
    // The file name is shown as it is, whatever was handed to the flasher.
    QCOMPARE(find<QLabel>("labelBoxBinFile")->text(), name.section('.', 0, 0));
}

void TestFlashers::armBoardThatDoesNotAnswer()
{
    // avrdude retries a silent programmer for much longer than this, saying "timeout" about every
    // five seconds: the run stops it, with room for a loaded machine to start avrdude first.
    FirmwareUpgrade::setWaitLimitMs(20000);
    QVERIFY(m_dir->writeFile("res/hexfile/arm.hex", intelHex(randomBytes(64))));
    PtyPeer board;
    QVERIFY(openDialog(board));
    ModalAnswerer answerer;
    answerer.closeWindow();
    runUpgrade("btnbaseRovanaUpdate", answerer);
    QVERIFY(answerer.allAnswered());
    // avrdude's own words reach the user, with how the run ended.
    const QString shown = answerer.last().text;
    QVERIFY2(shown.startsWith("Error in upgrade process!\n") && shown.contains("avrdude")
            && shown.contains("timeout")
            && shown.endsWith("did not finish within 20 s and was stopped."),
        qPrintable(shown));
    QVERIFY2(message().contains("avrdude"), qPrintable(message()));
    QVERIFY(board.bytesReceived() > 0);
}

void TestFlashers::armFlasherKilledFromOutsideTakesAvrdudeWithIt()
{
    QVERIFY(m_dir->writeFile("res/hexfile/arm.hex", intelHex(randomBytes(64))));
    PtyPeer board; // silent: avrdude keeps trying on the port
    QVERIFY(openDialog(board));
    const QByteArray port = board.portPath().toUtf8();
    // The flasher of the app folder (a wrapper) is killed outright once its avrdude runs: it
    // cannot pass anything on to its child. The run blocks the window, hence a thread.
    std::atomic<bool> killed { false };
    std::thread killer([&] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < WaitBoundMs) {
            const QList<qint64> wrapper = processesWith({ "updatehex/avrdude.exe", port });
            if (wrapper.size() == 1 && !processesWith({ "avrdude -c", port }).isEmpty()) {
                killed = ::kill(pid_t(wrapper.first()), SIGKILL) == 0;
                return;
            }
            QThread::msleep(20);
        }
    });
    ModalAnswerer answerer;
    answerer.closeWindow();
    runUpgrade("btnbaseRovanaUpdate", answerer);
    killer.join();
    QVERIFY2(killed, "the flasher and its avrdude were not seen running");
    QVERIFY(answerer.last().text.endsWith("The flasher was stopped by the system."));
    // avrdude went with its flasher instead of holding the port on its own.
    QVERIFY2(processesWith({ port }).isEmpty(), "avrdude outlived its flasher");
}

// ---- the controller box: esptool-js over serialport

void TestFlashers::boxUploadReachesTheRomLoader()
{
    const QByteArray firmware = randomBytes(40000) + QByteArray(30000, char(0xff));
    QVERIFY(m_dir->writeFile("res/controlbox/binfile/box.bin", firmware));
    EspRomPeer box;
    QVERIFY(openDialog(box));
    ModalAnswerer answerer;
    runUpgrade("btnbaseControlUpdate", answerer);
    QVERIFY2(
        answerer.seen().isEmpty(), qPrintable("a failed upload said: " + answerer.last().text));
    QCOMPARE(message(), QStringLiteral("Upgrade Complete"));
    // The flasher's "(N %)" progress reached the bars.
    QCOMPARE(find<QProgressBar>("progressBarUpgrade_2")->value(), 100);
    QVERIFY(box.synced());
    QVERIFY(box.helperRunning());
    QVERIFY(box.blocksWritten() > 1);
    QCOMPARE(box.flashAt(0), firmware);
}

void TestFlashers::boxFlasherFailures_data()
{
    QTest::addColumn<bool>("packages");
    QTest::addColumn<QString>("reason");
    QTest::newRow("silent board") << true << "Failed to connect with the device";
    QTest::newRow("packages missing") << false << "npm \"serialport\"";
}

void TestFlashers::boxFlasherFailures()
{
    QFETCH(bool, packages);
    QFETCH(QString, reason);
    if (!packages)
        QVERIFY(QFile::remove(m_dir->resPath(QStringLiteral("controlbox/node_modules"))));
    QVERIFY(m_dir->writeFile("res/controlbox/binfile/box.bin", randomBytes(1000)));
    PtyPeer box;
    QVERIFY(openDialog(box));
    ModalAnswerer answerer;
    bool fits = false;
    answerer.setInspector([&fits](QWidget* message) {
        auto* text = message->findChild<QLabel*>(QStringLiteral("labelText"));
        fits = text && text->heightForWidth(text->width()) <= text->height()
            && message->rect().contains(text->geometry());
    });
    answerer.closeWindow();
    runUpgrade("btnControlBoxUpdate", answerer);
    QVERIFY(answerer.allAnswered());
    // The loader's own failure text, in full in the message and in the labels' tool tip.
    const QString shown = answerer.last().text;
    QVERIFY2(fits, "the message box cuts its text off");
    QVERIFY2(shown.startsWith("Error in upgrade process!\n") && shown.contains(reason),
        qPrintable(shown));
    QVERIFY2(message().startsWith("Error in upgrade process!") && message().contains(reason),
        qPrintable(message()));
    QVERIFY(find<QLabel>("labelUpgradeMessage")->toolTip().contains(reason));
    QVERIFY(find<QPushButton>("btnControlBoxUpdate")->isEnabled());
}

QTEST_MAIN(TestFlashers)
#include "tst_flashers.moc"
