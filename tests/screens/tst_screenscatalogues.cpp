#include "core/xsysconfig.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/startdialog.h"
#include "mainwindow/versiondialog.h"
#include "mainwindow/xtopwidget.h"
#include "tests/support/tempappdir.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

namespace {

QString catalogue(const QString& language)
{
    return QStringLiteral(":/res/translator/tool_%1.qm").arg(language);
}

} // namespace

class TestScreensCatalogues : public QObject {
    Q_OBJECT

private slots:
    void entriesAreFoundByContext_data();
    void entriesAreFoundByContext();
    void dialogsShowTheirTranslatedTexts();
};

void TestScreensCatalogues::entriesAreFoundByContext_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected"); // empty: no entry, the English text stays

    const QString start = "StartDialog", about = "AboutDialog", version = "AppVersionDialog";
    const QString restartQuestion = "You need to restart the program after modifying the language. "
                                    "Do you want to restart now?";

    QTest::newRow("ko start") << "ko" << start << "Now start using"
                              << QString::fromUtf8("사용 시작");
    QTest::newRow("ja start") << "ja" << start << "Now start using"
                              << QString::fromUtf8("今すぐ使用を開始");
    QTest::newRow("zh start") << "zh_cn" << start << "Now start using"
                              << QString::fromUtf8("使用引导");
    QTest::newRow("ko reminder") << "ko" << start << "No reminder"
                                 << QString::fromUtf8("알림 없음");
    QTest::newRow("zh reminder") << "zh_cn" << start << "No reminder"
                                 << QString::fromUtf8("下次不在提示");
    QTest::newRow("ja restart question")
        << "ja" << start << restartQuestion
        << QString::fromUtf8("あなたは、言語を変更した後にプログラムを再起動する必要があります。今"
                             "すぐ再起動しますか？");
    QTest::newRow("ko restart title") << "ko" << start << "Restart" << QString::fromUtf8("재실행");
    QTest::newRow("zh step with grave accent")
        << "zh_cn" << start << "Connect the robot arm and the multi-function controller AA`"
        << QString::fromUtf8("连接机械臂及控制器AA`");
    QTest::newRow("ko step with moved accent")
        << "ko" << start << "Connect multi-function controller and computer BB`"
        << QString::fromUtf8("다기능 컨트롤러와 컴퓨터 BB 연결`");
    QTest::newRow("ja download link")
        << "ja" << start << "Download link" << QString::fromUtf8("ダウンロードリンク");
    QTest::newRow("EN has no entry") << "ja" << start << "EN" << QString();
    QTest::newRow("window title has no entry") << "ko" << start << "StartDialog" << QString();

    QTest::newRow("ko about title") << "ko" << about << "About" << QString::fromUtf8("정보");
    QTest::newRow("zh version keeps its spaces")
        << "zh_cn" << about << "Version" << QString::fromUtf8(" 版 本");
    QTest::newRow("ja website") << "ja" << about << "Website" << QString::fromUtf8("ウェブサイト");
    QTest::newRow("ko close of about") << "ko" << about << "Close" << QString::fromUtf8("닫기");
    QTest::newRow("version number has no entry") << "zh_cn" << about << "3.3.1" << QString();

    QTest::newRow("ko close of version dialog")
        << "ko" << version << "Close" << QString::fromUtf8("닫다");
    QTest::newRow("zh update") << "zh_cn" << version << "Update" << QString::fromUtf8("更新");
    QTest::newRow("ja latest version")
        << "ja" << version
        << "Latest program version:" << QString::fromUtf8("最新のプログラムのバージョン");
    QTest::newRow("zh check failed")
        << "zh_cn" << version << "Version check failed!" << QString::fromUtf8("版本检查失败！");
    QTest::newRow("ko updater failed") << "ko" << version << "The upgrade program failed to start!"
                                       << QString::fromUtf8("업그레이드 프로그램 시작 실패!");
    QTest::newRow("Dialog has no entry") << "ja" << version << "Dialog" << QString();

    QTest::newRow("guide keeps English") << "ko"
                                         << "XTopMainWidget"
                                         << "Skip all guide" << QString();
}

void TestScreensCatalogues::entriesAreFoundByContext()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);

    QTranslator translator;
    QVERIFY2(
        translator.load(catalogue(language)), qPrintable("cannot load " + catalogue(language)));
    QCOMPARE(
        translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), expected);
}

void TestScreensCatalogues::dialogsShowTheirTranslatedTexts()
{
    TempAppDir app;
    QVERIFY(app.writeFile("res/config.xml", "<config><language>3</language></config>\n"));
    QVERIFY(g_SysConfig.load());
    QTranslator translator;
    QVERIFY(translator.load(catalogue("ko")));
    QCoreApplication::installTranslator(&translator);

    StartDialog start;
    QCOMPARE(start.findChild<QToolButton*>("btnStart")->text(), QString::fromUtf8("사용 시작"));
    QCOMPARE(start.findChild<QLabel*>("label_2")->text(), QString::fromUtf8("빠른 시작 단계"));

    AboutDialog about;
    QCOMPARE(about.windowTitle(), QString::fromUtf8("정보"));
    QCOMPARE(about.form()->buttonBox->button(QDialogButtonBox::Abort)->text(),
        QString::fromUtf8("웹사이트"));
    QCOMPARE(about.versionText(), QString("3.3.1"));

    AppVersionDialog version;
    QCOMPARE(version.form()->btnClose->text(), QString::fromUtf8("닫다"));

    XTopWidget overlay;
    QCOMPARE(overlay.findChild<QAbstractButton*>("btnSkip1")->text(), QString("Skip all guide"));

    QCoreApplication::removeTranslator(&translator);
}

QTEST_MAIN(TestScreensCatalogues)
#include "tst_screenscatalogues.moc"
