/*
 * Checks, row by row, whether a navigation target counts as inside a page folder. Qt Test runs the
 * test function once per data row, and each run builds its own temporary tree, turns the row into
 * a URL and compares the verdict of the static check with the expected flag.
 */
#include "scripting/localwebpage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Which URLs the block and Scratch views may navigate to: only files of their own folder.
class TestLocalWebPage : public QObject {
    Q_OBJECT

private slots:
    void onlyFilesOfThePageFolderAreInside_data()
    {
        QTest::addColumn<QString>("relative"); // to the temporary folder; "" for an absolute URL
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("inside");
        QTest::newRow("the page") << "page/index.html?lang=en" << "" << true;
        QTest::newRow("a file below") << "page/media/click.mp3" << "" << true;
        QTest::newRow("a file not yet there") << "page/new.html" << "" << true;
        QTest::newRow("the folder itself") << "page" << "" << true;
        // Begins with page/ as text but resolves to secret.html beside the folder.
        QTest::newRow("dot-dot out") << "page/../secret.html" << "" << false;
        // A bare string prefix test on ".../page" would also match ".../page2/index.html".
        QTest::newRow("sibling sharing the prefix") << "page2/index.html" << "" << false;
        QTest::newRow("link leading out") << "page/out/secret.html" << "" << false;
        QTest::newRow("web page") << "" << "https://example.org/index.html" << false;
        QTest::newRow("file URL with a host") << "" << "file://server/share/page/index.html" << false;
        QTest::newRow("qrc") << "" << "qrc:///res/index.html" << false;
    }
    void onlyFilesOfThePageFolderAreInside()
    {
        QFETCH(QString, relative);
        QFETCH(QString, url);
        QFETCH(bool, inside);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QDir dir(tmp.path());
        QVERIFY(dir.mkpath(QStringLiteral("page/media")));
        QVERIFY(dir.mkpath(QStringLiteral("page2")));
        QVERIFY(dir.mkpath(QStringLiteral("elsewhere")));
        // page/out points at elsewhere, so page/out/secret.html is really elsewhere/secret.html.
        QVERIFY(QFile::link(tmp.path() + QStringLiteral("/elsewhere"), tmp.path() + QStringLiteral("/page/out")));
        // Creates the outside targets too, so those rows name existing files; page/new.html is
        // left out on purpose for its row.
        for (const char* f : {"page/index.html", "page/media/click.mp3", "page2/index.html",
                              "elsewhere/secret.html", "secret.html"}) {
            QFile file(tmp.path() + QLatin1Char('/') + QLatin1String(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QUrl target;
        if (relative.isEmpty()) {
            target = QUrl(url);
        } else {
            // fromLocalFile would take "?" as part of the file name, so the query is split off and
            // set separately. Without one, q is -1 and left(-1) returns the whole string.
            const int q = relative.indexOf(QLatin1Char('?'));
            target = QUrl::fromLocalFile(tmp.path() + QLatin1Char('/') + relative.left(q));
            if (q >= 0)
                target.setQuery(relative.mid(q + 1));
        }
        QCOMPARE(LocalWebPage::isInsideFolder(tmp.path() + QStringLiteral("/page"), target), inside);
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLocalWebPage)
#include "tst_localwebpage.moc"
