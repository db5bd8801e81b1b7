/*
 * Drives the start dialog the way a user would and checks what it leaves behind: its return value,
 * the settings in memory and on disk, and the pages and programs it asked to open. Every test row
 * begins with a fresh application folder, settings reloaded from it and a new launch recorder.
 * Modal dialogs, menus and message boxes hold up the caller, so a test queues its answers in a
 * ModalAnswerer before the call that opens them and examines the answerer afterwards. The test
 * that accepts the restart must stay last, because it quits the application's event loops.
 */
#include "core/applanguage.h"
#include "core/launcher.h"
#include "core/webaddress.h"
#include "core/xsysconfig.h"
#include "mainwindow/startdialog.h"
#include "tests/support/launcherrecorder.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMovie>
#include <QTest>
#include <QToolButton>

namespace {

// The values go into the XML unescaped, so they must hold no markup characters. Passing both to
// one arg() call fills %1 and %2 in a single pass, so a percent sign in the first value cannot
// swallow the second.
QByteArray configXml(const QString& language, const QString& showStart)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
                          "    <language>%1</language>\n    <showStart>%2</showStart>\n</config>\n")
        .arg(language, showStart)
        .toUtf8();
}

} // namespace

class TestStartDialog : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every data row, not just once per test function.
    void init();
    void cleanup();

    void startFlagIsOneOnlyAfterNowStartUsing_data();
    void startFlagIsOneOnlyAfterNowStartUsing();
    void noReminderFollowsTheBoxAndReachesTheFileOnSave_data();
    void noReminderFollowsTheBoxAndReachesTheFileOnSave();
    void downloadButtonsOpenTheDownloadPageOfTheLanguage_data();
    void downloadButtonsOpenTheDownloadPageOfTheLanguage();
    void languageButtonShowsTheConfiguredLanguage_data();
    void languageButtonShowsTheConfiguredLanguage();
    void languageMenuWithoutAChangeAsksNothing_data();
    void languageMenuWithoutAChangeAsksNothing();
    void otherLanguageAnsweredNoIsKeptWithoutRestart();
    void draggingFollowsOnlyPressesOnTheTitleStrip();
    void animationRunsOnceShown();
    // Slots run in the order they are declared, so new tests belong above this one.
    void otherLanguageAnsweredYesSavesAndRestartsTheProgram();

private:
    TempAppDir* m_app = nullptr;
    LauncherRecorder* m_launch = nullptr;
};

// The order matters: the folder must exist before the file is written, and the file before the
// settings are read. Each test then starts in English (1) with showStart at 0.
void TestStartDialog::init()
{
    m_app = new TempAppDir();
    QVERIFY(m_app->writeFile("res/config.xml", configXml("1", "0")));
    // g_SysConfig is shared by the whole process. Reading it again keeps a value such as the "3"
    // set by one test from reaching the next.
    QVERIFY(g_SysConfig.load());
    m_launch = new LauncherRecorder();
}

// If init() stopped at a failed check, m_launch is still null, and deleting a null pointer does
// nothing. Resetting both pointers keeps them from dangling between rows.
void TestStartDialog::cleanup()
{
    delete m_launch;
    m_launch = nullptr;
    delete m_app;
    m_app = nullptr;
}

void TestStartDialog::startFlagIsOneOnlyAfterNowStartUsing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("flag");
    QTest::newRow("Now start using") << "start" << 1;
    QTest::newRow("close button") << "close" << 0;
    QTest::newRow("Escape key") << "escape" << 0;
    QTest::newRow("window system close") << "window" << 0;
}

// Only the start button may give 1; each other way out has to give 0, whether it comes from a
// button, the keyboard or the window system.
void TestStartDialog::startFlagIsOneOnlyAfterNowStartUsing()
{
    QFETCH(QString, how);
    QFETCH(int, flag);

    StartDialog dialog;
    ModalAnswerer answerer;
    // Chosen before runModal(), which does not return until the dialog has closed. Any value other
    // than the three named ones falls through to closeWindow().
    if (how == "start")
        answerer.clickButton("btnStart");
    else if (how == "close")
        answerer.clickButton("btnClose");
    else if (how == "escape")
        answerer.pressEscape();
    else
        answerer.closeWindow();

    QCOMPARE(dialog.runModal(), flag);
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join("; ")));
    // Makes sure the dialog ended through the queued answer. Otherwise a dialog that returned 0 by
    // itself would pass three of the four rows.
    QVERIFY(answerer.allAnswered());
    QVERIFY(!dialog.isVisible());
    QVERIFY(m_launch->starts.isEmpty());
}

// Ticking "No reminder" sets showStart to true, so true here means that the reminder was declined.
// It counts however the dialog is left, by start or by close.
void TestStartDialog::noReminderFollowsTheBoxAndReachesTheFileOnSave_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("showStart");
    QTest::newRow("ticked, then started") << 1 << "btnStart" << true;
    QTest::newRow("ticked, then closed") << 1 << "btnClose" << true;
    QTest::newRow("ticked and unticked") << 2 << "btnStart" << false;
}

void TestStartDialog::noReminderFollowsTheBoxAndReachesTheFileOnSave()
{
    QFETCH(int, clicks);
    QFETCH(QString, leave);
    QFETCH(bool, showStart);

    StartDialog dialog;
    ModalAnswerer answerer;
    // Runs while runModal() is waiting, with the open dialog as its argument. The captured locals
    // outlive that call, so taking them by reference holds.
    answerer.call([&](QWidget* w) {
        auto* box = w->findChild<QCheckBox*>("checkBox");
        // Each click toggles the box: one leaves it ticked, two bring it back to unticked.
        for (int i = 0; i < clicks; ++i)
            box->click();
        ModalAnswerer::press(w, leave);
    });
    dialog.runModal();
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join("; ")));
    QCOMPARE(g_SysConfig.getShowStart(), showStart);

    // What the next start reads: the settings as the program saves them on its way out.
    QVERIFY(g_SysConfig.save());
    // A second settings object can know the value only from the file, so this tells a saved flag
    // from one that merely sits in g_SysConfig.
    XSysConfig next;
    QVERIFY(next.load());
    QCOMPARE(next.getShowStart(), showStart);
}

// Only language 2 leads to the Chinese page; Korean (3) shares the other page with English.
void TestStartDialog::downloadButtonsOpenTheDownloadPageOfTheLanguage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("Check for updates, English") << "btnUpdate"
                                                << "1" << false;
    QTest::newRow("Download link, English") << "btnDownloadDrive"
                                            << "1" << false;
    QTest::newRow("Check for updates, Chinese") << "btnUpdate"
                                                << "2" << true;
    QTest::newRow("Download link, Chinese") << "btnDownloadDrive"
                                            << "2" << true;
    QTest::newRow("Download link, Korean") << "btnDownloadDrive"
                                           << "3" << false;
}

void TestStartDialog::downloadButtonsOpenTheDownloadPageOfTheLanguage()
{
    QFETCH(QString, button);
    QFETCH(QString, language);
    QFETCH(bool, chinese);

    // Set before the dialog is built, so that it is constructed under the row's language.
    g_SysConfig.setLanguage(language);
    StartDialog dialog;
    dialog.findChild<QToolButton*>(button)->click();

    // Comes before first(), which must not be called on an empty list; a failed comparison leaves
    // the test here.
    QCOMPARE(m_launch->urls.size(), 1);
    QCOMPARE(m_launch->urls.first(), webAddress(WebPage::Download, chinese));
    // If both languages had the same address, the comparison above would hold for either value of
    // chinese and prove nothing.
    QVERIFY(webAddress(WebPage::Download, true) != webAddress(WebPage::Download, false));
    QCOMPARE(m_launch->urls.first().scheme(), QString("https"));
    QVERIFY(m_launch->starts.isEmpty());
}

void TestStartDialog::languageButtonShowsTheConfiguredLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English") << "1" << g_AppLanguage.name(1);
    QTest::newRow("Korean") << "3" << g_AppLanguage.name(3);
    // A setting that is not a number, or is empty, must leave the button without text instead of
    // falling back to some language.
    QTest::newRow("not a number") << "ko" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestStartDialog::languageButtonShowsTheConfiguredLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, shown);

    g_SysConfig.setLanguage(language);
    StartDialog dialog;
    QCOMPARE(dialog.findChild<QToolButton*>("btnTitleLanguage")->text(), shown);
    QStringList entries;
    for (QAction* action : dialog.languageMenu()->actions())
        entries << action->text();
    // The menu lists all four languages in number order, even in the rows whose setting is
    // unusable. The extra parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(entries,
        (QStringList { g_AppLanguage.name(1), g_AppLanguage.name(2), g_AppLanguage.name(3),
            g_AppLanguage.name(4) }));
}

void TestStartDialog::languageMenuWithoutAChangeAsksNothing_data()
{
    QTest::addColumn<bool>("dismiss");
    QTest::newRow("the language already set") << false;
    QTest::newRow("menu dismissed") << true;
}

// Covers the two ways to open the menu and change nothing: picking the entry already set, and
// closing the menu without a pick.
void TestStartDialog::languageMenuWithoutAChangeAsksNothing()
{
    QFETCH(bool, dismiss);

    g_SysConfig.setLanguage("3");
    StartDialog dialog;
    dialog.show();
    ModalAnswerer answerer;
    // Queued before the click below, since that click is what opens the menu.
    if (dismiss)
        answerer.dismissMenu();
    else
        answerer.chooseMenuItem(g_AppLanguage.name(3));
    dialog.findChild<QToolButton*>("btnTitleLanguage")->click();

    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join("; ")));
    QVERIFY(answerer.allAnswered());
    // Catches a window beyond the queued answers, which allAnswered() alone would not reveal.
    QVERIFY2(answerer.unexpected().isEmpty(), "no restart question may follow");
    QCOMPARE(g_SysConfig.getLanguage(), QString("3"));
    QVERIFY(m_launch->starts.isEmpty());
    QVERIFY(dialog.isVisible());
}

// After a "no", the new language is in the settings in memory, while the button and the file still
// show the old one.
void TestStartDialog::otherLanguageAnsweredNoIsKeptWithoutRestart()
{
    StartDialog dialog;
    dialog.show();
    ModalAnswerer answerer;
    // The answers are used in the order the windows appear: first the menu, then the message box,
    // where btnClose stands for "no". That is why the box is entry 1 of seen() below.
    answerer.chooseMenuItem(g_AppLanguage.name(4)).clickButton("btnClose");
    dialog.findChild<QToolButton*>("btnTitleLanguage")->click();

    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join("; ")));
    QCOMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.seen().at(1).className, QString("XMessageBox"));
    QCOMPARE(answerer.seen().at(1).title, QString("Restart"));
    QCOMPARE(answerer.seen().at(1).text,
        QString("You need to restart the program after modifying the language. Do you want to "
                "restart now?"));
    QCOMPARE(g_SysConfig.getLanguage(), QString("4"));
    QVERIFY(m_launch->starts.isEmpty());
    QVERIFY(dialog.isVisible());
    // The button keeps the language this run started with.
    QCOMPARE(dialog.findChild<QToolButton*>("btnTitleLanguage")->text(), g_AppLanguage.name(1));
    // Not saved yet: the file changes only when the program ends.
    QVERIFY(m_app->readFile("res/config.xml").contains("<language>1</language>"));
}

void TestStartDialog::draggingFollowsOnlyPressesOnTheTitleStrip()
{
    StartDialog dialog;
    dialog.move(100, 100);
    dialog.show();
    QWidget* strip = dialog.findChild<QWidget*>("widgetTitel");
    QWidget* closeButton = dialog.findChild<QWidget*>("btnClose");
    // Read after show() instead of assuming (100, 100), because the window system may place the
    // window elsewhere.
    const QPoint start = dialog.pos();

    // Builds the event as Qt would deliver it: a move names no button as its cause but reports the
    // left one as held, and a release names the left button with none held. The local position is
    // worked out at each call, so it stays right after the dialog has moved.
    auto send = [](QWidget* target, QEvent::Type type, const QPoint& global) {
        QMouseEvent event(type, target->mapFromGlobal(global), global,
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // sendEvent() handles the event before it returns, so the position can be compared at once
        // and the event may live on the stack.
        return QApplication::sendEvent(target, &event);
    };

    // A press on a button of the strip does not start a drag.
    const QPoint onButton = closeButton->mapToGlobal(QPoint(5, 5));
    send(closeButton, QEvent::MouseButtonPress, onButton);
    // This move goes to the strip with the left button reported as held, so the dialog stays put
    // only if the press on the button started no drag.
    send(strip, QEvent::MouseMove, onButton + QPoint(40, 40));
    QCOMPARE(dialog.pos(), start);
    send(closeButton, QEvent::MouseButtonRelease, onButton);

    const QPoint grab = strip->mapToGlobal(QPoint(400, 10));
    send(strip, QEvent::MouseButtonPress, grab);
    // The dialog moves by the distance from the point grabbed: from (100, 100) it would go to
    // (130, 120).
    send(strip, QEvent::MouseMove, grab + QPoint(30, 20));
    QCOMPARE(dialog.pos(), start + QPoint(30, 20));
    send(strip, QEvent::MouseButtonRelease, grab + QPoint(30, 20));
    // This move still reports the left button as held, so only the release seen before it can have
    // ended the drag. The dialog must keep its offset of (30, 20) and not jump to (90, 90).
    send(strip, QEvent::MouseMove, grab + QPoint(90, 90));
    QCOMPARE(dialog.pos(), start + QPoint(30, 20));
}

void TestStartDialog::animationRunsOnceShown()
{
    StartDialog dialog;
    QVERIFY2(
        dialog.animation()->isValid(), "the quick start animation must be a readable resource");
    // A single frame would count as valid too, yet would show no motion.
    QVERIFY(dialog.animation()->frameCount() > 1);
    QCOMPARE(dialog.animation()->state(), QMovie::NotRunning);
    dialog.show();
    // No event loop runs between show() and this check, so showing the dialog has to start the
    // movie directly.
    QCOMPARE(dialog.animation()->state(), QMovie::Running);
    QCOMPARE(dialog.animation()->scaledSize(), QSize(761, 451));
    // Compares pointers: the label must play the very movie checked above, not another copy of it.
    QCOMPARE(dialog.findChild<QLabel*>("labelImage")->movie(), dialog.animation());
}

// Runs last: the restart ends every event loop of the application, as it does in the program.
void TestStartDialog::otherLanguageAnsweredYesSavesAndRestartsTheProgram()
{
    StartDialog dialog;
    ModalAnswerer answerer;
    // The click on the language button is queued as well, because the test itself is held inside
    // runModal(). It opens the menu, and the choice there brings up the box that btnYes answers.
    answerer.call([](QWidget* w) { ModalAnswerer::press(w, "btnTitleLanguage"); })
        .chooseMenuItem(g_AppLanguage.name(3))
        .clickButton("btnYes");

    // A restart does not count as "Now start using", so the result is 0, as for a closed dialog.
    QCOMPARE(dialog.runModal(), 0);

    // Clears the application's quit state so that later event loops run again.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();

    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join("; ")));
    QCOMPARE(m_launch->starts.size(), 1);
    // The program restarted is the running executable, which here is the test itself, and it gets
    // no arguments.
    QCOMPARE(m_launch->starts.first().program, QCoreApplication::applicationFilePath());
    QVERIFY(m_launch->starts.first().args.isEmpty());
    // Saved before the new instance starts, so it reads the chosen language.
    XSysConfig next;
    // Unlike the "No reminder" test, this one never calls save(), so a "3" in the file can only
    // have been written on the way to the restart.
    QVERIFY(next.load());
    QCOMPARE(next.getLanguage(), QString("3"));
}

QTEST_MAIN(TestStartDialog)
#include "tst_startdialog.moc"
