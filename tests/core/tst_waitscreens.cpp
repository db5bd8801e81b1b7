/*
 * Drives the three waiting screens as real widgets and reads their labels, bars and movies back
 * through the object names of the children, so renaming such a child breaks these tests. The
 * download dialog is shared through instance(). Each test that takes it lets it die with its
 * parent window or deletes it, so the next test starts with a new one. Two tests also run the
 * event loop in real time, because finished() hides the dialog later and not at once.
 */
#include "core/qwaitdialog.h"
#include "core/waitdownloaddialog.h"
#include "core/waitingwidget.h"
#include "tests/support/testwaits.h"

#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// Reads the text at the moment of the call. The dialog must have a label under this name.
QString labelText(WaitDownloadDialog* dialog)
{
    return dialog->findChild<QLabel*>("label")->text();
}

int barValue(WaitDownloadDialog* dialog)
{
    return dialog->findChild<QProgressBar*>("progressBar")->value();
}

} // namespace

class TestWaitScreens : public QObject {
    Q_OBJECT
private slots:
    void downloadDialogIsSharedAndOwnedByFirstParent();
    void downloadFailureOutlastsFinishedUntilShownAgain();
    void closeScheduledByFinishedIsNotCancelled();
    void waitDialogIsChildInsideParentAndModalWindowAlone();
    void waitDialogAnimatesItsPictureAtLabelSize();
    void waitingWidgetShowsMessageInGivenColour_data();
    void waitingWidgetShowsMessageInGivenColour();
};

void TestWaitScreens::downloadDialogIsSharedAndOwnedByFirstParent()
{
    // On the heap, so that the test can delete this parent halfway while the second one lives on.
    auto* first = new QWidget;
    QWidget second;
    WaitDownloadDialog* dialog = WaitDownloadDialog::instance(first);
    // A later call with another parent gets the same dialog, and the dialog keeps its first
    // parent.
    QCOMPARE(WaitDownloadDialog::instance(&second), dialog);
    QCOMPARE(dialog->parentWidget(), first);
    QVERIFY(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);

    // The dialog dies with its first parent; asking again must not hand out a dead dialog.
    QPointer<WaitDownloadDialog> guard(dialog);
    delete first;
    QVERIFY(guard.isNull());
    WaitDownloadDialog* again = WaitDownloadDialog::instance(&second);
    QVERIFY(again);
    QCOMPARE(again->parentWidget(), &second);
    // Deleting a child also takes it off its parent's list, so the second window does not delete
    // it again.
    delete again;
}

void TestWaitScreens::downloadFailureOutlastsFinishedUntilShownAgain()
{
    QWidget window;
    window.show();
    WaitDownloadDialog* dialog = WaitDownloadDialog::instance(&window);
    // Set before showing, so that a show() that did not reset the bar would leave 55 instead of 0.
    dialog->setValue(55);
    dialog->show();
    QCOMPARE(barValue(dialog), 0);
    QCOMPARE(labelText(dialog), QString("Downloading..."));

    dialog->setValue(40);
    dialog->failed("Device did not answer");
    // After a failure, finished() must change neither the text nor the bar, which stays at 40 and
    // does not jump to its maximum.
    dialog->finished();
    QCOMPARE(labelText(dialog), QString("Device did not answer"));
    QCOMPARE(barValue(dialog), 40);
    // Past the time a finished download would close: a failure stays until Close.
    QTest::qWait(3300);
    QVERIFY(dialog->isVisible());
    QCOMPARE(labelText(dialog), QString("Device did not answer"));

    // Hidden first, because show() on a dialog already visible sends no show event and could reset
    // nothing.
    dialog->hide();
    dialog->show();
    QVERIFY(!dialog->failedFlag);
    QCOMPARE(barValue(dialog), 0);
    QCOMPARE(labelText(dialog), QString("Downloading..."));
    dialog->finished();
    QCOMPARE(labelText(dialog), QString("Finished"));
    QCOMPARE(barValue(dialog), dialog->findChild<QProgressBar*>("progressBar")->maximum());
    // Polls instead of checking at once: the successful finish closes the dialog only after a
    // delay.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), WaitBoundMs);
}

void TestWaitScreens::closeScheduledByFinishedIsNotCancelled()
{
    QWidget window;
    window.show();
    WaitDownloadDialog* dialog = WaitDownloadDialog::instance(&window);
    dialog->show();
    // Schedules the close. The click that follows hides the dialog before that close is due, and
    // the close stays pending.
    dialog->finished();
    dialog->findChild<QPushButton*>("btnClose")->click();
    QVERIFY2(!dialog->isVisible(), "Close closes at once");

    // Shown again inside that delay, the dialog starts with fresh text, yet the earlier close
    // still reaches it.
    dialog->show();
    QCOMPARE(labelText(dialog), QString("Downloading..."));
    QTRY_VERIFY2_WITH_TIMEOUT(!dialog->isVisible(),
        "the close that finished() scheduled still ends the dialog shown again", WaitBoundMs);
}

void TestWaitScreens::waitDialogIsChildInsideParentAndModalWindowAlone()
{
    QWidget page;
    QWaitDialog inside(&page);
    QVERIFY2(!inside.isWindow(), "frameless flags without a window type make a child widget");
    QVERIFY(inside.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(inside.windowFlags().testFlag(Qt::FramelessWindowHint));

    // Without a parent a widget is a window by itself, and only then does modality have something
    // to block.
    QWaitDialog alone(nullptr);
    QVERIFY(alone.isWindow());
    QCOMPARE(alone.windowModality(), Qt::WindowModal);
}

void TestWaitScreens::waitDialogAnimatesItsPictureAtLabelSize()
{
    QWaitDialog dialog(nullptr);
    auto* label = dialog.findChild<QLabel*>("label");
    QVERIFY(label);
    QMovie* movie = label->movie();
    QVERIFY(movie);
    QCOMPARE(movie->fileName(), QString(":/res/images/123.gif"));
    QVERIFY2(movie->isValid(), "the picture is compiled in and readable");
    QCOMPARE(movie->scaledSize(), QSize(256, 256));
    // The dialog owns the movie, so the movie is freed with it. The label merely shows it.
    QCOMPARE(movie->parent(), &dialog);
    // It plays only while the screen is up.
    QCOMPARE(movie->state(), QMovie::NotRunning);
    dialog.show();
    // No wait is needed: show() delivers the show event before it returns, and the movie starts
    // from there.
    QCOMPARE(movie->state(), QMovie::Running);
    dialog.close();
    QCOMPARE(movie->state(), QMovie::NotRunning);
}

void TestWaitScreens::waitingWidgetShowsMessageInGivenColour_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("styleSheet");
    // With no colour given, not even an empty "color:" may be written, so the label's style sheet
    // stays blank.
    QTest::newRow("empty keeps inherited colour") << ""
                                                  << "";
    QTest::newRow("name") << "red"
                          << "color:red";
    QTest::newRow("hex") << "#12ab34"
                         << "color:#12ab34";
    // The colour is appended to "color:" without parsing, so further declarations behind it take
    // effect as well.
    QTest::newRow("passed unaltered") << "rgb(1,2,3); font-size:40px"
                                      << "color:rgb(1,2,3); font-size:40px";
}

void TestWaitScreens::waitingWidgetShowsMessageInGivenColour()
{
    QFETCH(QString, colour);
    QFETCH(QString, styleSheet);

    QWidget dialog;
    // Declared after its parent, so it is destroyed first and the parent does not try to delete a
    // stack object.
    WaitingWidget waiting(&dialog, "Upgrading, please wait", colour);
    QVERIFY(!waiting.isWindow());
    auto* message = waiting.findChild<QLabel*>("labelMessage");
    QVERIFY(message);
    QCOMPARE(message->text(), QString("Upgrading, please wait"));
    QCOMPARE(message->styleSheet(), styleSheet);
    QCOMPARE(waiting.styleSheet(), QString("background-color: rgba(255, 255, 255, 50%);"));

    QMovie* movie = waiting.findChild<QLabel*>("labelGif")->movie();
    QVERIFY(movie);
    QVERIFY(movie->isValid());
    // It plays while the screen is in view.
    QCOMPARE(movie->state(), QMovie::NotRunning);
    // The child is shown and hidden along with its parent, so its movie must follow the parent's
    // visibility without a call on the child.
    dialog.show();
    QCOMPARE(movie->state(), QMovie::Running);
    dialog.hide();
    QCOMPARE(movie->state(), QMovie::NotRunning);
}

QTEST_MAIN(TestWaitScreens)
#include "tst_waitscreens.moc"
