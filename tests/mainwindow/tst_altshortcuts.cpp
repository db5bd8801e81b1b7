// The window's Alt shortcuts as a keyboard delivers them: every key goes through the application
// to the field that has the focus, the letter is held until it repeats, and Alt is let go before
// or after it. No key of a shortcut reaches the field; STOP goes out on every release of S and
// every repeat, whatever the order; every other shortcut acts once per press.
#include "mainwindow/mainwindow.h"

#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "drawing/drawingpanel.h"
#include "panels/engineermode.h"
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "teach/teachpoint.h"
#include "teach/wndteach.h"
#include "tests/mainwindow/devicefaults/faultbench.h"

#include <QApplication>
#include <QLineEdit>
#include <QOpenGLContext>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

enum class Field { Console, CodeEditor, TeachCell };
enum class LetGo { LetterFirst, AltFirst };

const int ShortcutKeys[] = { Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E, Qt::Key_H, Qt::Key_M,
    Qt::Key_N, Qt::Key_P, Qt::Key_S, Qt::Key_T, Qt::Key_Z };

// Repeats of the held letter while Alt is down, and after Alt was let go (Alt let go first).
constexpr int RepeatsWithAlt = 2;
constexpr int RepeatsAfterAlt = 1;

QString keyName(int key) { return QString(QChar(char('A' + (key - Qt::Key_A)))); }

// A key as the windowing system hands it to the window: the shortcut check first, then the
// window gives it to its focus widget. A letter carries its text, Alt held or not, as X11
// delivers it.
void key(
    QWindow* window, QEvent::Type type, int code, Qt::KeyboardModifiers mods, bool repeat = false)
{
    QString text;
    if (code >= Qt::Key_A && code <= Qt::Key_Z)
        text = keyName(code).toLower();
    qt_handleKeyEvent(window, type, code, mods, text, repeat);
    QCoreApplication::processEvents();
}

void tap(QWindow* window, int code, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    key(window, QEvent::KeyPress, code, mods);
    key(window, QEvent::KeyRelease, code, mods);
}

// Alt down, the letter down and held until it repeats, both let go in the given order (with
// Alt first, the letter repeats on alone for a while). Answers the letter's releases, its
// repeated ones included.
int holdChord(QWindow* window, int letter, LetGo order)
{
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    int releases = 0;
    auto repeat = [&](Qt::KeyboardModifiers mods) {
        key(window, QEvent::KeyRelease, letter, mods, true);
        key(window, QEvent::KeyPress, letter, mods, true);
        ++releases;
    };
    key(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    key(window, QEvent::KeyPress, letter, alt);
    for (int i = 0; i < RepeatsWithAlt; ++i)
        repeat(alt);
    if (order == LetGo::LetterFirst) {
        key(window, QEvent::KeyRelease, letter, alt);
        key(window, QEvent::KeyRelease, Qt::Key_Alt, alt);
    } else {
        key(window, QEvent::KeyRelease, Qt::Key_Alt, alt);
        for (int i = 0; i < RepeatsAfterAlt; ++i)
            repeat(Qt::NoModifier);
        key(window, QEvent::KeyRelease, letter, Qt::NoModifier);
    }
    return releases + 1;
}

bool shown(QWidget* page) { return page && !page->isHidden(); }

// The block page's rows share one window: its page takes a while to load.
bool inWebRows() { return qstrcmp(QTest::currentTestFunction(), "webFieldKeepsItsText") == 0; }

// Empty when the shortcut did what it does exactly as often as it should, else what the user
// would have seen. lines: what the device received meanwhile; releases: of the letter.
QString effectFault(MainWindow* w, int key, const QList<QByteArray>& lines, int releases)
{
    // One of two lines, by the state the switch finds (run mode, pause), exactly once.
    auto sentOnce = [&](const QByteArray& line, const QByteArray& other = {}) {
        const int count = lines.count(line) + (other.isEmpty() ? 0 : lines.count(other));
        QString what = QStringLiteral("\"%1\"").arg(QString::fromUtf8(line));
        if (!other.isEmpty())
            what += QStringLiteral(" or \"%1\"").arg(QString::fromUtf8(other));
        return count == 1 ? QString()
                          : QStringLiteral("%1 went out %2 times, not once").arg(what).arg(count);
    };
    auto page = [](QWidget* p, const char* what) {
        return shown(p) ? QString() : QStringLiteral("the %1 page is not shown").arg(what);
    };
    switch (key) {
    case Qt::Key_B:
        return page(w->blocklyPage(), "block");
    case Qt::Key_C:
        return page(w->commandPage(), "command");
    case Qt::Key_D:
        return page(w->drawingPage(), "drawing");
    case Qt::Key_P:
        return page(w->pythonPage(), "Python");
    case Qt::Key_T:
        return page(w->teachPage(), "teaching");
    case Qt::Key_E:
        // Toggled twice, the port would be open again.
        return g_QSerial.isOpen() ? QStringLiteral("the port is still open") : QString();
    case Qt::Key_H:
        return sentOnce("$h");
    case Qt::Key_M:
        return sentOnce(
            g_SysConfig.getGcodeCartesian().toUtf8(), g_SysConfig.getGcodeAngle().toUtf8());
    case Qt::Key_N:
        return sentOnce("!", "~");
    case Qt::Key_S:
        return lines.count("%") == releases
            ? QString()
            : QStringLiteral("%1 stops for %2 releases of S").arg(lines.count("%")).arg(releases);
    case Qt::Key_Z:
        return sentOnce("M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000");
    default:
        return QStringLiteral("no such shortcut");
    }
}

// Lets the link's writes so far reach the device: a line of its own, answered, comes last.
bool settle(SimDevice& arm)
{
    static int marks = 0;
    const QByteArray mark = "MARK" + QByteArray::number(++marks);
    g_QSerial.send(QString::fromLatin1(mark));
    return received(arm, mark);
}

QList<QByteArray> withoutMarks(QList<QByteArray> lines)
{
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                    [](const QByteArray& line) { return line.startsWith("MARK"); }),
        lines.end());
    return lines;
}

// A script's result in the page, or "<no answer>" after the bound.
QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    auto result = std::make_shared<QVariant>(QStringLiteral("<no answer>"));
    auto done = std::make_shared<bool>(false);
    page->runJavaScript(script, [result, done](const QVariant& value) {
        *result = value;
        *done = true;
    });
    if (!QTest::qWaitFor([done] { return *done; }, WaitBoundMs))
        return QStringLiteral("<no answer>");
    return *result;
}

// A text field of the block page, focused, holding "12" with the caret at its end.
const char* const FocusWebField = R"JS(
(function () {
  var field = document.getElementById('keys-field');
  if (!field) {
    field = document.createElement('input');
    field.id = 'keys-field';
    field.style.cssText = 'position:fixed;left:20px;top:20px;width:200px;z-index:100000';
    document.body.appendChild(field);
  }
  field.value = '12';
  field.focus();
  field.setSelectionRange(2, 2);
  return document.hasFocus() && document.activeElement === field;
})()
)JS";

} // namespace

Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(LetGo)

class TestAltShortcuts : public QObject {
    Q_OBJECT

    QTemporaryDir m_profile;
    std::unique_ptr<FaultBench> m_bench;

    // Shows the field's page in the active window and focuses the field with some text in it.
    // Answers the field's text as a reader; null on failure (recorded).
    std::function<QString()> focusField(Field field);

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void heldShortcutLeavesTheFieldAndActsInBothOrders_data();
    void heldShortcutLeavesTheFieldAndActsInBothOrders();
    void otherKeysStillType_data();
    void otherKeysStillType();
    void webFieldKeepsItsText_data();
    void webFieldKeepsItsText();
};

void TestAltShortcuts::initTestCase()
{
    // The web storage of this run only.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_profile.path() + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_profile.path() + "/cache"));
    // The simulated device does not reset when its port opens, as a board does.
    QSerial::timing().settleMs = 50;
}

void TestAltShortcuts::init()
{
    if (inWebRows() && m_bench)
        return;
    m_bench.reset(new FaultBench());
    QVERIFY(m_bench->open());
    MainWindow* w = m_bench->window();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The shipped machines, so that the mode switch has an arm to switch.
    g_MachineRegistry.load();
    w->reloadMachine(QStringLiteral("Kelvary"));
    QVERIFY(g_MachineRegistry.currentMachine());
}

void TestAltShortcuts::cleanup()
{
    // A failed row leaves the shared window in doubt: the next row starts afresh.
    if (!inWebRows() || QTest::currentTestFailed())
        m_bench.reset();
}

void TestAltShortcuts::cleanupTestCase() { m_bench.reset(); }

std::function<QString()> TestAltShortcuts::focusField(Field field)
{
    MainWindow* w = m_bench->window();
    QWidget* widget = nullptr;
    std::function<QString()> text;
    switch (field) {
    case Field::Console: {
        w->ShowDebugPanel();
        auto* edit = w->commandPage()->findChild<QLineEdit*>(QStringLiteral("editCMD"));
        if (!edit)
            break;
        edit->setText(QStringLiteral("G0 X1"));
        edit->setFocus();
        widget = edit;
        text = [edit = QPointer<QLineEdit>(edit)] { return edit ? edit->text() : QString(); };
        break;
    }
    case Field::CodeEditor: {
        w->OnShowPython();
        CodeEditor* editor = w->pythonPage()->editor();
        editor->setPlainText(QStringLiteral("#version python 3.8\nprint(1)\n"));
        editor->moveCursor(QTextCursor::Start);
        editor->setFocus();
        widget = editor;
        text = [editor] { return editor->toPlainText(); };
        break;
    }
    case Field::TeachCell: {
        w->ShowTeachPanel();
        WndTeach* page = w->teachPage();
        TeachPoint point;
        point.name = QStringLiteral("pick");
        page->appendRow(point);
        auto* table = page->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        if (!table || !table->item(0, 1))
            break;
        QTableWidgetItem* item = table->item(0, 1);
        table->setCurrentItem(item);
        table->editItem(item);
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            break;
        editor->deselect();
        widget = editor;
        // A page switch may commit and close the editor: then the cell holds what it held.
        text = [editor, item] { return editor ? editor->text() : item->text(); };
        break;
    }
    }
    if (!widget) {
        QTest::qFail("the field could not be reached", __FILE__, __LINE__);
        return {};
    }
    if (QApplication::focusWidget() != widget) {
        QTest::qFail("the field did not take the focus", __FILE__, __LINE__);
        return {};
    }
    return text;
}

void TestAltShortcuts::heldShortcutLeavesTheFieldAndActsInBothOrders_data()
{
    QTest::addColumn<int>("letter");
    QTest::addColumn<Field>("field");
    QTest::addColumn<LetGo>("order");
    const QList<QPair<Field, const char*>> fields = { { Field::Console, "console line" },
        { Field::CodeEditor, "code editor" }, { Field::TeachCell, "teaching cell" } };
    for (int letter : ShortcutKeys) {
        for (const auto& field : fields) {
            for (LetGo order : { LetGo::LetterFirst, LetGo::AltFirst }) {
                const char* let = order == LetGo::LetterFirst ? "letter up first" : "Alt up first";
                QTest::addRow("Alt+%s, %s, %s", qPrintable(keyName(letter)), field.second, let)
                    << letter << field.first << order;
            }
        }
    }
}

void TestAltShortcuts::heldShortcutLeavesTheFieldAndActsInBothOrders()
{
    QFETCH(int, letter);
    QFETCH(Field, field);
    QFETCH(LetGo, order);
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    const std::function<QString()> text = focusField(field);
    if (!text)
        return;
    const QString before = text();
    // What showing the page sent is not the shortcut's.
    QVERIFY(settle(arm));
    arm.clearReceived();

    const int releases = holdChord(w->windowHandle(), letter, order);

    QList<QByteArray> lines;
    if (g_QSerial.isOpen()) {
        QVERIFY2(settle(arm), "the device never got the lines the shortcut sent");
        lines = withoutMarks(arm.receivedLines());
    }
    // Both checks speak, so that a row names everything the user would have met.
    QStringList faults;
    if (text() != before)
        faults << QStringLiteral("the field reads \"%1\" instead of \"%2\"").arg(text(), before);
    const QString effect = effectFault(w, letter, lines, releases);
    if (!effect.isEmpty())
        faults << effect;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestAltShortcuts::otherKeysStillType_data()
{
    QTest::addColumn<Field>("field");
    QTest::newRow("console line") << Field::Console;
    QTest::newRow("code editor") << Field::CodeEditor;
    QTest::newRow("teaching cell") << Field::TeachCell;
}

void TestAltShortcuts::otherKeysStillType()
{
    // A plain letter, Alt with a letter of no shortcut, Alt+Shift with a shortcut's letter, and
    // plain S after a STOP whose Alt went up first: each types as a field types it.
    QFETCH(Field, field);
    MainWindow* w = m_bench->window();
    QWindow* window = w->windowHandle();
    const std::function<QString()> text = focusField(field);
    if (!text)
        return;
    const QString before = text();
    tap(window, Qt::Key_S);
    tap(window, Qt::Key_Q, Qt::AltModifier);
    key(window, QEvent::KeyPress, Qt::Key_B, Qt::AltModifier | Qt::ShiftModifier);
    key(window, QEvent::KeyRelease, Qt::Key_B, Qt::AltModifier | Qt::ShiftModifier);
    holdChord(window, Qt::Key_S, LetGo::AltFirst);
    tap(window, Qt::Key_S);
    const QString after = text();
    // The letters went in at the caret, whichever end of the text it was.
    QCOMPARE(after.size(), before.size() + 4);
    QVERIFY2(after.contains(QLatin1String("sqbs")),
        qPrintable(QStringLiteral("the field reads \"%1\"").arg(after)));
}

void TestAltShortcuts::webFieldKeepsItsText_data()
{
    QTest::addColumn<int>("letter");
    QTest::addColumn<LetGo>("order");
    for (int letter : ShortcutKeys) {
        QTest::addRow("Alt+%s, letter up first", qPrintable(keyName(letter)))
            << letter << LetGo::LetterFirst;
        QTest::addRow("Alt+%s, Alt up first", qPrintable(keyName(letter)))
            << letter << LetGo::AltFirst;
    }
}

void TestAltShortcuts::webFieldKeepsItsText()
{
    const QOpenGLContext* share = QOpenGLContext::globalShareContext();
    if (!share || !share->isValid())
        QSKIP("the block page needs a display with OpenGL (xvfb)");
    QFETCH(int, letter);
    QFETCH(LetGo, order);
    MainWindow* w = m_bench->window();
    QWindow* window = w->windowHandle();
    SimDevice& arm = *m_bench->arm();
    // The page loads blockly from the build's copy of the package.
    const QString vendor = m_bench->dir()->resPath(QStringLiteral("vendor"));
    if (!QFileInfo::exists(vendor))
        QVERIFY(QFile::link(QStringLiteral(ROVANA_BUILD_APP_DIR "/res/vendor"), vendor));
    w->resize(1362, 775);
    // Shown again only when a shortcut hid it: a view hidden and shown at once can be left
    // hidden for the web engine, which then drops every key.
    auto showPage = [w] {
        if (w->blocklyPage()->isHidden())
            w->ShowBlocklyPanel();
    };
    showPage();
    BlocklySpliter* host = w->blocklyPage()->host();
    QVERIFY(host->view());
    QTRY_COMPARE_WITH_TIMEOUT(host->getLoadState(), 2, 60000);
    QWebEnginePage* page = host->view()->page();
    auto value = [page] {
        return evaluate(page, QStringLiteral("document.getElementById('keys-field').value"))
            .toString();
    };
    // The web engine takes keys only once its view has come up and has the focus, a moment
    // after the widget has: a plain x is typed until one shows. Keys reach the page in order,
    // so what the field shows then is all that the keys before it typed.
    auto typeX = [&] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < WaitBoundMs) {
            tap(window, Qt::Key_X);
            if (QTest::qWaitFor([&] { return value().endsWith(QLatin1Char('x')); }, 500))
                return true;
        }
        return false;
    };
    auto focusField = [&] {
        showPage();
        host->view()->setFocus();
        return QTest::qWaitFor([&] { return evaluate(page, FocusWebField).toBool(); }, WaitBoundMs);
    };

    if (!g_QSerial.isOpen()) {
        // An earlier row's Alt+E closed it.
        const QSignalBlocker quiet(&g_QSerial);
        QVERIFY(g_QSerial.open(arm.portPath(), 115200));
    }
    // The field takes typed keys, and holds "12" again.
    QVERIFY2(focusField() && typeX() && focusField(), "the web field takes no keys");
    QVERIFY(settle(arm));
    arm.clearReceived();

    const int releases = holdChord(window, letter, order);

    QList<QByteArray> lines;
    if (g_QSerial.isOpen()) {
        QVERIFY2(settle(arm), "the device never got the lines the shortcut sent");
        lines = withoutMarks(arm.receivedLines());
    }
    const QString effect = effectFault(w, letter, lines, releases);
    // Focused again (a page shortcut hid it), without touching what the field holds.
    showPage();
    host->view()->setFocus();
    QVERIFY(evaluate(page, "document.getElementById('keys-field').focus(); true").toBool());
    QVERIFY2(typeX(), "a plain letter never reached the web field");
    QString typed = value();
    while (typed.endsWith(QLatin1Char('x')))
        typed.chop(1);
    QStringList faults;
    if (typed != QLatin1String("12"))
        faults << QStringLiteral("the field reads \"%1\" instead of \"12\"").arg(typed);
    if (!effect.isEmpty())
        faults << effect;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

QTEST_MAIN(TestAltShortcuts)
#include "tst_altshortcuts.moc"
