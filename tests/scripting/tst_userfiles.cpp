// The files a user opens, through each page that opens them: one table of page x file. Each
// page first shows a program of its own (and, where it saves, has a current file); then a file
// of each awkward kind is opened. A file that fails must say why, leave what the page shows and
// the file it saves to as they were, and the next Save must write where it wrote before; a file
// that is only unusual (one line of a megabyte) opens where the page can show it in good time,
// and the Python editor, which would lay the whole line out, refuses it naming its limit.
// What is no regular file (a named pipe, a socket, a device, or a link to one) is refused on
// every road that opens, inserts or imports a user's file, before the road opens it.
#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "drawing/drawingpanel.h"
#include "drawing/drawingpanelform.h"
#include "drawing/graphicsview.h"
#include "mainwindow/mainwindow.h"
#include "panels/controlboxwidget.h"
#include "params/firmwareupgrade.h"
#include "params/paramdialog.h"
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "scripting/codeeditor.h"
#include "scripting/gcodewidget.h"
#include "scripting/pythonprogram.h"
#include "scripting/scriptwnd.h"
#include "teach/teachpoint.h"
#include "teach/wndteach.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    quint32 x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return bytes;
}

QByteArray pngBytes()
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 20; x < 180; ++x)
        picture.setPixel(x, 50, qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A file of each kind for a page: its whole form cut short, random bytes, one line of a
// megabyte, a sparse file of 100 MB, a folder in the file's place.
QByteArray fileFor(const QString& page, const QString& kind)
{
    if (kind == QLatin1String("binary"))
        return randomBytes(256 * 1024);
    const QByteArray mb(1 << 20, '7');
    if (page == QLatin1String("G-code"))
        return kind == QLatin1String("truncated") ? QByteArray("G90\nM117 \xe4\xbd")
                                                  : "G90\nG01 X" + mb + "\n";
    if (page == QLatin1String("Python"))
        return kind == QLatin1String("truncated") ? QByteArray("print('\xe4\xbd")
                                                  : "x = '" + mb + "'\n";
    if (page == QLatin1String("Block"))
        return kind == QLatin1String("truncated")
            ? QByteArray("<xml><block type=\"Delay\" id=\"a\"><value name=\"t\"><sha")
            : "<xml><!-- " + mb + " --></xml>";
    // Pictures: a PNG cut in its image data, an SVG whose one path is a megabyte long.
    if (kind == QLatin1String("truncated")) {
        const QByteArray png = pngBytes();
        return png.left(png.size() * 6 / 10);
    }
    QByteArray path = "M 0 0";
    while (path.size() < (1 << 20))
        path += " L " + QByteArray::number(path.size() % 500) + " 10";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"500\" height=\"500\"><path d=\""
        + path + "\" stroke=\"black\" fill=\"none\"/></svg>\n";
}

QString suffixFor(const QString& page, const QString& kind)
{
    if (page == QLatin1String("G-code"))
        return QStringLiteral("gcode");
    if (page == QLatin1String("Python"))
        return QStringLiteral("py");
    if (page == QLatin1String("Block"))
        return QStringLiteral("blockly");
    return kind == QLatin1String("long line") ? QStringLiteral("svg") : QStringLiteral("png");
}

// Stands by a named pipe while a road runs. Every open of it is a fault, counted: a reader
// waiting in open() for a writer is let go by a writer that comes and goes at once (it then
// reads the end of the file), so the fault shows instead of hanging the test. A road held
// past the bound all the same (one that opened the pipe for writing too) ends the test.
class PipeGuard {
public:
    PipeGuard(const QString& pipe, const QString& road)
        : m_pipe(QFile::encodeName(pipe))
        , m_road(road.toUtf8())
    {
        if (!pipe.isEmpty())
            m_thread = std::thread([this] { watch(); });
    }
    ~PipeGuard()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int opens() const { return m_opens; }

private:
    static constexpr int BoundMs = 60000;
    static constexpr int PollMs = 20;

    void watch()
    {
        for (int waited = 0; !m_done; waited += PollMs) {
            // Without a reader this fails (ENXIO); with one, it is that reader's partner.
            const int fd = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ++m_opens;
                ::close(fd);
            }
            if (waited >= BoundMs)
                qFatal("%s still holds the window after %d s, with the pipe opened %d times",
                    m_road.constData(), BoundMs / 1000, int(m_opens));
            std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
        }
    }

    const QByteArray m_pipe;
    const QByteArray m_road;
    std::atomic<bool> m_done { false };
    std::atomic<int> m_opens { 0 };
    std::thread m_thread;
};

bool makeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address {};
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The socket file stays once its socket is closed: nobody listens, as with a stale one.
    const bool bound
        = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

// The roads that open, insert or import a file the user names, with the file's name on each.
// A road whose file is chosen in a dialog takes any path there: /dev/null itself is a row where
// the road goes by no suffix.
struct Road {
    const char* name;
    const char* file; // below data/, or the firmware folder for a firmware road
    bool bySuffix; // picks its reader by the file's suffix
};
const Road Roads[] = {
    { "teach Open", "points.pmt", false },
    { "Python Open", "script.py", false },
    { "block Open", "blocks.blockly", true },
    { "block Open, point file", "points.pmt", true },
    { "G-code Open", "program.gcode", false },
    { "drawing file Open", "drawing.txt", false },
    { "nc program Open", "program.nc", true },
    { "picture Insert", "picture.png", true },
    { "SVG Insert", "picture.svg", true },
    { "script pane Load", "script.py", false },
    { "controller box Write file", "program.gcode", false },
    { "debug file", "lines.nc", false },
    { "box firmware", "box.bin", true },
    { "arm firmware", "arm.hex", true },
};
}

class TestUserFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_app;

private slots:
    void initTestCase() { g_QSerial.init(); }
    void cleanupTestCase() { g_QSerial.shutdown(); }
    void init()
    {
        m_app = std::make_unique<TempAppDir>();
        QVERIFY(m_app->isValid());
    }
    void cleanup() { m_app.reset(); }

    void eachPageWithEachKindOfFile_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("reason"); // part of the message for a file that fails
        // An empty reason: the file opens.
        struct Row {
            const char* kind;
            const char* gcode;
            const char* python;
            const char* block;
            const char* picture;
        };
        const Row rows[] = {
            { "truncated", "not a text file", "not a text file", "not a whole block file",
                "not a picture this page can read" },
            { "binary", "not a text file", "not a text file", "not a text file",
                "not a picture this page can read" },
            { "long line", "", "has a line of more than 65536 characters", "", "" },
            { "100 MB", "larger than 64 MB", "larger than 2 MB", "larger than 32 MB",
                "not a picture this page can read" },
            { "folder", "File open failed", "cannot be opened: it is a folder", "it is a folder",
                "not a picture this page can read" },
        };
        for (const Row& row : rows) {
            const char* reasons[] = { row.gcode, row.python, row.block, row.picture };
            const char* pages[] = { "G-code", "Python", "Block", "Picture" };
            for (int i = 0; i < 4; ++i) {
                QTest::addRow("%s, %s", pages[i], row.kind)
                    << QString(pages[i]) << QString(row.kind) << !*reasons[i]
                    << QString(reasons[i]);
            }
        }
    }

    void eachPageWithEachKindOfFile()
    {
        QFETCH(QString, page);
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        QFETCH(QString, reason);
        const QString name = QStringLiteral("opened.") + suffixFor(page, kind);
        const QString path = m_app->dataPath(name);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path + "/inside"));
            // Unreadable too, where this user is bound by permissions (root is not).
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        } else if (kind == QLatin1String("100 MB")) {
            QVERIFY(m_app->writeFile("data/" + name, fileFor(page, "truncated")));
            QVERIFY(QFile(path).resize(100 << 20));
        } else {
            QVERIFY(m_app->writeFile("data/" + name, fileFor(page, kind)));
        }

        if (page == QLatin1String("G-code")) {
            GcodeWidget gcode;
            QVERIFY(m_app->writeFile("data/first.gcode", "G90\n"));
            gcode.setFile(m_app->dataPath("first.gcode"));
            gcode.setFile(path);
            QStringList items;
            for (int i = 0; i < gcode.form()->listWidgetGCode->count(); ++i)
                items << gcode.form()->listWidgetGCode->item(i)->text();
            const QString log = gcode.form()->textBrowserResult->toPlainText();
            if (opens) {
                QCOMPARE(items.size(), 3);
                QCOMPARE(items.last().size(), 5 + (1 << 20));
                QCOMPARE(gcode.programName(), QStringLiteral("opened"));
                return;
            }
            QVERIFY2(log.contains(reason), qPrintable(log));
            qInfo("%s", qPrintable(log.section(QLatin1Char('\n'), -1)));
            QCOMPARE(items, QStringList({ "G90" }));
            QCOMPARE(gcode.programName(), QStringLiteral("first"));
        } else if (page == QLatin1String("Python")) {
            Pythonprogram python;
            QVERIFY(m_app->writeFile("data/mine.py", "print(1)\n"));
            QVERIFY(python.loadFile(m_app->dataPath("mine.py")));
            python.editor()->setPlainText(QStringLiteral("print(2)\n"));
            const bool opened = python.loadFile(path);
            QCOMPARE(opened, opens);
            if (opens)
                return;
            const QString output = python.output()->toPlainText();
            QVERIFY2(output.contains(reason), qPrintable(output));
            qInfo("%s", qPrintable(output.right(160).simplified()));
            QCOMPARE(python.editor()->toPlainText(), QStringLiteral("print(2)\n"));
            QCOMPARE(python.currentFile(), m_app->dataPath("mine.py"));
            python.findChild<QToolButton*>(QStringLiteral("BtnSave"))->click();
            QCOMPARE(m_app->readFile("data/mine.py"), QByteArray("print(2)\n"));
        } else if (page == QLatin1String("Block")) {
            BlocklyWindow blocks;
            BlocklySpliter* host = blocks.host();
            QVERIFY(m_app->writeFile("data/mine.blockly", "<xml></xml>"));
            host->openFile(m_app->dataPath("mine.blockly"));
            QSignalSpy load(host, &BlocklySpliter::LoadBlocklyXml);
            host->openFile(path);
            if (opens) {
                QCOMPARE(load.count(), 1);
                QCOMPARE(host->getCurrentFile(), path);
                return;
            }
            QCOMPARE(load.count(), 0);
            const QString log = blocks.scriptPane()->logPane()->toPlainText();
            QVERIFY2(log.contains(reason), qPrintable(log));
            qInfo("%s", qPrintable(log.section(QLatin1Char('\n'), -1)));
            QCOMPARE(host->getCurrentFile(), m_app->dataPath("mine.blockly"));
            ModalAnswerer answerer;
            host->recvSaveBlockly(QStringLiteral("<xml>kept</xml>"));
            QVERIFY(answerer.unexpected().isEmpty());
            QCOMPARE(m_app->readFile("data/mine.blockly"), QByteArray("<xml>kept</xml>"));
        } else {
            drawingpanel drawing;
            drawing.show();
            GraphicsView* view = drawing.graphicsView();
            QVERIFY(m_app->writeFile("data/mine.png", pngBytes()));
            QCOMPARE(view->insertPicture(m_app->dataPath("mine.png")), QString());
            const int before = view->scene()->items().size();
            if (kind == QLatin1String("folder")) {
                // A file dialog opens a folder instead of choosing it.
                const QString fault = view->insertPicture(path);
                QVERIFY2(fault.contains(reason), qPrintable(fault));
                qInfo("%s", qPrintable(fault));
                QCOMPARE(view->scene()->items().size(), before);
                return;
            }
            ModalAnswerer answerer;
            answerer.chooseFile(path);
            if (!opens)
                answerer.accept();
            drawing.form()->BtnInsert->click();
            QVERIFY(answerer.allAnswered());
            if (opens) {
                QCOMPARE(view->scene()->items().size(), before + 1);
                return;
            }
            QCOMPARE(answerer.seen().size(), 2);
            QVERIFY2(answerer.last().text.contains(reason), qPrintable(answerer.last().text));
            qInfo("%s", qPrintable(answerer.last().text));
            QCOMPARE(view->scene()->items().size(), before);
        }
        // What the page read is unchanged on disk.
        if (kind != QLatin1String("folder") && kind != QLatin1String("100 MB"))
            QCOMPARE(m_app->readFile("data/" + name), fileFor(page, kind));
    }

    void notAFileIsRefusedOnEveryRoad_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("kind");
        for (const Road& road : Roads) {
            for (const char* kind : { "pipe", "link to a pipe", "socket", "link to a device" })
                QTest::addRow("%s, %s", road.name, kind) << QString(road.name) << QString(kind);
            if (!road.bySuffix && !QByteArray(road.name).endsWith("firmware"))
                QTest::addRow("%s, /dev/null", road.name) << QString(road.name) << "device";
        }
    }

    // Each road through the main window's pages: the user names the file (in the file dialog,
    // or the firmware folder holds it), the road refuses it by name before anything opens it,
    // and the page shows, and saves to, what it did before.
    void notAFileIsRefusedOnEveryRoad()
    {
        QFETCH(QString, road);
        QFETCH(QString, kind);
        m_app.reset();
        m_app = std::make_unique<TempAppDir>(TempAppDir::ShippedResources);
        QVERIFY(m_app->isValid());
        QVERIFY(g_SysConfig.load());
        g_MachineRegistry.load();
        g_MachineRegistry.setCurrentName(QStringLiteral("Kelvary"));
        MainWindow::resetDeviceRunState();
        MainWindow window;
        const auto button = [](QWidget* page, const char* name) {
            auto* b = page->findChild<QAbstractButton*>(QLatin1String(name));
            return [b] {
                QVERIFY(b);
                b->click();
            };
        };
        const Road& r = *std::find_if(std::begin(Roads), std::end(Roads),
            [&road](const Road& each) { return road == QLatin1String(each.name); });
        QString file = m_app->dataPath(QLatin1String(r.file));
        bool dialog = true;
        std::function<void()> open;
        std::function<QString()> state; // what the page shows and the file it saves to
        std::function<QString()> pane; // where the road reports; none: a message box
        std::shared_ptr<QSignalSpy> loads;

        if (road == QLatin1String("teach Open")) {
            WndTeach* teach = window.teachPage();
            teach->appendRow(TeachPoint());
            open = button(teach, "BtnOpen");
            state = [teach] {
                return QString::number(teach->findChild<QTableWidget*>()->rowCount()) + '|'
                    + teach->currentFilePath();
            };
        } else if (road == QLatin1String("Python Open")) {
            Pythonprogram* python = window.pythonPage();
            QVERIFY(m_app->writeFile("data/mine.py", "print(1)\n"));
            QVERIFY(python->loadFile(m_app->dataPath("mine.py")));
            python->editor()->setPlainText(QStringLiteral("print(2)\n"));
            open = button(python, "BtnOpen");
            state = [python] {
                return python->editor()->toPlainText() + '|' + python->currentFile();
            };
            pane = [python] { return python->output()->toPlainText(); };
        } else if (road.startsWith(QLatin1String("block Open"))) {
            BlocklyWindow* blocks = window.blocklyPage();
            BlocklySpliter* host = blocks->host();
            QVERIFY(m_app->writeFile("data/mine.blockly", "<xml></xml>"));
            host->openFile(m_app->dataPath("mine.blockly"));
            loads = std::make_shared<QSignalSpy>(host, &BlocklySpliter::LoadBlocklyXml);
            // Offscreen has no OpenGL: the page wires no button, and Open is called as its
            // button would.
            open = [host] { host->OnBtnOpen(); };
            state = [host, loads] {
                return host->getCurrentFile() + '|' + QString::number(loads->count());
            };
            pane = [blocks] { return blocks->scriptPane()->logPane()->toPlainText(); };
        } else if (road == QLatin1String("G-code Open")) {
            GcodeWidget* gcode = window.gcodePage();
            QVERIFY(m_app->writeFile("data/first.gcode", "G90\n"));
            gcode->setFile(m_app->dataPath("first.gcode"));
            open = button(gcode, "btnOpen");
            state = [gcode] {
                QStringList items { gcode->programName() };
                for (int i = 0; i < gcode->form()->listWidgetGCode->count(); ++i)
                    items << gcode->form()->listWidgetGCode->item(i)->text();
                return items.join('|');
            };
            pane = [gcode] { return gcode->form()->textBrowserResult->toPlainText(); };
        } else if (road.endsWith(QLatin1String("Open")) || road.endsWith(QLatin1String("Insert"))) {
            drawingpanel* drawing = window.drawingPage();
            GraphicsView* view = drawing->graphicsView();
            view->addText(QStringLiteral("kept"), QFont());
            if (road.endsWith(QLatin1String("Insert")))
                open = button(drawing, "BtnInsert");
            else
                open = [&window] { window.OnOpenFile(); };
            state = [view] { return QString::number(view->scene()->items().size()); };
        } else if (road == QLatin1String("script pane Load")) {
            ScriptWnd* script = window.blocklyPage()->scriptPane();
            script->showCode(QStringLiteral("print(1)"));
            open = [script] { script->OnBtnLoadScript(); };
            state = [script] {
                return script->codePane()->toPlainText() + '|' + script->scriptPath();
            };
            pane = [script] { return script->logPane()->toPlainText(); };
        } else if (road == QLatin1String("controller box Write file")) {
            ControlBoxWidget* box = window.controlBoxPage();
            open = button(box, "btnWriteFile");
            const auto log = [box] {
                return box->findChild<QTextBrowser*>(QStringLiteral("textBrowserMessage"))
                    ->toPlainText();
            };
            // Nothing went out, and nothing was logged but the refusal.
            state = [log] {
                QStringList others;
                for (const QString& line : log().split('\n', Qt::SkipEmptyParts)) {
                    if (!line.contains(QLatin1String("is not a regular file")))
                        others << line;
                }
                return others.join('\n');
            };
            pane = log;
        } else if (road == QLatin1String("debug file")) {
            open = [&window] { window.OnDebugFile(); };
            state = [] { return QString::number(g_QSerial.isOpen()); };
        } else {
            ParamDialog* settings = window.settingsDialog();
            dialog = false;
            const bool arm = road.startsWith(QLatin1String("arm"));
            const QString folder = arm
                ? FirmwareUpgrade::armFolder(
                    settings->findChild<QComboBox*>(QStringLiteral("comboxbaseRovana"))
                        ->currentText())
                : FirmwareUpgrade::controlBoxFolder();
            QVERIFY(QDir().mkpath(folder));
            file = QDir(folder).filePath(QLatin1String(r.file));
            open = button(settings, arm ? "btnbaseRovanaUpdate" : "btnbaseControlUpdate");
            // A run names its file on the dialog when it starts.
            state = [settings] {
                return settings->findChild<QLabel*>(QStringLiteral("labelBoxBinFile"))->text();
            };
        }

        // What stands in the file's place.
        QString pipe;
        if (kind == QLatin1String("pipe")) {
            pipe = file;
        } else if (kind == QLatin1String("link to a pipe")) {
            pipe = m_app->path() + QStringLiteral("/pipe");
            QVERIFY(QFile::link(pipe, file));
        } else if (kind == QLatin1String("socket")) {
            QVERIFY(makeSocket(file));
        } else if (kind == QLatin1String("link to a device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), file));
        } else {
            file = QStringLiteral("/dev/null");
        }
        if (!pipe.isEmpty())
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        const QString before = state();
        ModalAnswerer answerer;
        if (dialog)
            answerer.chooseFile(file);
        if (!pane)
            answerer.accept();
        int opens = 0;
        {
            PipeGuard guard(pipe, road);
            open();
            opens = guard.opens();
        }
        QVERIFY2(opens == 0,
            qPrintable(road + " opened the pipe: the window waited there for a writer"));
        QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join('\n')));
        QVERIFY(answerer.allAnswered());
        QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().value(0).text));
        const QString shown = pane ? pane() : answerer.last().text;
        const QString refusal = QFileInfo(file).fileName() + " is not a regular file";
        QVERIFY2(shown.contains(refusal), qPrintable(shown));
        QCOMPARE(state(), before);
    }

    // The editor takes lines up to the length it lays out in good time, and no longer one.
    void pythonEditorTakesLinesUpToItsLimit_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("opens");
        const int most = Pythonprogram::MaxLineChars;
        QTest::newRow("the most") << most << true;
        QTest::newRow("one more") << most + 1 << false;
        QTest::newRow("one more in the last line, without line end") << -(most + 1) << false;
    }
    void pythonEditorTakesLinesUpToItsLimit()
    {
        QFETCH(int, length);
        QFETCH(bool, opens);
        const QByteArray line = "x = '" + QByteArray(qAbs(length) - 6, 'a') + "'";
        const QByteArray text = length < 0 ? "print(1)\n" + line : "print(1)\n" + line + "\n";
        QVERIFY(m_app->writeFile("data/lines.py", text));
        Pythonprogram python;
        const QString before = python.editor()->toPlainText();
        QCOMPARE(python.loadFile(m_app->dataPath("lines.py")), opens);
        QCOMPARE(python.editor()->toPlainText(), opens ? QString::fromUtf8(text) : before);
        if (!opens) {
            const QString output = python.output()->toPlainText();
            QVERIFY2(
                output.contains(QStringLiteral("lines.py has a line of more than %1 characters")
                                    .arg(Pythonprogram::MaxLineChars)),
                qPrintable(output));
        }
    }
};

QTEST_MAIN(TestUserFiles)
#include "tst_userfiles.moc"
