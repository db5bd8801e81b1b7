/*
 * Checks how an XML config file is opened, searched by dotted path and walked with iterators, and
 * how a file that cannot be used is described. A test puts res/test.xml into a fresh TempAppDir,
 * loads it, and compares the elements found, or the fault's kind and lines, with the expected
 * ones. Where the failure should also be logged, the test then reads data/error.log in the same
 * folder, so the TempAppDir must exist before the load and outlive the checks. The byte-by-byte
 * cut test asks QXmlStreamReader for the line of the open element, so that expectation does not
 * come from the parser under test.
 */
#include "core/applog.h"
#include "core/xmlconfig.h"
#include "tests/support/tempappdir.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

using namespace tinyxml2;

// Qt Test keeps table columns as QVariant, so the enum must be a known metatype before addColumn
// and QFETCH can carry it. The macro has to stand at global scope, ahead of the class that uses
// it.
Q_DECLARE_METATYPE(XmlFault::Kind)

class TestXmlConfig : public QObject
{
    Q_OBJECT

private:
    // The line of the innermost element a cut file leaves open, as a reader of another make
    // sees it; 0 when none is.
    static int innermostOpenLine(const QByteArray& cut)
    {
        QXmlStreamReader reader(cut);
        QVector<int> open;
        // atEnd() also turns true on a parse error, so the loop stops at the cut. An end tag that
        // was cut never arrives as an end element, which leaves its element on the stack. The
        // reader reports an end only for an element that is open, so removeLast() never meets an
        // empty vector.
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement())
                open.append(int(reader.lineNumber()));
            else if (reader.isEndElement())
                open.removeLast();
        }
        return open.isEmpty() ? 0 : open.last();
    }

    static QString write(const TempAppDir& app, const QByteArray& xml)
    {
        // The content is stored as bytes, so a row may hold text that is cut or is not XML at all.
        app.writeFile("res/test.xml", xml);
        return app.resPath("test.xml");
    }

    // A template, so a same-name iterator keeps its own increment.
    template<typename Iterator>
    static QStringList names(Iterator it)
    {
        QStringList seen;
        const XML_Iterator end(XML_Iterator::nullNode());
        // An element without an id is listed as its name and a bare "=", because fromUtf8() turns
        // the null attribute into an empty string. A neighbour visited by mistake therefore shows
        // up in the comparison.
        for (; it != end; ++it)
            seen << QString::fromUtf8(it->Name()) + "=" + QString::fromUtf8(it->Attribute("id"));
        return seen;
    }

private slots:
    void dottedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expectedText"); // empty: not found

        QTest::newRow("two levels") << "Serial.port" << "COM3";
        QTest::newRow("empty path is the first child") << "" << "first";
        // The baud rate sits in the second Serial. The search takes the first Serial, finds no
        // such child there and does not go back to try the next one.
        QTest::newRow("only the first Serial is searched") << "Serial.baudrate" << "";
        QTest::newRow("names are case-sensitive") << "serial.port" << "";
        // The path splits into "outer", "" and "leaf"; the empty part accepts middle, whatever its
        // name, and leaf is then found below it.
        QTest::newRow("empty part takes any first child") << "outer..leaf" << "deep";
        QTest::newRow("missing child") << "Serial.none" << "";
        // The search starts among the root's children, so this path looks for a config element
        // inside config.
        QTest::newRow("root's own name is not part of a path") << "config.Serial" << "";
    }

    void dottedPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, expectedText);
        TempAppDir app;
        XmlConfig xml(write(app, "<config>"
                                 "<intro>first</intro>"
                                 "<Serial><port>COM3</port></Serial>"
                                 "<Serial><baudrate>9600</baudrate></Serial>"
                                 "<outer><middle><leaf>deep</leaf></middle></outer>"
                                 "</config>"));
        QVERIFY(xml.isLoaded());
        XMLElement* found = xml.find(path);
        if (expectedText.isEmpty()) {
            QVERIFY2(!found, qPrintable(path + " should not be found"));
        } else {
            // The pointer is checked first, since the next step calls GetText() on it.
            QVERIFY2(found, qPrintable(path + " not found"));
            QCOMPARE(QString::fromUtf8(found->GetText()), expectedText);
        }
    }

    void sameIteratorVisitsOnlyItsName()
    {
        TempAppDir app;
        XmlConfig xml(write(app, "<panel><reset/><group id='1'/><other/><group id='2'/>"
                                 "<!-- note --><x/><group id='3'/><tail/></panel>"));
        // The walk starts at the first group, not at the first child, and has to step over other
        // elements and a comment between matches. It must also end cleanly although an element of
        // another name follows the last group.
        QCOMPARE(names(XML_Same_Iterator(xml.find("group"))),
                 QStringList({ "group=1", "group=2", "group=3" }));
    }

    void iteratorVisitsEverySiblingElement()
    {
        TempAppDir app;
        XmlConfig xml(write(app, "<r><a id='1'/>text<!-- c --><b id='2'/><c id='3'/></r>"));
        // The empty path picks the root's first child element, so the walk starts at a. The text
        // and the comment between the elements must not appear in the list.
        XML_Iterator first(findElementPath(XML_Iterator(xml.root()), ""));
        QCOMPARE(names(first), QStringList({ "a=1", "b=2", "c=3" }));
        QVERIFY(XML_Iterator(xml.end()) == XML_Iterator(nullptr));
    }

    // Each failure is logged once, naming the file, and told apart for the person who mends it.
    void unreadableFilesAreReportedOnce_data()
    {
        // Null and empty differ here: QByteArray() leaves the file unwritten, while QByteArray("")
        // creates a file of zero bytes. The test tells them apart with isNull().
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("linkTo"); // not empty: the file is a link to this path
        QTest::addColumn<XmlFault::Kind>("kind");
        QTest::addColumn<int>("line"); // where the reader stopped; 0: not a parse error

        QTest::newRow("missing") << QByteArray() << "XML_ERROR_FILE_NOT_FOUND"
                                 << "" << XmlFault::Kind::Missing << 0;
        QTest::newRow("empty") << QByteArray("") << "XML_ERROR_EMPTY_DOCUMENT"
                               << "" << XmlFault::Kind::Empty << 0;
        QTest::newRow("truncated") << QByteArray("<config>\n<Serial>\n<port>CO") << "ends early"
                                   << "" << XmlFault::Kind::EndsEarly << 3;
        QTest::newRow("not xml") << QByteArray("port=COM3\nbaud=9600\n") << "XML_ERROR"
                                 << "" << XmlFault::Kind::NotWellFormed << 1;
        // The length is given because the data holds zero bytes, at which a plain C string would
        // end. The first byte is already zero, so the parser sees no text at all and the kind is
        // Empty, not NotWellFormed.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe<\x00", 6) << "XML_ERROR"
                                << "" << XmlFault::Kind::Empty << 0;
        // This text parses without an error but has no root element, so it has a kind of its own
        // and no line number.
        QTest::newRow("declaration only")
            << QByteArray("<?xml version=\"1.0\"?>\n") << "config file parse error:"
            << "" << XmlFault::Kind::NoElement << 0;
        // A device is refused unopened as a named pipe is (the start-up test has the pipes,
        // whose open would block this test).
        QTest::newRow("link to a device") << QByteArray() << "is not a regular file"
                                          << "/dev/zero" << XmlFault::Kind::NotAFile << 0;
    }

    void unreadableFilesAreReportedOnce()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, logged);
        QFETCH(QString, linkTo);
        QFETCH(XmlFault::Kind, kind);
        QFETCH(int, line);
        TempAppDir app;
        const QString path = app.resPath("test.xml");
        if (!content.isNull())
            write(app, content);
        if (!linkTo.isEmpty())
            QVERIFY(QFile::link(linkTo, path));
        // The link or file has to be in place by now, because the constructor does the loading and
        // the logging.
        XmlConfig xml(path);
        QVERIFY(!xml.isLoaded());
        QVERIFY(!xml.root());
        QVERIFY(!xml.find("Serial.port"));
        QCOMPARE(xml.fault().kind, kind);
        QCOMPARE(xml.fault().line, line);
        const QStringList lines = QString::fromUtf8(app.readFile("data/error.log"))
                                      .split('\n', Qt::SkipEmptyParts);
        // root() and find() were called before the log is read, so the single line also proves
        // that using a config that failed to load logs nothing more.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(logged), qPrintable(lines[0]));
        QVERIFY2(lines[0].contains("test.xml"), qPrintable("the line names no file: " + lines[0]));
    }

    // A file cut short is named by where it ends: the reader's own line is where what is left
    // open begins (often the root element on line 2), far from the cut. A fault before the end
    // keeps the reader's line, which is the fault's own.
    void cutFilesNameWhereTheyEnd_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<XmlFault::Kind>("kind");
        QTest::addColumn<int>("line"); // the reader's
        QTest::addColumn<int>("lastLine"); // where the file ends; 0: not a cut

        const QByteArray head = "<?xml version=\"1.0\"?>\n<config>\n  <Serial>\n";
        const XmlFault::Kind cut = XmlFault::Kind::EndsEarly;
        QTest::newRow("in an element's text") << head + "    <port>/dev/tty" << cut << 4 << 4;
        QTest::newRow("after a closing tag, the root still open")
            << head + "    <port>COM3</port>\n  </Serial>\n" << cut << 2 << 5;
        QTest::newRow("white space after the cut")
            << head + "    <port>COM3</port>\n\n  \n" << cut << 3 << 4;
        QTest::newRow("inside a start tag's name") << head + "    <po" << cut << 4 << 4;
        QTest::newRow("inside an end tag") << head + "    <port>COM3</po" << cut << 4 << 4;
        // A cut end tag names the element it would close, wherever that opens; the reader
        // alone would name the tag's own line.
        const QByteArray open = head
            + "    <port>COM3</port>\n  </Serial>\n  <leapmotion "
              "enable=\"1\">\n    <grab>M3 S1000</grab>\n";
        QTest::newRow("inside an end tag, its element lines above")
            << open + "    </le" << cut << 6 << 8;
        QTest::newRow("inside an end tag after text")
            << open + "  raise\n  lower\n    </le" << cut << 6 << 10;
        QTest::newRow("a dangling end tag") << open + "    </" << cut << 6 << 8;
        QTest::newRow("an end tag's name whole, its '>' cut")
            << open + "    </leapmotion  " << cut << 6 << 8;
        QTest::newRow("inside an end tag whose start tag is on the line before")
            << open + "    <grab>M3\n</gr" << cut << 8 << 9;
        QTest::newRow("inside the root's end tag")
            << open + "  </leapmotion>\n</con" << cut << 2 << 9;
        QTest::newRow("an end tag inside a comment")
            << open + "    <!-- was\n    </le" << cut << 8 << 9;
        QTest::newRow("inside an attribute's name") << head + "    <port ki" << cut << 4 << 4;
        QTest::newRow("after an attribute's equals sign")
            << head + "    <port kind=" << cut << 4 << 4;
        QTest::newRow("inside an attribute's value")
            << head + "    <port kind=\"usb\n  serial" << cut << 4 << 5;
        QTest::newRow("inside a comment")
            << head + "    <!-- the arm's\n         port" << cut << 4 << 5;
        QTest::newRow("inside a CDATA section") << head + "    <![CDATA[ M3 " << cut << 4 << 4;
        QTest::newRow("inside the declaration")
            << QByteArray("<?xml version=\"1.") << cut << 1 << 1;
        // A quote left open mid-file runs to the end as a cut does: the second line named is
        // where it opens.
        QTest::newRow("a value left open mid-file")
            << head + "    <port kind=\"usb>COM3</port>\n  </Serial>\n</config>\n" << cut << 4 << 6;
        QTest::newRow("a bad tag mid-file")
            << head + "    <1port>COM3</1port>\n  </Serial>\n</config>\n"
            << XmlFault::Kind::NotWellFormed << 4 << 0;
        QTest::newRow("a bad tag mid-file, then cut")
            << head + "    <port>COM3</port>\n    <1baud>\n  </Serial>\n"
            << XmlFault::Kind::NotWellFormed << 5 << 0;
        QTest::newRow("an end tag that closes nothing open")
            << head + "  </gcode>\n</config>\n" << XmlFault::Kind::NotWellFormed << 3 << 0;
        QTest::newRow("an attribute without quotes, then cut")
            << head + "    <port kind=usb>COM3" << XmlFault::Kind::NotWellFormed << 4 << 0;
    }

    void cutFilesNameWhereTheyEnd()
    {
        QFETCH(QByteArray, content);
        QFETCH(XmlFault::Kind, kind);
        QFETCH(int, line);
        QFETCH(int, lastLine);
        TempAppDir app;
        XmlConfig xml(write(app, content));
        QVERIFY(!xml.isLoaded());
        QCOMPARE(xml.fault().kind, kind);
        QCOMPARE(xml.fault().line, line);
        QCOMPARE(xml.fault().lastLine, lastLine);
        // The log line says the same, naming the file first when it was cut.
        const QString logged = QString::fromUtf8(app.readFile("data/error.log")).trimmed();
        const QString said = app.resPath("test.xml")
            + QString(" ends early, at line %1: what opens at line %2 is not closed")
                  .arg(lastLine)
                  .arg(line);
        if (lastLine > 0) {
            QVERIFY2(logged.contains(said),
                qPrintable("the log does not say \"" + said + "\": " + logged));
        } else {
            // A fault that is not a cut must keep the parser's own wording with its line number
            // and must not claim that the file ends early.
            QVERIFY2(logged.contains(QString("Line number=%1").arg(line))
                    && !logged.contains("ends early"),
                qPrintable(logged));
        }
    }

    // Every cut of a shipped file, byte by byte, is told as a file that ends early and where,
    // but for the cuts before its root element begins (the declaration alone holds no element)
    // and after it ends (the file is whole but for white space).
    void everyCutOfAShippedFileNamesItsEnd_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("settings") << "config.xml";
        QTest::newRow("machine's base file, a comment before its root") << "Kelvary/Base.xml";
    }

    void everyCutOfAShippedFileNamesItsEnd()
    {
        QFETCH(QString, file);
        TempAppDir app;
        QFile shipped(TempAppDir::shippedResDir() + "/" + file);
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QByteArray whole = shipped.readAll();
        // Requiring a letter or underscore after the bracket skips the declaration and comments.
        // Latin-1 maps each byte to one character, so the index found is also a byte offset, even
        // if the file holds UTF-8 text.
        const int rootStart = QString::fromLatin1(whole).indexOf(QRegularExpression("<[A-Za-z_]"));
        const int rootEnd = whole.lastIndexOf('>') + 1;
        // Both files have something before the root. The check also catches a pattern that found
        // nothing, which would give -1.
        QVERIFY(rootStart > 0 && rootEnd > rootStart);
        const QString path = app.resPath("test.xml");
        static const QRegularExpression insideEndTag("</[^<>]*$");
        // Size 0 is left out because an empty file is a different kind of fault, and the full size
        // because it is no cut.
        for (int size = 1; size < whole.size(); ++size) {
            const QByteArray part = whole.left(size);
            QVERIFY(app.writeFile("res/test.xml", part));
            XMLDocument doc(true, PRESERVE_WHITESPACE);
            const XmlFault fault = xmlFault(doc, loadXmlFile(doc, path), path);
            const QString where = QString("%1 cut after byte %2").arg(file).arg(size);
            // At size equal to rootStart the root's opening bracket is not yet included. Only
            // NoElement is excused here: a cut inside the declaration or the leading comment must
            // still pass the checks below.
            if (size <= rootStart && fault.kind == XmlFault::Kind::NoElement)
                continue;
            if (size >= rootEnd) {
                QVERIFY2(fault.kind == XmlFault::Kind::None, qPrintable(where + " does not load"));
                continue;
            }
            // The end is the line of the last byte that is not white space. If three bytes of
            // content are followed by two line breaks, lastContent is 2, no line break precedes
            // it, and the line is 1.
            int lastContent = size - 1;
            while (QByteArray(" \t\r\n").contains(part[lastContent]))
                --lastContent;
            QVERIFY2(fault.kind == XmlFault::Kind::EndsEarly,
                qPrintable(where + " is not told as a file that ends early"));
            QVERIFY2(fault.lastLine == part.left(lastContent).count('\n') + 1,
                qPrintable(where + QString(" is said to end at line %1").arg(fault.lastLine)));
            // A cut inside an end tag leaves open the element the tag would close.
            if (insideEndTag.match(QString::fromUtf8(part)).hasMatch()) {
                const int opens = innermostOpenLine(part);
                QVERIFY2(fault.line == opens,
                    qPrintable(where
                        + QString(" says what opens at line %1 is not closed; "
                                  "the element left open begins at line %2")
                              .arg(fault.line)
                              .arg(opens)));
            }
        }
    }

    void aFolderIsNoFile()
    {
        TempAppDir app;
        // A folder takes the file's own name, so the path exists but cannot be read as a file.
        QVERIFY(QDir(app.path()).mkpath("res/test.xml"));
        XmlConfig xml(app.resPath("test.xml"));
        QVERIFY(!xml.isLoaded());
        QCOMPARE(xml.fault().kind, XmlFault::Kind::Folder);
    }

    void linkToARegularFileOpens()
    {
        TempAppDir app;
        app.writeFile("res/real.xml", "<config><language>4</language></config>");
        // The counterpart of the link to a device: what counts is the target of the link, so a
        // link to a regular file must load.
        QVERIFY(QFile::link(app.resPath("real.xml"), app.resPath("test.xml")));
        XmlConfig xml(app.resPath("test.xml"));
        QVERIFY(xml.isLoaded());
        QCOMPARE(QString::fromUtf8(xml.find("language")->GetText()), QString("4"));
    }

    void nonAsciiPathOpens()
    {
        // The name is spelled as UTF-8 bytes, so the test does not depend on the encoding the
        // compiler assumes for this source.
        TempAppDir app(TempAppDir::Empty, QString::fromUtf8("Roboter-\xE6\x9C\xBA\xE5\x99\xA8-\xC3\xBC"));
        XmlConfig xml(write(app, "<config><language>3</language></config>"));
        QVERIFY(xml.isLoaded());
        QCOMPARE(QString::fromUtf8(xml.find("language")->GetText()), QString("3"));
    }
};

// The tests need no window, so this main creates a QCoreApplication and runs without a display.
// The moc file is included below because a Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestXmlConfig)
#include "tst_xmlconfig.moc"
