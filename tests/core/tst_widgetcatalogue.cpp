/*
 * Checks the translations of the common widgets at two levels. The table test looks up single
 * entries through a QTranslator, without any widget. The widget test installs the Korean catalogue
 * and reads what a message box and a download dialog show. Lookup goes by class name and source
 * text together, so changing either one in the widgets loses the translation.
 */
#include "core/waitdownloaddialog.h"
#include "core/xmessagebox.h"
#include "tests/support/modalanswerer.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

// The compiled-in catalogues carry the common widgets' entries under their class contexts.
class TestWidgetCatalogue : public QObject {
    Q_OBJECT
private slots:
    void catalogueHoldsEntryByContext_data();
    void catalogueHoldsEntryByContext();
    void widgetsShowTranslatedTexts();
};

void TestWidgetCatalogue::catalogueHoldsEntryByContext_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("translation"); // empty: no entry, the source text shows

    // One source text with its expected result in each language. An empty string means that the
    // catalogue must have no entry.
    struct Entry {
        const char* context;
        const char* source;
        const char* ja;
        const char* ko;
        const char* zh;
    };
    const Entry entries[] = {
        { "XMessageBox", "Close", "クローズ", "닫기", "关闭" },
        { "XMessageBox", "Yes", "はい", "예", "确定" },
        { "XMessageBox", "Dialog", "ダイアログ", "대화 상자", "对话框" },
        { "XMessageBox", "help", "ヘルプ", "도움말", "帮助" },
        { "WaitDownloadDialog", "Downloading...", "ダウンロード.", "다운로드 중...", "下载中..." },
        { "WaitDownloadDialog", "Finished", "仕上げ", "완료", "完成" },
        // The Chinese source text needs no Chinese entry.
        { "WaitDownloadDialog", "关闭", "閉じる", "닫기", "" },
        // An entry belongs to its context only.
        { "WaitDownloadDialog", "Yes", "", "", "" },
    };
    // Crosses 8 entries with 3 languages into 24 rows, tagged like "ja/XMessageBox/Close". The
    // language code is also the ending of the catalogue's file name.
    for (const Entry& e : entries) {
        const QPair<const char*, const char*> langs[]
            = { { "ja", e.ja }, { "ko", e.ko }, { "zh_cn", e.zh } };
        for (const auto& lang : langs) {
            QTest::addRow("%s/%s/%s", lang.first, e.context, e.source)
                << QString(lang.first) << QString(e.context) << QString::fromUtf8(e.source)
                << QString::fromUtf8(lang.second);
        }
    }
}

void TestWidgetCatalogue::catalogueHoldsEntryByContext()
{
    QFETCH(QString, lang);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, translation);

    QTranslator translator;
    QVERIFY2(translator.load(":/res/translator/tool_" + lang + ".qm"), "catalogue compiled in");
    // translate() takes UTF-8 and gives a null string when there is no entry. QString counts null
    // and empty as equal, so the empty column matches.
    QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()),
        translation);
}

void TestWidgetCatalogue::widgetsShowTranslatedTexts()
{
    QTranslator korean;
    QVERIFY(korean.load(":/res/translator/tool_ko.qm"));
    // Installed before the widgets are made, so that texts fetched in a constructor are translated
    // too.
    QApplication::installTranslator(&korean);

    ModalAnswerer answerer;
    // Set up first, because question() blocks until the box is answered. The button is sought by
    // its Korean text.
    answerer.clickButton("예");
    const int result = XMessageBox::question(nullptr, "Title", "Text");

    QWidget window;
    WaitDownloadDialog dialog(&window);
    dialog.show();
    const QString downloading = dialog.findChild<QLabel*>("label")->text();
    const QString closeText = dialog.findChild<QPushButton*>("btnClose")->text();
    dialog.finished();
    const QString finished = dialog.findChild<QLabel*>("label")->text();
    dialog.hide();
    // The texts are copied first and compared only after this, because a failing QCOMPARE leaves
    // the function at once.
    QApplication::removeTranslator(&korean);

    // The code returned for Yes does not depend on the language shown.
    QCOMPARE(result, 0x4000);
    QCOMPARE(answerer.last().buttons, QStringList({ "닫기", "예" }));
    QCOMPARE(downloading, QString("다운로드 중..."));
    QCOMPARE(finished, QString("완료"));
    QCOMPARE(closeText, QString::fromUtf8("닫기"));
}

QTEST_MAIN(TestWidgetCatalogue)
#include "tst_widgetcatalogue.moc"
