// The shipped example programs: each opens under its family with every line, and saves back to
// the same text.
#include "panels/xmlpanel.h"
#include "teach/wndteach.h"
#include "tests/support/modalanswerer.h"
#include "tests/teach/teachbench.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Runs once per machine family on a fresh bench, and opens the programs through the page's own
// example actions. Each action's FilePath property leads to the bytes on disk, which are the
// reference for the header, the row count and the saved text. The actions share one page, so each
// example has to replace the rows of the one before.
class TestTeachExamples : public QObject {
    Q_OBJECT
private slots:
    void examplesLoadAndSaveUnchanged_data();
    void examplesLoadAndSaveUnchanged();
};

void TestTeachExamples::examplesLoadAndSaveUnchanged_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("folder");
    // The empty folder reads example/teaching itself; the listing does not descend, so files in
    // subfolders are not counted here.
    QTest::newRow("Kelvary") << 6 << "";
    QTest::newRow("Q6") << 4 << "Q6";
    QTest::newRow("Brix3") << 3 << "Brix3";
}

void TestTeachExamples::examplesLoadAndSaveUnchanged()
{
    QFETCH(int, family);
    QFETCH(QString, folder);
    TeachBench bench;
    QVERIFY(bench.setFamily(family));
    const QDir dir(bench.app().resPath(QStringLiteral("example/teaching/") + folder));
    const QStringList files = dir.entryList({ QStringLiteral("*.pmt") }, QDir::Files);
    // Without a minimum, an empty folder would match an empty menu and the loop below would pass
    // having checked nothing.
    QVERIFY2(files.size() >= 3, qPrintable(dir.path()));
    QCOMPARE(bench.page()->examples()->actions().size(), files.size());

    const QByteArray header = "machine:" + TeachBench::machineFor(family).toUtf8() + ",version:2.0";
    ModalAnswerer answerer; // a refused header would show a message
    for (QAction* action : bench.page()->examples()->actions()) {
        const QString path = action->property("FilePath").toString();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY2(text.startsWith(header + '\n'), qPrintable(path));
        action->trigger();
        // The header's newline is no row: six newlines mean five rows, and the last row needs its
        // newline too.
        QCOMPARE(bench.rows(), text.count('\n') - 1);
        QCOMPARE(bench.saved(), text);
        // Joint-mode points stay inside the joint limits of the machine's panel file.
        static const char* const keys[6] = { "px", "py", "pz", "pa", "pb", "pc" };
        for (int r = 0; r < bench.rows(); ++r) {
            const TeachPoint p = bench.point(r);
            for (int axis = 0; p.mode == 0 && axis < 6; ++axis) {
                QWidget* edit = bench.panel()->findEdit(QLatin1String(keys[axis]));
                const QString where
                    = QStringLiteral("%1 row %2 axis %3").arg(path).arg(r).arg(axis);
                // An axis without an edit or an upper limit has no range to compare with, so its
                // value must be 0.
                if (!edit || edit->property("maxnum").isNull()) {
                    QVERIFY2(p.values[axis] == 0, qPrintable(where));
                    continue;
                }
                QVERIFY2(p.values[axis] >= edit->property("minnum").toFloat()
                        && p.values[axis] <= edit->property("maxnum").toFloat(),
                    qPrintable(where));
            }
        }
    }
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.last().text));
}

QTEST_MAIN(TestTeachExamples)
#include "tst_teachexamples.moc"
