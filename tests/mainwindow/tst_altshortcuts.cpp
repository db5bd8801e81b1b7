// The window's Alt shortcuts as a keyboard delivers them: every key goes through the application
// to the field that has the focus, the letter is held until it repeats, and Alt is let go before
// or after it. No key of a shortcut reaches the field; STOP goes out on every release of S and
// every repeat, whatever the order; every other shortcut acts once per hold, however its repeats
// arrive, and only for a press the window saw. The program's dialogs lend STOP unless they bind
// Alt+S themselves. A hold whose press a dialog or a field had stays theirs until the key comes
// up: its repeats and release run no shortcut, even where the dialog's key closed it.
#include "mainwindow/mainwindow.h"

#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "drawing/drawingpanel.h"
#include "mainwindow/keyholds.h"
#include "panels/engineermode.h"
#include "panels/xmlpanel.h"
#include "params/paramdialog.h"
#include "params/paramdialogform.h"
#include "scripting/blocklyspliter.h"
#include "scripting/blocklywindow.h"
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "teach/teachpoint.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/mainwindow/devicefaults/faultbench.h"
#include "tests/mainwindow/devicefaults/teachrows.h"
#include "tests/support/tempwebstorage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

enum class Field { Console, CodeEditor, TeachCell };
enum class LetGo { LetterFirst, AltFirst };
// How a held letter's repeats arrive: marked as repeats, or as a plain release and a fresh press
// (a loaded machine), stamped by the window system or without a time stamp (built by a program).
enum class Repeats { Marked, Unmarked, Unstamped };

const int ShortcutKeys[] = { Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E, Qt::Key_H, Qt::Key_M,
    Qt::Key_N, Qt::Key_P, Qt::Key_S, Qt::Key_T, Qt::Key_Z };

// Repeats of the held letter while Alt is down, and after Alt was let go (Alt let go first).
constexpr int RepeatsWithAlt = 2;
constexpr int RepeatsAfterAlt = 1;

// The window system's clock for the keys (ms), as a keyboard spaces them: a person's keys a
// human gap apart, a held key's first repeat after the repeat delay and the next ones a repeat
// interval apart, each repeat a release and a press with one time stamp, as X11 sends them.
constexpr int HumanGapMs = 120;
constexpr int RepeatDelayMs = 500;
constexpr int RepeatIntervalMs = 33;
ulong s_keyClock = 1000000;
// Off: the keys carry no time stamp (0).
bool s_stamped = true;

// The clock moved on by ms: the next key's time stamp.
ulong later(int ms)
{
    s_keyClock += ulong(ms);
    return s_stamped ? s_keyClock : 0;
}

// A person lets a key go and presses it again: without time stamps only their arrival tells.
void humanGap()
{
    later(HumanGapMs);
    if (!s_stamped)
        QTest::qWait(HumanGapMs);
}

QString keyName(int key) { return QString(QChar(char('A' + (key - Qt::Key_A)))); }

// A key as the windowing system hands it to the window, with its time stamp: the shortcut check
// first (a press that a shortcut takes goes no further), then the window gives it to its focus
// widget. A letter or digit carries its text, Alt held or not, as X11 delivers it.
void deliver(QWindow* window, QEvent::Type type, int code, Qt::KeyboardModifiers mods, bool repeat,
    ulong stamp)
{
    QString text;
    if (code >= Qt::Key_A && code <= Qt::Key_Z)
        text = keyName(code).toLower();
    else if (code >= Qt::Key_0 && code <= Qt::Key_9)
        text = QString(QChar('0' + (code - Qt::Key_0)));
    else if (code == Qt::Key_Period)
        text = QStringLiteral(".");
    if (type == QEvent::KeyPress
        && qt_sendShortcutOverrideEvent(window, stamp, code, mods, text, repeat))
        return;
    QKeyEvent event(type, code, mods, text, repeat);
    event.setTimestamp(stamp);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(window, &event);
}

void key(QWindow* window, QEvent::Type type, int code, Qt::KeyboardModifiers mods,
    bool repeat = false, int afterMs = 20)
{
    deliver(window, type, code, mods, repeat, later(afterMs));
    QCoreApplication::processEvents();
}

void tap(QWindow* window, int code, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    key(window, QEvent::KeyPress, code, mods, false, HumanGapMs);
    key(window, QEvent::KeyRelease, code, mods, false, 60);
}

struct HoldWay {
    Repeats repeats = Repeats::Marked;
    int withAlt = RepeatsWithAlt;
    int afterAlt = RepeatsAfterAlt;
};

// A tap of the chord: no repeat.
constexpr HoldWay Tapped { Repeats::Marked, 0, 0 };

// Repeats of a letter held two seconds (the first after the repeat delay).
constexpr int TwoSecondsOfRepeats = (2000 - RepeatDelayMs) / RepeatIntervalMs + 1;

// The longest a repeat's press took to be handled after its release had been (ms), since it
// was last set to 0: keys without a time stamp are told apart by when they arrive, and a loaded
// machine may hold the thread between the two.
qint64 s_longestRepeatGapMs = 0;

// Alt down, the letter down and held until it repeats, both let go in the given order (with
// Alt first, the letter repeats on alone for a while). Answers the letter's releases, its
// repeated ones included. afterPress, once the letter is down, tells where its repeats and
// releases land from then on (the window that a dialog's key handed them to by closing it).
// One repeat of a held key: a release and a press back to back, as a keyboard's repeat reaches
// the program, both with the time stamp at (X11 gives the pair one).
void repeatKey(QWindow* window, int code, Qt::KeyboardModifiers mods, Repeats how, ulong at)
{
    const bool marked = how == Repeats::Marked;
    deliver(window, QEvent::KeyRelease, code, mods, marked, at);
    QElapsedTimer gap;
    gap.start();
    deliver(window, QEvent::KeyPress, code, mods, marked, at);
    s_longestRepeatGapMs = qMax(s_longestRepeatGapMs, gap.elapsed());
    QCoreApplication::processEvents();
}

// A repeat's release and press without time stamps reach the window together, as a keyboard's
// do, when the press was handled at most this long after the release: half the window's span
// for one hold, the other half left for what this side of the window cannot time.
constexpr int TogetherMs = KeyHolds::SameHoldMs / 2;
// Holds tried on a fresh window before a row gives up on a machine that keeps the thread from
// handling a repeat's two keys together.
constexpr int HoldAttempts = 5;

// The time stamp of a held key's next repeat: the first after the repeat delay.
ulong nextRepeat(int& repeats) { return later(repeats++ == 0 ? RepeatDelayMs : RepeatIntervalMs); }

// Alt down, then the letter with it.
void pressChord(QWindow* window, int letter)
{
    key(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, false, HumanGapMs);
    key(window, QEvent::KeyPress, letter, Qt::AltModifier);
}

// The letter of a chord pressed before, held until it repeats, and both let go in the given
// order (with Alt first, the letter repeats on alone for a while). Answers the letter's
// releases, its repeated ones included.
int holdAndLetGo(QWindow* window, int letter, LetGo order, HoldWay how = {})
{
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    int repeats = 0;
    for (int i = 0; i < how.withAlt; ++i)
        repeatKey(window, letter, alt, how.repeats, nextRepeat(repeats));
    if (order == LetGo::LetterFirst) {
        key(window, QEvent::KeyRelease, letter, alt, false, 60);
        key(window, QEvent::KeyRelease, Qt::Key_Alt, alt);
    } else {
        key(window, QEvent::KeyRelease, Qt::Key_Alt, alt, false, 60);
        for (int i = 0; i < how.afterAlt; ++i)
            repeatKey(window, letter, Qt::NoModifier, how.repeats, nextRepeat(repeats));
        key(window, QEvent::KeyRelease, letter, Qt::NoModifier);
    }
    return repeats + 1;
}

// Alt down, the letter down and held until it repeats, both let go in the given order. Answers
// the letter's releases. afterPress, once the letter is down, tells where its repeats and
// releases land from then on (the window that a dialog's key handed them to by closing it).
int holdChord(QWindow* window, int letter, LetGo order, HoldWay how = {},
    const std::function<QWindow*()>& afterPress = {})
{
    pressChord(window, letter);
    if (afterPress)
        window = afterPress();
    return holdAndLetGo(window, letter, order, how);
}

// A hurried STOP: S pressed a moment before Alt (typed by whatever has the focus), then both
// held while S repeats withAlt times, S let go first. beforeAlt runs once S went down alone.
// Every release of S from the first repeat's press on is the chord's: answers how many.
int hurriedStop(QWindow* window, Repeats how, int withAlt, const std::function<void()>& beforeAlt)
{
    constexpr int AltLaterMs = 150;
    key(window, QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, false, HumanGapMs);
    if (beforeAlt)
        beforeAlt();
    key(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, false, AltLaterMs);
    for (int i = 0; i < withAlt; ++i) {
        const ulong at = later(i == 0 ? RepeatDelayMs - AltLaterMs : RepeatIntervalMs);
        repeatKey(window, Qt::Key_S, Qt::AltModifier, how, at);
    }
    key(window, QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier);
    key(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    return withAlt;
}

// The ways a held key's repeats arrive, as the rows name them.
const QList<QPair<Repeats, const char*>>& repeatWays()
{
    static const QList<QPair<Repeats, const char*>> ways = { { Repeats::Marked, "repeats marked" },
        { Repeats::Unmarked, "repeats unmarked" }, { Repeats::Unstamped, "no stamps" } };
    return ways;
}

// A row for each kind and each way its repeats arrive: the kind's column, then "repeats".
template <class Kind>
void addRowsByRepeats(const QList<QPair<Kind, const char*>>& kinds, const char* held)
{
    for (const auto& kind : kinds) {
        for (const auto& way : repeatWays())
            QTest::addRow("%s%s, %s", kind.second, held, way.second) << kind.first << way.first;
    }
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
    // The marker is the test's own and moves nothing: a pose the jog panel knew stays known.
    const bool known = g_QSerial.poseWatch().isKnown();
    g_QSerial.send(QString::fromLatin1(mark));
    const bool arrived = received(arm, mark);
    if (known)
        g_QSerial.poseWatch().reset();
    return arrived;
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

// How often a shortcut acted, by the lines the device received and by how often the port was
// opened or closed meanwhile (Alt+E toggles it); -1 for a letter that sends nothing.
int timesActed(int letter, const QList<QByteArray>& lines, int toggles)
{
    switch (letter) {
    case Qt::Key_E:
        return toggles;
    case Qt::Key_H:
        return lines.count("$h");
    case Qt::Key_M:
        return lines.count(g_SysConfig.getGcodeCartesian().toUtf8())
            + lines.count(g_SysConfig.getGcodeAngle().toUtf8());
    case Qt::Key_N:
        return lines.count("!") + lines.count("~");
    case Qt::Key_S:
        return lines.count("%");
    case Qt::Key_Z:
        return lines.count("M21 G90 G00 X0 Y0 Z0 A0 B0 C0 F2000");
    default:
        return -1;
    }
}

// The port's openings and closings (failed openings included) that the link reported.
int portToggles(const QSignalSpy& link)
{
    int toggles = 0;
    for (const QList<QVariant>& message : link) {
        const int type = message.value(0).toInt();
        if (type == SerialOpened || type == SerialClosed)
            ++toggles;
    }
    return toggles;
}

// What the device received from the index on, without the test's marks and the lines that are
// none of the keys': the settings dump that opening the settings asks for, STOP's closing "$v"
// and the window's status queries.
QList<QByteArray> receivedFrom(const SimDevice& arm, int from)
{
    const QByteArray query = g_SysConfig.getGcodeQuery().toUtf8();
    QList<QByteArray> lines;
    const QList<QByteArray> all = arm.receivedLines().mid(from);
    for (const QByteArray& line : all) {
        if (!line.startsWith("MARK") && line != "$$" && line != "$v" && line != query)
            lines << line;
    }
    return lines;
}

QString joined(const QList<QByteArray>& lines)
{
    if (lines.isEmpty())
        return QStringLiteral("nothing");
    // A held key's lines: the first few say what they were.
    constexpr int Shown = 4;
    const QString shown
        = QStringLiteral("\"%1\"").arg(QString::fromUtf8(lines.mid(0, Shown).join("|")));
    return lines.size() <= Shown
        ? shown
        : QStringLiteral("%1 and %2 more").arg(shown).arg(lines.size() - Shown);
}

QList<QByteArray> stopLines(int count)
{
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i)
        lines << "%";
    return lines;
}

// Empty when the device got exactly the lines expected, else what it got.
QString linesFault(const QList<QByteArray>& lines, const QList<QByteArray>& expected)
{
    if (lines == expected)
        return QString();
    return QStringLiteral("the device got %1 instead of %2").arg(joined(lines), joined(expected));
}

// Shows window and waits until it is the active one.
bool activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitFor(
        [window] { return QApplication::activeWindow() == window; }, WaitBoundMs);
}

// The chord tapped afresh over window, after a person's pause: a fault unless it acted once.
QString freshTapFault(QWindow* window, SimDevice& arm, int letter)
{
    const int from = arm.receivedLines().size();
    humanGap();
    holdChord(window, letter, LetGo::LetterFirst, Tapped);
    if (!settle(arm)) {
        return QStringLiteral("the device never got the lines of Alt+%1 tapped afresh")
            .arg(keyName(letter));
    }
    const QList<QByteArray> tapped = receivedFrom(arm, from);
    const int acted = timesActed(letter, tapped, 0);
    if (acted == 1)
        return QString();
    return QStringLiteral("Alt+%1 tapped afresh acted %2 times, not once (the device got %3)")
        .arg(keyName(letter))
        .arg(acted)
        .arg(joined(tapped));
}

// Dialogs that bind a key of their own with Alt, or seem to and do not.
enum class OwnKey {
    BoxNo,
    BoxHome,
    FileSave,
    Action,
    Shortcut,
    Tab,
    LabelOfField,
    HiddenButton,
    DisabledButton,
    LabelAlone
};

struct KeyDialog {
    QDialog* dialog = nullptr; // a child of the window
    QLineEdit* field = nullptr; // to focus, holding "12"; null for none
    std::function<bool()> tookKey; // the dialog did what its own key does
};

// A dialog of the kind: whatever its Alt key does ends it accepted, so that a test sees it acted.
KeyDialog keyDialog(OwnKey kind, QWidget* parent, const QString& folder)
{
    KeyDialog made;
    auto plain = [&made, parent] {
        auto* dialog = new QDialog(parent);
        dialog->setWindowTitle(QStringLiteral("Speed"));
        auto* layout = new QVBoxLayout(dialog);
        made.field = new QLineEdit(QStringLiteral("12"), dialog);
        layout->addWidget(made.field);
        made.dialog = dialog;
        const QPointer<QDialog> guard(dialog);
        made.tookKey = [guard] { return guard && guard->result() == QDialog::Accepted; };
        return dialog;
    };
    auto button = [&plain](bool visible, bool enabled) {
        QDialog* dialog = plain();
        auto* save = new QPushButton(QStringLiteral("&Save"), dialog);
        dialog->layout()->addWidget(save);
        save->setVisible(visible);
        save->setEnabled(enabled);
        QObject::connect(save, &QPushButton::clicked, dialog, &QDialog::accept);
    };
    const QKeySequence altS(int(Qt::AltModifier) | Qt::Key_S);
    switch (kind) {
    case OwnKey::BoxNo:
    case OwnKey::BoxHome: {
        auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Teach"),
            QStringLiteral("Overwrite the taught points?"), QMessageBox::NoButton, parent);
        QPushButton* own = kind == OwnKey::BoxNo
            ? box->addButton(QStringLiteral("&No"), QMessageBox::NoRole)
            : box->addButton(QStringLiteral("&Home"), QMessageBox::ActionRole);
        box->addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
        made.dialog = box;
        const QPointer<QMessageBox> guard(box);
        made.tookKey = [guard, own] { return guard && guard->clickedButton() == own; };
        break;
    }
    case OwnKey::FileSave: {
        auto* files = new QFileDialog(parent, QStringLiteral("Save points"), folder);
        files->setOption(QFileDialog::DontUseNativeDialog);
        files->setAcceptMode(QFileDialog::AcceptSave);
        const QString path = folder + QStringLiteral("/points.txt");
        files->selectFile(path);
        made.dialog = files;
        const QPointer<QFileDialog> guard(files);
        made.tookKey = [guard, path] {
            return guard && guard->result() == QDialog::Accepted
                && guard->selectedFiles() == QStringList { path };
        };
        break;
    }
    case OwnKey::Action: {
        QDialog* dialog = plain();
        auto* action = new QAction(QStringLiteral("Stop here"), dialog);
        action->setShortcut(altS);
        dialog->addAction(action);
        QObject::connect(action, &QAction::triggered, dialog, &QDialog::accept);
        break;
    }
    case OwnKey::Shortcut: {
        QDialog* dialog = plain();
        auto* shortcut = new QShortcut(altS, dialog);
        QObject::connect(shortcut, &QShortcut::activated, dialog, &QDialog::accept);
        break;
    }
    case OwnKey::Tab: {
        QDialog* dialog = plain();
        auto* tabs = new QTabWidget(dialog);
        tabs->addTab(new QWidget(tabs), QStringLiteral("&General"));
        tabs->addTab(new QWidget(tabs), QStringLiteral("&Speed"));
        dialog->layout()->addWidget(tabs);
        QObject::connect(tabs, &QTabWidget::currentChanged, dialog, &QDialog::accept);
        break;
    }
    case OwnKey::LabelOfField: {
        QDialog* dialog = plain();
        auto* label = new QLabel(QStringLiteral("&Speed:"), dialog);
        auto* speed = new QLineEdit(dialog);
        label->setBuddy(speed);
        dialog->layout()->addWidget(label);
        dialog->layout()->addWidget(speed);
        QObject::connect(
            qApp, &QApplication::focusChanged, dialog, [dialog, speed](QWidget*, QWidget* now) {
                if (now == speed)
                    dialog->accept();
            });
        break;
    }
    case OwnKey::HiddenButton:
        button(false, true);
        break;
    case OwnKey::DisabledButton:
        button(true, false);
        break;
    case OwnKey::LabelAlone: {
        QDialog* dialog = plain();
        dialog->layout()->addWidget(new QLabel(QStringLiteral("&Speed"), dialog));
        break;
    }
    }
    return made;
}

enum class ProgramDialog { Settings, MessageBox };
// Where a hurried STOP is pressed: a field of the settings dialog, a field of its calibration
// page while calibrating, a message box (its button has the focus).
enum class HurriedIn { SettingsField, CalibrationField, MessageBox };
// A record that an S typed in a dialog left: let go there long ago, or its release went to
// another program. Then Alt+S over the window, pressed afresh or arriving as repeats only (its
// press went to another program).
enum class OldHold { LetGoLongAgo, ReleaseLost };
enum class LaterStop { RepeatsOnly, Tapped };
// A key whose press a dialog took, held on after the dialog closed: "&Yes" of the box that asks
// whether to replace a file, Return on a message box's default button.
enum class HeldThrough { ReplaceYes, ReturnOnBox };

// The pose fields of the jog panel that Return moves the arm with.
QLineEdit* jogField(XmlPanel* panel)
{
    const QList<QLineEdit*> edits = panel->findChildren<QLineEdit*>();
    for (QLineEdit* edit : edits) {
        if (edit->isVisible()
            && edit->property("myevent").toString().contains(QLatin1String("wheel")))
            return edit;
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(LetGo)
Q_DECLARE_METATYPE(Repeats)
Q_DECLARE_METATYPE(OwnKey)
Q_DECLARE_METATYPE(ProgramDialog)
Q_DECLARE_METATYPE(HurriedIn)
Q_DECLARE_METATYPE(OldHold)
Q_DECLARE_METATYPE(LaterStop)
Q_DECLARE_METATYPE(HeldThrough)

class TestAltShortcuts : public QObject {
    Q_OBJECT

    std::unique_ptr<FaultBench> m_bench;

    // Shows the field's page in the active window and focuses the field with some text in it.
    // Answers the field's text as a reader; null on failure (recorded).
    std::function<QString()> focusField(Field field);
    // One hold of Alt+letter (and, with tapAgain, a tap a person's gap later) in the console
    // field, its repeats unmarked: what went wrong, empty when the hold acted as it should.
    QStringList heldOnceFaults(int letter, LetGo order, bool tapAgain);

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
    void heldShortcutActsOncePerHold_data();
    void heldShortcutActsOncePerHold();
    void dialogKeepsItsOwnAltKey_data();
    void dialogKeepsItsOwnAltKey();
    void dialogsHeldKeyStaysTheDialogs_data();
    void dialogsHeldKeyStaysTheDialogs();
    void lostReleaseLeavesThePlainLetterTyping_data();
    void lostReleaseLeavesThePlainLetterTyping();
    void letterTypedThenAltIsTheChord_data();
    void letterTypedThenAltIsTheChord();
    void heldLetterTypesOnUnderItsFieldsPopup_data();
    void heldLetterTypesOnUnderItsFieldsPopup();
    void altSStopsFromTheProgramsDialogs_data();
    void altSStopsFromTheProgramsDialogs();
    void hurriedStopFromTheProgramsDialogs_data();
    void hurriedStopFromTheProgramsDialogs();
    void noOldHoldEatsALaterStop_data();
    void noOldHoldEatsALaterStop();
    void saveDialogsCompleterListKeepsAltS_data();
    void saveDialogsCompleterListKeepsAltS();
    void keyHeldThroughADialogActsOnNothingBehindIt_data();
    void keyHeldThroughADialogActsOnNothingBehindIt();
    void comboListKeepsItsDialogsAltS_data();
    void comboListKeepsItsDialogsAltS();
};

void TestAltShortcuts::initTestCase()
{
    // The web storage of this run only.
    QVERIFY(!TempWebStorage::use().isEmpty());
    // The link reads the device's answers, as main has it do.
    g_QSerial.init();
    // The simulated device does not reset when its port opens, as a board does.
    QSerial::timing().settleMs = 50;
}

void TestAltShortcuts::init()
{
    s_stamped = true;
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

void TestAltShortcuts::heldShortcutActsOncePerHold_data()
{
    QTest::addColumn<int>("letter");
    QTest::addColumn<Repeats>("repeats");
    QTest::addColumn<LetGo>("order");
    QTest::addColumn<bool>("tapAgain");
    for (Repeats repeats : { Repeats::Unmarked, Repeats::Unstamped }) {
        const char* how = repeats == Repeats::Unmarked ? "repeats unmarked, one stamp each"
                                                       : "repeats unmarked, no stamps";
        for (int letter : { Qt::Key_E, Qt::Key_H, Qt::Key_M, Qt::Key_N, Qt::Key_Z }) {
            const QByteArray name = keyName(letter).toLatin1();
            QTest::addRow("Alt+%s held, %s, letter up first", name.constData(), how)
                << letter << repeats << LetGo::LetterFirst << false;
            QTest::addRow("Alt+%s held, %s, Alt up first", name.constData(), how)
                << letter << repeats << LetGo::AltFirst << false;
            QTest::addRow("Alt+%s held, %s, then tapped again", name.constData(), how)
                << letter << repeats << LetGo::LetterFirst << true;
        }
        // STOP on every release; after Alt came up, the letter's repeats still are STOP's.
        QTest::addRow("Alt+S held, %s, Alt up first", how)
            << int(Qt::Key_S) << repeats << LetGo::AltFirst << false;
        QTest::addRow("Alt+S held, %s, Alt up first, then tapped again", how)
            << int(Qt::Key_S) << repeats << LetGo::AltFirst << true;
    }
}

void TestAltShortcuts::heldShortcutActsOncePerHold()
{
    // A held shortcut's repeats come as a release and a fresh press that Qt did not mark (a
    // loaded machine), one time stamp for the pair or none at all: the hold acts once, STOP on
    // every release; a second press a person's gap later acts again.
    QFETCH(int, letter);
    QFETCH(Repeats, repeats);
    QFETCH(LetGo, order);
    QFETCH(bool, tapAgain);
    // Without stamps the window knows a repeat's press only by its arrival right behind the
    // release. A hold whose pair the machine delivered further apart is no such repeat: it does
    // not count, and is held again on a fresh window.
    for (int attempt = 1;; ++attempt) {
        s_stamped = repeats != Repeats::Unstamped;
        s_longestRepeatGapMs = 0;
        QStringList faults = heldOnceFaults(letter, order, tapAgain);
        if (QTest::currentTestFailed())
            return;
        const bool apart = !s_stamped && s_longestRepeatGapMs > TogetherMs;
        if (!faults.isEmpty() && apart && attempt < HoldAttempts) {
            qInfo("hold %d: a repeat's press was handled %lld ms after its release; again on a "
                  "fresh window",
                attempt, s_longestRepeatGapMs);
            m_bench.reset();
            init();
            if (QTest::currentTestFailed())
                return;
            continue;
        }
        if (apart)
            faults << QStringLiteral("every hold had a repeat's press handled more than %1 ms "
                                     "after its release")
                          .arg(TogetherMs);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
        return;
    }
}

QStringList TestAltShortcuts::heldOnceFaults(int letter, LetGo order, bool tapAgain)
{
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    QWindow* window = w->windowHandle();
    // Alt+E opens the device's port again, not whichever the system listed first.
    w->selectPortQuietly(arm.portPath());
    const std::function<QString()> text = focusField(Field::Console);
    if (!text)
        return {};
    const QString before = text();
    if (!settle(arm)) {
        QTest::qFail("the device never got the marker line", __FILE__, __LINE__);
        return {};
    }
    arm.clearReceived();
    ModalAnswerer answerer;
    QSignalSpy link(&g_QSerial, &QSerial::sigMessage);

    int releases = holdChord(window, letter, order, HoldWay { Repeats::Unmarked });
    if (tapAgain) {
        humanGap();
        releases += holdChord(window, letter, LetGo::LetterFirst, Tapped);
    }

    QList<QByteArray> lines;
    if (g_QSerial.isOpen()) {
        if (!settle(arm)) {
            QTest::qFail("the device never got the lines the shortcut sent", __FILE__, __LINE__);
            return {};
        }
        lines = withoutMarks(arm.receivedLines());
    }
    const int expected = letter == Qt::Key_S ? releases : (tapAgain ? 2 : 1);
    const int acted = timesActed(letter, lines, portToggles(link));
    QStringList faults;
    if (text() != before)
        faults << QStringLiteral("the field reads \"%1\" instead of \"%2\"").arg(text(), before);
    if (acted != expected) {
        faults << QStringLiteral("Alt+%1 acted %2 times, not %3 (the device got %4)")
                      .arg(keyName(letter))
                      .arg(acted)
                      .arg(expected)
                      .arg(joined(lines));
    }
    for (const ModalAnswerer::Seen& seen : answerer.unexpected())
        faults << QStringLiteral("a dialog came up: \"%1\"").arg(seen.text);
    return faults;
}

void TestAltShortcuts::dialogKeepsItsOwnAltKey_data()
{
    QTest::addColumn<OwnKey>("kind");
    QTest::addColumn<int>("letter");
    QTest::addColumn<bool>("keeps");
    // The dialog's key ends it; the letter and Alt come up over the window.
    QTest::newRow("message box's &No, Alt+N") << OwnKey::BoxNo << int(Qt::Key_N) << true;
    QTest::newRow("message box's &Home, Alt+H") << OwnKey::BoxHome << int(Qt::Key_H) << true;
    QTest::newRow("file dialog's &Save, Alt+S") << OwnKey::FileSave << int(Qt::Key_S) << true;
    QTest::newRow("action on Alt+S") << OwnKey::Action << int(Qt::Key_S) << true;
    QTest::newRow("shortcut on Alt+S") << OwnKey::Shortcut << int(Qt::Key_S) << true;
    QTest::newRow("tab &Speed") << OwnKey::Tab << int(Qt::Key_S) << true;
    QTest::newRow("label &Speed of a field") << OwnKey::LabelOfField << int(Qt::Key_S) << true;
    // Nothing of the dialog acts on Alt+S: it is STOP there, and types nothing.
    QTest::newRow("hidden &Save button") << OwnKey::HiddenButton << int(Qt::Key_S) << false;
    QTest::newRow("disabled &Save button") << OwnKey::DisabledButton << int(Qt::Key_S) << false;
    QTest::newRow("label &Speed of no field") << OwnKey::LabelAlone << int(Qt::Key_S) << false;
}

void TestAltShortcuts::dialogKeepsItsOwnAltKey()
{
    QFETCH(OwnKey, kind);
    QFETCH(int, letter);
    QFETCH(bool, keeps);
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    const std::function<QString()> text = focusField(Field::Console);
    if (!text)
        return;
    const QString before = text();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const KeyDialog made = keyDialog(kind, w, folder.path());
    const std::unique_ptr<QDialog> owner(made.dialog);
    QVERIFY(activate(made.dialog));
    if (made.field) {
        made.field->setFocus();
        QCOMPARE(QApplication::focusWidget(), made.field);
    }
    QVERIFY(settle(arm));
    arm.clearReceived();

    QWindow* box = made.dialog->windowHandle();
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    key(box, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, false, HumanGapMs);
    key(box, QEvent::KeyPress, letter, alt);
    QStringList faults;
    // A button's mnemonic clicks a moment after the press.
    if (keeps && !QTest::qWaitFor([&made] { return !made.dialog->isVisible(); }, WaitBoundMs))
        faults << QStringLiteral("the dialog did not take its key");
    QWindow* up = made.dialog->isVisible() ? box : w->windowHandle();
    key(up, QEvent::KeyRelease, letter, alt, false, 60);
    key(up, QEvent::KeyRelease, Qt::Key_Alt, alt);

    QVERIFY2(settle(arm), "the device never got the lines the keys sent");
    const QList<QByteArray> lines = withoutMarks(arm.receivedLines());
    const QString sent = linesFault(lines, stopLines(keeps ? 0 : 1));
    if (!sent.isEmpty())
        faults << sent;
    if (made.tookKey() != keeps) {
        faults << (keeps ? QStringLiteral("the dialog's own key did not act")
                         : QStringLiteral("the dialog acted on Alt+S"));
    }
    if (!keeps && !made.dialog->isVisible())
        faults << QStringLiteral("the dialog closed");
    if (made.field && made.field->text() != QLatin1String("12"))
        faults << QStringLiteral("the dialog's field reads \"%1\"").arg(made.field->text());
    if (text() != before)
        faults << QStringLiteral("the window's field reads \"%1\"").arg(text());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestAltShortcuts::dialogsHeldKeyStaysTheDialogs_data()
{
    QTest::addColumn<OwnKey>("kind");
    QTest::addColumn<int>("letter");
    QTest::addColumn<Repeats>("repeats");
    QTest::addColumn<LetGo>("order");
    const struct {
        OwnKey kind;
        int letter;
        const char* name;
    } dialogs[] = { { OwnKey::FileSave, Qt::Key_S, "file dialog's &Save, a name typed, Alt+S" },
        { OwnKey::BoxNo, Qt::Key_N, "message box's &No, Alt+N" },
        { OwnKey::BoxHome, Qt::Key_H, "message box's &Home, Alt+H" } };
    for (const auto& dialog : dialogs) {
        for (const auto& way : repeatWays()) {
            for (LetGo order : { LetGo::LetterFirst, LetGo::AltFirst }) {
                QTest::addRow("%s, held 2 s, %s, %s", dialog.name, way.second,
                    order == LetGo::LetterFirst ? "letter up first" : "Alt up first")
                    << dialog.kind << dialog.letter << way.first << order;
            }
        }
    }
}

void TestAltShortcuts::dialogsHeldKeyStaysTheDialogs()
{
    // The dialog's own key closes it at once; the key stays down past the repeat delay, and
    // its repeats and release come to the window. The hold is the dialog's until the key comes
    // up: it acts on nothing and types nothing. The chord tapped afresh acts once.
    QFETCH(OwnKey, kind);
    QFETCH(int, letter);
    QFETCH(Repeats, repeats);
    QFETCH(LetGo, order);
    s_stamped = repeats != Repeats::Unstamped;
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    const std::function<QString()> text = focusField(Field::Console);
    if (!text)
        return;
    const QString before = text();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const KeyDialog made = keyDialog(kind, w, folder.path());
    const std::unique_ptr<QDialog> owner(made.dialog);
    QVERIFY(activate(made.dialog));
    QWindow* box = made.dialog->windowHandle();
    std::function<bool()> tookKey = made.tookKey;
    if (kind == OwnKey::FileSave) {
        // The name typed as a person types it: its letters, shortcut letters among them, are
        // the dialog's field's.
        auto* files = qobject_cast<QFileDialog*>(made.dialog);
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->clear();
        for (int typed : { Qt::Key_P, Qt::Key_I, Qt::Key_C, Qt::Key_K, Qt::Key_S })
            tap(box, typed);
        QCOMPARE(name->text(), QStringLiteral("picks"));
        humanGap();
        const QString path = folder.path() + QStringLiteral("/picks");
        tookKey = [guard = QPointer<QFileDialog>(files), path] {
            return guard && guard->result() == QDialog::Accepted
                && guard->selectedFiles() == QStringList { path };
        };
    }
    QVERIFY(settle(arm));
    const int from = arm.receivedLines().size();

    QStringList faults;
    HoldWay held { repeats, TwoSecondsOfRepeats, RepeatsAfterAlt };
    if (order == LetGo::AltFirst)
        held = HoldWay { repeats, TwoSecondsOfRepeats / 2, TwoSecondsOfRepeats / 2 };
    holdChord(box, letter, order, held, [&] {
        // A button's mnemonic clicks a moment after the press.
        if (!QTest::qWaitFor([&made] { return !made.dialog->isVisible(); }, WaitBoundMs))
            faults << QStringLiteral("the dialog did not take its key");
        return made.dialog->isVisible() ? box : w->windowHandle();
    });
    if (!tookKey())
        faults << QStringLiteral("the dialog's own key did not act");
    QVERIFY(settle(arm));
    const QList<QByteArray> lines = receivedFrom(arm, from);
    if (!lines.isEmpty())
        faults << QStringLiteral("the held key sent %1").arg(joined(lines));
    if (text() != before)
        faults << QStringLiteral("the window's field reads \"%1\"").arg(text());

    // A fresh press over the window is the window's.
    ModalAnswerer answerer;
    const QString tap = freshTapFault(w->windowHandle(), arm, letter);
    if (!tap.isEmpty())
        faults << tap;
    for (const ModalAnswerer::Seen& seen : answerer.unexpected())
        faults << QStringLiteral("a dialog came up: \"%1\"").arg(seen.text);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestAltShortcuts::lostReleaseLeavesThePlainLetterTyping_data()
{
    QTest::addColumn<int>("letter");
    QTest::addColumn<bool>("stamped");
    for (int letter : { Qt::Key_S, Qt::Key_N }) {
        for (bool stamped : { true, false }) {
            QTest::addRow(
                "Alt+%s, %s", qPrintable(keyName(letter)), stamped ? "stamped" : "no stamps")
                << letter << stamped;
        }
    }
}

void TestAltShortcuts::lostReleaseLeavesThePlainLetterTyping()
{
    // The window took Alt+letter, and the keys came up over another program: the window never
    // sees the release. The plain letter typed next is the field's and acts on nothing; the
    // chord pressed afresh then acts once.
    QFETCH(int, letter);
    QFETCH(bool, stamped);
    s_stamped = stamped;
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    QWindow* window = w->windowHandle();
    const std::function<QString()> text = focusField(Field::Console);
    if (!text)
        return;
    const QString before = text();
    QVERIFY(settle(arm));
    const int from = arm.receivedLines().size();
    ModalAnswerer answerer;

    key(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, false, HumanGapMs);
    key(window, QEvent::KeyPress, letter, Qt::AltModifier);
    humanGap();
    tap(window, letter);
    QVERIFY(settle(arm));
    QStringList faults;
    const QList<QByteArray> lines = receivedFrom(arm, from);
    if (!lines.isEmpty())
        faults << QStringLiteral("the plain letter sent %1").arg(joined(lines));
    const QString typed = before + keyName(letter).toLower();
    if (text() != typed)
        faults << QStringLiteral("the field reads \"%1\" instead of \"%2\"").arg(text(), typed);

    const QString tap = freshTapFault(window, arm, letter);
    if (!tap.isEmpty())
        faults << tap;
    if (text() != typed)
        faults << QStringLiteral("the field reads \"%1\" after the chord").arg(text());
    for (const ModalAnswerer::Seen& seen : answerer.unexpected())
        faults << QStringLiteral("a dialog came up: \"%1\"").arg(seen.text);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestAltShortcuts::letterTypedThenAltIsTheChord_data()
{
    QTest::addColumn<Repeats>("repeats");
    QTest::newRow("marked repeats") << Repeats::Marked;
    QTest::newRow("unmarked repeats") << Repeats::Unmarked;
    QTest::newRow("no stamps") << Repeats::Unstamped;
}

void TestAltShortcuts::letterTypedThenAltIsTheChord()
{
    // S pressed a little before Alt in the window's own field (a hurried STOP): the letter types,
    // and once Alt joins it the held chord is the window's, so its repeats stop the arm. Only a
    // hold begun in another window keeps the window's shortcuts from it.
    QFETCH(Repeats, repeats);
    s_stamped = repeats != Repeats::Unstamped;
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    QWindow* window = w->windowHandle();
    const std::function<QString()> text = focusField(Field::Console);
    if (!text)
        return;
    const QString before = text();
    QVERIFY(settle(arm));
    const int from = arm.receivedLines().size();

    int repeated = 0;
    key(window, QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, false, HumanGapMs);
    repeatKey(window, Qt::Key_S, Qt::NoModifier, repeats, nextRepeat(repeated));
    key(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, false, 10);
    for (int i = 0; i < 3; ++i)
        repeatKey(window, Qt::Key_S, Qt::AltModifier, repeats, nextRepeat(repeated));
    key(window, QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier);
    key(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(settle(arm));
    const QList<QByteArray> lines = receivedFrom(arm, from);
    QVERIFY2(lines.contains("%"),
        qPrintable(QStringLiteral("S held, then Alt: the device got %1, no STOP").arg(joined(lines))));
    QCOMPARE(text(), before + QStringLiteral("ss"));
}

void TestAltShortcuts::heldLetterTypesOnUnderItsFieldsPopup_data()
{
    QTest::addColumn<Repeats>("repeats");
    QTest::newRow("repeats marked") << Repeats::Marked;
    QTest::newRow("repeats unmarked") << Repeats::Unmarked;
    QTest::newRow("no stamps") << Repeats::Unstamped;
}

void TestAltShortcuts::heldLetterTypesOnUnderItsFieldsPopup()
{
    // A plain S held in a dialog's field: its completer pops up a list, which takes the keys
    // and hands them to the field. The list is the field's window's, and so is the hold: the
    // repeats type on.
    QFETCH(Repeats, repeats);
    s_stamped = repeats != Repeats::Unstamped;
    QDialog dialog(m_bench->window());
    auto* layout = new QVBoxLayout(&dialog);
    auto* field = new QLineEdit(&dialog);
    layout->addWidget(field);
    const QString name(16, QLatin1Char('s'));
    auto* completer
        = new QCompleter(QStringList { name + QLatin1String(".txt"), name + ".csv" }, field);
    field->setCompleter(completer);
    QVERIFY(activate(&dialog));
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);

    // The keys go to the list while it shows, as its grab of the keyboard has them.
    auto target = [&] {
        QWidget* list = completer->popup();
        return list->isVisible() ? list->windowHandle() : dialog.windowHandle();
    };
    constexpr int Repeated = 6;
    key(target(), QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, false, HumanGapMs);
    QTRY_VERIFY_WITH_TIMEOUT(completer->popup()->isVisible(), WaitBoundMs);
    int repeated = 0;
    for (int i = 0; i < Repeated; ++i)
        repeatKey(target(), Qt::Key_S, Qt::NoModifier, repeats, nextRepeat(repeated));
    key(target(), QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier);
    QVERIFY2(field->text() == QString(Repeated + 1, QLatin1Char('s')),
        qPrintable(QStringLiteral("the field reads \"%1\" after %2 presses of S")
                       .arg(field->text())
                       .arg(Repeated + 1)));
}

void TestAltShortcuts::altSStopsFromTheProgramsDialogs_data()
{
    QTest::addColumn<ProgramDialog>("kind");
    QTest::addColumn<LetGo>("order");
    QTest::addColumn<bool>("held");
    const QList<QPair<ProgramDialog, const char*>> dialogs
        = { { ProgramDialog::Settings, "settings dialog" },
              { ProgramDialog::MessageBox, "running-script question" } };
    for (const auto& dialog : dialogs) {
        for (bool held : { false, true }) {
            for (LetGo order : { LetGo::LetterFirst, LetGo::AltFirst }) {
                QTest::addRow("%s, %s, %s", dialog.second, held ? "held" : "tapped",
                    order == LetGo::LetterFirst ? "letter up first" : "Alt up first")
                    << dialog.first << order << held;
            }
        }
    }
}

void TestAltShortcuts::altSStopsFromTheProgramsDialogs()
{
    // A teaching run waits for an answer that never comes while a modal dialog of the program
    // is open: Alt+S there is STOP, as in the window. The dialog's other keys stay its own:
    // Alt+Q and Alt+N type into its field and send nothing, the calibration page's digits jog.
    QFETCH(ProgramDialog, kind);
    QFETCH(LetGo, order);
    QFETCH(bool, held);
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    WndTeach* page = w->teachPage();
    QVERIFY(page);
    appendTeachPoints(*page, 3);
    // Its second point's answer never comes.
    arm.setReply("M21 G90 G00 X2.00 Y0.00 Z0.00 A0.00 B0.00 C0.00 F2000.00", SimReply::silence());
    arm.clearReceived();

    QStringList faults;
    ModalAnswerer answerer;
    answerer.setTimeout(WaitBoundMs);
    answerer.call([&](QWidget* shown) {
        auto* dialog = qobject_cast<QDialog*>(shown);
        QVERIFY(dialog);
        const auto end = qScopeGuard([dialog] { dialog->reject(); });
        QVERIFY(activate(dialog));
        QWindow* window = dialog->windowHandle();
        ParamDialog* settings = kind == ProgramDialog::Settings ? w->settingsDialog() : nullptr;
        QLineEdit* field = settings ? settings->form()->lineditbaseToolx : nullptr;
        if (field) {
            field->setFocus();
            QCOMPARE(QApplication::focusWidget(), field);
        }
        const QString before = field ? field->text() : QString();
        const int from = arm.receivedLines().size();

        holdChord(window, Qt::Key_Q, LetGo::LetterFirst, Tapped);
        holdChord(window, Qt::Key_N, LetGo::LetterFirst, Tapped);
        const int releases
            = holdChord(window, Qt::Key_S, order, held ? HoldWay { Repeats::Unmarked } : Tapped);
        if (!received(arm, "%", releases))
            faults << QStringLiteral("no STOP reached the device");
        QVERIFY(settle(arm));
        const QList<QByteArray> lines = receivedFrom(arm, from);
        const QString sent = linesFault(lines, stopLines(releases));
        if (!sent.isEmpty())
            faults << sent;
        if (field && field->text() != before + QLatin1String("qn")) {
            faults << QStringLiteral("the field reads \"%1\" instead of \"%2qn\"")
                          .arg(field->text(), before);
        }
        if (!dialog->isVisible())
            faults << QStringLiteral("STOP closed the dialog");
        if (!settings)
            return;

        // Calibrating (Start without its question), a button focused: 1 is J1+, Alt+1 J1-.
        Ui_ParamDialog* form = settings->form();
        form->btnLeftCalibration->click();
        form->widgetCalibration->setEnabled(true);
        form->btnStep_2->setFocus();
        QCOMPARE(QApplication::focusWidget(), form->btnStep_2);
        const int jogFrom = arm.receivedLines().size();
        tap(window, Qt::Key_1);
        holdChord(window, Qt::Key_1, LetGo::LetterFirst, Tapped);
        QVERIFY(settle(arm));
        const QList<QByteArray> jogs = receivedFrom(arm, jogFrom);
        const QList<QByteArray> moves { "M21 G90 G00 X2 F2000.00", "M21 G90 G00 X0 F2000.00" };
        if (jogs != moves) {
            faults << QStringLiteral("the calibration keys sent %1 instead of %2")
                          .arg(joined(jogs), joined(moves));
        }
    });

    // The player waits for its answer in a loop of its own: the dialog opens inside it, as a
    // timer or a device's line opens one, and the player sees the stop once the dialog's keys
    // are handled and the dialog is closed.
    QTimer open;
    QObject::connect(&open, &QTimer::timeout, w, [&] {
        if (arm.receivedLines().size() < 2)
            return;
        open.stop();
        if (kind == ProgramDialog::Settings) {
            w->OnSettings();
        } else {
            XMessageBox::question(w->pythonPage(), QStringLiteral("Run Script"),
                QStringLiteral("Script demo.py is running, force end?"));
        }
    });
    // A run that went on is stopped on its page, so that the row ends.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, page, [&] {
        if (!page->isRunning())
            return;
        faults << QStringLiteral("the teaching run went on");
        page->form()->BtnStop->click();
    });
    open.start(10);
    page->form()->BtnRun->click();
    rescue.start(WaitBoundMs);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isRunning(), 2 * WaitBoundMs);
    QVERIFY2(answerer.allAnswered() && answerer.errors().isEmpty(),
        qPrintable(answerer.errors().join(QLatin1String("; "))));
    for (const ModalAnswerer::Seen& seen : answerer.unexpected())
        faults << QStringLiteral("a dialog came up: \"%1\"").arg(seen.text);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestAltShortcuts::hurriedStopFromTheProgramsDialogs_data()
{
    QTest::addColumn<HurriedIn>("where");
    QTest::addColumn<Repeats>("repeats");
    addRowsByRepeats<HurriedIn>({ { HurriedIn::SettingsField, "settings dialog's field" },
                                    { HurriedIn::CalibrationField, "calibration field" },
                                    { HurriedIn::MessageBox, "message box" } },
        "");
}

void TestAltShortcuts::hurriedStopFromTheProgramsDialogs()
{
    // S a moment before Alt, both held, in a dialog of the program that lends STOP: the letter
    // types where the focus is, and once Alt joins it the held chord stops the arm on every
    // release, as in the window.
    QFETCH(HurriedIn, where);
    QFETCH(Repeats, repeats);
    s_stamped = repeats != Repeats::Unstamped;
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    QStringList faults;
    ModalAnswerer answerer;
    answerer.setTimeout(WaitBoundMs);
    answerer.call([&](QWidget* shown) {
        auto* dialog = qobject_cast<QDialog*>(shown);
        QVERIFY(dialog);
        const auto end = qScopeGuard([dialog] { dialog->reject(); });
        QVERIFY(activate(dialog));
        QLineEdit* field = nullptr;
        if (where != HurriedIn::MessageBox) {
            Ui_ParamDialog* form = w->settingsDialog()->form();
            field = form->lineditbaseToolx;
            if (where == HurriedIn::CalibrationField) {
                // Calibrating (Start without its question).
                form->btnLeftCalibration->click();
                form->widgetCalibration->setEnabled(true);
                field = form->lineeditMoveNumber[1];
            }
            field->setFocus();
            QCOMPARE(QApplication::focusWidget(), field);
        }
        QVERIFY(settle(arm));
        const int from = arm.receivedLines().size();
        QString typed;
        constexpr int HeldRepeats = 30;
        const int stops = hurriedStop(dialog->windowHandle(), repeats, HeldRepeats,
            [&] { typed = field ? field->text() : QString(); });
        QVERIFY(settle(arm));
        const QString sent = linesFault(receivedFrom(arm, from), stopLines(stops));
        if (!sent.isEmpty())
            faults << sent;
        if (field && field->text() != typed) {
            faults << QStringLiteral("the field reads \"%1\" instead of \"%2\"")
                          .arg(field->text(), typed);
        }
        if (!dialog->isVisible())
            faults << QStringLiteral("STOP closed the dialog");
    });
    if (where == HurriedIn::MessageBox) {
        XMessageBox::question(w->pythonPage(), QStringLiteral("Run Script"),
            QStringLiteral("Script demo.py is running, force end?"));
    } else {
        w->OnSettings();
    }
    QVERIFY2(answerer.allAnswered() && answerer.errors().isEmpty(),
        qPrintable(answerer.errors().join(QLatin1String("; "))));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestAltShortcuts::noOldHoldEatsALaterStop_data()
{
    QTest::addColumn<OldHold>("old");
    QTest::addColumn<LaterStop>("then");
    QTest::addColumn<bool>("stamped");
    QTest::newRow("s let go in a dialog minutes before, Alt+S repeats only")
        << OldHold::LetGoLongAgo << LaterStop::RepeatsOnly << true;
    QTest::newRow("s let go in a dialog a moment before, Alt+S repeats only, no stamps")
        << OldHold::LetGoLongAgo << LaterStop::RepeatsOnly << false;
    QTest::newRow("s released over another program, Alt+S tapped")
        << OldHold::ReleaseLost << LaterStop::Tapped << true;
    QTest::newRow("s released over another program, Alt+S tapped, no stamps")
        << OldHold::ReleaseLost << LaterStop::Tapped << false;
    QTest::newRow("s released over another program minutes before, Alt+S repeats only")
        << OldHold::ReleaseLost << LaterStop::RepeatsOnly << true;
}

void TestAltShortcuts::noOldHoldEatsALaterStop()
{
    // An S typed in a dialog's field leaves its hold behind once the key came up, wherever it
    // came up. Alt+S held over the window later is STOP on every release, also where its press
    // went to another program and only its repeats arrive; tapped afresh, it stops once.
    QFETCH(OldHold, old);
    QFETCH(LaterStop, then);
    QFETCH(bool, stamped);
    s_stamped = stamped;
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    QWindow* window = w->windowHandle();
    const std::function<QString()> text = focusField(Field::Console);
    if (!text)
        return;
    const QString before = text();
    {
        QTemporaryDir folder;
        const KeyDialog made = keyDialog(OwnKey::HiddenButton, w, folder.path());
        const std::unique_ptr<QDialog> owner(made.dialog);
        QVERIFY(activate(made.dialog));
        made.field->setFocus();
        QWindow* box = made.dialog->windowHandle();
        key(box, QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, false, HumanGapMs);
        if (old == OldHold::LetGoLongAgo)
            key(box, QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, false, 60);
        QCOMPARE(made.field->text(), QStringLiteral("12s"));
    }
    QVERIFY(activate(w));
    // Minutes by the keys' clock; without stamps only a person's pause tells.
    later(3 * 60 * 1000);
    humanGap();
    QVERIFY(settle(arm));
    const int from = arm.receivedLines().size();

    int stops = 1;
    if (then == LaterStop::Tapped) {
        holdChord(window, Qt::Key_S, LetGo::LetterFirst, Tapped);
    } else {
        // The first repeat's release belongs to the press the window never saw.
        constexpr int Repeated = 5;
        key(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, false, HumanGapMs);
        int repeated = 0;
        for (int i = 0; i < Repeated; ++i)
            repeatKey(window, Qt::Key_S, Qt::AltModifier, Repeats::Marked, nextRepeat(repeated));
        key(window, QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier);
        key(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        stops = Repeated;
    }
    QVERIFY(settle(arm));
    QStringList faults;
    const QString sent = linesFault(receivedFrom(arm, from), stopLines(stops));
    if (!sent.isEmpty())
        faults << sent;
    if (text() != before)
        faults << QStringLiteral("the window's field reads \"%1\"").arg(text());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestAltShortcuts::saveDialogsCompleterListKeepsAltS_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("held");
    for (bool existing : { false, true }) {
        for (bool held : { false, true }) {
            QTest::addRow("%s, Alt+S %s",
                existing ? "the name of a file there" : "a new name the list completes",
                held ? "held 2 s" : "tapped")
                << existing << held;
        }
    }
}

void TestAltShortcuts::saveDialogsCompleterListKeepsAltS()
{
    // A name typed in a Save dialog opens its completer list under the field. The list is the
    // dialog's: Alt+S is the dialog's "&Save" there too, and stops nothing, held or tapped.
    QFETCH(bool, existing);
    QFETCH(bool, held);
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    const std::function<QString()> text = focusField(Field::Console);
    if (!text)
        return;
    const QString before = text();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("picks.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const KeyDialog made = keyDialog(OwnKey::FileSave, w, folder.path());
    const std::unique_ptr<QDialog> owner(made.dialog);
    auto* files = qobject_cast<QFileDialog*>(made.dialog);
    QVERIFY(activate(files));
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name && name->completer());
    name->setFocus();
    name->clear();
    // The keys go to the list while it shows, as its grab of the keyboard has them.
    QWidget* list = name->completer()->popup();
    auto target = [&] { return list->isVisible() ? list->windowHandle() : files->windowHandle(); };
    QList<int> letters { Qt::Key_P, Qt::Key_I, Qt::Key_C, Qt::Key_K, Qt::Key_S };
    if (existing)
        letters << Qt::Key_Period << Qt::Key_T << Qt::Key_X << Qt::Key_T;
    for (int letter : letters)
        tap(target(), letter);
    const QString typed = existing ? QStringLiteral("picks.txt") : QStringLiteral("picks");
    QCOMPARE(name->text(), typed);
    QTRY_VERIFY2_WITH_TIMEOUT(list->isVisible(), "the completer list did not open", WaitBoundMs);
    humanGap();
    const QString path = folder.filePath(typed);
    QVERIFY(settle(arm));
    const int from = arm.receivedLines().size();

    ModalAnswerer answerer;
    // The list is no stray popup to close.
    answerer.setRejectUnexpected(false);
    // Qt's question whether to replace the file: yes.
    if (existing)
        answerer.clickStandardButton(QMessageBox::Yes);
    QStringList faults;
    const HoldWay how = held ? HoldWay { Repeats::Marked, TwoSecondsOfRepeats, 0 } : Tapped;
    holdChord(target(), Qt::Key_S, LetGo::LetterFirst, how, [&] {
        // The "&Save" button clicks a moment after the press.
        if (!QTest::qWaitFor([files] { return !files->isVisible(); }, WaitBoundMs))
            faults << QStringLiteral("Alt+S did not save");
        return files->isVisible() ? target() : w->windowHandle();
    });
    if (files->result() != QDialog::Accepted || files->selectedFiles() != QStringList { path })
        faults << QStringLiteral("the dialog did not save \"%1\"").arg(typed);
    if (existing && answerer.seen().isEmpty())
        faults << QStringLiteral("no question whether to replace the file");
    QVERIFY(settle(arm));
    const QList<QByteArray> lines = receivedFrom(arm, from);
    if (!lines.isEmpty())
        faults << QStringLiteral("the device got %1").arg(joined(lines));
    if (text() != before)
        faults << QStringLiteral("the window's field reads \"%1\"").arg(text());
    for (const ModalAnswerer::Seen& seen : answerer.unexpected())
        faults << QStringLiteral("a dialog came up: \"%1\"").arg(seen.text);
    faults << answerer.errors();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestAltShortcuts::keyHeldThroughADialogActsOnNothingBehindIt_data()
{
    QTest::addColumn<HeldThrough>("held");
    QTest::addColumn<Repeats>("repeats");
    addRowsByRepeats<HeldThrough>(
        { { HeldThrough::ReplaceYes, "replace box's &Yes over the Python editor" },
            { HeldThrough::ReturnOnBox, "Return on a box's button over a jog field" } },
        ", held 2 s");
}

void TestAltShortcuts::keyHeldThroughADialogActsOnNothingBehindIt()
{
    // A dialog takes a key's press and closes; the key stays down, and its repeats and release
    // come to the window behind. They are the dialog's: nothing is typed, nothing moves. The key
    // pressed afresh then acts as usual.
    QFETCH(HeldThrough, held);
    QFETCH(Repeats, repeats);
    s_stamped = repeats != Repeats::Unstamped;
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    QWindow* window = w->windowHandle();
    // The script's text; the jog field's shows the device's reports, and the lines it sent tell.
    std::function<QString()> text = [] { return QString(); };
    int code = Qt::Key_Return;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QLineEdit* jog = nullptr;
    if (held == HeldThrough::ReplaceYes) {
        text = focusField(Field::CodeEditor);
        code = Qt::Key_Y;
        mods = Qt::AltModifier;
    } else {
        w->ShowDebugPanel();
        // The page takes the panel in as it shows, and shows it a moment later.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (jog = jogField(w->jogPanel())), "no jog field that Return moves with", WaitBoundMs);
        jog->setFocus();
        QCOMPARE(QApplication::focusWidget(), jog);
    }
    if (!text)
        return;
    const QString before = text();
    QVERIFY(settle(arm));
    const int from = arm.receivedLines().size();

    QStringList faults;
    ModalAnswerer answerer;
    answerer.setTimeout(WaitBoundMs);
    answerer.call([&](QWidget* box) {
        QVERIFY(activate(box));
        QWindow* boxWindow = box->windowHandle();
        if (mods == Qt::AltModifier)
            pressChord(boxWindow, code);
        else
            key(boxWindow, QEvent::KeyPress, code, mods, false, HumanGapMs);
        // A mnemonic clicks a moment after the press.
        if (!QTest::qWaitFor([box] { return !box->isVisible(); }, WaitBoundMs)) {
            faults << QStringLiteral("the box did not take its key");
            box->close();
        }
    });
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (held == HeldThrough::ReplaceYes) {
        const QString path = folder.filePath(QStringLiteral("demo.py"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFileDialog files(w, QStringLiteral("Save script"), folder.path());
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptSave);
        files.selectFile(path);
        files.show();
        // Save asks whether to replace the file; the box's "&Yes" ends both dialogs.
        static_cast<QDialog&>(files).accept();
        if (files.isVisible() || files.result() != QDialog::Accepted)
            faults << QStringLiteral("the file dialog did not save");
    } else {
        XMessageBox::information(w, QStringLiteral("Jog"), QStringLiteral("The arm is home."));
    }
    QVERIFY2(answerer.allAnswered() && answerer.errors().isEmpty(),
        qPrintable(answerer.errors().join(QLatin1String("; "))));

    // The key held on for two seconds over the window, then let go.
    int repeated = 0;
    for (int i = 0; i < TwoSecondsOfRepeats; ++i)
        repeatKey(window, code, mods, repeats, nextRepeat(repeated));
    key(window, QEvent::KeyRelease, code, mods, false, 20);
    if (mods == Qt::AltModifier)
        key(window, QEvent::KeyRelease, Qt::Key_Alt, mods);
    QVERIFY(settle(arm));
    const QList<QByteArray> lines = receivedFrom(arm, from);
    if (!lines.isEmpty())
        faults << QStringLiteral("the held key sent %1").arg(joined(lines));
    if (text() != before)
        faults << QStringLiteral("the window's field reads \"%1\"").arg(text());

    // Pressed afresh, the key is the window's: Return moves once, a letter types.
    humanGap();
    const int freshFrom = arm.receivedLines().size();
    tap(window, code);
    QVERIFY(settle(arm));
    const QList<QByteArray> fresh = receivedFrom(arm, freshFrom);
    if (jog) {
        if (fresh.size() != 1 || !fresh.first().startsWith("M21 G90 G00"))
            faults << QStringLiteral("Return afresh sent %1, not one move").arg(joined(fresh));
    } else if (text() == before || !fresh.isEmpty()) {
        faults << QStringLiteral("Y afresh: the field reads \"%1\", the device got %2")
                      .arg(text(), joined(fresh));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

void TestAltShortcuts::comboListKeepsItsDialogsAltS_data()
{
    QTest::addColumn<bool>("claims");
    QTest::newRow("a dialog with a &Save button") << true;
    QTest::newRow("a dialog that lends STOP") << false;
}

void TestAltShortcuts::comboListKeepsItsDialogsAltS()
{
    // A combo's list open in a dialog has the keys: Alt+S there is what it is in its dialog,
    // the dialog's "&Save" or STOP.
    QFETCH(bool, claims);
    MainWindow* w = m_bench->window();
    SimDevice& arm = *m_bench->arm();
    QTemporaryDir folder;
    const KeyDialog made
        = keyDialog(claims ? OwnKey::FileSave : OwnKey::LabelAlone, w, folder.path());
    const std::unique_ptr<QDialog> owner(made.dialog);
    auto* combo = new QComboBox(made.dialog);
    combo->addItems({ QStringLiteral("Slow"), QStringLiteral("Fast") });
    if (claims) {
        // The file dialog's own combo: the file type.
        delete combo;
        combo = made.dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(combo);
    } else {
        made.dialog->layout()->addWidget(combo);
    }
    QVERIFY(activate(made.dialog));
    combo->setFocus();
    combo->showPopup();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), WaitBoundMs);
    QWindow* list = QApplication::activePopupWidget()->windowHandle();
    QVERIFY(settle(arm));
    const int from = arm.receivedLines().size();

    QStringList faults;
    holdChord(list, Qt::Key_S, LetGo::LetterFirst, Tapped, [&] {
        if (claims && !QTest::qWaitFor([&made] { return !made.dialog->isVisible(); }, WaitBoundMs))
            faults << QStringLiteral("Alt+S did not save");
        return made.dialog->isVisible() && QApplication::activePopupWidget()
            ? QApplication::activePopupWidget()->windowHandle()
            : (made.dialog->isVisible() ? made.dialog->windowHandle() : w->windowHandle());
    });
    if (made.tookKey() != claims)
        faults << (claims ? QStringLiteral("the dialog did not save")
                          : QStringLiteral("the dialog acted"));
    QVERIFY(settle(arm));
    const QString sent = linesFault(receivedFrom(arm, from), stopLines(claims ? 0 : 1));
    if (!sent.isEmpty())
        faults << sent;
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
}

QTEST_MAIN(TestAltShortcuts)
#include "tst_altshortcuts.moc"
