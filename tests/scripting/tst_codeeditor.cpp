#include "scripting/codeeditor.h"
#include "scripting/myhighlighter.h"

#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

class TestCodeEditor : public QObject {
    Q_OBJECT

    static QString lines(int count)
    {
        QStringList all;
        for (int i = 0; i < count; ++i)
            all << QStringLiteral("x = %1").arg(i);
        return all.join(QLatin1Char('\n'));
    }

    // The format the highlighter gave the character at position pos of block number.
    static QTextCharFormat formatAt(QTextDocument* doc, int block, int pos)
    {
        const QTextBlock b = doc->findBlockByNumber(block);
        for (const QTextLayout::FormatRange& range : b.layout()->formats()) {
            if (pos >= range.start && pos < range.start + range.length)
                return range.format;
        }
        return QTextCharFormat();
    }

private slots:
    void gutterGrowsWithTheDigitsOfTheLineCount_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("digits");
        QTest::newRow("empty") << 0 << 1;
        QTest::newRow("9 lines") << 9 << 1;
        QTest::newRow("10 lines") << 10 << 2;
        QTest::newRow("99 lines") << 99 << 2;
        QTest::newRow("100 lines") << 100 << 3;
    }
    void gutterGrowsWithTheDigitsOfTheLineCount()
    {
        QFETCH(int, lineCount);
        QFETCH(int, digits);
        CodeEditor editor;
        editor.setPlainText(lines(lineCount));
        const int nine = editor.fontMetrics().horizontalAdvance(QLatin1Char('9'));
        QCOMPARE(editor.lineNumberWidth(), 10 + digits * nine);
        // The text starts right of the gutter.
        QCOMPARE(editor.viewport()->geometry().left() - editor.contentsRect().left(),
            editor.lineNumberWidth());
    }

    void modesSetBackgroundAndCurrentLineTint()
    {
        CodeEditor editor;
        editor.setPlainText(lines(3));
        QVERIFY2(editor.isReadOnly(), "a new editor starts read-only");
        QCOMPARE(editor.styleSheet(), QStringLiteral("background:#00f2f3;"));
        QVERIFY(editor.extraSelections().isEmpty());

        editor.setEditMode(1);
        QVERIFY(!editor.isReadOnly());
        QCOMPARE(editor.styleSheet(), QStringLiteral("background:#ffffff;"));
        QCOMPARE(editor.extraSelections().size(), 1);
        const QTextEdit::ExtraSelection tint = editor.extraSelections().first();
        QCOMPARE(tint.format.background().color(), QColor(255, 255, 153));
        QVERIFY(tint.format.property(QTextFormat::FullWidthSelection).toBool());

        // The tint follows the cursor.
        QTextCursor cursor = editor.textCursor();
        cursor.movePosition(QTextCursor::End);
        editor.setTextCursor(cursor);
        QCOMPARE(editor.extraSelections().first().cursor.blockNumber(), 2);

        editor.setEditMode(7); // no such mode: nothing changes
        QVERIFY(!editor.isReadOnly());
        editor.setEditMode(0);
        QVERIFY(editor.extraSelections().isEmpty());
    }

    void highlighterColoursKeywordsStringsAndFunctions()
    {
        QTextDocument doc;
        doc.documentLayout(); // as in the editor: a document reports changes once laid out
        MyHighLighter highlighter(&doc);
        doc.setPlainText(QStringLiteral("from kelvary import *\n"
                                        "api=Kelvary()\n"
                                        "api.log(\"a(b\", \"c\")\n"
                                        "# import is still a keyword\n"
                                        "QString s"));
        QCoreApplication::processEvents(); // the first pass after a new document is queued
        const QColor darkBlue(0, 0, 128);
        // "from" and "import" are keywords, "kelvary" is not.
        QCOMPARE(formatAt(&doc, 0, 0).foreground().color(), darkBlue);
        QCOMPARE(formatAt(&doc, 0, 0).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(&doc, 0, 13).foreground().color(), darkBlue);
        QCOMPARE(formatAt(&doc, 0, 6).foreground().style(), Qt::NoBrush);
        // "Kelvary(" is a call: the function rule comes after the keywords and wins.
        QCOMPARE(formatAt(&doc, 1, 0).foreground().color(), darkBlue); // api
        QCOMPARE(formatAt(&doc, 1, 4).foreground().color(), QColor(0, 0, 255));
        QVERIFY(formatAt(&doc, 1, 4).fontItalic());
        // The quotation is greedy: from the first to the last double quote, the comma too; a
        // word before "(" inside it is a function name.
        const QString call = doc.findBlockByNumber(2).text();
        QCOMPARE(formatAt(&doc, 2, call.indexOf(QLatin1String(", "))).foreground().color(),
            QColor(0, 128, 0));
        QCOMPARE(formatAt(&doc, 2, call.lastIndexOf(QLatin1Char('"'))).foreground().color(),
            QColor(0, 128, 0));
        QCOMPARE(formatAt(&doc, 2, call.indexOf(QLatin1Char('a'), 8)).foreground().color(),
            QColor(0, 0, 255));
        QCOMPARE(formatAt(&doc, 2, 4).foreground().color(), QColor(0, 0, 255)); // log
        // "#" starts no comment.
        QCOMPARE(formatAt(&doc, 3, 2).foreground().color(), darkBlue);
        QCOMPARE(formatAt(&doc, 4, 0).foreground().color(), QColor(128, 0, 128));
    }

    void openBlockCommentRunsIntoFollowingBlocks()
    {
        QTextDocument doc;
        doc.documentLayout(); // as in the editor: a document reports changes once laid out
        MyHighLighter highlighter(&doc);
        doc.setPlainText(QStringLiteral("x = 1 /* open\nimport here\nstill */ import\nimport"));
        QCoreApplication::processEvents();
        const QColor red(255, 0, 0);
        QCOMPARE(formatAt(&doc, 0, 0).foreground().style(), Qt::NoBrush);
        QCOMPARE(formatAt(&doc, 0, 6).foreground().color(), red);
        QCOMPARE(formatAt(&doc, 1, 0).foreground().color(), red); // over the keyword
        QCOMPARE(formatAt(&doc, 2, 6).foreground().color(), red); // the closing "*/"
        QCOMPARE(formatAt(&doc, 2, 9).foreground().color(), QColor(0, 0, 128));
        QCOMPARE(formatAt(&doc, 3, 0).foreground().color(), QColor(0, 0, 128));

        // Closing the comment re-highlights the blocks after it.
        QTextCursor cursor(doc.findBlockByNumber(0));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral(" */"));
        QCOMPARE(formatAt(&doc, 1, 0).foreground().color(), QColor(0, 0, 128));
    }
};

QTEST_MAIN(TestCodeEditor)
#include "tst_codeeditor.moc"
