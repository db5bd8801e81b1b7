// The files a user opens, through each page that opens them: one table of page x file. Each
// page first shows a program of its own (and, where it saves, has a current file); then a file
// of each awkward kind is opened. A file that fails must say why, leave what the page shows and
// the file it saves to as they were, and the next Save must write where it wrote before; a file
// that is only unusual (one line of a megabyte) opens where the page can show it in good time,
// and the Python editor, which would lay the whole line out, refuses it naming its limit.
#include "core/qserial.h"
#include "drawing/drawingpanel.h"
#include "drawing/drawingpanelform.h"
#include "drawing/graphicsview.h"
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "scripting/codeeditor.h"
#include "scripting/gcodewidget.h"
#include "scripting/pythonprogram.h"
#include "scripting/scriptwnd.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <memory>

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
            QVERIFY2(output.contains(QStringLiteral("lines.py has a line of more than %1 characters")
                                         .arg(Pythonprogram::MaxLineChars)),
                qPrintable(output));
        }
    }
};

QTEST_MAIN(TestUserFiles)
#include "tst_userfiles.moc"
