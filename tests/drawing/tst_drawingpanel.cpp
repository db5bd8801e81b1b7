/*
 * Drives the drawing page through its own widgets and checks what reaches a simulated machine on a
 * serial port. Moves go from the page through the global g_QSerial to m_device, where received()
 * collects them as text. The serial port, the machine registry, the arm and the device are set up
 * once and shared by all tests, while the jog panel and the page are made anew for each. A test
 * that expects a message box has to prepare its ModalAnswerer before the click, because the box
 * blocks until it is answered.
 */
#include "core/machineregistry.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "drawing/drawingpanel.h"
#include "drawing/drawingpanelform.h"
#include "drawing/graphicsview.h"
#include "panels/xmlpanel.h"
#include "tests/drawing/armfixture.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

using ArmFixture::kBase;
using ArmFixture::kCartesian;

// The position the pen moves start from: penMoveLines() expects X198 and zeros for the other axes
// because of these values.
const QByteArray kJogFile = "<panel><group><edit pname='px'>198.0</edit><edit pname='py'>0</edit>"
                            "<edit pname='pz'>0</edit><edit pname='pa'>0</edit>"
                            "<edit pname='pb'>0</edit><edit pname='pc'>0</edit></group></panel>";

// QImage leaves new pixels uninitialised, so the fill is needed for a defined picture.
QImage filled(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

}

class TestDrawingPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppDir> m_app;
    SimDevice m_device;
    // Not owned: the registry hands it out, and it stays the same object for all tests.
    QArm6* m_arm = nullptr;
    // The page is given a pointer to this panel, so the panel has to outlive it. Members are
    // destroyed in reverse order, which puts the page first, and cleanup() keeps the same order.
    std::unique_ptr<XmlPanel> m_jog;
    std::unique_ptr<drawingpanel> m_page;

    Ui_drawingpanel* ui() { return m_page->form(); }

    // The lines the device received since the last call, after waiting for `count` of them.
    QStringList received(int count)
    {
        // The result is not checked: after a timeout the list is simply shorter, and the caller's
        // comparison shows what is missing. A caller that expects silence waits a moment itself
        // and passes 0.
        m_device.waitForLines(count, WaitBoundMs);
        QStringList lines;
        for (const QByteArray& line : m_device.receivedLines())
            lines << QString::fromLatin1(line);
        m_device.clearReceived();
        return lines;
    }

    // Opens the port only if an earlier test closed it, and returns true when it is already open.
    bool openPort() { return g_QSerial.isOpen() || g_QSerial.open(m_device.portPath(), 115200); }

private slots:
    // The order matters. The files have to exist before the registry loads them, and the device
    // must be running before its port path can be handed to the serial code.
    void initTestCase()
    {
        m_app = std::make_unique<TempAppDir>();
        QVERIFY(m_app->isValid());
        m_app->writeFile("res/arm/Base.xml", kBase);
        m_app->writeFile("res/arm/Cartesian.xml", kCartesian);
        m_app->writeFile("res/config_m.xml", "<list><machine name='Kelvary' config='arm'/></list>");
        m_app->writeFile("res/jog.xml", kJogFile);
        QDir().mkpath(m_app->path() + "/res/samples/svg");
        // The sizes are chosen for the thumbnail test, one picture larger than a thumbnail and one
        // that already fits. The mixed case of the names tests the sorting.
        QVERIFY(filled(120, 80).save(m_app->path() + "/res/samples/svg/a_wide.png"));
        QVERIFY(filled(40, 40).save(m_app->path() + "/res/samples/svg/B_small.png"));
        m_app->writeFile("res/samples/svg/c_broken.svg", "not svg");
        m_app->writeFile("res/samples/svg/d_skipped.bmp", "BM");
        g_MachineRegistry.load();
        g_MachineRegistry.setCurrentName("Kelvary");
        // The cast gives null if the configured machine is no arm, and the check below then stops
        // the run before any test uses the pointer.
        m_arm = qobject_cast<QArm6*>(g_MachineRegistry.currentMachine());
        QVERIFY(m_arm);
        m_arm->SwitchRunMode(ArmCartesianMode);
        QVERIFY2(m_device.start(), qPrintable(m_device.errorString()));
        // Set before init(), so that the simulated port is already named in the environment when
        // the serial code starts.
        qputenv("ROVANA_EXTRA_PORTS", m_device.portPath().toUtf8());
        g_QSerial.init();
        // Keeps the port enumerator from notifying anything while the tests run, so ports that
        // come and go on the host do not disturb them.
        g_QSerial.portEnumerator()->blockSignals(true);
    }

    void cleanupTestCase()
    {
        // The page goes first, while the port it works with still exists.
        m_page.reset();
        g_QSerial.close();
        g_QSerial.shutdown();
    }

    void init()
    {
        // Some tests close the port on purpose, so it is opened again here and they need not
        // restore it.
        QVERIFY(openPort());
        m_jog = std::make_unique<XmlPanel>();
        m_jog->loadPanelFile(m_app->path() + "/res/jog.xml");
        QCOMPARE(m_jog->getValue("px"), QString("198.0"));
        m_page = std::make_unique<drawingpanel>();
        m_page->setXmlPanel(m_jog.get());
        // Drops whatever setting up the page may have sent, so received() shows only the lines of
        // the test itself.
        m_device.clearReceived();
    }

    void cleanup()
    {
        m_page.reset();
        m_jog.reset();
    }

    void newPageIsInEditModeWithPenSetOpen()
    {
        GraphicsView* view = m_page->graphicsView();
        QVERIFY(!view->isDrawMode());
        QVERIFY(ui()->BtnEdit->styleSheet().contains("border-bottom:4px"));
        QVERIFY(!ui()->BtnDraw->styleSheet().contains("border-bottom"));
        QCOMPARE(ui()->toolBox->currentWidget(), ui()->pagePen);
        QCOMPARE(ui()->toolBox->property("button").toString(), QString("Pen set"));
        QVERIFY(!ui()->BtnRun->isHidden());
        QVERIFY(ui()->BtnStop->isHidden());
        QCOMPARE(ui()->comboBoxSpeed->currentText(), QString("200"));
        QCOMPARE(ui()->horizontalSliderStep->value(), 5);
        QCOMPARE(view->size(), QSize(735, 505));
        QCOMPARE(m_page->shapeMenu()->actions().size(), 5);
        // Asks the compiled-in resources for each picture by name, so one that was left out of the
        // resource file is reported by that name.
        for (const char* icon :
            { "newfile", "open", "delete", "draw_edit", "draw_edit_dis", "draw_pen", "draw_pen_dis",
                "run", "stoppython", "itemdown", "setpen", "drawbacklight", "draw/line",
                "draw/rect", "draw/triangle", "draw/circular", "draw/ellipse" })
            QVERIFY2(QFile::exists(QStringLiteral(":/res/images/8x/%1.png").arg(icon)), icon);

        // The button of the current mode switches to the other one: BtnEdit, clicked in edit mode,
        // turns drawing on, and BtnDraw then turns it off again.
        ui()->BtnEdit->click();
        QVERIFY(view->isDrawMode());
        QVERIFY(ui()->BtnDraw->styleSheet().contains("border-bottom:4px"));
        ui()->BtnDraw->click();
        QVERIFY(!view->isDrawMode());
    }

    void sectionTitleClosesAndReopens()
    {
        QAbstractButton* penTitle = nullptr;
        // The section titles are plain child buttons of the tool box and are found by their text.
        // The search also returns the buttons inside the sections, so only these two texts are
        // looked at.
        for (QAbstractButton* b : ui()->toolBox->findChildren<QAbstractButton*>()) {
            if (b->text() == "Pen set")
                penTitle = b;
            if (b->text() == "btnPageTemp")
                QVERIFY(b->isHidden());
        }
        QVERIFY(penTitle);
        // A tool box has to show some page, so closing the open section means switching to
        // PageTemp, whose own title is hidden.
        penTitle->click();
        QCOMPARE(ui()->toolBox->currentWidget(), ui()->PageTemp);
        QCOMPARE(ui()->toolBox->property("button").toString(), QString("btnPageTemp"));
        penTitle->click();
        QCOMPARE(ui()->toolBox->currentWidget(), ui()->pagePen);
        // The buttons inside a section are no titles: pressed twice they leave it open.
        g_QSerial.close();
        // From 0, with the default step of 5, two steps up and two down stay between 0 and 10.
        // That is inside the field's range, so no message box opens to hold up the clicks.
        ui()->lineEditZnumber->setText("0"); // an empty Z moves nothing and says so
        for (QAbstractButton* inside : { static_cast<QAbstractButton*>(ui()->btnZUp),
                 static_cast<QAbstractButton*>(ui()->btnZDown) }) {
            inside->click();
            inside->click();
            QCOMPARE(ui()->toolBox->currentWidget(), ui()->pagePen);
        }
        penTitle->click();
        QCOMPARE(ui()->toolBox->currentWidget(), ui()->PageTemp);
    }

    void canvasKeepsItsAspect_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::newRow("wide") << QSize(1600, 600);
        QTest::newRow("tall") << QSize(1000, 1200);
        QTest::newRow("small") << QSize(500, 300);
    }
    void canvasKeepsItsAspect()
    {
        QFETCH(QSize, page);
        m_page->resize(page);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        const QSize area = ui()->graphicsView->size();
        // The smaller ratio decides, so the canvas fits both ways. An area of 1470 x 505, for
        // example, gives min(2, 1) = 1 and a canvas of 735 x 505. The int() casts cut off
        // fractions, and the expected sizes have to do the same.
        const double s = std::min(area.width() / 735.0, area.height() / 505.0);
        QCOMPARE(m_page->graphicsView()->size(), QSize(int(735 * s), int(505 * s)));
        QCOMPARE(ui()->widgetArea->width(), int(735 * s));
    }

    void samplesBecomeThumbnailsInNameOrder()
    {
        QListWidget* list = ui()->listWidget;
        QCOMPARE(list->count(), 3); // the bmp is not a sample
        QStringList names;
        QList<QSize> sizes;
        for (int i = 0; i < list->count(); ++i) {
            QWidget* holder = list->itemWidget(list->item(i));
            QCOMPARE(holder->objectName(), QString("buttonDrawIconWidget"));
            // The page keeps the sample's path in the window icon text of the holder widget.
            names << QFileInfo(holder->windowIconText()).fileName();
            // In this Qt version pixmap() returns a pointer, null when the label has no picture,
            // so the size falls back to an invalid QSize.
            const QPixmap* pixmap = holder->findChild<QLabel*>()->pixmap();
            sizes << (pixmap ? pixmap->size() : QSize());
        }
        // The order ignores case: by character code "B_small.png" would come before "a_wide.png".
        // The broken SVG still has its entry.
        QCOMPARE(names, QStringList({ "a_wide.png", "B_small.png", "c_broken.svg" }));
        // The larger picture is halved from 120 x 80 to 60 x 40 and keeps its proportions, while
        // the 40 x 40 one is not enlarged.
        QCOMPARE(sizes.at(0), QSize(60, 40));
        QCOMPARE(sizes.at(1), QSize(40, 40));

        emit list->itemClicked(list->item(0));
        QCOMPARE(m_page->graphicsView()->scene()->items().size() > 0, true);
    }

    void shippedSamplesTraceIntoPenMoves()
    {
        const QDir shipped(QStringLiteral(ROVANA_SOURCE_DIR "/res/app/samples/svg"));
        const QStringList names = shipped.entryList({ "*.png", "*.jpg", "*.svg" }, QDir::Files);
        // Without this check an empty or wrong folder would leave the loop below with nothing to
        // do and let the test pass.
        QVERIFY(names.size() >= 4);
        // Shown, as the user sees it: the canvas takes its size and its scene that rectangle.
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        for (const QString& name : names) {
            GraphicsView* view = m_page->graphicsView();
            // Removes the previous sample, so the points counted below come from this picture
            // alone.
            view->clearScene();
            QVERIFY2(!QPixmap(shipped.filePath(name)).isNull(), qPrintable(name));
            view->insertPicture(shipped.filePath(name));
            view->convertSceneToPoints();
            // Counts only the points drawn with the pen down; travel points would show that
            // something was converted but not that lines were found.
            int down = 0;
            for (const DrawPoint& p : view->points())
                down += p.kind == PenDownDraw;
            QVERIFY2(down > 20, qPrintable(name + QString(" %1 of %2").arg(down).arg(view->points().size())));
        }
    }

    // Run on the simulated arm answering "ok": a pen-up travel first, pen-down lines with the
    // chosen feed, one line per point, and the final lift; or stopped midway with one lift.
    void runDrawsASampleOnTheSimulatedArm_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<int>("replyDelayMs");
        QTest::addColumn<int>("stopAfter"); // lines; 0 runs to the end
        QTest::newRow("svg") << "star.svg" << 0 << 0;
        QTest::newRow("png") << "wheel.png" << 0 << 0;
        QTest::newRow("slow device") << "house.svg" << 30 << 0;
        QTest::newRow("stop midway") << "star.svg" << 0 << 6;
    }
    void runDrawsASampleOnTheSimulatedArm()
    {
        QFETCH(QString, sample);
        QFETCH(int, replyDelayMs);
        QFETCH(int, stopAfter);
        // The speed here differs from the 400 chosen in the box below, so the F400 in the expected
        // lines can only come from the box.
        m_app->writeFile(
            "res/config.xml", "<config><drawsettings><speed>1000</speed></drawsettings></config>");
        QVERIFY(g_SysConfig.load());
        // The motion model answers move lines itself: a late answer comes from the table.
        QVERIFY(m_device.setMotion(replyDelayMs == 0));
        // An arm's answers and reports, without drawing at an arm's pace.
        m_device.setClockRate(1000);
        m_device.setDefaultReply(SimReply::lines({ "ok" }, replyDelayMs));
        int sent = 0;
        // Passes the device's answers on to the arm and counts the lines sent. The lambda holds a
        // reference to a local variable, which is why the connection is cut again before the
        // function ends.
        QMetaObject::Connection forward = connect(
            &g_QSerial, &QSerial::sigMessage, this, [this, &sent](int type, const QString& text) {
                if (type == SerialReceived)
                    m_arm->onReply(text.trimmed());
                else if (type == SerialSent)
                    ++sent;
            });
        m_arm->SwitchState(ArmIdle);
        GraphicsView* view = m_page->graphicsView();
        bool started = false; // the start delay is skipped, the pacing kept
        view->setClock([&] { return QDateTime::currentDateTime().addMSecs(started ? 3100 : 0); });
        view->insertPicture(QStringLiteral(ROVANA_SOURCE_DIR "/res/app/samples/svg/") + sample);
        ui()->comboBoxSpeed->setCurrentText("400");
        QSignalSpy stopped(view, &GraphicsView::syncDrawing);
        m_page->show();
        ui()->BtnRun->click();
        // Set only after the click, so the run starts by the real clock and then finds 3.1 seconds
        // already gone.
        started = true;
        // Taken after the click, because starting the run is what turns the scene into points.
        const QList<DrawPoint> points = view->points();
        QVERIFY(points.size() > 10);
        int sentAtStop = 0;
        if (stopAfter) {
            QTRY_VERIFY_WITH_TIMEOUT(sent >= stopAfter, WaitBoundMs);
            // No events are processed between reading the count and clicking Stop, so the only
            // line expected beyond this count is the lift.
            sentAtStop = sent;
            ui()->BtnStop->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!view->isRunning(), 60000);
        // A line counts as sent before the device has read it, so the test waits for the two
        // numbers to meet before it looks at the text.
        QTRY_COMPARE_WITH_TIMEOUT(m_device.receivedLines().size(), sent, WaitBoundMs);
        QTest::qWait(50); // nothing follows the lift
        disconnect(forward);
        // The device is shared, so the delayed answer of the slow row must not remain for the
        // tests that follow.
        m_device.setDefaultReply(SimReply::lines({ "ok" }));
        const QStringList lines = received(0);
        QVERIFY(lines.size() >= 2);
        QVERIFY2(lines.first().startsWith("G00 ") && !lines.first().contains(" F"),
            qPrintable(lines.first()));
        QVERIFY2(lines.last().startsWith("G00 ") && lines.last().endsWith("Z12.00"),
            qPrintable(lines.last())); // the lift, at the machine's pen-up height
        // One line for each point and one for the lift at the end. A run stopped after, say, 6
        // sent lines must come to 7.
        if (!stopAfter)
            QCOMPARE(lines.size(), points.size() + 1);
        else
            QCOMPARE(lines.size(), sentAtStop + 1); // one lift, then nothing
        // Line i belongs to point i, in a stopped run too. The last line is the lift, which has no
        // point and is left out.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const bool down = points.at(i).kind == PenDown || points.at(i).kind == PenDownDraw;
            QVERIFY2(down ? lines.at(i).startsWith("G01 ") && lines.at(i).endsWith(" F400")
                          : lines.at(i).startsWith("G00 ") && !lines.at(i).contains(" F"),
                qPrintable(lines.at(i)));
        }
    }

    void penMoveLines_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("z");
        QTest::addColumn<QString>("expectedZ"); // the Z edit afterwards
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("warning"); // its start; empty: none
        // Only Z changes from row to row. The other axes come from the jog file, where 198.0 is
        // sent as X198.
        const QString form = "M20 G90 G00 X198 Y0 Z%1 A0 B0 C0 F2000";
        QTest::newRow("Z+") << "up"
                            << "12.5"
                            << "17.5" << form.arg("17.5") << "";
        QTest::newRow("Z-") << "down"
                            << "12.5"
                            << "7.5" << form.arg("7.5") << "";
        // A wheel notch moves the pen by 1, whereas the Z+ and Z- buttons move it by the step
        // slider's value, 5 on a new page.
        QTest::newRow("wheel up") << "wheelUp"
                                  << "-0.5"
                                  << "0.5" << form.arg("0.5") << "";
        QTest::newRow("wheel down") << "wheelDown"
                                    << "0"
                                    << "-1" << form.arg("-1") << "";
        // The wheel moves the pen only through the field the user clicked or tabbed into: a
        // turn over it while the section scrolls moves nothing.
        QTest::newRow("wheel without focus") << "wheelUnfocused"
                                             << "-0.5"
                                             << "-0.5" << "" << "";
        // The text that is checked is the text that goes out: trimmed.
        QTest::newRow("Return, blanks and a line end around") << "return"
                                                              << " 7.50\n"
                                                              << " 7.50\n" << form.arg("7.50")
                                                              << "";
        // Nothing goes out for a text that is no number of the field's range, and the field
        // keeps it: no 0, no clipped value.
        QTest::newRow("Z+ past the range") << "up"
                                           << "298"
                                           << "298" << ""
                                           << "The field \"Z\" holds a number outside its "
                                              "range of -100 to 300.";
        QTest::newRow("Return, empty") << "return"
                                       << ""
                                       << "" << "" << "The field \"Z\" is empty.";
        QTest::newRow("Z+ on garbage") << "up"
                                       << "abc"
                                       << "abc" << "" << "The field \"Z\" holds no number.";
        // A line break would start a second device line.
        QTest::newRow("Return, line break")
            << "return"
            << "5\n$N0=G28 X0"
            << "5\n$N0=G28 X0"
            << ""
            << "The field \"Z\" holds a line break or another control character";
        // The Return that closed a message box went down on the box: its release on the field
        // moves nothing.
        QTest::newRow("Return released, pressed elsewhere") << "releaseOnly"
                                                           << "7.5"
                                                           << "7.5" << "" << "";
        // Without a port the field still steps from 1 to 6. Nothing is sent and no message
        // appears.
        QTest::newRow("no port") << "upClosed"
                                 << "1"
                                 << "6"
                                 << "" << "";
    }
    void penMoveLines()
    {
        QFETCH(QString, action);
        QFETCH(QString, z);
        QFETCH(QString, expectedZ);
        QFETCH(QString, line);
        QFETCH(QString, warning);
        QLineEdit* edit = ui()->lineEditZnumber;
        edit->setText(z); // as the jog panel or a paste would, past the validator
        // Prepared only when a warning is expected. In the other rows a box that opens is reported
        // through unexpected() and fails the test.
        ModalAnswerer answerer;
        if (!warning.isEmpty())
            answerer.clickButton("btnClose");
        if (action == "upClosed")
            g_QSerial.close();
        // Matches "up" and "upClosed" alike; the second has just had its port closed.
        if (action.startsWith("up"))
            ui()->btnZUp->click();
        else if (action == "down")
            ui()->btnZDown->click();
        else if (action.startsWith("wheel")) {
            // A field reports focus only in an active window, so the page is shown and activated
            // before the focus is set or cleared.
            m_page->show();
            QApplication::setActiveWindow(m_page.get());
            QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
            if (action == "wheelUnfocused")
                edit->clearFocus();
            else
                edit->setFocus(Qt::MouseFocusReason);
            QCOMPARE(edit->hasFocus(), action != "wheelUnfocused");
            // 120 units of angle delta are one notch of a common mouse wheel. The event is sent
            // straight to the field, so the mouse pointer's real position does not matter.
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(),
                QPoint(0, action == "wheelDown" ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(edit, &wheel);
        } else {
            // A Return needs both its press and its release on the field to move the pen, so
            // "releaseOnly" leaves out the press.
            if (action != "releaseOnly") {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(edit, &press);
            }
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(edit, &release);
        }
        QCOMPARE(edit->text(), expectedZ);
        // Silence cannot be waited for, so the test allows 50 ms for a stray line to arrive and
        // then expects none.
        if (line.isEmpty()) {
            QTest::qWait(50);
            QCOMPARE(received(0), QStringList());
        } else {
            QCOMPARE(received(1), QStringList({ line }));
        }
        // The first check fails if an expected box never came, the second if one came that nobody
        // prepared for.
        QVERIFY(answerer.allAnswered());
        QCOMPARE(answerer.unexpected().size(), 0);
        QVERIFY(answerer.errors().isEmpty());
        if (!warning.isEmpty())
            QVERIFY2(answerer.last().text.startsWith(warning), qPrintable(answerer.last().text));
    }

    void jogPanelWritesTheZEditWithoutAMove()
    {
        // The signal stands for the jog panel reporting a new height. It may change the text but
        // must not move the pen, or the machine would get the move a second time.
        emit m_jog->updateZNumber("42.5");
        QCOMPARE(ui()->lineEditZnumber->text(), QString("42.5"));
        QTest::qWait(50);
        QCOMPARE(received(0), QStringList());
    }

    void setPenHeightReachesTheDrawingTransform()
    {
        // The blanks around the number are ignored. 23.5 is exact in binary, so comparing it with
        // a float loses nothing.
        ui()->lineEditZnumber->setText(" 23.5 ");
        ui()->btnSetPen->click();
        QCOMPARE(m_arm->drawTransform().t.z, 23.5f);
        // A text that is no number leaves the height as it was, and says so.
        ui()->lineEditZnumber->setText("x");
        ModalAnswerer answerer;
        answerer.clickButton("btnClose");
        ui()->btnSetPen->click();
        QVERIFY(answerer.allAnswered());
        QVERIFY(answerer.last().text.startsWith("The field \"Z\" holds no number."));
        QCOMPARE(m_arm->drawTransform().t.z, 23.5f);
        QTest::qWait(50);
        QCOMPARE(received(0), QStringList());
    }

    void runSetsTheFeedFirstAndStopSwapsTheButtons()
    {
        m_page->show();
        ui()->comboBoxSpeed->setCurrentText("1000");
        // A value that differs from the chosen 1000, so a feed set too late shows up as 1.
        m_arm->setFeed(1);
        int feedAtStart = 0;
        // Reads the feed at the moment the run announces its start, not after the click has
        // returned, which is what proves the order. The announcement of the stop carries false and
        // is ignored.
        connect(m_page->graphicsView(), &GraphicsView::syncDrawing, this, [&](bool on) {
            if (on)
                feedAtStart = m_arm->feed();
        });
        // A filled black shape gives the conversion something to trace, as an empty scene might
        // have nothing to run.
        m_page->graphicsView()->scene()->addRect(QRectF(300, 200, 60, 40), Qt::NoPen, Qt::black);
        ui()->BtnRun->click();
        QCOMPARE(feedAtStart, 1000);
        QVERIFY(m_page->isRunning());
        QVERIFY(ui()->BtnRun->isHidden());
        QVERIFY(!ui()->BtnStop->isHidden());
        ui()->BtnStop->click();
        QVERIFY(!m_page->isRunning());
        QVERIFY(!ui()->BtnRun->isHidden());
        QVERIFY(ui()->BtnStop->isHidden());
    }

    void hidingThePageStopsTheRun()
    {
        m_page->show();
        // As above, the run needs something to draw before hiding the page can stop it.
        m_page->graphicsView()->scene()->addRect(QRectF(300, 200, 60, 40), Qt::NoPen, Qt::black);
        ui()->BtnRun->click();
        QVERIFY(m_page->isRunning());
        m_page->hide();
        QVERIFY(!m_page->isRunning());
        QVERIFY(!ui()->BtnRun->isHidden());
    }

    void runWithoutPortWarnsAndStaysIdle()
    {
        g_QSerial.close();
        // The box opens within the click itself, so its answer has to be waiting beforehand.
        ModalAnswerer answerer;
        answerer.accept();
        ui()->BtnRun->click();
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(answerer.seen().first().text, QString("No machine connected"));
        QVERIFY(!m_page->isRunning());
        QVERIFY(!ui()->BtnRun->isHidden());
    }

    void insertingAPictureThatFailsSaysWhy()
    {
        m_page->show();
        const int before = m_page->graphicsView()->scene()->items().size();
        const QString path = m_app->dataPath("wide.png");
        // 6000 x 5000 is 30 million pixels, above the limit of 25. At one bit per pixel the test
        // picture takes about 3.75 MB instead of the 120 MB of a 32-bit image.
        QImage picture(6000, 5000, QImage::Format_Mono);
        picture.fill(0);
        QVERIFY(picture.save(path));
        ModalAnswerer answerer;
        // The answers are used in this order: the file dialog that BtnInsert opens comes first,
        // then the warning. That makes two boxes seen, with the warning last.
        answerer.chooseFile(path);
        answerer.accept();
        ui()->BtnInsert->click();
        QVERIFY(answerer.allAnswered());
        QCOMPARE(answerer.seen().size(), 2);
        QCOMPARE(answerer.seen().last().title, QString("Warning"));
        QCOMPARE(answerer.seen().last().text,
            QString("wide.png has 6000 x 5000 pixels, more than the 25 megapixels this page "
                    "traces; it was not inserted."));
        QCOMPARE(m_page->graphicsView()->scene()->items().size(), before);
    }

    void openingAFileThatFailsSaysWhyAndKeepsTheCanvas()
    {
        GraphicsView* view = m_page->graphicsView();
        QGraphicsItem* item = view->scene()->addRect(QRectF(10, 10, 5, 5));
        // The explicit length of 8 covers the six characters of the valid first line and the two
        // bytes after it, which a plain C string would lose at the NUL.
        QVERIFY(m_app->writeFile("data/noise.nc", QByteArray("g1 x1\n\x00\xff", 8)));
        ModalAnswerer answerer;
        answerer.accept();
        m_page->openFile(m_app->dataPath("noise.nc"));
        QVERIFY(answerer.allAnswered());
        QCOMPARE(answerer.last().title, QString("Warning"));
        QCOMPARE(answerer.last().text,
            QString("noise.nc is not a text file (it holds a NUL byte or is not UTF-8); it was "
                    "not read."));
        QVERIFY(view->scene()->items().contains(item));
    }

    void openFileRoutesBySuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("samples");
        // The content is a drawing file: the nc loader finds no moves in it.
        QTest::newRow("a.nc") << "a.nc" << 0;
        // Only the last suffix decides, so this name goes to the NC loader as well.
        QTest::newRow("archive.tar.nc") << "archive.tar.nc" << 0;
        // The suffix is compared with its case: "NC" is not "nc", so the file is read as a drawing
        // and gives its two samples.
        QTest::newRow("a.NC") << "a.NC" << 2;
        QTest::newRow("a.txt") << "a.txt" << 2;
        QTest::newRow("no dot") << "plain" << 2;
    }
    void openFileRoutesBySuffix()
    {
        QFETCH(QString, name);
        QFETCH(int, samples);
        const QString dir = m_app->path() + "/open";
        QDir().mkpath(dir);
        QFile file(dir + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1.00,2.00,5.00\n1.00,2.00,0.00\n3.00,4.00,0.00\n3.00,4.00,5.00\n");
        // Closed first, so the buffered text is on disk when the page opens the file.
        file.close();
        m_page->openFile(file.fileName());
        QCOMPARE(m_page->graphicsView()->sampleCount(), samples);
    }

    // Lines whose values are no numbers of the range a typed number passes are skipped and
    // counted in one message; the good ones open.
    void openFileCountsTheSkippedLines_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("skipped");
        // Skipped are 10X500, 1e9, the lone sign, abc and the line with four values. The points
        // (1, 2), (3, 4) and (5, 6) remain.
        QTest::newRow("drawing file")
            << "bad.txt"
            << QByteArray("1,2,5\n1,2,0\n10X500,3,0\n3,4,0\n1e9,4,0\n-,4,0\nabc,1,0\n5,6,0\n"
                          "1,2,3,4\n")
            << 3 << 5;
        // Three moves with bad numbers and the matrix row with too few values make four skipped
        // lines. The g0 adds no sample, which leaves the moves to (3, 4) and (5, 4).
        QTest::newRow("nc program")
            << "bad.nc"
            << QByteArray("g0 x1 y2\ng1 x3 y4\ng1 x10X500\ng1 x1e9\ng1 y-\nmatrix x 1 0 0\ng1 x5\n")
            << 2 << 4;
        QTest::newRow("good file, no message") << "good.txt" << QByteArray("1,2,5\n1,2,0\n3,4,0\n")
                                               << 2 << 0;
    }
    void openFileCountsTheSkippedLines()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(int, samples);
        QFETCH(int, skipped);
        QFile file(m_app->path() + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        ModalAnswerer answerer;
        // An answer is prepared only when a message is due, so a box for the good file counts as
        // unexpected.
        if (skipped > 0)
            answerer.accept();
        m_page->openFile(file.fileName());
        QVERIFY(answerer.allAnswered());
        QVERIFY(answerer.unexpected().isEmpty());
        QCOMPARE(m_page->graphicsView()->sampleCount(), samples);
        if (skipped > 0)
            QCOMPARE(answerer.last().text,
                QString("Lines of the file that could not be read and were skipped: %1").arg(skipped));
        // Nothing of a file reaches the device on opening.
        QTest::qWait(50);
        QCOMPARE(received(0), QStringList());
    }

    // The same key deletes or types depending on where the focus is: in the text and Z fields a D
    // belongs to the text, and the selected item has to stay.
    void deleteKeysByFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("deletes");
        QTest::newRow("D on the canvas") << "canvas" << int(Qt::Key_D) << true;
        QTest::newRow("Delete on a button") << "button" << int(Qt::Key_Delete) << true;
        QTest::newRow("D in the text edit") << "text" << int(Qt::Key_D) << false;
        QTest::newRow("D in the Z edit") << "z" << int(Qt::Key_D) << false;
        QTest::newRow("X on the canvas") << "canvas" << int(Qt::Key_X) << false;
    }
    void deleteKeysByFocus()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, deletes);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        GraphicsView* view = m_page->graphicsView();
        auto* item = view->scene()->addRect(QRectF(300, 200, 60, 40), Qt::NoPen, Qt::black);
        // Without this flag the click below could not select the rectangle. The click at (330,
        // 220) aims at its middle, and the check after it makes sure that the selection took place
        // before any key is pressed.
        item->setFlag(QGraphicsItem::ItemIsSelectable);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(330, 220));
        QVERIFY(!view->graphicTool().groupedItems().isEmpty());
        QWidget* target = focus == "canvas" ? static_cast<QWidget*>(view)
            : focus == "button"             ? static_cast<QWidget*>(ui()->BtnNew)
            : focus == "text"               ? static_cast<QWidget*>(ui()->plainTextEdit)
                                            : static_cast<QWidget*>(ui()->lineEditZnumber);
        QTest::keyClick(target, Qt::Key(key));
        // A deleted item may already be freed, so its pointer is only looked up in the list and
        // never read.
        QCOMPARE(view->scene()->items().contains(item), !deletes);
    }
};

// The moc output is included after the class, as its Q_OBJECT stands in this .cpp file.
QTEST_MAIN(TestDrawingPanel)
#include "tst_drawingpanel.moc"
