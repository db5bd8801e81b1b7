// The translation catalogues against the program's own texts. lupdate reads every translatable
// text of the sources into a temporary catalogue; the texts that the program translates at run
// time from its data files (the jog panels' captions and tool tips, the arms' trigger names)
// are read from those files. Each of the Japanese, Korean and Chinese catalogues must hold every
// one of them with a finished translation of its own: not empty, not the English text copied, with
// the same place markers. Every other entry of a catalogue (texts the sources build at run time)
// must be translated as well. The few texts that stay as they are carry their reason below.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Entry {
    QString translation;
    bool finished = false;
    QString file;
};

// Context and source text, as the program looks a text up.
using Key = QPair<QString, QString>;

QString describe(const Key& key) { return key.first + QStringLiteral(": \"") + key.second + '"'; }

struct Exception {
    const char* language; // empty: every language
    const char* context; // empty: every context
    const char* source;
};

// Texts that need no translation of their own, by reason. Texts without any letter (numbers,
// signs, arrows) need none either and are not listed.
// clang-format off
const Exception Exceptions[] = {
    // Names of axes, joints and pins, as the arm, its panels and its manual write them.
    { "", "", "J1" }, { "", "", "J2" }, { "", "", "J3" }, { "", "", "J4" }, { "", "", "J5" },
    { "", "", "J6" }, { "", "", "J7" }, { "", "", "J7-" }, { "", "", "J7+" }, { "", "", "X" },
    { "", "", "Y" }, { "", "", "Z" }, { "", "", "R" }, { "", "", "RX" }, { "", "", "RY" },
    { "", "", "RZ" }, { "", "", "J=0" }, { "", "", "X:" }, { "", "", "Y:" }, { "", "", "Z:" },
    { "", "", "Z-" }, { "", "", "Z+" }, { "", "WndTeach", "J1/X" }, { "", "WndTeach", "J2/Y" },
    { "", "XmlPanel", "J1-" }, { "", "XmlPanel", "J1+" }, { "", "XmlPanel", "J2-" },
    { "", "XmlPanel", "J2+" }, { "", "XmlPanel", "J3-" }, { "", "XmlPanel", "J3+" },
    { "", "XmlPanel", "J4-" }, { "", "XmlPanel", "J4+" }, { "", "XmlPanel", "J5-" },
    { "", "XmlPanel", "J5+" }, { "", "XmlPanel", "J6-" }, { "", "XmlPanel", "J6+" },
    { "", "XmlPanel", "X-" }, { "", "XmlPanel", "X+" }, { "", "XmlPanel", "Y-" },
    { "", "XmlPanel", "Y+" }, { "", "XmlPanel", "R-" }, { "", "XmlPanel", "R+" },
    { "", "XmlPanel", "RX-" }, { "", "XmlPanel", "RX+" }, { "", "XmlPanel", "RY-" },
    { "", "XmlPanel", "RY+" }, { "", "XmlPanel", "RZ-" }, { "", "XmlPanel", "RZ+" },
    { "", "WndTeach", "J3/Z" }, { "", "WndTeach", "J4/RX" }, { "", "WndTeach", "J5/RY" },
    { "", "WndTeach", "J6/RZ" }, { "", "ParamDialog", "A0:" }, { "", "ParamDialog", "A1:" },
    { "", "ParamDialog", "D0:" }, { "", "ParamDialog", "D1:" },
    // Codes: G-code words and the motion instructions of a point; the block converter writes
    // its motion word into the block file, where the page knows only the code.
    { "", "XmlPanel", "G00" }, { "", "XmlPanel", "G01" }, { "", "", "MOVJ" }, { "", "", "MOVL" },
    { "", "", "JUMP" },
    // Codes of links and protocols, as the controller box's manual and firmware name them.
    { "", "ControlBoxWidget", "USB" }, { "", "ControlBoxWidget", "RS485" },
    { "", "ControlBoxWidget", "WIFI" }, { "", "ControlBoxWidget", "URAT" },
    { "", "ControlBoxWidget", "AP" }, { "", "ControlBoxWidget", "STP" },
    { "", "ControlBoxWidget", "UDP" }, { "", "ControlBoxWidget", "TCP" },
    { "", "ParamDialog", "IP:" }, { "", "ParamDialog", "ID:" },
    // Shortcut keys, as the keyboard's keys are labelled.
    { "", "XmlPanel", "Alt+O" }, { "", "XmlPanel", "Alt+F" },
    // Names of the programming languages and products that the tabs open, and the program's.
    { "", "MainWindow", "BLOCKLY" }, { "", "MainWindow", "PYTHON" }, { "", "MainWindow", "GCODE" },
    { "", "MainWindow", "SCRATCH" }, { "", "MainWindow", "Rovana Studio" },
    // The language button's code of the language on show and the font button's sample letter.
    { "", "MainWindow", "EN" }, { "", "StartDialog", "EN" }, { "", "MainWindow", "A" },
    // Bold, italic and underline: the letters every text editor shows on these buttons.
    { "", "drawingpanel", "B" }, { "", "drawingpanel", "I" }, { "", "drawingpanel", "U" },
    // Object names standing as the titles of pages that live inside the main window, and of
    // a hidden button; no window of their own shows them.
    { "", "GcodeWidget", "GcodeWidget" }, { "", "QWaitDialog", "QWaitDialog" },
    { "", "ToolContorl", "ToolContorl" }, { "", "XTopMainWidget", "XTopMainWidget" },
    { "", "XTopWidget", "XTopWidget" }, { "", "engineermode", "engineermode" },
    { "", "StartDialog", "StartDialog" }, { "", "drawingpanel", "btnPageTemp" },
    // Source texts written in Chinese: the Chinese catalogue has nothing to change.
    { "zh_cn", "", "关闭" }, { "zh_cn", "", "设置" }, { "zh_cn", "", "脚本" }, { "zh_cn", "", "关于" },
    // Japanese dialogs label this button "OK" too, and write the radio link's name in Latin
    // letters.
    { "ja", "", "OK" }, { "ja", "ControlBoxWidget", "Bluetooth" },
};
// clang-format on

bool excepted(const QString& language, const Key& key)
{
    for (const Exception& e : Exceptions) {
        if ((!*e.language || language == QLatin1String(e.language))
            && (!*e.context || key.first == QLatin1String(e.context))
            && key.second == QString::fromUtf8(e.source))
            return true;
    }
    return !key.second.contains(QRegularExpression(QStringLiteral("\\p{L}")));
}

// The place markers of a text (%1, %2, ...), sorted: a translation must keep every one.
QStringList markers(const QString& text)
{
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("%\\d+")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    found.sort();
    return found;
}

// Reads a catalogue. Forms built in code translate through a helper named tr with their
// window's context, which lupdate files under the form class (Ui_X); the program looks the
// texts up under X.
bool readCatalogue(const QString& path, QHash<Key, Entry>& entries, QStringList& conflicts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
            if (context.startsWith(QLatin1String("Ui_")))
                context.remove(0, 3);
            continue;
        }
        if (xml.name() != QLatin1String("message"))
            continue;
        QString source;
        Entry entry;
        entry.file = QFileInfo(path).fileName();
        bool obsolete = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                obsolete = type == QLatin1String("vanished") || type == QLatin1String("obsolete");
                entry.finished = type.isEmpty();
                entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                xml.skipCurrentElement();
            }
        }
        if (obsolete)
            continue;
        const Key key(context, source);
        auto known = entries.constFind(key);
        if (known != entries.constEnd() && known->translation != entry.translation)
            conflicts << describe(key) + QStringLiteral(" in ") + known->file
                    + QStringLiteral(" and ") + entry.file;
        entries.insert(key, entry);
    }
    return !xml.hasError();
}

// The texts of the jog panels and the arms' trigger names, which the program translates as it
// reads the machines' files (contexts XmlPanel and QArm).
void readDataFileTexts(const QString& appFolder, QSet<Key>& texts)
{
    const QStringList machines = QDir(appFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& machine : machines) {
        for (const char* name : { "Angle.xml", "Cartesian.xml" }) {
            QFile file(appFolder + '/' + machine + '/' + QLatin1String(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QXmlStreamReader xml(&file);
            int depth = 0;
            QString parent;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement()) {
                    ++depth;
                    const QString element = xml.name().toString().toLower();
                    // Captions of the controls of a group, and the items of its combo boxes.
                    const bool caption = depth == 3
                        && QStringList { "label", "title", "button", "checkbox" }.contains(element);
                    const bool item = depth == 4 && parent.startsWith(QLatin1String("combox"));
                    if (depth == 3) {
                        parent = element;
                        // A control's tool tip is translated as its caption is.
                        const QString tip = xml.attributes().value(QLatin1String("tip")).toString();
                        if (!tip.isEmpty())
                            texts.insert(Key(QStringLiteral("XmlPanel"), tip));
                    }
                    if (caption || item) {
                        const QString text
                            = xml.readElementText(QXmlStreamReader::SkipChildElements);
                        --depth;
                        if (!text.isEmpty())
                            texts.insert(Key(QStringLiteral("XmlPanel"), text));
                    }
                } else if (xml.isEndElement()) {
                    --depth;
                }
            }
        }
        QFile base(appFolder + '/' + machine + QStringLiteral("/Base.xml"));
        if (!base.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&base);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()
                && (xml.name() == QLatin1String("t") || xml.name() == QLatin1String("key"))) {
                const QString name = xml.attributes().value(QLatin1String("name")).toString();
                if (!name.isEmpty())
                    texts.insert(Key(QStringLiteral("QArm"), name));
            }
        }
    }
}

} // namespace

class TestCatalogues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextHasItsOwnTranslation_data();
    void everyTextHasItsOwnTranslation();
    void blockConverterReadsTheTeachingPagesWords_data();
    void blockConverterReadsTheTeachingPagesWords();

private:
    QTemporaryDir m_dir;
    QSet<Key> m_sourceTexts;
};

void TestCatalogues::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString root = QStringLiteral(ROVANA_SOURCE_DIR);
    const QString scanned = m_dir.filePath(QStringLiteral("sources.ts"));
    QStringList arguments;
    for (const char* folder : { "geometry", "core", "mainwindow", "panels", "teach", "scripting",
             "drawing", "params", "modbus", "pathlib" })
        arguments << root + '/' + QLatin1String(folder);
    arguments << QStringLiteral("-extensions") << QStringLiteral("cpp,h,ui")
              << QStringLiteral("-locations") << QStringLiteral("none") << QStringLiteral("-silent")
              << QStringLiteral("-ts") << scanned;
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(ROVANA_LUPDATE), arguments);
    QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
    // lupdate warns about every form class built in code; its words matter only on failure.
    const QByteArray said = lupdate.readAll();
    QVERIFY2(
        lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, said.constData());

    QHash<Key, Entry> scannedEntries;
    QStringList conflicts;
    QVERIFY2(
        readCatalogue(scanned, scannedEntries, conflicts), "lupdate's catalogue is unreadable");
    for (auto it = scannedEntries.constBegin(); it != scannedEntries.constEnd(); ++it)
        m_sourceTexts.insert(it.key());
    // A reading that found next to nothing means the scan went wrong, not that all is well.
    QVERIFY2(m_sourceTexts.size() > 300, qPrintable(QString::number(m_sourceTexts.size())));
    readDataFileTexts(root + QStringLiteral("/res/app"), m_sourceTexts);
    QVERIFY(
        m_sourceTexts.contains(Key(QStringLiteral("XmlPanel"), QStringLiteral("MOTION CONTROL"))));
    QVERIFY(m_sourceTexts.contains(Key(QStringLiteral("QArm"), QStringLiteral("Gripper"))));
    QVERIFY(m_sourceTexts.contains(Key(QStringLiteral("XmlPanel"), QStringLiteral("Home pose"))));
}

void TestCatalogues::everyTextHasItsOwnTranslation_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("ja") << "ja";
    QTest::newRow("ko") << "ko";
    QTest::newRow("zh_cn") << "zh_cn";
}

void TestCatalogues::everyTextHasItsOwnTranslation()
{
    QFETCH(QString, language);
    const QDir folder(QStringLiteral(ROVANA_SOURCE_DIR "/res/translator/") + language);
    const QStringList files = folder.entryList({ QStringLiteral("*.ts") }, QDir::Files, QDir::Name);
    QVERIFY2(!files.isEmpty(), qPrintable("no catalogue in " + folder.path()));
    QHash<Key, Entry> entries;
    QStringList conflicts;
    for (const QString& file : files)
        QVERIFY2(readCatalogue(folder.filePath(file), entries, conflicts), qPrintable(file));

    QStringList missing, untranslated, markersLost;
    for (const Key& key : qAsConst(m_sourceTexts)) {
        if (!entries.contains(key) && !excepted(language, key))
            missing << describe(key);
    }
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const Key& key = it.key();
        const Entry& entry = it.value();
        if (excepted(language, key))
            continue;
        if (!entry.finished || entry.translation.trimmed().isEmpty()
            || entry.translation == key.second)
            untranslated << describe(key) + QStringLiteral(" (") + entry.file + ')';
        else if (markers(entry.translation) != markers(key.second))
            markersLost << describe(key) + QStringLiteral(" -> ") + entry.translation;
    }
    for (QStringList* list : { &missing, &untranslated, &markersLost, &conflicts })
        list->sort();
    for (const QString& text : qAsConst(missing))
        qWarning("%s: no entry for %s", qPrintable(language), qPrintable(text));
    for (const QString& text : qAsConst(untranslated))
        qWarning("%s: not translated: %s", qPrintable(language), qPrintable(text));
    for (const QString& text : qAsConst(markersLost))
        qWarning("%s: place markers differ: %s", qPrintable(language), qPrintable(text));
    for (const QString& text : qAsConst(conflicts))
        qWarning("%s: two translations for %s", qPrintable(language), qPrintable(text));
    QVERIFY2(missing.isEmpty(),
        qPrintable(QString("%1 texts show in English: no entry").arg(missing.size())));
    QVERIFY2(untranslated.isEmpty(),
        qPrintable(QString("%1 entries are empty, unfinished or the English text")
                       .arg(untranslated.size())));
    QVERIFY2(markersLost.isEmpty(), "translations lose place markers (listed above)");
    QVERIFY2(conflicts.isEmpty(), "one text, two translations (listed above)");
}

// A point file holds the tool, tool-state and accessory words as the teaching page showed them;
// the block converter passes each through its own context and knows only the English words and
// the Chinese ones. The catalogues map the other languages' words back to English.
void TestCatalogues::blockConverterReadsTheTeachingPagesWords_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("context"); // where the teaching page takes the word from
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("chinese"); // the converter's own Chinese word
    const struct {
        const char* context;
        const char* word;
        const char* chinese;
    } words[] = {
        { "QArm", "Gripper", "夹子" },
        { "QArm", "SuctionCup", "吸盘" },
        { "QArm", "On", "开" },
        { "WndTeach", "Slider", "滑轨" },
        { "WndTeach", "Conveyor", "传送带" },
    };
    for (const char* language : { "ja", "ko", "zh_cn" }) {
        for (const auto& w : words) {
            QTest::addRow("%s %s", language, w.word)
                << QString(language) << QString(w.context) << QString(w.word)
                << QString::fromUtf8(w.chinese);
        }
    }
}

void TestCatalogues::blockConverterReadsTheTeachingPagesWords()
{
    QFETCH(QString, language);
    QFETCH(QString, context);
    QFETCH(QString, word);
    QFETCH(QString, chinese);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/res/translator/tool_%1.qm").arg(language)));
    const QString written
        = translator.translate(context.toUtf8().constData(), word.toUtf8().constData());
    QVERIFY2(!written.isEmpty() && written != word, qPrintable(word + " is not translated"));
    QString read = translator.translate("BlocklySpliter", written.toUtf8().constData());
    if (read.isEmpty())
        read = written;
    QVERIFY2(read == word || read == chinese,
        qPrintable(QString("the page writes %1, the converter reads %2").arg(written, read)));
}

QTEST_GUILESS_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
