// A language or model change whose save before the restart is refused: the program stays up
// with the language and the family it runs with, in memory and in every box that shows them,
// asking nothing more, and the exit save writes those rather than the refused change.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/applanguage.h"
#include "core/machineregistry.h"
#include "core/xsysconfig.h"
#include "mainwindow/startdialog.h"
#include "params/paramdialog.h"
#include "tests/support/launcherrecorder.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QToolButton>
#include <QtTest>
#include <tinyxml2.h>

#include <memory>

namespace {

const char* const NotSaved
    = "The settings could not be saved; the settings file keeps what it held before.";

// The settings file cannot be written while it is held: a folder stands in its place, which
// root cannot replace either. release() puts the file back, writable again for the exit save.
class RefusedSave {
public:
    explicit RefusedSave(const TempAppDir& app)
        : m_file(app.resPath(QStringLiteral("config.xml")))
        , m_aside(m_file + QStringLiteral(".aside"))
    {
        m_held = QFile::rename(m_file, m_aside) && QDir().mkdir(m_file);
    }
    ~RefusedSave() { release(); }
    bool isHeld() const { return m_held; }
    bool release()
    {
        if (!m_held)
            return true;
        m_held = false;
        return QDir().rmdir(m_file) && QFile::rename(m_aside, m_file);
    }

private:
    QString m_file;
    QString m_aside;
    bool m_held = false;
};

// One element's text of the settings file as the file holds it, read apart from the program.
QString savedText(const TempAppDir& app, const char* name)
{
    tinyxml2::XMLDocument doc;
    if (doc.Parse(app.readFile(QStringLiteral("res/config.xml")).constData())
        != tinyxml2::XML_SUCCESS)
        return QStringLiteral("<unparsable>");
    tinyxml2::XMLElement* root = doc.FirstChildElement();
    tinyxml2::XMLElement* element = root ? root->FirstChildElement(name) : nullptr;
    if (!element)
        return QStringLiteral("<missing>");
    return QString::fromUtf8(element->GetText() ? element->GetText() : "");
}

} // namespace

class TestRefusedRestart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void refusedChangeIsDropped_data();
    void refusedChangeIsDropped();
    void startDialogsRefusedLanguageIsDropped_data();
    void startDialogsRefusedLanguageIsDropped();

private:
    // Runs one road to a restart question and answers it: Yes when restart, otherwise No.
    // The refused save's box comes after a Yes and is closed.
    void runRoad(MainWindow* w, ModalAnswerer& answerer, const QString& road, const QString& choice,
        bool restart);

    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
};

void TestRefusedRestart::init()
{
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    QVERIFY(m_dir->isValid());
    QVERIFY(g_SysConfig.load());
    g_MachineRegistry.setCurrentName(QString());
    MainWindow::resetDeviceRunState();
}

void TestRefusedRestart::cleanup()
{
    m_window.reset();
    m_dir.reset();
}

void TestRefusedRestart::runRoad(MainWindow* w, ModalAnswerer& answerer, const QString& road,
    const QString& choice, bool restart)
{
    ParamDialog* settings = w->settingsDialog();
    if (road == QLatin1String("title bar language"))
        answerer.chooseMenuItem(g_AppLanguage.name(choice.toInt()));
    answerer.clickButton(restart ? QStringLiteral("btnYes") : QStringLiteral("btnClose"));
    if (restart)
        answerer.clickButton(QStringLiteral("btnClose"));

    if (road == QLatin1String("title bar language")) {
        w->form()->btnTitleLanguage->click();
    } else if (road == QLatin1String("title bar model")) {
        w->form()->comboBox->setCurrentText(choice);
    } else if (road == QLatin1String("device of another family")) {
        // The probe's answer of a four-axis arm to this six-axis run.
        w->identifyDevice("ok\r\nQ6,V1.2.0\r\n");
    } else if (road == QLatin1String("settings dialog language")) {
        settings->form()->comboxbaseLanguage->setCurrentIndex(choice.toInt() - 1);
    } else if (road == QLatin1String("settings dialog model, Basics")) {
        settings->form()->comboxbaseRovana->setCurrentText(choice);
    } else if (road == QLatin1String("settings dialog model, Manipulator")) {
        settings->form()->comboxRovana->setCurrentText(choice);
    } else {
        QFAIL(qPrintable("no such road: " + road));
    }
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join(QStringLiteral("; "))));
    QVERIFY2(answerer.allAnswered(), qPrintable(road + ": a question or box never came"));
    // The boxes set back quietly: a box's own slot would ask for the restart once more.
    QVERIFY2(answerer.unexpected().isEmpty(),
        qPrintable(road + ": asked again: " + answerer.unexpected().value(0).text));
}

void TestRefusedRestart::refusedChangeIsDropped_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("choice"); // a language id, or a model box's entry
    // A language chosen before in the settings dialog and left for a later restart ("No");
    // empty: none. It is a change the user asked for: a refused change after it goes back to it.
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("language"); // kept in memory, and written by the exit save

    QTest::newRow("title bar language") << "title bar language"
                                        << "4"
                                        << ""
                                        << "1";
    QTest::newRow("title bar model") << "title bar model"
                                     << "ZK7/Q6"
                                     << ""
                                     << "1";
    QTest::newRow("device of another family") << "device of another family"
                                              << ""
                                              << ""
                                              << "1";
    QTest::newRow("settings dialog language") << "settings dialog language"
                                              << "4"
                                              << ""
                                              << "1";
    QTest::newRow("settings dialog model, Basics") << "settings dialog model, Basics"
                                                   << "Brix3"
                                                   << ""
                                                   << "1";
    QTest::newRow("settings dialog model, Manipulator") << "settings dialog model, Manipulator"
                                                        << "ZK7/Q6"
                                                        << ""
                                                        << "1";
    QTest::newRow("title bar language after one left for later") << "title bar language"
                                                                 << "4"
                                                                 << "3"
                                                                 << "3";
    QTest::newRow("settings dialog language after one left for later") << "settings dialog language"
                                                                       << "4"
                                                                       << "3"
                                                                       << "3";
    QTest::newRow("title bar model after a language left for later") << "title bar model"
                                                                     << "Brix3"
                                                                     << "3"
                                                                     << "3";
}

void TestRefusedRestart::refusedChangeIsDropped()
{
    QFETCH(QString, road);
    QFETCH(QString, choice);
    QFETCH(QString, earlier);
    QFETCH(QString, language);

    m_window.reset(new MainWindow());
    MainWindow* w = m_window.get();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    ParamDialog* settings = w->settingsDialog();
    QVERIFY(g_SysConfig.is6Axis());

    if (!earlier.isEmpty()) {
        ModalAnswerer answerer;
        runRoad(w, answerer, QStringLiteral("settings dialog language"), earlier, false);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(g_SysConfig.getLanguage(), earlier);
    }

    RefusedSave refused(*m_dir);
    QVERIFY2(refused.isHeld(), "the settings file could not be set aside");
    ModalAnswerer answerer;
    runRoad(w, answerer, road, choice, true);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(answerer.seen().size(), road == QLatin1String("title bar language") ? 3 : 2);
    QCOMPARE(answerer.seen().at(answerer.seen().size() - 2).title, QStringLiteral("Restart"));
    QVERIFY2(answerer.last().text.startsWith(QLatin1String(NotSaved)),
        qPrintable("the refused save said: " + answerer.last().text));
    // The program stays up: no restart is under way.
    QCOMPARE(runLoop(250), -1);

    // In memory: the family this run is for, and the language as it stood before the change.
    QCOMPARE(g_SysConfig.getLanguage(), language);
    QCOMPARE(g_SysConfig.getMachineFamily(), 6);
    QVERIFY(g_SysConfig.is6Axis());
    // Every box that shows them shows them again.
    QCOMPARE(w->form()->comboBox->currentText(), QStringLiteral("Kelvary"));
    QCOMPARE(w->form()->btnTitleLanguage->text(), g_AppLanguage.name(1));
    QCOMPARE(settings->form()->comboxbaseRovana->currentText(), QStringLiteral("Kelvary"));
    QCOMPARE(settings->form()->comboxRovana->currentText(), QStringLiteral("Kelvary"));
    // The settings dialog's box shows the stored language, as it does when it is built.
    QCOMPARE(settings->form()->comboxbaseLanguage->currentIndex(), language.toInt() - 1);

    // The folder is writable again and the program ends normally: its save writes what the
    // program runs with, and the next start comes up as this one did.
    QVERIFY(refused.release());
    QVERIFY2(g_SysConfig.save(), qPrintable(g_SysConfig.saveFault()));
    QCOMPARE(savedText(*m_dir, "language"), language);
    QCOMPARE(savedText(*m_dir, "kelvraarc"), QStringLiteral("6"));
}

void TestRefusedRestart::startDialogsRefusedLanguageIsDropped_data()
{
    QTest::addColumn<QString>("earlier"); // a language chosen before and left for later
    QTest::addColumn<QString>("language");
    QTest::newRow("running language") << ""
                                      << "1";
    QTest::newRow("after one left for later") << "3"
                                              << "3";
}

void TestRefusedRestart::startDialogsRefusedLanguageIsDropped()
{
    QFETCH(QString, earlier);
    QFETCH(QString, language);
    LauncherRecorder launcher;
    StartDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QToolButton* button = dialog.findChild<QToolButton*>(QStringLiteral("btnTitleLanguage"));
    QVERIFY(button);

    if (!earlier.isEmpty()) {
        ModalAnswerer answerer;
        answerer.chooseMenuItem(g_AppLanguage.name(earlier.toInt()))
            .clickButton(QStringLiteral("btnClose"));
        button->click();
        QVERIFY(answerer.allAnswered());
        QCOMPARE(g_SysConfig.getLanguage(), earlier);
    }

    RefusedSave refused(*m_dir);
    QVERIFY2(refused.isHeld(), "the settings file could not be set aside");
    ModalAnswerer answerer;
    answerer.chooseMenuItem(g_AppLanguage.name(4))
        .clickButton(QStringLiteral("btnYes"))
        .clickButton(QStringLiteral("btnClose"));
    button->click();
    QVERIFY2(answerer.errors().isEmpty(), qPrintable(answerer.errors().join(QStringLiteral("; "))));
    QVERIFY(answerer.allAnswered());
    QVERIFY(answerer.unexpected().isEmpty());
    QVERIFY2(answerer.last().text.startsWith(QLatin1String(NotSaved)),
        qPrintable("the refused save said: " + answerer.last().text));
    QVERIFY2(launcher.starts.isEmpty(), "the program restarted with settings it did not save");
    QVERIFY(dialog.isVisible());

    QCOMPARE(g_SysConfig.getLanguage(), language);
    QCOMPARE(button->text(), g_AppLanguage.name(1));
    // The dialog ends without "Now start using": the save on that way out writes the language
    // as it stood before the refused choice.
    QVERIFY(refused.release());
    dialog.close();
    QVERIFY2(g_SysConfig.save(), qPrintable(g_SysConfig.saveFault()));
    QCOMPARE(savedText(*m_dir, "language"), language);
}

QTEST_MAIN(TestRefusedRestart)
#include "tst_refusedrestart.moc"
