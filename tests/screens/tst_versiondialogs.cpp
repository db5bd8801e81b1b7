/*
 * Qt Test cases for the version check, the start of the updater, the configurable web addresses
 * and the about box. Around each test, init() and cleanup() build and remove a temporary
 * application folder and a launch recorder, so results are read from recorded programs and URLs.
 * Requests go to a closed local port and can only fail, which is why version texts are handed
 * straight to the dialog instead of being downloaded. Where a dialog may open modally, its answers
 * are queued before the call that opens it.
 */
#include "core/apppaths.h"
#include "core/launcher.h"
#include "core/webaddress.h"
#include "core/xsysconfig.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/versiondialog.h"
#include "tests/support/launcherrecorder.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// A closed local port: the request fails at once, with no outside network involved.
const QUrl kRefusingServer(QStringLiteral("https://127.0.0.1:1/"));

// The key fills both tags through the repeated %1, so "site" gives <site>...</site>. Both values
// go into one arg() call, which replaces in a single pass, so a percent sequence inside the
// address is not expanded again. Escaping keeps characters such as & from breaking the XML.
QByteArray configWithWeb(const QString& key, const QString& address)
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n    <language>1</language>\n"
        "    <web>\n        <%1>%2</%1>\n    </web>\n</config>\n")
        .arg(key, address.toHtmlEscaped())
        .toUtf8();
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is no test itself but fills the
// rows for the slot of the same name without the suffix, so the two must be renamed together.
class TestVersionDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void versionFileShowsTheDialogOnlyWhenTheServerIsNewer_data();
    void versionFileShowsTheDialogOnlyWhenTheServerIsNewer();
    void checkWithAnEmptyVersionSendsNothing();
    void failedRequestReportsVersionCheckFailed();
    void newCheckAbandonsTheUnfinishedOne();
    void updateServerMustBeHttps();
    void addressesComeFromTheSettingsWhenSafe_data();
    void addressesComeFromTheSettingsWhenSafe();
    void updateWithoutTheUpdaterReportsAndCloses();
    void updateStartsTheUpdaterWithOurPathAndTheArchive();
    void aboutShowsTheVersionAndItsButtons();
    void aboutButtonsOpenThePagesOfTheLanguage_data();
    void aboutButtonsOpenThePagesOfTheLanguage();

private:
    TempAppDir* m_app = nullptr;
    LauncherRecorder* m_launch = nullptr;
};

// Runs before every test and again before every data row, so a configuration written by one row is
// replaced before the next. The file is written before load() reads the settings. A failing
// QVERIFY returns early and leaves m_launch null.
void TestVersionDialogs::init()
{
    m_app = new TempAppDir();
    QVERIFY(m_app->writeFile("res/config.xml", "<config><language>1</language></config>\n"));
    QVERIFY(g_SysConfig.load());
    m_launch = new LauncherRecorder();
}

// Also runs after a test that returned early on a failed check, so the tests need no clean-up of
// their own. Deleting a null pointer does nothing, which covers an init() that stopped halfway.
void TestVersionDialogs::cleanup()
{
    delete m_launch;
    m_launch = nullptr;
    delete m_app;
    m_app = nullptr;
}

// Versions compare as numbers from left to right, and the first differing piece decides. Rows with
// an empty serverLabel separate a rejected body from one that was read but is not newer.
void TestVersionDialogs::versionFileShowsTheDialogOnlyWhenTheServerIsNewer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("serverLabel"); // empty: the file was ignored, labels untouched

    QTest::newRow("newer by minor") << QByteArray("version=3.4.0") << "3.3.1" << true << "3.4.0";
    QTest::newRow("same version") << QByteArray("version=3.3.1") << "3.3.1" << false << "3.3.1";
    QTest::newRow("older") << QByteArray("version=3.3.0") << "3.3.1" << false << "3.3.0";
    // The major number decides first: 4 is above 3, although the later pieces 0.0 are below 9.9.
    QTest::newRow("newer major, lower minor")
        << QByteArray("version=4.0.0") << "3.9.9" << true << "4.0.0";
    QTest::newRow("older major, higher minor")
        << QByteArray("version=2.9.9") << "3.0.0" << false << "2.9.9";
    // The missing third piece counts as 0, so 3.3.2 is compared with 3.3.0.
    QTest::newRow("newer by patch, current has two pieces")
        << QByteArray("version=3.3.2") << "3.3" << true << "3.3.2";
    QTest::newRow("line end after the version, same")
        << QByteArray("version=3.3.1\n") << "3.3.1" << false << "3.3.1\n";
    // The line end stays in the label but does not disturb the comparison: patch 1 is above 0.
    QTest::newRow("line end after the version, newer patch")
        << QByteArray("version=3.3.1\r\n") << "3.3.0" << true << "3.3.1\r\n";
    // Read as 3.0.5, which is above 3.0.4.
    QTest::newRow("piece that is no number counts 0")
        << QByteArray("version=3.x.5") << "3.0.4" << true << "3.x.5";
    QTest::newRow("text after a further =")
        << QByteArray("version=3.4.0=beta") << "3.3.1" << true << "3.4.0";
    // The first piece is no number and counts 0, so 0.0.0 is below 3.3.1. The label must still
    // show the tags literally.
    QTest::newRow("markup from the server stays text")
        << QByteArray("version=<b>9</b>.0.0") << "3.3.1" << false << "<b>9</b>.0.0";
    // "dev" reads as 0.0.0, so even 0.0.1 is newer.
    QTest::newRow("current version unreadable")
        << QByteArray("version=0.0.1") << "dev" << true << "0.0.1";
    QTest::newRow("two pieces ignored") << QByteArray("version=4.0") << "3.3.1" << false << "";
    QTest::newRow("four pieces ignored") << QByteArray("version=4.0.0.1") << "3.3.1" << false << "";
    QTest::newRow("key in other case ignored")
        << QByteArray("Version=9.9.9") << "3.3.1" << false << "";
    QTest::newRow("no = ignored") << QByteArray("version 9.9.9") << "3.3.1" << false << "";
    QTest::newRow("empty body ignored") << QByteArray() << "3.3.1" << false << "";
    // Compared as numbers this body would be newer, since 9 is above 3, so the row passes only if
    // the stray word rejects the whole body.
    QTest::newRow("misspelt key anywhere ignored")
        << QByteArray("version=9.9.9 vesion") << "3.3.1" << false << "";
}

void TestVersionDialogs::versionFileShowsTheDialogOnlyWhenTheServerIsNewer()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, current);
    QFETCH(bool, shown);
    QFETCH(QString, serverLabel);

    AppVersionDialog dialog;
    dialog.setServerAddress(kRefusingServer);
    // Records the current version without waiting for the (failing) request.
    dialog.check(current);
    // The answer has to be queued before isUpdateVersion(), because a modal dialog holds up its
    // caller until it is closed. With nothing queued, a dialog that appears is listed as
    // unexpected.
    ModalAnswerer answerer;
    if (shown)
        answerer.clickButton("btnClose");
    dialog.isUpdateVersion(body);

    QVERIFY2(answerer.unexpected().isEmpty(), "the dialog showed for a version that is not newer");
    QVERIFY2(answerer.allAnswered(), "the dialog did not show for a newer version");
    QCOMPARE(dialog.form()->labelServerVersion->text(), serverLabel);
    // An ignored body must leave the current version label empty too, not only the server one.
    QCOMPARE(
        dialog.form()->labelCurrentVersion->text(), serverLabel.isEmpty() ? QString() : current);
    QCOMPARE(dialog.form()->labelServerVersion->textFormat(), Qt::PlainText);
    if (shown) {
        QVERIFY(answerer.last().labels.contains("Latest program version:"));
        QVERIFY(answerer.last().labels.contains(current));
    }
    // Showing the dialog alone must start nothing.
    QVERIFY(m_launch->starts.isEmpty());
}

void TestVersionDialogs::checkWithAnEmptyVersionSendsNothing()
{
    AppVersionDialog dialog;
    dialog.setServerAddress(kRefusingServer);
    dialog.check(QString());
    QVERIFY(dialog.findChildren<QNetworkReply*>().isEmpty());
    // This second check proves that the lookup does find a pending request, so the empty result
    // above means that none was sent.
    dialog.check("3.3.1");
    QCOMPARE(dialog.findChildren<QNetworkReply*>().size(), 1);
    QCOMPARE(dialog.findChildren<QNetworkReply*>().first()->url(),
        QUrl("https://127.0.0.1:1/version.txt"));
}

void TestVersionDialogs::failedRequestReportsVersionCheckFailed()
{
    AppVersionDialog dialog;
    dialog.setServerAddress(kRefusingServer);
    // The spy has to exist before check(), or an early signal would be missed. wait() runs the
    // event loop for at most 10 seconds.
    QSignalSpy errors(&dialog, &AppVersionDialog::appUpdateError);
    ModalAnswerer answerer;
    dialog.check("3.3.1");

    QVERIFY(errors.wait(10000));
    QCOMPARE(errors.first().at(0).toString(), QString("Version check failed!"));
    QVERIFY(answerer.unexpected().isEmpty());
    QVERIFY(!dialog.isVisible());
}

void TestVersionDialogs::newCheckAbandonsTheUnfinishedOne()
{
    AppVersionDialog dialog;
    dialog.setServerAddress(kRefusingServer);
    QSignalSpy errors(&dialog, &AppVersionDialog::appUpdateError);
    dialog.check("3.3.1");
    // value(0) gives null on an empty list, which the next line catches. The QPointer turns null
    // when the reply is deleted, so the test accepts a first request that is either gone or
    // finished.
    QPointer<QNetworkReply> first = dialog.findChildren<QNetworkReply*>().value(0);
    QVERIFY(first);
    dialog.check("3.3.2");

    QVERIFY(!first || first->isFinished());
    QVERIFY(errors.wait(10000));
    // A report from the abandoned request as well would make the count 2.
    QCOMPARE(errors.count(), 1);
}

void TestVersionDialogs::updateServerMustBeHttps()
{
    AppVersionDialog dialog;
    QCOMPARE(dialog.serverAddress(), webAddress(WebPage::UpdateServer, false));
    QCOMPARE(dialog.serverAddress().scheme(), QString("https"));

    // The missing slash is added at the end, so that file names are appended below the folder.
    dialog.setServerAddress(QUrl("https://updates.test/rovana"));
    QCOMPARE(dialog.serverAddress(), QUrl("https://updates.test/rovana/"));
    // Refused addresses leave the last accepted one in place instead of clearing it or returning
    // to the default.
    dialog.setServerAddress(QUrl("http://updates.test/"));
    dialog.setServerAddress(QUrl("ftp://updates.test/"));
    QCOMPARE(dialog.serverAddress(), QUrl("https://updates.test/rovana/"));
}

void TestVersionDialogs::addressesComeFromTheSettingsWhenSafe_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("configured");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("expected"); // empty: the built-in default

    const int update = int(WebPage::UpdateServer);
    QTest::newRow("update server, https")
        << "update"
        << "https://updates.test/rovana" << update << false << "https://updates.test/rovana/";
    QTest::newRow("update server, plain http refused")
        << "update"
        << "http://updates.test/" << update << false << "";
    // Plain http is accepted for a page, unlike for the update server above.
    QTest::newRow("site, http") << "site"
                                << "http://rovana.test/" << int(WebPage::Site) << false
                                << "http://rovana.test/";
    QTest::newRow("site, a local program refused")
        << "site"
        << "file:///bin/sh" << int(WebPage::Site) << false << "";
    QTest::newRow("manual, no host refused")
        << "manual"
        << "https:///manual" << int(WebPage::Manual) << false << "";
    QTest::newRow("Chinese manual")
        << "manual_cn"
        << "https://docs.test/cn/" << int(WebPage::Manual) << true << "https://docs.test/cn/";
    // The Chinese key must not affect the other edition, which keeps its built-in address.
    QTest::newRow("Chinese key leaves the other edition")
        << "manual_cn"
        << "https://docs.test/cn/" << int(WebPage::Manual) << false << "";
    QTest::newRow("download page")
        << "download"
        << "https://get.test/" << int(WebPage::Download) << false << "https://get.test/";
}

void TestVersionDialogs::addressesComeFromTheSettingsWhenSafe()
{
    QFETCH(QString, key);
    QFETCH(QString, configured);
    QFETCH(int, page);
    QFETCH(bool, chinese);
    QFETCH(QString, expected);

    // Read before the file is overwritten, while the configuration from init() has no web section,
    // so this is the default to compare with.
    const QUrl builtIn = webAddress(WebPage(page), chinese);
    // No load() follows, so webAddress() has to pick up the new file by itself.
    QVERIFY(m_app->writeFile("res/config.xml", configWithWeb(key, configured)));
    const QUrl url = webAddress(WebPage(page), chinese);
    QCOMPARE(url, expected.isEmpty() ? builtIn : QUrl(expected));
    if (WebPage(page) == WebPage::UpdateServer)
        QCOMPARE(AppVersionDialog().serverAddress(), url);
}

void TestVersionDialogs::updateWithoutTheUpdaterReportsAndCloses()
{
    AppVersionDialog dialog;
    dialog.setServerAddress(kRefusingServer);
    QSignalSpy errors(&dialog, &AppVersionDialog::appUpdateError);
    QSignalSpy started(&dialog, &AppVersionDialog::startUpdateApp);
    // Shown first so that the final visibility check proves the dialog was closed.
    dialog.show();
    dialog.form()->btnUpdate->click();

    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().at(0).toString(), QString("The upgrade program failed to start!"));
    QCOMPARE(started.count(), 0);
    QVERIFY(m_launch->starts.isEmpty());
    QVERIFY(!dialog.isVisible());
}

void TestVersionDialogs::updateStartsTheUpdaterWithOurPathAndTheArchive()
{
    // The updater has to exist in the application folder, otherwise the click ends in the error
    // tested above.
    QVERIFY(m_app->writeFile("updateapp3.3.1/UpdateRovana.exe", "#!/bin/sh\n"));
    AppVersionDialog dialog;
    dialog.setServerAddress(kRefusingServer);
    QSignalSpy errors(&dialog, &AppVersionDialog::appUpdateError);
    dialog.check("3.3.1");
    QVERIFY(errors.wait(10000)); // the check itself fails; the current version is what matters
    // Drops the report of the failed check, so the count of 0 below covers only the click.
    errors.clear();

    QSignalSpy started(&dialog, &AppVersionDialog::startUpdateApp);
    dialog.show();
    dialog.form()->btnUpdate->click();

    QCOMPARE(errors.count(), 0);
    QCOMPARE(started.count(), 1);
    QCOMPARE(m_launch->starts.size(), 1);
    QCOMPARE(m_launch->starts.first().program, appDir() + "/updateapp3.3.1/UpdateRovana.exe");
    // The outer parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(m_launch->starts.first().args,
        (QStringList { QCoreApplication::applicationFilePath(), "https://127.0.0.1:1/app.zip" }));
    QVERIFY(!dialog.isVisible());
}

void TestVersionDialogs::aboutShowsTheVersionAndItsButtons()
{
    AboutDialog about;
    QCOMPARE(about.versionText(), QString("3.3.1"));
    QCOMPARE(about.windowTitle(), QString("About"));
    QDialogButtonBox* box = about.form()->buttonBox;
    // The standard Abort button carries the text "Website", so code has to look it up by its role
    // and not by its label.
    QCOMPARE(box->button(QDialogButtonBox::Abort)->text(), QString("Website"));
    QCOMPARE(box->button(QDialogButtonBox::Close)->text(), QString("Close"));
    QVERIFY(box->button(QDialogButtonBox::Help));
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        QVERIFY(button->minimumWidth() >= 88);
        QVERIFY(button->minimumHeight() >= 28);
    }
    QVERIFY(about.windowFlags() & Qt::Tool);
    QVERIFY(!(about.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestVersionDialogs::aboutButtonsOpenThePagesOfTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("page"); // -1: opens nothing
    QTest::addColumn<bool>("staysOpen");

    const int site = int(WebPage::Site), manual = int(WebPage::Manual);
    QTest::newRow("Website, English") << "1" << int(QDialogButtonBox::Abort) << site << false;
    QTest::newRow("Website, Chinese") << "2" << int(QDialogButtonBox::Abort) << site << false;
    QTest::newRow("Help, English") << "1" << int(QDialogButtonBox::Help) << manual << true;
    QTest::newRow("Help, Chinese") << "2" << int(QDialogButtonBox::Help) << manual << true;
    QTest::newRow("Close") << "1" << int(QDialogButtonBox::Close) << -1 << false;
}

void TestVersionDialogs::aboutButtonsOpenThePagesOfTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, button);
    QFETCH(int, page);
    QFETCH(bool, staysOpen);

    // Set before the dialog is built, so it holds whenever the dialog reads the language.
    g_SysConfig.setLanguage(language);
    AboutDialog about;
    bool openAfterClick = false;
    ModalAnswerer answerer;
    // exec() blocks until the dialog closes, so the click is registered beforehand and runs while
    // it is open. Help leaves the dialog open, and without reject() exec() would not return.
    answerer.call([&](QWidget* w) {
        about.form()->buttonBox->button(QDialogButtonBox::StandardButton(button))->click();
        openAfterClick = w->isVisible();
        if (openAfterClick)
            about.reject();
    });
    about.exec();

    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join("; ")));
    QCOMPARE(openAfterClick, staysOpen);
    if (page < 0) {
        QVERIFY(m_launch->urls.isEmpty());
    } else {
        QCOMPARE(m_launch->urls.size(), 1);
        QCOMPARE(m_launch->urls.first(), webAddress(WebPage(page), language == "2"));
        // Makes sure the two editions differ; with equal addresses the comparison above would pass
        // for the wrong language too.
        QVERIFY(webAddress(WebPage(page), true) != webAddress(WebPage(page), false));
    }
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestVersionDialogs)
#include "tst_versiondialogs.moc"
