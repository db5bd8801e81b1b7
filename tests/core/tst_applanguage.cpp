/*
 * Checks that g_AppLanguage maps ids to names and names back to ids, and how it answers an id or a
 * text it does not know.
 */
#include "core/applanguage.h"

#include <QtTest>

class TestAppLanguage : public QObject
{
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << 1 << "English";
        QTest::newRow("Chinese") << 2 << QString::fromUtf8("中文");
        QTest::newRow("Korean") << 3 << QString::fromUtf8("한글");
        QTest::newRow("Japanese") << 4 << QString(QChar(0x65E5)) + QChar(0x8A9E);
        // The empty name stands for an id outside 1 to 4; names() then skips the way back, as
        // there is no name to look up.
        QTest::newRow("below") << 0 << "";
        QTest::newRow("above") << 5 << "";
    }

    void names()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QCOMPARE(g_AppLanguage.name(id), name);
        if (!name.isEmpty())
            QCOMPARE(g_AppLanguage.id(name), id);
    }

    // Near misses of "English": each has to give 0, the id that belongs to no language.
    void idMatchesWholeTextOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("lower case") << "english";
        QTest::newRow("empty") << "";
        QTest::newRow("prefix") << "Eng";
        QTest::newRow("trailing blank") << "English ";
    }

    void idMatchesWholeTextOnly()
    {
        QFETCH(QString, text);
        QCOMPARE(g_AppLanguage.id(text), 0);
    }

    // The list comparison checks the order as well as the ids.
    void menuOrderIsOneToFour()
    {
        QCOMPARE(g_AppLanguage.languages.keys(), QList<int>({ 1, 2, 3, 4 }));
    }
};

QTEST_GUILESS_MAIN(TestAppLanguage)
#include "tst_applanguage.moc"
