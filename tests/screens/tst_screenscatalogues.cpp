/*
 * Checks the Japanese, Korean and Chinese catalogues built into the resources, first by direct
 * lookup and then through real widgets. Two data tables feed one lookup routine, which loads a
 * catalogue into a translator of its own without installing it, so those rows depend on the .qm
 * file alone. The last test installs the Korean catalogue for the whole application before it
 * builds any dialog and reads the texts back from the widgets. An entry is found by context and
 * English source together, so a changed character in either one makes a lookup miss.
 */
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

// The language is the suffix of the resource's name: "ko" gives ":/res/translator/tool_ko.qm".
// Chinese therefore has to be passed as "zh_cn"; plain "zh" would name a different path.
QString catalogue(const QString& language)
{
    return QStringLiteral(":/res/translator/tool_%1.qm").arg(language);
}

} // namespace

// Qt Test calls a slot ending in _data first, then runs the slot of the same name once for each
// row it added.
class TestScreensCatalogues : public QObject {
    Q_OBJECT

private slots:
    void entriesAreFoundByContext_data();
    void entriesAreFoundByContext();
    void everyListedEntryIsInItsContext_data();
    void everyListedEntryIsInItsContext();
    void dialogsShowTheirTranslatedTexts();
};

// A hand-picked sample: words translated differently by context, odd punctuation and spacing that
// must survive, and sources that must have no entry.
void TestScreensCatalogues::entriesAreFoundByContext_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected"); // empty: no entry, the English text stays

    const QString start = "StartDialog", about = "AboutDialog", version = "AppVersionDialog";
    // The compiler joins the two literals into one key, so the space that ends the first piece
    // belongs to the source text; dropping it would make the lookup miss.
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
    // The grave accent after AA is an ordinary character of both the key and the translation.
    QTest::newRow("zh step with grave accent")
        << "zh_cn" << start << "Connect the robot arm and the multi-function controller AA`"
        << QString::fromUtf8("连接机械臂及控制器AA`");
    // Here the translation carries the accent after its last word, not after BB. The comparison is
    // exact, so moving it in the catalogue fails this row.
    QTest::newRow("ko step with moved accent")
        << "ko" << start << "Connect multi-function controller and computer BB`"
        << QString::fromUtf8("다기능 컨트롤러와 컴퓨터 BB 연결`");
    QTest::newRow("ja download link")
        << "ja" << start << "Download link" << QString::fromUtf8("ダウンロードリンク");
    // For a source without an entry translate() returns a null string, which compares equal to
    // QString().
    QTest::newRow("EN has no entry") << "ja" << start << "EN" << QString();
    QTest::newRow("window title has no entry") << "ko" << start << "StartDialog" << QString();

    QTest::newRow("ko about title") << "ko" << about << "About" << QString::fromUtf8("정보");
    // The leading space and the one between the two characters are part of the expected text;
    // nothing trims either side before the comparison.
    QTest::newRow("zh version keeps its spaces")
        << "zh_cn" << about << "Version" << QString::fromUtf8(" 版 本");
    QTest::newRow("ja website") << "ja" << about << "Website" << QString::fromUtf8("ウェブサイト");
    QTest::newRow("ko close of about") << "ko" << about << "Close" << QString::fromUtf8("닫기");
    QTest::newRow("version number has no entry") << "zh_cn" << about << "3.3.1" << QString();

    // The same source is 닫기 under AboutDialog above and 닫다 here, so a lookup that ignored the
    // context would fail one of the two rows.
    QTest::newRow("ko close of version dialog")
        << "ko" << version << "Close" << QString::fromUtf8("닫다");
    QTest::newRow("zh update") << "zh_cn" << version << "Update" << QString::fromUtf8("更新");
    // The source ends in a colon and the Japanese text does not; the row expects exactly that.
    QTest::newRow("ja latest version")
        << "ja" << version
        << "Latest program version:" << QString::fromUtf8("最新のプログラムのバージョン");
    QTest::newRow("zh check failed")
        << "zh_cn" << version << "Version check failed!" << QString::fromUtf8("版本检查失败！");
    QTest::newRow("ko updater failed") << "ko" << version << "The upgrade program failed to start!"
                                       << QString::fromUtf8("업그레이드 프로그램 시작 실패!");
    QTest::newRow("ja dialog title")
        << "ja" << version << "Dialog" << QString::fromUtf8("ダイアログ");

    // The guide's entries are filed under XTopMainWidget, while the widget built in the last test
    // is of class XTopWidget. The lookup goes by the context string, so the class name would not
    // do here.
    QTest::newRow("ko guide") << "ko"
                              << "XTopMainWidget"
                              << "Skip all guide" << QString::fromUtf8("가이드 모두 건너뛰기");
    QTest::newRow("ja guide's page list") << "ja"
                                          << "XTopMainWidget"
                                          << "Settings page" << QString::fromUtf8("設定ページ");
}

// Also the body of everyListedEntryIsInItsContext(), so both tables must offer these four column
// names with type QString.
void TestScreensCatalogues::entriesAreFoundByContext()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);

    QTranslator translator;
    // Without this check a failed load would leave an empty translator, which finds nothing, and
    // the rows that expect no entry would pass for the wrong reason.
    QVERIFY2(
        translator.load(catalogue(language)), qPrintable("cannot load " + catalogue(language)));
    // translate() takes plain char pointers. The byte arrays from toUtf8() live until the whole
    // expression ends, so the pointers stay valid during the call.
    QCOMPARE(
        translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), expected);
}

// Crosses every entry with the three languages. The "Restart" entry, for instance, becomes the
// rows ja/StartDialog/Restart, ko/StartDialog/Restart and zh_cn/StartDialog/Restart.
void TestScreensCatalogues::everyListedEntryIsInItsContext_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    // The whole list of the three dialogs' translations, character for character.
    struct Entry {
        // Entries are filled by position, so the order of these fields is the order of the texts
        // below: swapping two languages still compiles and only shows up as failing rows.
        const char* context;
        const char* source;
        const char* ja;
        const char* ko;
        const char* zh;
    };
    const Entry entries[] = {
        { "StartDialog", "Now start using", "今すぐ使用を開始", "사용 시작", "使用引导" },
        { "StartDialog", "Check for updates", "アップデートをチェック", "업데이트 확인",
            "检查更新" },
        { "StartDialog", "No reminder", "ノーリマインダー", "알림 없음", "下次不在提示" },
        { "StartDialog", "Quick start steps", "クイックスタート手順", "빠른 시작 단계",
            "快速上手步骤" },
        { "StartDialog", "Connect data cables and modules",
            "データケーブルとモジュールを接続します", "데이터 케이블 및 모듈 연결",
            "连接数据线及模块" },
        { "StartDialog", "Connect the power supply", "電源を接続します", "전원 공급 장치 연결",
            "连接电源" },
        { "StartDialog", "Install driver", "ドライバーをインストールする", "설치 드라이버",
            "安装驱动" },
        { "StartDialog", "IDC cable", "IDCケーブル", "IDC 케이블", "IDC 排线" },
        { "StartDialog", "USB cable", "USBケーブル", "USB 케이블", "USB线" },
        { "StartDialog", "Connect to the corresponding interface of the multi-function controller",
            "多機能コントローラーの対応するインターフェースに接続します",
            "다기능 컨트롤러의 해당 인터페이스에 연결", "连接至控制器对应接口" },
        { "StartDialog", "End tool", "終了ツール", "끝 도구", "末端工具" },
        { "StartDialog", "Connect to the robot C", "ロボットCに接続する", "로봇 C에 연결",
            "连接至机械臂 C" },
        { "StartDialog", "Power supply", "電源", "전원 공급 장치", "电源" },
        { "StartDialog", "Press the robot power D", "ロボットの電源Dを押す",
            "로봇 전원 D를 누르십시오.", "按下机械臂电源 D" },
        { "StartDialog", "Download and install", "ダウンロードとインストール", "다운로드 및 설치",
            "下载安装" },
        { "StartDialog", "ROVANA studio and CH340 drive", "ROVANA studio と CH340ドライブ",
            "ROVANA studio 및 CH340 드라이브", "ROVANA studio及 CH340 驱动器" },
        { "StartDialog", "Download link", "ダウンロードリンク", "다운로드 링크", "下载地址" },
        { "StartDialog", "Restart", "再起動", "재실행", "重启" },
        { "StartDialog",
            "You need to restart the program after modifying the language. Do you want to restart "
            "now?",
            "あなたは、言語を変更した後にプログラムを再起動する必要があります。今すぐ再起動しますか"
            "？",
            "언어 수정 후 프로그램 다시 시작해야 합니다. 지금 다시 시작하겠습니까?",
            "修改语言后，您需要重新启动程序。 您要立即重新启动吗？" },
        { "AboutDialog", "About", "アバウト", "정보", "关于" },
        { "AboutDialog", "Close", "クローズ", "닫기", "关闭" },
        { "AboutDialog", "Version", "バージョン", "버전", " 版 本" },
        { "AboutDialog", "Website", "ウェブサイト", "웹사이트", "网站" },
        { "AppVersionDialog", "Update", "更新", "업데이트", "更新" },
        { "AppVersionDialog", "Close", "クローズ", "닫다", "关闭" },
        { "AppVersionDialog", "Current program version:", "現在のプログラム版:",
            "현재 프로그램 버 전:", "当前程序版本：" },
        { "AppVersionDialog", "Latest program version:", "最新のプログラムのバージョン",
            "최신 프로그램 버 전:", "最新程序版本：" },
        { "AppVersionDialog", "Version check failed!", "バージョンチェックが失敗しました。",
            "버 전 검사 실패!", "版本检查失败！" },
        { "AppVersionDialog", "The upgrade program failed to start!",
            "アップグレードプログラムが起動できませんでした！", "업그레이드 프로그램 시작 실패!",
            "升级程序启动失败！" },
        { "StartDialog", "Connect the robot arm and the multi-function controller AA`",
            "ロボットアームと多機能コントローラAA`を接続します",
            "로봇 팔과 다기능 컨트롤러 AA`를 연결합니다.", "连接机械臂及控制器AA`" },
        { "StartDialog", "Connect multi-function controller and computer BB`",
            "多機能コントローラーとコンピューターBB`を接続する",
            "다기능 컨트롤러와 컴퓨터 BB 연결`", "连接控制器及电脑BB`" },
    };
    for (const Entry& e : entries) {
        // Pairs each text with the suffix of its catalogue file, which is why the zh field goes
        // with "zh_cn".
        const QPair<const char*, const char*> langs[]
            = { { "ja", e.ja }, { "ko", e.ko }, { "zh_cn", e.zh } };
        for (const auto& lang : langs) {
            // The context is in the row's name because a source can occur twice: "Close" gives
            // both ja/AboutDialog/Close and ja/AppVersionDialog/Close.
            QTest::addRow("%s/%s/%s", lang.first, e.context, e.source)
                << QString(lang.first) << QString(e.context) << QString::fromUtf8(e.source)
                << QString::fromUtf8(lang.second);
        }
    }
}

// QFETCH reads the row of the test that is running, so the shared body works on this test's own
// table when called from here.
void TestScreensCatalogues::everyListedEntryIsInItsContext() { entriesAreFoundByContext(); }

void TestScreensCatalogues::dialogsShowTheirTranslatedTexts()
{
    TempAppDir app;
    // Sets the language in the settings only. The catalogue that goes with it is loaded and
    // installed by hand below.
    QVERIFY(app.writeFile("res/config.xml", "<config><language>3</language></config>\n"));
    QVERIFY(g_SysConfig.load());
    QTranslator translator;
    QVERIFY(translator.load(catalogue("ko")));
    // Has to come before the dialogs are built, so that texts looked up during construction
    // already come out in Korean.
    QCoreApplication::installTranslator(&translator);

    StartDialog start;
    QCOMPARE(start.findChild<QToolButton*>("btnStart")->text(), QString::fromUtf8("사용 시작"));
    QCOMPARE(start.findChild<QLabel*>("label_2")->text(), QString::fromUtf8("빠른 시작 단계"));

    AboutDialog about;
    QCOMPARE(about.windowTitle(), QString::fromUtf8("정보"));
    // The website button sits in the button box as its standard Abort button, hence the lookup by
    // that value.
    QCOMPARE(about.form()->buttonBox->button(QDialogButtonBox::Abort)->text(),
        QString::fromUtf8("웹사이트"));
    // The version number has no catalogue entry, as the table above also expects, so it shows
    // unchanged under any language.
    QCOMPARE(about.versionText(), QString("3.3.1"));

    AppVersionDialog version;
    // 닫다 and not 닫기: the dialog must look its text up in its own context, not in AboutDialog's.
    QCOMPARE(version.form()->btnClose->text(), QString::fromUtf8("닫다"));

    XTopWidget overlay;
    QCOMPARE(overlay.findChild<QAbstractButton*>("btnSkip1")->text(),
        QString::fromUtf8("가이드 모두 건너뛰기"));

    // The application holds only a pointer to the translator, so it is taken out before the local
    // object is destroyed.
    QCoreApplication::removeTranslator(&translator);
}

// Supplies a main() that creates the application object, which must exist before any widget is
// built.
QTEST_MAIN(TestScreensCatalogues)
#include "tst_screenscatalogues.moc"
