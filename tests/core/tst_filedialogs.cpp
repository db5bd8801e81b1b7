// The file dialogs of the real start-up on a desktop whose Qt would show GTK's dialogs (Debian's
// GTK platform theme asked for, on an X display): they are Qt's own, so the window's keys reach
// them. In an Open dialog Alt+S is STOP; in a Save dialog with a name typed, Alt+S is its
// "&Save" and stops nothing. The test runs inside rovanaMain, once its window shows with the
// simulated device's port open.
#include "core/apppaths.h"
#include "core/qserial.h"
#include "core/startup.h"
#include "core/xsysconfig.h"
#include "mainwindow/mainwindow.h"
#include "scripting/codeeditor.h"
#include "scripting/pythonprogram.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

enum class Page { Python, Teach };
// Open; Save with a name typed; Save before a name is typed (its button disabled).
enum class Kind { Open, SaveNamed, SaveUnnamed };

// A key as the window system hands it to a window: the shortcut check first (a press that a
// shortcut takes goes no further), then the window gives it to its focus widget.
void deliver(QWindow* window, QEvent::Type type, int code, Qt::KeyboardModifiers mods)
{
    static ulong stamp = 1000000;
    stamp += 60;
    const QString text = code == Qt::Key_S ? QStringLiteral("s") : QString();
    if (type == QEvent::KeyPress
        && qt_sendShortcutOverrideEvent(window, stamp, code, mods, text, false))
        return;
    QKeyEvent event(type, code, mods, text);
    event.setTimestamp(stamp);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(window, &event);
    QCoreApplication::processEvents();
}

// Lets the link's writes so far reach the device: a line of its own, answered, comes last.
bool settle(SimDevice& arm)
{
    static int marks = 0;
    const QByteArray mark = "MARK" + QByteArray::number(++marks);
    g_QSerial.send(QString::fromLatin1(mark));
    return received(arm, mark);
}

// The device's lines from the index on, without the test's marks, STOP's closing "$v" and the
// window's status queries.
QList<QByteArray> keyLines(const SimDevice& arm, int from)
{
    const QByteArray query = g_SysConfig.getGcodeQuery().toUtf8();
    QList<QByteArray> lines;
    const QList<QByteArray> all = arm.receivedLines().mid(from);
    for (const QByteArray& line : all) {
        if (!line.startsWith("MARK") && line != "$v" && line != query)
            lines << line;
    }
    return lines;
}

QString joined(const QList<QByteArray>& lines)
{
    return lines.isEmpty() ? QStringLiteral("nothing")
                           : QStringLiteral("\"%1\"").arg(QString::fromUtf8(lines.join("|")));
}

// The widgets of Qt's own file dialog, on screen; null when the dialog is a native one, which
// Qt keeps off the screen while the platform's dialog shows in its place.
QLineEdit* qtNameField(QFileDialog* dialog)
{
    if (dialog->testAttribute(Qt::WA_DontShowOnScreen))
        return nullptr;
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return field && field->isVisible() ? field : nullptr;
}

// The start-up's last step is logged: from then on events run in the program's main loop, which
// the test ends when it is done (an exit asked for in a loop before it would be lost).
bool startUpDone()
{
    QFile log(appDir() + QStringLiteral("/data/error.log"));
    return log.open(QIODevice::ReadOnly) && log.readAll().contains("App Serial Initial");
}

bool gtkThemeLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("platformthemes/libqgtk3.so");
}

} // namespace

Q_DECLARE_METATYPE(Page)
Q_DECLARE_METATYPE(Kind)

class TestFileDialogs : public QObject {
    Q_OBJECT

public:
    TestFileDialogs(MainWindow* window, SimDevice* arm)
        : m_window(window)
        , m_arm(arm)
    {
    }

private:
    MainWindow* m_window;
    SimDevice* m_arm;

    // Shows the page and presses its button for the dialog of the kind.
    void pressButton(Page page, Kind kind)
    {
        if (page == Page::Python) {
            m_window->OnShowPython();
            Pythonprogram* python = m_window->pythonPage();
            python->editor()->setPlainText(QStringLiteral("print(1)\n"));
            auto* button = python->findChild<QToolButton*>(
                kind == Kind::Open ? QStringLiteral("BtnOpen") : QStringLiteral("BtnSaveAs"));
            QVERIFY(button);
            button->click();
        } else {
            m_window->ShowTeachPanel();
            Ui_WndTeach* form = m_window->teachPage()->form();
            (kind == Kind::Open ? form->BtnOpen : form->BtnSave)->click();
        }
    }

    // The file the page now writes to, after its Save.
    QString pageFile(Page page) const
    {
        return page == Page::Python ? m_window->pythonPage()->currentFile()
                                    : m_window->teachPage()->currentFilePath();
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY2(gtkThemeLoaded(),
            "Qt did not load the GTK platform theme (QT_QPA_PLATFORMTHEME=gtk3): the package "
            "qt5-gtk-platformtheme is missing; ./test.sh installs it");
        // The settings listing that the window asks for a moment after the port opened is
        // none of the keys'.
        QVERIFY2(received(*m_arm, "$$"), "the window never asked for the device's settings");
    }

    // Without the start-up's setting this desktop shows GTK's dialog in place of Qt's: the rows
    // below try what a person with such a desktop meets.
    void withoutTheSettingTheDialogIsGtks()
    {
        const bool set = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
        const auto restore = qScopeGuard(
            [set] { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, set); });
        bool native = false;
        ModalAnswerer answerer;
        answerer.setTimeout(WaitBoundMs);
        answerer.call([&](QWidget* shown) {
            auto* dialog = qobject_cast<QFileDialog*>(shown);
            native = dialog && !qtNameField(dialog);
            static_cast<QDialog*>(shown)->reject();
        });
        pressButton(Page::Python, Kind::Open);
        QVERIFY2(answerer.allAnswered() && answerer.errors().isEmpty(),
            qPrintable(answerer.errors().join(QLatin1String("; "))));
        QVERIFY2(native, "Qt's own dialog showed: the GTK theme's dialogs are not tried here");
    }

    void altSInTheFileDialogs_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("Python page's Open") << Page::Python << Kind::Open;
        QTest::newRow("Python page's Save As, a name typed") << Page::Python << Kind::SaveNamed;
        QTest::newRow("Python page's Save As, no name yet") << Page::Python << Kind::SaveUnnamed;
        QTest::newRow("teaching page's Open") << Page::Teach << Kind::Open;
        QTest::newRow("teaching page's Save, a name typed") << Page::Teach << Kind::SaveNamed;
    }

    void altSInTheFileDialogs()
    {
        QFETCH(Page, page);
        QFETCH(Kind, kind);
        SimDevice& arm = *m_arm;
        const QString name
            = page == Page::Python ? QStringLiteral("alt-s") : QStringLiteral("alt-s-points");
        const QString saved = QDir(appDir() + QStringLiteral("/data"))
                                  .absoluteFilePath(name + (page == Page::Python ? ".py" : ".pmt"));
        QFile::remove(saved);
        const bool saves = kind == Kind::SaveNamed;
        QStringList faults;
        ModalAnswerer answerer;
        answerer.setTimeout(WaitBoundMs);
        answerer.call([&](QWidget* shown) {
            const auto end = qScopeGuard([shown = QPointer<QWidget>(shown)] {
                if (shown && shown->isVisible())
                    static_cast<QDialog*>(shown.data())->reject();
            });
            auto* dialog = qobject_cast<QFileDialog*>(shown);
            QLineEdit* field = dialog ? qtNameField(dialog) : nullptr;
            if (!field) {
                // The platform's dialog: the program's keys never see a key typed into it.
                faults << QStringLiteral("no Qt file dialog showed (%1): the desktop's dialog "
                                         "takes the keys, and no STOP reaches the arm")
                              .arg(QString::fromLatin1(shown->metaObject()->className()));
                return;
            }
            dialog->activateWindow();
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == dialog, WaitBoundMs);
            if (saves)
                field->setText(name);
            field->setFocus();
            const QString before = field->text();
            QVERIFY(settle(arm));
            const int from = arm.receivedLines().size();

            QWindow* window = dialog->windowHandle();
            const Qt::KeyboardModifiers alt = Qt::AltModifier;
            deliver(window, QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
            deliver(window, QEvent::KeyPress, Qt::Key_S, alt);
            // A button's mnemonic clicks a moment after the press; the keys come up over the
            // window then.
            if (saves && !QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, WaitBoundMs))
                faults << QStringLiteral("\"&Save\" did not take Alt+S");
            QWindow* up = dialog->isVisible() ? window : m_window->windowHandle();
            deliver(up, QEvent::KeyRelease, Qt::Key_S, alt);
            deliver(up, QEvent::KeyRelease, Qt::Key_Alt, alt);

            if (!saves && !received(arm, "%"))
                faults << QStringLiteral("no STOP reached the device");
            QVERIFY(settle(arm));
            const QList<QByteArray> lines = keyLines(arm, from);
            const QList<QByteArray> expected
                = saves ? QList<QByteArray>() : QList<QByteArray> { "%" };
            if (lines != expected) {
                faults << QStringLiteral("the device got %1 instead of %2")
                              .arg(joined(lines), joined(expected));
            }
            if (!saves && !dialog->isVisible())
                faults << QStringLiteral("STOP closed the dialog");
            if (!saves && field->text() != before)
                faults << QStringLiteral("the name field reads \"%1\"").arg(field->text());
        });
        pressButton(page, kind);
        QVERIFY2(answerer.allAnswered() && answerer.errors().isEmpty(),
            qPrintable(answerer.errors().join(QLatin1String("; "))));
        for (const ModalAnswerer::Seen& seen : answerer.unexpected())
            faults << QStringLiteral("a dialog came up: \"%1\"").arg(seen.text);
        if (saves != QFile::exists(saved)) {
            faults << (saves ? QStringLiteral("%1 was not saved").arg(saved)
                             : QStringLiteral("%1 was written").arg(saved));
        }
        if (saves && pageFile(page) != saved)
            faults << QStringLiteral("the page writes to \"%1\"").arg(pageFile(page));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
};

int main(int argc, char** argv)
{
    TempAppDir app(TempAppDir::ShippedResources);
    // No welcome dialog, no help: the window comes up at once.
    if (!app.replaceInFile(QStringLiteral("res/config.xml"),
            { { QStringLiteral("<showStart>0</showStart>"),
                  QStringLiteral("<showStart>1</showStart>") },
                { QStringLiteral("<showHelp>0</showHelp>"),
                    QStringLiteral("<showHelp>1</showHelp>") } })) {
        std::fputs("the shipped settings could not be made quiet\n", stderr);
        return 2;
    }
    SimDevice arm;
    if (!arm.start()) {
        std::fprintf(
            stderr, "the simulated device did not start: %s\n", qPrintable(arm.errorString()));
        return 2;
    }
    qputenv("ROVANA_EXTRA_PORTS", QFile::encodeName(arm.portPath()));
    // The simulated device does not reset when its port opens, as a board does.
    QSerial::timing().settleMs = 50;

    int result = -1;
    bool started = false;
    setStartupHook([&] {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            MainWindow* window = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* main = qobject_cast<MainWindow*>(top); main && main->isVisible())
                    window = main;
            }
            if (!window || !g_QSerial.isOpen() || !startUpDone())
                return;
            poll->stop();
            started = true;
            window->activateWindow();
            TestFileDialogs test(window, &arm);
            result = QTest::qExec(&test, argc, argv);
            QApplication::exit(0);
        });
        poll->start(50);
        QTimer::singleShot(2 * WaitBoundMs, qApp, [&] {
            if (!started) {
                std::fputs("the window never showed with the device's port open\n", stderr);
                ::_exit(3);
            }
        });
    });
    // The program starts as a person starts it; QtTest's arguments are the test run's.
    char name[] = "rovana-studio";
    char* args[] = { name, nullptr };
    const int status = rovanaMain(1, args);
    return status != 0 ? status : result;
}

#include "tst_filedialogs.moc"
