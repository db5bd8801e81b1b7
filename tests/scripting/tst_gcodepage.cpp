// The G-code page against the simulated arm and controller box: the list read from files of
// every shape, the run's log entry by entry with its colours, Stop, a closed or silent port, a
// device error, the program's end, the download bracket as the box receives it, and the page's
// texts in each catalogue.
#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "mainwindow/mainwindow.h"
#include "scripting/gcodewidget.h"
#include "tests/support/colouredlog.h"
#include "tests/support/handshakelog.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simcontrolbox.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(SimReply)

namespace {

using Lines = QList<QByteArray>;

// colouredEntries() turns the log's document into one string per entry, in the form entry()
// builds, so a test can compare a whole log, colours included, with a single QCOMPARE.
QStringList logOf(GcodeWidget& page)
{
    return colouredEntries(*page.form()->textBrowserResult->document());
}

QStringList itemsOf(GcodeWidget& page)
{
    QStringList items;
    for (int i = 0; i < page.form()->listWidgetGCode->count(); ++i)
        items << page.form()->listWidgetGCode->item(i)->text();
    return items;
}

// Builds the expected string for one log entry: the colour, a space, the text. An entry with no
// text has nothing to carry a colour, so it reads "- " whatever colour is passed. Replies are
// expected with a space after each line they hold, hence "ok " and not "ok" in the tests below.
QString entry(const char* colour, const QString& text)
{
    return text.isEmpty() ? QStringLiteral("- ") : QLatin1String(colour) + QLatin1Char(' ') + text;
}

// What one successful setFile() adds to the log. Tests that look at a run alone clear the text
// browser after loading, so that these two entries do not precede the run's own.
const QStringList FileRead = { entry(GcodeWidget::FileColour, "Ready to read file"),
    entry(GcodeWidget::FileColour, "File read finish") };

// Runs action once, when the link echoes the line sent (the line is then on its way and its
// reply awaited).
class OnSent : public QObject {
public:
    // The action runs inside the emission of sigMessage, while the page's run or download is still
    // on the stack. That is how a test reaches into a run that start() does not return from until
    // it is over. Having this object as the connection's context ends the connection when the
    // object goes out of scope, so the references an action captures are not used afterwards.
    OnSent(const QString& line, std::function<void()> action)
    {
        connect(&g_QSerial, &QSerial::sigMessage, this,
            [this, line, action](int type, const QString& text) {
                if (type == SerialSent && text == line && !m_done) {
                    // Set before the action is called: the action may lead to the same line being
                    // sent again, as when Start is pressed a second time, and that echo must not
                    // run it twice.
                    m_done = true;
                    action();
                }
            });
    }
    bool done() const { return m_done; }

private:
    bool m_done = false;
};

}

// Each test gets its own folder and page from init(); the simulated arm or box is made on demand
// by openArm() or openBox(). The link g_QSerial is one global object shared by the tests, so
// whatever a test changes in it (open port, link mode) has to be put back by cleanup(), or it
// leaks into the next test.
class TestGcodePage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formHasItsButtonsAllEnabled();
    void fileLinesBecomeItems_data();
    void fileLinesBecomeItems();
    void unreadableFilesAreReportedInTheLog_data();
    void unreadableFilesAreReportedInTheLog();
    void programNameAndAppending();
    void openReplacesOnceReadAndCancelLeavesThePageEmpty();
    void manyLinesOnAShownPageListWholeInPlace();

    void runSendsEachLineAfterTheOkBefore();
    void runEndsOnTheFirstFailingLine_data();
    void runEndsOnTheFirstFailingLine();
    void startWithNoPortOpenEndsAtOnceSayingWhy_data();
    void startWithNoPortOpenEndsAtOnceSayingWhy();
    void stopEndsTheRunAndTheNextWaitsForTheAnswer_data();
    void stopEndsTheRunAndTheNextWaitsForTheAnswer();
    void stopThenStartAtOnceWaitsForEachLinesOwnOk();
    void startWaitEndsOnStopOrBound_data();
    void startWaitEndsOnStopOrBound();
    void anotherLinesLateOkIsNoAnswer();
    void runCountsTheLinesAtItsStart();
    void silentDeviceEndsWhenThePortCloses();
    void quittingEndsTheWaitOfASilentDevice();
    void logShowsFileAndDeviceTextAsItStands();
    void deviceFloodingGarbageDuringARun();
    void longLineIsSentWholeAndShownByHeadAndTail();
    void virtualRobotAcknowledgesEveryLineAtOnce();
    void secretRepliesAreMasked();
    void logOfALongRunKeepsItsNewestEntries();

    void downloadStoresTheListedLines();
    void downloadWithNothingLoaded_data();
    void downloadWithNothingLoaded();
    void openingLineFailureShowsTheBox_data();
    void openingLineFailureShowsTheBox();
    void failingProgramLineClosesTheBracket_data();
    void failingProgramLineClosesTheBracket();
    void clearDuringADownloadKeepsTheListedLines();

    void catalogueEntriesByContext_data();
    void catalogueEntriesByContext();

    void windowExampleRunsAndTheWindowsStopEndsIt();

private:
    QString writeFile(const QString& name, const QByteArray& content);
    QStringList load(const Lines& lines);
    bool openArm();
    bool openBox();
    // The click returns once the run has ended, whether by its last line, a failure, Stop or the
    // port's closing. Tests can therefore read the log and the device's lines right after it, and
    // whatever must happen during a run has to be arranged beforehand, through OnSent or a timer.
    void start() { m_page->form()->btnStart->click(); }
    bool idle() const;

    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<GcodeWidget> m_page;
    // Null in a test that opens no arm. Such a test has to check the pointer before asking what
    // the arm received.
    std::unique_ptr<SimDevice> m_arm;
    std::unique_ptr<SimControlBox> m_box;
};

// Runs once, before the first test: the link is initialised a single time and then opened and
// closed by the tests. The settle time lives in the class, not in a port, so setting it to zero
// here holds for later opens too.
void TestGcodePage::initTestCase()
{
    g_QSerial.init();
    // The simulated devices do not reset when their port opens.
    QSerial::timing().settleMs = 0;
}

// The folder comes before the page, so that the page is built while the program's paths point into
// the test's folder.
void TestGcodePage::init()
{
    m_dir.reset(new TempAppDir());
    QVERIFY(m_dir->isValid());
    m_page.reset(new GcodeWidget());
}

// Undoes a test in the reverse order of its dependencies: first the port, then the page, then the
// simulated devices behind the port, and last the folder that sets the program's paths.
void TestGcodePage::cleanup()
{
    g_QSerial.close();
    // The fourth argument is 0 here and 1 in the tests that switch to the virtual robot. Without
    // this call link mode 1 would stay on after them, and the lines of later tests would be
    // acknowledged without reaching the simulated arm.
    g_QSerial.startModbus(QString(), 0, 1, 0, 1, 1);
    // The environment belongs to the whole process, so the path of a simulated port that is about
    // to vanish would otherwise remain there for the next test.
    qunsetenv("ROVANA_EXTRA_PORTS");
    m_page.reset();
    m_arm.reset();
    m_box.reset();
    m_dir.reset();
}

// The name is relative to the data folder of the test's own directory. The returned path is the
// one to hand to setFile() or to the file dialog's answer.
QString TestGcodePage::writeFile(const QString& name, const QByteArray& content)
{
    m_dir->writeFile(QStringLiteral("data/") + name, content);
    return m_dir->dataPath(name);
}

// Lists the lines as a file "prog.gcode" would; answers the texts of the items.
QStringList TestGcodePage::load(const Lines& lines)
{
    // Each line gets its own '\n', so an empty string in the list becomes a blank line, and an
    // empty list becomes an empty file, which still counts as an opened program named "prog". The
    // result is the whole list of the page, not just the new lines, because setFile() appends to
    // what is there.
    QByteArray content;
    for (const QByteArray& line : lines)
        content += line + '\n';
    m_page->setFile(writeFile(QStringLiteral("prog.gcode"), content));
    return itemsOf(*m_page);
}

// Starts a simulated arm and opens the link on it. The variable must hold the port's path before
// the open. A false return means that the simulation or the link did not start, so callers wrap
// the call in QVERIFY.
bool TestGcodePage::openArm()
{
    m_arm.reset(new SimDevice());
    if (!m_arm->start())
        return false;
    qputenv("ROVANA_EXTRA_PORTS", m_arm->portPath().toUtf8());
    return g_QSerial.open(m_arm->portPath(), 115200);
}

// The counterpart of openArm() for the controller box, which also stores downloaded programs.
bool TestGcodePage::openBox()
{
    m_box.reset(new SimControlBox());
    if (!m_box->start())
        return false;
    qputenv("ROVANA_EXTRA_PORTS", m_box->portPath().toUtf8());
    if (!g_QSerial.open(m_box->portPath(), 115200))
        return false;
    // Drops whatever the box recorded up to now, so that lines() holds just what the test itself
    // causes.
    m_box->clearLines();
    return true;
}

// The state a run leaves behind: Stop disabled, the other four enabled. A page that has not run
// yet is not idle in this sense, since its Stop button starts enabled, and a download does not
// change that. The check therefore also shows that a run has taken place and ended.
bool TestGcodePage::idle() const
{
    const Ui_GcodeWidget* f = m_page->form();
    return f->btnOpen->isEnabled() && f->btnClear->isEnabled() && f->btnStart->isEnabled()
        && f->btnDownload->isEnabled() && !f->btnStop->isEnabled();
}

void TestGcodePage::formHasItsButtonsAllEnabled()
{
    const Ui_GcodeWidget* f = m_page->form();
    QCOMPARE(m_page->objectName(), QStringLiteral("GcodeWidget"));
    QCOMPARE(m_page->windowTitle(), QStringLiteral("GcodeWidget"));
    // The order matters: the captions collected in the loop are compared as one list further down.
    const QList<QToolButton*> buttons
        = { f->btnOpen, f->btnClear, f->btnStart, f->btnStop, f->btnDownload };
    QStringList captions;
    for (QToolButton* b : buttons) {
        captions << b->text();
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName() + " has no icon"));
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(b->parentWidget(), f->widget);
    }
    QCOMPARE(captions, QStringList({ "Open", "Clear", "Start", "Stop", "Download" }));
    QCOMPARE(f->listWidgetGCode->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The log shows text that comes from files and devices. With both properties off, a click in
    // the log follows no link, neither inside the browser nor in an external program.
    QVERIFY(!f->textBrowserResult->openLinks());
    QVERIFY(!f->textBrowserResult->openExternalLinks());
    QVERIFY(!m_page->isStopped());
    QVERIFY(m_page->programName().isEmpty());
}

// Lines end at LF, and each CR is dropped wherever it stands. A last line without LF counts, while
// a final LF starts no further item.
void TestGcodePage::fileLinesBecomeItems_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("LF") << QByteArray("G90\nG01 X1\n") << QStringList({ "G90", "G01 X1" });
    QTest::newRow("CR LF") << QByteArray("G90\r\nG01 X1\r\n") << QStringList({ "G90", "G01 X1" });
    QTest::newRow("unterminated") << QByteArray("G90\nG01 X1") << QStringList({ "G90", "G01 X1" });
    // Four lines: "G90", a lone CR, an empty one and "G91". The CR is removed and leaves an empty
    // item, so the item numbers still match the line numbers of the file.
    QTest::newRow("blank lines stay")
        << QByteArray("G90\n\r\n\nG91\n") << QStringList({ "G90", "", "", "G91" });
    // The CRs do not split the line: "G9", "0" and "X" close up to the single item "G90X".
    QTest::newRow("lone CR removed, no new item")
        << QByteArray("G9\r0\rX\n") << QStringList({ "G90X" });
    QTest::newRow("empty file") << QByteArray() << QStringList();
    // The six bytes after "M117 " are two characters of three bytes each, so 11 bytes become an
    // item of 7 characters.
    QTest::newRow("UTF-8") << QByteArray("M117 \xe4\xbd\xa0\xe5\xa5\xbd\n")
                           << QStringList({ QString::fromUtf8("M117 \xe4\xbd\xa0\xe5\xa5\xbd") });
    // 2 << 20 is 2,097,152 characters in one item. The + binds tighter than the << of the row, so
    // the joined bytes form one column value.
    QTest::newRow("2 MB line") << QByteArray(2 << 20, 'G') + "\nG91"
                               << QStringList({ QString(2 << 20, 'G'), "G91" });
    QByteArray many;
    QStringList manyItems;
    // Half the number of lines from which the page shows its progress dialog, so this row covers a
    // long file on the plain path; manyLinesOnAShownPageListWholeInPlace() covers the other.
    for (int i = 0; i < 100000; ++i) {
        many += "G01 X" + QByteArray::number(i) + "\r\n";
        manyItems << QStringLiteral("G01 X%1").arg(i);
    }
    QTest::newRow("100,000 lines") << many << manyItems;
}

void TestGcodePage::fileLinesBecomeItems()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, items);
    m_page->setFile(writeFile(QStringLiteral("lines.gcode"), content));
    QCOMPARE(itemsOf(*m_page), items);
    QCOMPARE(logOf(*m_page), FileRead);
}

void TestGcodePage::unreadableFilesAreReportedInTheLog_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing"
                             << "File does not exist";
    QTest::newRow("a folder") << "folder"
                              << "File open failed";
    QTest::newRow("read-only: opened for writing too") << "read-only"
                                                       << "File open failed";
    // One text for four kinds of content: the message does not tell a NUL byte from broken UTF-8.
    // It names the file, which is why these rows all write to prog.gcode.
    const QString notText = QStringLiteral(
        "prog.gcode is not a text file (it holds a NUL byte or is not UTF-8); it was not read.");
    QTest::newRow("NUL byte") << "nul" << notText;
    QTest::newRow("invalid UTF-8") << "latin1" << notText;
    QTest::newRow("256 KB of random bytes") << "random" << notText;
    QTest::newRow("UTF-8 cut in the middle of a character") << "cut" << notText;
    QTest::newRow("above the size limit")
        << "huge" << "prog.gcode is larger than 64 MB, the most this page opens; it was not read.";
    QTest::newRow("above the line limit")
        << "lines" << "The file has more than 1000000 lines, the most this page lists; it was not read.";
}

// Whatever the file, the page keeps its list, its program name and its earlier log entries,
// through setFile (the example buttons) and through Open alike.
void TestGcodePage::unreadableFilesAreReportedInTheLog()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // Gives the page something to lose: one item and the program name "first". Both must still be
    // there after each failed read.
    m_page->setFile(writeFile(QStringLiteral("first.gcode"), "G90\n"));
    m_page->form()->textBrowserResult->clear();

    QString path = m_dir->dataPath(QStringLiteral("prog.gcode"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("read-only")) {
        writeFile(QStringLiteral("prog.gcode"), "G91\n");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        QFile probe(path);
        // Opening for reading and writing mirrors what the page does with the file. If it succeeds
        // in spite of the permissions, this file cannot provoke the failure and another one is
        // needed.
        if (probe.open(QIODevice::ReadWrite)) {
            // Root writes read-only files, but not a read-only file of the kernel's.
            probe.close();
            // The message expected for this kind names no file, so the other path needs no other
            // expectation.
            path = QStringLiteral("/sys/kernel/uevent_seqnum");
            QFile kernel(path);
            if (!kernel.exists() || kernel.open(QIODevice::ReadWrite))
                QSKIP("no file here that this user may read but not write");
        }
    } else if (kind == QLatin1String("nul")) {
        // The length is passed because the constructor would otherwise stop at the NUL. The
        // literal has 12 bytes: 4 for "G91" and its LF, 5 for "G01 X", the NUL, "Y" and the last
        // LF. Cut at the NUL, the file would be 9 bytes of valid text and would be read.
        writeFile(QStringLiteral("prog.gcode"), QByteArray("G91\nG01 X\0Y\n", 12));
    } else if (kind == QLatin1String("latin1")) {
        // In UTF-8 the byte 0xE9 opens a character of three bytes, but a line feed follows instead
        // of a continuation byte, so the content is invalid.
        writeFile(QStringLiteral("prog.gcode"), "M117 caf\xe9\nG91\n");
    } else if (kind == QLatin1String("random")) {
        QByteArray bytes(256 * 1024, '\0');
        // A fixed seed gives the same bytes on each run, so a failure can be repeated. It must not
        // be zero: shifting and xoring zero yields zero again, and the file would hold nothing but
        // NUL bytes.
        quint32 x = 2463534242u;
        for (char& c : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = char(x);
        }
        writeFile(QStringLiteral("prog.gcode"), bytes);
    } else if (kind == QLatin1String("cut")) {
        // The first two bytes of a three-byte character, then the end of the file. It checks that
        // the decoder's unfinished state at the end counts as an error, although no byte by itself
        // is wrong.
        writeFile(QStringLiteral("prog.gcode"), "G91\nM117 \xe4\xbd");
    } else if (kind == QLatin1String("huge")) {
        // Sparse: the size is refused before a byte is read.
        writeFile(QStringLiteral("prog.gcode"), "G91\n");
        QFile huge(path);
        // One byte above the limit, the smallest size that has to be refused.
        QVERIFY(huge.resize(GcodeWidget::MaxFileBytes + 1));
    } else if (kind == QLatin1String("lines")) {
        // One line feed more than the allowed number of lines. At about 1 MB the file is far below
        // the size limit, so it is the line count that refuses it.
        writeFile(QStringLiteral("prog.gcode"), QByteArray(GcodeWidget::MaxFileLines + 1, '\n'));
    }
    // The first entry is written before the file is looked at, so a failed read leaves two entries
    // like a successful one, and just the second differs.
    const QStringList failed = { entry(GcodeWidget::FileColour, "Ready to read file"),
        entry(GcodeWidget::FileColour, message) };
    m_page->setFile(path);
    QCOMPARE(logOf(*m_page), failed);
    QCOMPARE(itemsOf(*m_page), QStringList({ "G90" }));
    QCOMPARE(m_page->programName(), QStringLiteral("first"));
    // The open dialog itself lets one choose only a file that exists.
    if (kind == QLatin1String("missing") || kind == QLatin1String("folder"))
        return;

    ModalAnswerer answerer;
    // The answer has to be queued before the click: the dialog is modal, and the click does not
    // return until it is closed.
    answerer.chooseFile(path);
    m_page->form()->btnOpen->click();
    QVERIFY(answerer.allAnswered());
    // Open adds its two entries to those of setFile(). The log is emptied by Open when the new
    // file has been read, not when it fails.
    QCOMPARE(logOf(*m_page), failed + failed);
    QCOMPARE(itemsOf(*m_page), QStringList({ "G90" }));
    QCOMPARE(m_page->programName(), QStringLiteral("first"));
}

// The program name is the file's name up to its first dot: "part.new.gcode" gives "part". The name
// matters beyond display, because a download stores the program under it.
void TestGcodePage::programNameAndAppending()
{
    m_page->setFile(writeFile(QStringLiteral("part.new.gcode"), "G90\n"));
    QCOMPARE(m_page->programName(), QStringLiteral("part"));
    // A dot in the folder's name must not cut the path: the result is "example", not "d".
    QDir().mkpath(m_dir->dataPath(QStringLiteral("d.x")));
    m_page->setFile(writeFile(QStringLiteral("d.x/example.gcode"), "G91\n"));
    QCOMPARE(m_page->programName(), QStringLiteral("example"));
    // Neither the list nor the log is emptied by a further file.
    QCOMPARE(itemsOf(*m_page), QStringList({ "G90", "G91" }));
    QCOMPARE(logOf(*m_page), FileRead + FileRead);

    m_page->form()->btnClear->click();
    QVERIFY(itemsOf(*m_page).isEmpty());
    QVERIFY(logOf(*m_page).isEmpty());
    QVERIFY(m_page->programName().isEmpty());
}

// A file long enough for the progress dialog, on a shown page: the list is hidden while it
// fills (so that it lays its rows out once) and comes back whole, in its place, with the focus
// it had and the size policy it had.
void TestGcodePage::manyLinesOnAShownPageListWholeInPlace()
{
    const int count = 200000; // the page shows its progress from this many lines on
    QByteArray content;
    // The longest line, "G01 X199999" with its LF, has 12 bytes, so the content is built without
    // growing the buffer.
    content.reserve(count * 12);
    for (int i = 0; i < count; ++i)
        content += "G01 X" + QByteArray::number(i) + "\n";
    const QString path = writeFile(QStringLiteral("many.gcode"), content);
    m_page->resize(1000, 700);
    m_page->show();
    QListWidget* list = m_page->form()->listWidgetGCode;
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    // Taken before the file is read, as the state the page must come back to after hiding and
    // showing the list.
    const QRect place = list->geometry();
    const bool retained = list->sizePolicy().retainSizeWhenHidden();
    m_page->setFile(path);
    QCOMPARE(list->count(), count);
    QCOMPARE(list->item(count - 1)->text(), QStringLiteral("G01 X%1").arg(count - 1));
    QVERIFY(list->isVisible());
    // A listing that outlasted the progress's delay showed the dialog, which took the
    // activation; a window manager hands it back to the page, the offscreen platform does not.
    // The list is the widget that has the focus once the page is active again.
    QCOMPARE(m_page->window()->focusWidget(), list);
    QApplication::setActiveWindow(m_page.get());
    QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), WaitBoundMs);
    QCOMPARE(list->sizePolicy().retainSizeWhenHidden(), retained);
    QCOMPARE(list->geometry(), place);
    // The last row is laid out where a scroll to it shows it.
    list->scrollToBottom();
    // The rectangle of an item depends on the rows having been laid out. It meets the visible area
    // only if the layout done after the list came back covers the last row too.
    QVERIFY(list->viewport()->rect().intersects(list->visualItemRect(list->item(count - 1))));
}

void TestGcodePage::openReplacesOnceReadAndCancelLeavesThePageEmpty()
{
    load({ "G90" });
    const QString path = writeFile(QStringLiteral("chosen.v2.gcode"), "G01 X5\nG01 X6");
    {
        // The block ends this answerer before the second one below is made, so each dialog meets
        // just the answers meant for it.
        ModalAnswerer answerer;
        // The inspector is called while the dialog is up, which is the one moment where the page's
        // state between the click and the reading can be seen.
        answerer.setInspector([&](QWidget*) {
            // The page shows its program until the new file has been read.
            QCOMPARE(itemsOf(*m_page), QStringList({ "G90" }));
            QCOMPARE(m_page->programName(), QStringLiteral("prog"));
        });
        answerer.chooseFile(path);
        m_page->form()->btnOpen->click();
        QVERIFY(answerer.allAnswered());
        QCOMPARE(answerer.last().title, QStringLiteral("Open file"));
    }
    QCOMPARE(itemsOf(*m_page), QStringList({ "G01 X5", "G01 X6" }));
    QCOMPARE(m_page->programName(), QStringLiteral("chosen"));
    // Two entries, not four: those of load() went when the chosen file took the place of the old
    // program. This differs from setFile(), which appends to both list and log.
    QCOMPARE(logOf(*m_page), FileRead);

    ModalAnswerer answerer;
    // Cancelling leaves the page as Clear does: no items, no log, no program name. An unreadable
    // file, by contrast, leaves the old program in place.
    answerer.reject();
    m_page->form()->btnOpen->click();
    QVERIFY(answerer.allAnswered());
    QVERIFY(itemsOf(*m_page).isEmpty());
    QVERIFY(logOf(*m_page).isEmpty());
    QVERIFY(m_page->programName().isEmpty());
}

void TestGcodePage::runSendsEachLineAfterTheOkBefore()
{
    QVERIFY(openArm());
    // The late "ok" makes a gap in which a run that does not wait would send its next line.
    m_arm->setReply("G01 X1", SimReply::lines({ "ok" }, 100));
    m_arm->setReply("M3S0", SimReply::lines({ "<Idle>", "ok" }));
    load({ "G90", "G01 X1", "M3S0" });
    m_page->form()->textBrowserResult->clear();

    // Only what the device has received when each line goes out: never a line ahead of its ok.
    QList<int> seenAtSend;
    QList<bool> busy;
    QMetaObject::Connection c
        = connect(&g_QSerial, &QSerial::sigMessage, this, [&](int type, const QString&) {
              if (type != SerialSent)
                  return;
              seenAtSend << m_arm->receivedLines().size();
              const Ui_GcodeWidget* f = m_page->form();
              busy << (!f->btnOpen->isEnabled() && !f->btnClear->isEnabled()
                  && !f->btnStart->isEnabled() && !f->btnDownload->isEnabled()
                  && f->btnStop->isEnabled());
          });
    start();
    // The lambda holds references to locals of this function, but its context object is the test
    // itself, which lives on. Left connected, a later line would write into variables that no
    // longer exist.
    disconnect(c);

    QCOMPARE(m_arm->receivedLines(), Lines({ "G90", "G01 X1", "M3S0" }));
    QCOMPARE(seenAtSend, QList<int>({ 0, 1, 2 }));
    QCOMPARE(busy, QList<bool>({ true, true, true }));
    QVERIFY(idle());
    // The current row follows the line being sent and stays on the last one after the run.
    QCOMPARE(m_page->form()->listWidgetGCode->currentRow(), 2);
    QCOMPARE(logOf(*m_page),
        QStringList({ entry(GcodeWidget::SentColour, "G90"), entry(GcodeWidget::ReplyColour, "ok "),
            entry(GcodeWidget::SentColour, "G01 X1"), entry(GcodeWidget::ReplyColour, "ok "),
            entry(GcodeWidget::SentColour, "M3S0"),
            // A status report nobody asked for is not the line's reply.
            entry(GcodeWidget::ReplyColour, "ok ") }));

    // An empty list only toggles the buttons.
    m_page->form()->btnClear->click();
    m_arm->clearReceived();
    start();
    QVERIFY(idle());
    QVERIFY(m_arm->receivedLines().isEmpty());
    QVERIFY(logOf(*m_page).isEmpty());
}

void TestGcodePage::runEndsOnTheFirstFailingLine_data()
{
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<Lines>("received");
    QTest::addColumn<QStringList>("log");
    const char* sent = GcodeWidget::SentColour;
    const char* fail = GcodeWidget::FailColour;
    const char* ok = GcodeWidget::ReplyColour;
    // The reply that holds an error is logged in the failure colour and ends the run: "G91" is
    // neither sent nor logged.
    QTest::newRow("device error word")
        << true << Lines({ "G90", "G01 X900", "G91" }) << Lines({ "G90", "G01 X900" })
        << QStringList({ entry(sent, "G90"), entry(ok, "ok "), entry(sent, "G01 X900"),
               entry(fail, "OUT OF WORKSPACE ") });
    // The first "- " is the blank line logged as sent, the second its empty reply. Nothing of it
    // reaches the arm, whose last line is "G90".
    QTest::newRow("blank line: the link refuses it")
        << true << Lines({ "G90", "", "G91" }) << Lines({ "G90" })
        << QStringList({ entry(sent, "G90"), entry(ok, "ok "), "- ", "- " });
    // Nothing is logged as sent: the run ends before its first line and says why.
    QTest::newRow("port closed") << false << Lines({ "G90", "G91" }) << Lines()
                                 << QStringList({ entry(
                                        fail, OwedAnswers::endedText(ConversationEnd::Closed)) });
}

void TestGcodePage::runEndsOnTheFirstFailingLine()
{
    QFETCH(bool, portOpen);
    QFETCH(Lines, lines);
    QFETCH(Lines, received);
    QFETCH(QStringList, log);
    // The arm is opened in the closed-port row as well, so that there is a device that can show it
    // received nothing.
    QVERIFY(openArm());
    m_arm->setReply("G01 X900", SimReply::lines({ "OUT OF WORKSPACE" }));
    if (!portOpen)
        g_QSerial.close();
    load(lines);
    m_page->form()->textBrowserResult->clear();
    start();
    QVERIFY(idle());
    QCOMPARE(logOf(*m_page), log);
    QCOMPARE(m_arm->receivedLines(), received);
}

// The rows differ in how the port came to be closed and how long ago. In each of them the run must
// end with the same single entry.
void TestGcodePage::startWithNoPortOpenEndsAtOnceSayingWhy_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("no port opened since the program started") << "never";
    QTest::newRow("the device hung up") << "hang-up";
    QTest::newRow("closed a second before") << "closed";
    QTest::newRow("the device hung up a second before") << "hang-up late";
}

void TestGcodePage::startWithNoPortOpenEndsAtOnceSayingWhy()
{
    QFETCH(QString, how);
    if (how != QLatin1String("never")) {
        QVERIFY(openArm());
        if (how.startsWith(QLatin1String("hang-up"))) {
            m_arm->hangUp();
            // The link learns of the hang-up through the event loop, so the test waits until it
            // has noticed. Start would otherwise meet a port that still counts as open.
            QTRY_VERIFY_WITH_TIMEOUT(!g_QSerial.isOpen(), WaitBoundMs);
        } else {
            g_QSerial.close();
        }
        // True for the "closed" and "hang-up late" rows; the plain hang-up goes straight on to
        // Start.
        if (how != QLatin1String("hang-up"))
            QTest::qWait(1000);
    }
    load({ "G90", "G01 X1" });
    m_page->form()->textBrowserResult->clear();
    int sent = 0;
    QMetaObject::Connection c = connect(&g_QSerial, &QSerial::sigMessage, this,
        [&sent](int type, const QString&) { sent += type == SerialSent; });
    QElapsedTimer clock;
    clock.start();
    start();
    disconnect(c);
    // At once: no start's wait, which would run for its bound.
    QVERIFY2(clock.elapsed() < OwedAnswers::startBoundMs(), "Start with no port open waited");
    QVERIFY(idle());
    QCOMPARE(sent, 0);
    QCOMPARE(logOf(*m_page),
        QStringList({ entry(
            GcodeWidget::FailColour, OwedAnswers::endedText(ConversationEnd::Closed)) }));
    if (m_arm)
        QCOMPARE(m_arm->receivedLines(), Lines());
}

void TestGcodePage::stopEndsTheRunAndTheNextWaitsForTheAnswer_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Stop button") << "button";
    QTest::newRow("stop() of the window's stop action") << "stop";
    QTest::newRow("another tab hides the page") << "hide";
}

void TestGcodePage::stopEndsTheRunAndTheNextWaitsForTheAnswer()
{
    QFETCH(QString, how);
    QVERIFY(openArm());
    // Holds the answer back long enough for the stop to come while it is still awaited.
    m_arm->setReply("G01 X2", SimReply::lines({ "ok" }, 300));
    load({ "G01 X1", "G01 X2", "G01 X3" });
    m_page->form()->textBrowserResult->clear();
    // The "hide" row needs a page that is really visible: hiding one that is not shown changes
    // nothing and would stop no run.
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));

    OnSent stopper(QStringLiteral("G01 X2"), [&] {
        if (how == QLatin1String("button"))
            m_page->form()->btnStop->click();
        else if (how == QLatin1String("stop"))
            m_page->stop();
        else
            m_page->hide();
    });
    start();
    QVERIFY(stopper.done());
    QVERIFY(m_page->isStopped());
    // The stop ends the run at once; the awaited answer stays owed.
    QVERIFY(idle());
    // The run returns without waiting for the device, so the line may still be on its way. This
    // waits for it before the received lines are compared.
    QVERIFY(received(*m_arm, "G01 X2"));
    // The unanswered line stays counted by the link, not by the page. This count is what makes the
    // next Start wait.
    QCOMPARE(g_QSerial.owedAnswers().owed(), 1);
    QCOMPARE(m_arm->receivedLines(), Lines({ "G01 X1", "G01 X2" }));
    QCOMPARE(logOf(*m_page),
        QStringList({ entry(GcodeWidget::SentColour, "G01 X1"),
            entry(GcodeWidget::ReplyColour, "ok "), entry(GcodeWidget::SentColour, "G01 X2") }));

    // The next run says it waits for that answer, and starts once it has come.
    m_arm->clearReceived();
    m_page->form()->textBrowserResult->clear();
    m_page->show();
    // Created after the stopped run, so it watches the second run alone.
    HandshakeLog handshake;
    start();
    QVERIFY(!m_page->isStopped());
    QCOMPARE(m_arm->receivedLines(), Lines({ "G01 X1", "G01 X2", "G01 X3" }));
    QVERIFY2(handshake.early(0).isEmpty(), qPrintable(handshake.early(0).join("; ")));
    QCOMPARE(logOf(*m_page).first(), entry(GcodeWidget::FileColour, OwedAnswers::stoppedWaitingText()));
    // One entry for the wait, then a sent line and a reply for each of the three lines: 1 + 2 * 3
    // = 7.
    QCOMPARE(logOf(*m_page).size(), 7);
}

void TestGcodePage::stopThenStartAtOnceWaitsForEachLinesOwnOk()
{
    // A device that answers every line a second late. Stop while the first line's "ok" is
    // owed, then Start at once: the new run's first line waits until that "ok" has come, and
    // each later line waits for its own answer.
    QVERIFY(openArm());
    m_arm->setDefaultReply(SimReply::lines({ "ok" }, 1000));
    load({ "G01 X1", "G01 X2", "G01 X3" });
    HandshakeLog log;
    bool startTaken = true;
    // Start cannot be pressed inside the echo, where the first run is still on the stack. The
    // timer presses it 50 ms later from the event loop, once that run has returned. The second run
    // then happens inside the waits below, not inside start().
    QTimer startAtOnce;
    startAtOnce.setSingleShot(true);
    connect(&startAtOnce, &QTimer::timeout, this, [&] {
        // A click on a disabled button does nothing, so the state is noted first. It tells a Start
        // that was refused from one that was taken and then waited.
        startTaken = m_page->form()->btnStart->isEnabled();
        m_page->form()->btnStart->click();
    });
    OnSent stopper(QStringLiteral("G01 X1"), [&] {
        m_page->form()->btnStop->click();
        startAtOnce.start(50);
    });
    start();
    QVERIFY(stopper.done());
    QVERIFY(startTaken);
    // The fourth line goes out about three seconds after the first: the stopped run's line and the
    // first two lines of the new run each take a second to be answered.
    QVERIFY(m_arm->waitForLines(4, WaitBoundMs));
    QTRY_VERIFY_WITH_TIMEOUT(idle(), WaitBoundMs);
    // "G01 X1" appears twice, once from the stopped run and once from the new one, which begins
    // again at the first line.
    QCOMPARE(m_arm->receivedLines(), Lines({ "G01 X1", "G01 X1", "G01 X2", "G01 X3" }));
    const QStringList early = log.early(0);
    QVERIFY2(early.isEmpty(), qPrintable(early.join(QStringLiteral("; "))));
}

void TestGcodePage::startWaitEndsOnStopOrBound_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("Stop ends the wait") << true;
    QTest::newRow("the bound runs out") << false;
}

void TestGcodePage::startWaitEndsOnStopOrBound()
{
    // The stopped run's line is never answered: a new run waits, and does not start.
    QFETCH(bool, stop);
    QVERIFY(openArm());
    m_arm->setReply("G01 X1", SimReply::silence());
    load({ "G01 X1", "G01 X2" });
    OnSent stopper(QStringLiteral("G01 X1"), [&] { m_page->form()->btnStop->click(); });
    start();
    QVERIFY(stopper.done());
    QVERIFY(idle());
    m_page->form()->textBrowserResult->clear();
    // startBoundMs() returns a reference to a value shared by the whole program, so the shortened
    // bound has to be put back.
    const int saved = OwedAnswers::startBoundMs();
    if (!stop)
        OwedAnswers::startBoundMs() = 300;
    QTimer stopper2;
    stopper2.setSingleShot(true);
    // In the stop row this presses Stop 200 ms into the new run's wait, before any line of it has
    // been sent. In the other row the timer is left unstarted and the bound of 300 ms ends the
    // wait.
    connect(&stopper2, &QTimer::timeout, this, [this] { m_page->form()->btnStop->click(); });
    if (stop)
        stopper2.start(200);
    start();
    // Restored before the checks, because a failing check leaves the function at once and would
    // carry the short bound into later tests.
    OwedAnswers::startBoundMs() = saved;
    QVERIFY(idle());
    QStringList expected = { entry(GcodeWidget::FileColour, OwedAnswers::stoppedWaitingText()) };
    if (!stop)
        expected << entry(GcodeWidget::FailColour, OwedAnswers::stoppedTimedOutText());
    QCOMPARE(logOf(*m_page), expected);
    // A marker through the link: nothing of the new run went out before it.
    g_QSerial.send(QStringLiteral("M400"));
    QVERIFY(received(*m_arm, "M400"));
    QCOMPARE(m_arm->receivedLines(), Lines({ "G01 X1", "M400" }));
}

void TestGcodePage::anotherLinesLateOkIsNoAnswer()
{
    // A jog line still owed its answer when Start is pressed: that late "ok" answers the jog
    // line, and the run's first line goes out only after it.
    QVERIFY(openArm());
    m_arm->setReply("G0 X7", SimReply::silence());
    load({ "G01 X1", "G01 X2" });
    m_page->form()->textBrowserResult->clear();
    HandshakeLog handshake;
    // send() does not wait for a reply, so the line is still owed its answer when Start is
    // pressed.
    QVERIFY(g_QSerial.send(QStringLiteral("G0 X7")));
    // The arm is silent on this line, and the test writes the "ok" itself 400 ms later, while the
    // run is waiting. Taken as the answer to "G01 X1", it would put the run one reply ahead for
    // good.
    QTimer::singleShot(400, this, [this] { m_arm->write("ok\r\n"); });
    start();
    QVERIFY(idle());
    QCOMPARE(m_arm->receivedLines(), Lines({ "G0 X7", "G01 X1", "G01 X2" }));
    QVERIFY2(handshake.early(0).isEmpty(), qPrintable(handshake.early(0).join("; ")));
    // The first entry has another text than after a stopped run: here the awaited answer belongs
    // to a line that did not come from the page.
    QCOMPARE(logOf(*m_page),
        QStringList({ entry(GcodeWidget::FileColour, OwedAnswers::othersWaitingText()),
            entry(GcodeWidget::SentColour, "G01 X1"), entry(GcodeWidget::ReplyColour, "ok "),
            entry(GcodeWidget::SentColour, "G01 X2"), entry(GcodeWidget::ReplyColour, "ok ") }));
}

// The number of lines is fixed when the run starts. The item appended meanwhile is listed and
// renames the program, but "G01 X9" is not sent.
void TestGcodePage::runCountsTheLinesAtItsStart()
{
    QVERIFY(openArm());
    load({ "G01 X1", "G01 X2" });
    const QString example = writeFile(QStringLiteral("example.gcode"), "G01 X9\n");
    // The window's example action during the run: the example is listed and names the program.
    OnSent picker(QStringLiteral("G01 X1"), [&] { m_page->setFile(example); });
    start();
    QVERIFY(picker.done());
    QCOMPARE(m_arm->receivedLines(), Lines({ "G01 X1", "G01 X2" }));
    QCOMPARE(itemsOf(*m_page), QStringList({ "G01 X1", "G01 X2", "G01 X9" }));
    QCOMPARE(m_page->programName(), QStringLiteral("example"));
}

void TestGcodePage::silentDeviceEndsWhenThePortCloses()
{
    QVERIFY(openArm());
    // A status report and then nothing. It is not an answer, so the run goes on waiting for one
    // that does not come.
    m_arm->setReply("G01 X2", SimReply::raw({ "<Run>\r\n" }));
    load({ "G01 X1", "G01 X2", "G01 X3" });
    m_page->form()->textBrowserResult->clear();
    // The user closes the port from the connection bar while the device says nothing more.
    OnSent closer(
        QStringLiteral("G01 X2"), [] { QTimer::singleShot(200, [] { g_QSerial.close(); }); });
    start();
    QVERIFY(idle());
    QCOMPARE(m_arm->receivedLines(), Lines({ "G01 X1", "G01 X2" }));
    // The run ended with its conversation, and says why.
    QCOMPARE(logOf(*m_page),
        QStringList({ entry(GcodeWidget::SentColour, "G01 X1"),
            entry(GcodeWidget::ReplyColour, "ok "), entry(GcodeWidget::SentColour, "G01 X2"),
            entry(GcodeWidget::FailColour,
                OwedAnswers::endedText(ConversationEnd::Closed).toUtf8()) }));
}

void TestGcodePage::quittingEndsTheWaitOfASilentDevice()
{
    QVERIFY(openArm());
    m_arm->setSilent(true);
    load({ "G01 X1", "G01 X2" });
    // QCoreApplication::exit() has an effect just on an event loop that is running. Queuing the
    // start makes the run begin inside runLoop() below, with its own wait nested in it, as in the
    // program.
    m_page->form()->textBrowserResult->clear();
    // As main runs the program: the run starts from the event loop, the window then quits it.
    QTimer::singleShot(0, this, [this] { start(); });
    OnSent quitter(QStringLiteral("G01 X1"),
        [] { QTimer::singleShot(100, [] { QCoreApplication::exit(7); }); });
    // The code 7 shows that it was this exit that ended the loop, and not something else.
    QCOMPARE(runLoop(20000), 7);
    QVERIFY(quitter.done());
    QVERIFY(!g_QSerial.isOpen());
    QVERIFY(idle());
    QCOMPARE(m_arm->receivedLines(), Lines({ "G01 X1" }));
    QCOMPARE(logOf(*m_page),
        QStringList({ entry(GcodeWidget::SentColour, "G01 X1"),
            entry(GcodeWidget::FailColour,
                OwedAnswers::endedText(ConversationEnd::Closed).toUtf8()) }));
}

void TestGcodePage::logShowsFileAndDeviceTextAsItStands()
{
    // Each part would betray a different mistake: the tags, if the text were inserted as markup;
    // "&amp;", if entities were decoded; "%1", if the text went through QString::arg() before
    // another value was filled in.
    const QByteArray line = "G1 <a href=\"https://evil.test/\">x</a><img src=\"x.png\">&amp;%1";
    const QByteArray reply = "<b>ok</b></font><font color=#00FF00>green";
    QVERIFY(openArm());
    m_arm->setReply(line, SimReply::lines({ reply, "ok" }));
    load({ line });
    m_page->form()->textBrowserResult->clear();
    start();
    // The two lines of the reply appear as one entry, each followed by a space in place of its
    // line break.
    QCOMPARE(logOf(*m_page),
        QStringList({ entry(GcodeWidget::SentColour, QString::fromUtf8(line)),
            entry(GcodeWidget::ReplyColour, QString::fromUtf8(reply) + " ok ") }));
    // Nothing in the log is a link or an image.
    const QTextDocument* doc = m_page->form()->textBrowserResult->document();
    // Plain text that looks like markup would pass the comparison above either way, so the formats
    // of the log's fragments are checked as well.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            QVERIFY(!it.fragment().charFormat().isAnchor());
            QVERIFY(!it.fragment().charFormat().isImageFormat());
        }
    }
}

void TestGcodePage::deviceFloodingGarbageDuringARun()
{
    // Bytes that hold neither "ok" nor an error word: markup, NUL, broken UTF-8, digits.
    QByteArray garbage;
    // The literal is in two parts because a hex escape takes in as many hex digits as follow:
    // written together, the 9 would become part of \xff. The parts give the 8 bytes that i % 8
    // runs through, 8192 times over, for 64 KB.
    for (int i = 0; i < 64 * 1024; ++i)
        garbage += "<&\0\xc3\xff"
                   "9\r\n"[i % 8];
    QVERIFY(openArm());
    m_arm->setReply("G01 X1", SimReply::raw({ garbage, garbage, garbage, garbage, "ok\r\n" }, 5));
    load({ "G01 X1", "G01 X2" });
    m_page->form()->textBrowserResult->clear();
    start();
    QVERIFY(idle());
    QCOMPARE(m_arm->receivedLines(), Lines({ "G01 X1", "G01 X2" }));
    const QStringList log = logOf(*m_page);
    // Two lines sent and two replies. The four blocks of garbage and the "ok" after them make up a
    // single reply.
    QCOMPARE(log.size(), 4);
    // Shown by its head and tail: a NUL byte does not cut it short, and the "ok" stays in view.
    QVERIFY(log.at(1).startsWith(QLatin1String(GcodeWidget::ReplyColour) + " <&"));
    QVERIFY2(log.at(1).size() < 9000, qPrintable(QString::number(log.at(1).size())));
    QVERIFY(log.at(1).contains(QChar(0x2026)));
    QVERIFY(log.at(1).endsWith(QLatin1String("9 ok ")));
    QCOMPARE(log.at(3), entry(GcodeWidget::ReplyColour, "ok "));
    // The page still answers.
    m_page->form()->btnClear->click();
    QVERIFY(itemsOf(*m_page).isEmpty());
}

void TestGcodePage::longLineIsSentWholeAndShownByHeadAndTail()
{
    // 104,006 bytes, of which the log shows the first and last 4096. The tail reaches back past
    // the "Y" to 94 of the ones: 94 + 1 + 4000 + 1 = 4096. Having "Y" and "Z" in it shows that the
    // tail is the true end of the line and not a repeated piece.
    const QByteArray line = "G1 X" + QByteArray(100000, '1') + "Y" + QByteArray(4000, '2') + "Z";
    QVERIFY(openArm());
    load({ line, "G91" });
    QCOMPARE(itemsOf(*m_page).first(), QString::fromLatin1(line));
    m_page->form()->textBrowserResult->clear();
    start();
    QCOMPARE(m_arm->receivedLines(), Lines({ line, "G91" }));
    const QString shown = QString::fromLatin1(line.left(4096)) + QStringLiteral(" \u2026 ")
        + QString::fromLatin1(line.right(4096));
    QCOMPARE(logOf(*m_page),
        QStringList({ entry(GcodeWidget::SentColour, shown), entry(GcodeWidget::ReplyColour, "ok "),
            entry(GcodeWidget::SentColour, "G91"), entry(GcodeWidget::ReplyColour, "ok ") }));
}

void TestGcodePage::virtualRobotAcknowledgesEveryLineAtOnce()
{
    // The port is open although this mode does not use it, so that the arm can prove that no line
    // came through.
    QVERIFY(openArm());
    g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 1, 1, 1);
    QCOMPARE(g_QSerial.linkMode(), 1);
    load({ "G01 X1", "G01 X2" });
    m_page->form()->textBrowserResult->clear();
    start();
    QVERIFY(m_arm->receivedLines().isEmpty());
    // The reply buffer stays as it was: empty acknowledgements.
    QCOMPARE(logOf(*m_page),
        QStringList({ entry(GcodeWidget::SentColour, "G01 X1"), "- ",
            entry(GcodeWidget::SentColour, "G01 X2"), "- " }));
}

void TestGcodePage::logOfALongRunKeepsItsNewestEntries()
{
    QVERIFY(openArm());
    g_QSerial.startModbus(QStringLiteral("127.0.0.1"), 0, 1, 1, 1, 1);
    // With two entries per line this makes about LogTrimEntries + 1002 entries more than the log
    // may hold at most, so the trimming has certainly taken place by the end of the run.
    const int lines = GcodeWidget::MaxLogEntries / 2 + GcodeWidget::LogTrimEntries + 500;
    Lines program;
    for (int i = 0; i < lines; ++i)
        program << "G01 X" + QByteArray::number(i);
    load(program);
    start();
    // Two file entries and two per line; the oldest go, in batches.
    const QStringList log = logOf(*m_page);
    // The log is cut in batches, so its final size depends on where the last batch fell. It lies
    // between the limit and one batch above it.
    QVERIFY2(log.size() >= GcodeWidget::MaxLogEntries
            && log.size() <= GcodeWidget::MaxLogEntries + GcodeWidget::LogTrimEntries,
        qPrintable(QString::number(log.size())));
    // Two file entries plus two for each line were written. What is no longer there was dropped
    // from the front, so this is also the number, counted from 0, of the oldest entry kept.
    const int dropped = 2 + 2 * lines - log.size();
    QVERIFY(dropped > 0);
    // The oldest entry kept is the one after the last dropped, whichever kind it is.
    const QString first = QStringLiteral("G01 X%1").arg((dropped - 2) / 2);
    QCOMPARE(log.first(), dropped % 2 ? QStringLiteral("- ") : entry(GcodeWidget::SentColour, first));
    QCOMPARE(log.at(log.size() - 2),
        entry(GcodeWidget::SentColour, QStringLiteral("G01 X%1").arg(lines - 1)));
    QCOMPARE(log.last(), QStringLiteral("- "));
}

void TestGcodePage::secretRepliesAreMasked()
{
    QVERIFY(openBox());
    load({ "o162?", "o162newpass", "o161?" });
    m_page->form()->textBrowserResult->clear();
    // The reply to this query is masked as a whole, its "ok" included.
    m_box->setOverride("o162?", SimReply::lines({ "secret-pass", "ok" }));
    m_box->setOverride("o162newpass", SimReply::lines({ "ok" }));
    m_box->setOverride("o161?", SimReply::lines({ "NorvoNet", "ok" }));
    start();
    // The masking concerns the log alone: the box receives "o162newpass" as written in the file.
    // The reply to "o161?" shows that neighbouring commands are left readable.
    QCOMPARE(m_box->lines(), Lines({ "o162?", "o162newpass", "o161?" }));
    QCOMPARE(logOf(*m_page),
        QStringList(
            { entry(GcodeWidget::SentColour, "o162?"), entry(GcodeWidget::ReplyColour, "********"),
                entry(GcodeWidget::SentColour, "o162********"),
                entry(GcodeWidget::ReplyColour, "ok "), entry(GcodeWidget::SentColour, "o161?"),
                entry(GcodeWidget::ReplyColour, "NorvoNet ok ") }));
}

void TestGcodePage::downloadStoresTheListedLines()
{
    QVERIFY(openBox());
    m_page->setFile(writeFile(QStringLiteral("part.new.gcode"), "G90\r\nG01 X1\r\nM3S0"));
    m_page->form()->btnDownload->click();
    // A download wraps the program in two lines: "o120" with the program name opens it and "o121"
    // closes it. The CRs of the file are gone, as they are from the items.
    QCOMPARE(m_box->lines(), Lines({ "o120part", "G90", "G01 X1", "M3S0", "o121" }));
    QCOMPARE(m_box->programs().value("part"), Lines({ "G90", "G01 X1", "M3S0" }));
    // The lines sent, no replies and no completion entry; no button changed.
    QCOMPARE(logOf(*m_page),
        FileRead
            + QStringList(
                { entry(GcodeWidget::SentColour, "G90"), entry(GcodeWidget::SentColour, "G01 X1"),
                    entry(GcodeWidget::SentColour, "M3S0") }));
    QCOMPARE(m_page->form()->listWidgetGCode->currentRow(), 2);
    // Stop is still enabled, as on a new page. Unlike a run, a download leaves the buttons alone,
    // so idle() would be false here.
    QVERIFY(m_page->form()->btnStop->isEnabled());
}

// With no file opened, or after Clear, there is no program to store: nothing reaches the box
// and the page says why. An opened file that is empty is a program: its bracket goes.
void TestGcodePage::downloadWithNothingLoaded_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<Lines>("received");
    const Lines none;
    QTest::newRow("nothing opened") << "" << none;
    QTest::newRow("after Clear") << "clear" << none;
    QTest::newRow("an opened empty file") << "empty" << Lines({ "o120prog", "o121" });
}

void TestGcodePage::downloadWithNothingLoaded()
{
    QFETCH(QString, before);
    QFETCH(Lines, received);
    QVERIFY(openBox());
    if (before == QLatin1String("clear")) {
        load({ "G90" });
        m_page->form()->btnClear->click();
    } else if (before == QLatin1String("empty")) {
        // An empty file adds no items but gives the page the name "prog". It is the missing name,
        // not the empty list, that tells a page with nothing opened.
        QVERIFY(load({}).isEmpty());
    }
    const QStringList logBefore = logOf(*m_page);
    m_page->form()->btnDownload->click();
    // A line of the test's own, answered: whatever the page wrote has reached the box.
    QByteArray reply;
    QVERIFY(g_QSerial.sendAndWait(QStringLiteral("G4 P0"), reply, 2000, "ok"));
    QCOMPARE(m_box->lines(), received + Lines({ "G4 P0" }));
    // Just what the click added, since the rows start from different logs.
    const QStringList said = logOf(*m_page).mid(logBefore.size());
    if (received.isEmpty())
        QCOMPARE(said,
            QStringList({ entry(GcodeWidget::FailColour,
                "Nothing was downloaded: no G-code file is open. Open one first.") }));
    else
        QVERIFY2(!said.join(QLatin1Char('\n')).contains(QLatin1String("Nothing was downloaded")),
            qPrintable(said.join(QLatin1Char('\n'))));
}

void TestGcodePage::openingLineFailureShowsTheBox_data()
{
    QTest::addColumn<bool>("portOpen");
    QTest::newRow("the box refuses") << true;
    QTest::newRow("port closed") << false;
}

void TestGcodePage::openingLineFailureShowsTheBox()
{
    QFETCH(bool, portOpen);
    QVERIFY(openBox());
    // A refusal of the opening line itself. No program line may follow, and there is no bracket to
    // close, so "o121" is absent from the box's lines.
    m_box->setOverride("o120prog", SimReply::lines({ "o120 fail" }));
    if (!portOpen)
        g_QSerial.close();
    load({ "G90", "G91" });
    ModalAnswerer answerer;
    answerer.clickStandardButton(QMessageBox::Ok);
    m_page->form()->btnDownload->click();
    QVERIFY(answerer.allAnswered());
    QVERIFY(answerer.unexpected().isEmpty());
    QCOMPARE(answerer.last().className, QStringLiteral("QMessageBox"));
    QCOMPARE(answerer.last().title, QStringLiteral("Warring"));
    QCOMPARE(answerer.last().text, QStringLiteral("Multi function controller connection failed!"));
    QCOMPARE(answerer.last().buttons, QStringList({ "OK" }));
    QCOMPARE(m_box->lines(), portOpen ? Lines({ "o120prog" }) : Lines());
    // The failure is told by the message box alone; the log keeps the two entries of the file.
    QCOMPARE(logOf(*m_page), FileRead);
}

void TestGcodePage::failingProgramLineClosesTheBracket_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<Lines>("received");
    QTest::newRow("device error") << Lines({ "G90", "G01 X900", "G91" })
                                  << Lines({ "o120prog", "G90", "G01 X900", "o121" });
    // Logged, then refused by the link without reaching the box.
    QTest::newRow("blank line") << Lines({ "G90", "", "G91" })
                                << Lines({ "o120prog", "G90", "o121" });
}

// A failure inside the bracket is handled differently from one at its opening: no message box, the
// remaining lines are skipped, and "o121" still goes out so that the box is not left in the middle
// of a program.
void TestGcodePage::failingProgramLineClosesTheBracket()
{
    QFETCH(Lines, lines);
    QFETCH(Lines, received);
    QVERIFY(openBox());
    m_box->setOverride("G01 X900", SimReply::lines({ "error:15" }));
    load(lines);
    // No answer is queued. The object is here to record whether a dialog appears.
    ModalAnswerer answerer;
    m_page->form()->btnDownload->click();
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(m_box->lines(), received);
    // Each line up to the failing one is logged, nothing after it.
    QStringList log = FileRead;
    // In both rows the second line is the one that fails, so two lines are logged.
    for (int i = 0; i < 2; ++i)
        log << entry(GcodeWidget::SentColour, QString::fromUtf8(lines.at(i)));
    QCOMPARE(logOf(*m_page), log);
}

void TestGcodePage::clearDuringADownloadKeepsTheListedLines()
{
    QVERIFY(openBox());
    load({ "G01 X1", "G01 X2", "G01 X3" });
    const QString other = writeFile(QStringLiteral("other.gcode"), "M5\n");
    // Clear can be clicked at this point because a download does not disable the buttons.
    OnSent clearer(QStringLiteral("G01 X1"), [&] {
        m_page->form()->btnClear->click();
        m_page->setFile(other);
    });
    m_page->form()->btnDownload->click();
    QVERIFY(clearer.done());
    QCOMPARE(m_box->lines(), Lines({ "o120prog", "G01 X1", "G01 X2", "G01 X3", "o121" }));
    // The program is stored as "prog", the name it had when the download began, although the page
    // has meanwhile taken the name of the other file.
    QCOMPARE(m_box->programs().value("prog"), Lines({ "G01 X1", "G01 X2", "G01 X3" }));
    // The other file's row is left alone: it is not the line being sent.
    QCOMPARE(itemsOf(*m_page), QStringList({ "M5" }));
    QCOMPARE(m_page->form()->listWidgetGCode->currentRow(), -1);
}

// The texts stand in the order of the sources array in the test: the five captions in button
// order, then the dialog title, the message and the box's title. A new entry has to go to the same
// place in both.
void TestGcodePage::catalogueEntriesByContext_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("ja") << "tool_ja"
                        << QStringList({ "オープン", "クリア", "スタート", "ストップ",
                               "ダウンロード", "オープンファイル",
                               "多機能コントローラ接続が失敗しました!", "反り" });
    QTest::newRow("ko") << "tool_ko"
                        << QStringList({ "실행", "클리어", "시작", "정지", "다운로드", "파일 열기",
                               "다기능 컨트롤러 연결 실패!", "전쟁 수행" });
    QTest::newRow("zh_cn") << "tool_zh_cn"
                           << QStringList({ "打开", "清空", "开始", "停止", "下载", "打开文件",
                                  "多功能控制器连接失败!", "错误" });
}

void TestGcodePage::catalogueEntriesByContext()
{
    QFETCH(QString, catalogue);
    QFETCH(QStringList, texts);
    const char* const sources[] = { "Open", "Clear", "Start", "Stop", "Download", "Open file",
        "Multi function controller connection failed!", "Warring" };
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/res/translator/%1.qm").arg(catalogue)));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(translator.translate("GcodeWidget", sources[i]), texts.at(i));
    // The page's file dialog filter and messages have entries of their own too.
    for (const char* english : { "GCode Files(*.gcode)", "Ready to read file",
             "File does not exist", "File open failed", "File read finish" }) {
        // translate() gives an empty string for a text without an entry. A result equal to the
        // English one counts as untranslated too.
        const QString shown = translator.translate("GcodeWidget", english);
        QVERIFY2(!shown.isEmpty() && shown != QLatin1String(english), english);
    }

    // Installed before the page is made, because the captions are translated while it is built.
    QCoreApplication::installTranslator(&translator);
    GcodeWidget page;
    const Ui_GcodeWidget* f = page.form();
    const QStringList captions = { f->btnOpen->text(), f->btnClear->text(), f->btnStart->text(),
        f->btnStop->text(), f->btnDownload->text() };
    // Removed before the comparison: a failing check returns at once, and the translator must not
    // stay installed for the tests that follow.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(captions, texts.mid(0, 5));
}

void TestGcodePage::windowExampleRunsAndTheWindowsStopEndsIt()
{
    // The window brings its own page, so the one from init() is not needed and goes before its
    // folder.
    m_page.reset();
    // The old folder goes first: its end resets the program's paths.
    m_dir.reset();
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    // Loaded after the new folder is in place, so that the configuration comes from it. This and
    // the two calls after it reset state shared by the whole process before the window is built on
    // it.
    QVERIFY(g_SysConfig.load());
    g_MachineRegistry.setCurrentName(QString());
    MainWindow::resetDeviceRunState();
    {
        // Opened behind the window's back, and listed before it starts: it would otherwise
        // connect to the port on its own and query the device's version and settings.
        const QSignalBlocker quiet(&g_QSerial);
        QVERIFY(openArm());
    }
    MainWindow window;
    window.show();

    // The example table's first G-code button: the page comes up with the example listed.
    QPushButton* example = nullptr;
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        // Keeps the first match and passes over the later ones.
        if (b->property("type").toString() == QLatin1String("gcode") && !example)
            example = b;
    }
    QVERIFY(example);
    example->click();
    GcodeWidget* page = window.gcodePage();
    QVERIFY(page->isVisible());
    QCOMPARE(page->programName(), QStringLiteral("example"));
    QFile file(m_dir->resPath(QStringLiteral("example.gcode")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // trimmed() takes off the final line break, which would otherwise give an empty last element
    // that the arm does not receive.
    const Lines lines = file.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 11);

    m_arm->clearReceived();
    page->form()->btnStart->click();
    QCOMPARE(m_arm->receivedLines(), lines);
    // The two entries of the file, then a sent line and a reply for each of the 11 lines: 2 + 2 *
    // 11 = 24.
    QCOMPARE(logOf(*page).size(), 2 + 2 * lines.size());

    // The window's STOP during the third line: that line completes, no further line goes out.
    m_arm->clearReceived();
    auto* stop = window.findChild<QToolButton*>(QStringLiteral("btn_stop"));
    QVERIFY(stop);
    OnSent stopper(QString::fromUtf8(lines.at(2)), [stop] { stop->click(); });
    page->form()->btnStart->click();
    QVERIFY(stopper.done());
    // The window's STOP sends "%" to the arm. Waiting for it here makes the list of received lines
    // complete before it is read.
    QVERIFY(received(*m_arm, "%"));
    Lines sent = m_arm->receivedLines();
    // The "%" is taken out because its place among the program lines is not what is tested; what
    // remains must be the first three lines and no fourth.
    sent.removeAll("%");
    QCOMPARE(sent, lines.mid(0, 3));
    QVERIFY(page->isVisible());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because a class with Q_OBJECT that is defined in a source file has its meta-object code compiled
// together with that file.
QTEST_MAIN(TestGcodePage)
#include "tst_gcodepage.moc"
