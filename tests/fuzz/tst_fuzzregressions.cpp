// Replays through the fuzz harnesses every input that once found a fault
// (tests/fuzz/<harness>/regressions/) and the shipped seed inputs (tests/fuzz/<harness>/seeds/),
// without sanitizers: each must pass the harness's checks.
#include "tests/fuzz/fuzzharness.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestFuzzRegressions : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { stopFuzzHarnesses(); }
    void inputPassesItsHarness_data();
    void inputPassesItsHarness();
};

void TestFuzzRegressions::inputPassesItsHarness_data()
{
    QTest::addColumn<QString>("harness");
    QTest::addColumn<QString>("path");
    for (const FuzzHarness& h : fuzzHarnesses()) {
        for (const char* kind : { "regressions", "seeds" }) {
            const QDir dir(QStringLiteral(ROVANA_FUZZ_DIR "/%1/%2").arg(h.name, kind));
            for (const QString& file : dir.entryList(QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(QStringLiteral("%1/%2/%3").arg(h.name, kind, file)))
                    << QString::fromLatin1(h.name) << dir.filePath(file);
        }
    }
}

void TestFuzzRegressions::inputPassesItsHarness()
{
    QFETCH(QString, harness);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    QString failure;
    const bool passed = findFuzzHarness(harness)->run(file.readAll(), failure);
    QVERIFY2(passed, qPrintable(failure));
}

QTEST_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
