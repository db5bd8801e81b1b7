#include "tests/support/modalanswerer.h"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

// The answerer is what keeps every widget test from hanging, so its own paths are checked here
// against the plain Qt dialogs.
class TestModalAnswerer : public QObject {
    Q_OBJECT
private slots:
    void answersMessageBoxByStandardButtonAndRecordsIt();
    void answersMessageBoxByButtonText();
    void endsDialogExecWithCode();
    void rejectsUnexpectedDialogInsteadOfHanging();
    void refusesHiddenButtonAndRejects();
    void answersDialogOpenedFromAnAnswer();
    void answersDialogOpenedLater();
    void timesOutWhenNoDialogAppears();
    void choosesPopupMenuEntry();
    void answersFileAndInputDialogs();
    void leavesOtherDialogsAloneWhenAsked();
};

void TestModalAnswerer::answersMessageBoxByStandardButtonAndRecordsIt()
{
    ModalAnswerer answerer;
    answerer.clickStandardButton(QMessageBox::No);
    const int result
        = QMessageBox::question(nullptr, "Port", "Open COM3?", QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(result, int(QMessageBox::No));
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.last().className, QString("QMessageBox"));
    QCOMPARE(answerer.last().title, QString("Port"));
    QCOMPARE(answerer.last().text, QString("Open COM3?"));
    QVERIFY(answerer.errors().isEmpty());
}

void TestModalAnswerer::answersMessageBoxByButtonText()
{
    QMessageBox box(QMessageBox::Warning, "T", "Text");
    box.addButton("&Retry", QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton("Cancel", QMessageBox::RejectRole);
    ModalAnswerer answerer;
    answerer.clickButton("Cancel");
    box.exec();
    QCOMPARE(box.clickedButton(), cancel);
    QVERIFY(answerer.last().buttons.contains("Retry"));
}

void TestModalAnswerer::endsDialogExecWithCode()
{
    QDialog dialog;
    ModalAnswerer answerer;
    answerer.done(7);
    QCOMPARE(dialog.exec(), 7);
    QVERIFY(answerer.allAnswered());
}

void TestModalAnswerer::rejectsUnexpectedDialogInsteadOfHanging()
{
    QDialog dialog;
    dialog.setWindowTitle("Surprise");
    ModalAnswerer answerer;
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(answerer.unexpected().size(), 1);
    QCOMPARE(answerer.unexpected().first().title, QString("Surprise"));
}

void TestModalAnswerer::refusesHiddenButtonAndRejects()
{
    QDialog dialog;
    auto* yes = new QPushButton("Yes", &dialog);
    yes->hide();
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    ModalAnswerer answerer;
    answerer.clickButton("Yes");
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(answerer.errors().size(), 1);
    QVERIFY2(
        answerer.errors().first().contains("not visible"), qPrintable(answerer.errors().first()));
}

void TestModalAnswerer::answersDialogOpenedFromAnAnswer()
{
    QDialog outer;
    auto* open = new QPushButton("Open", &outer);
    int innerResult = -1;
    QObject::connect(open, &QPushButton::clicked, &outer, [&]() {
        QDialog inner(&outer);
        inner.setWindowTitle("Inner");
        innerResult = inner.exec();
        outer.accept();
    });
    ModalAnswerer answerer;
    answerer.clickButton("Open").done(3);
    QCOMPARE(outer.exec(), int(QDialog::Accepted));
    QCOMPARE(innerResult, 3);
    QCOMPARE(answerer.seen().size(), 2);
    QCOMPARE(answerer.seen().at(1).title, QString("Inner"));
}

void TestModalAnswerer::answersDialogOpenedLater()
{
    QDialog dialog;
    int result = -1;
    ModalAnswerer answerer;
    answerer.accept();
    QTimer::singleShot(50, &dialog, [&]() { result = dialog.exec(); });
    QVERIFY(answerer.waitUntilAnswered(2000));
    QTRY_COMPARE(result, int(QDialog::Accepted));
}

void TestModalAnswerer::timesOutWhenNoDialogAppears()
{
    ModalAnswerer answerer;
    answerer.setTimeout(50);
    answerer.accept();
    QVERIFY(!answerer.waitUntilAnswered(1000));
    QCOMPARE(answerer.errors().size(), 1);
    QCOMPARE(answerer.pending(), 0);
    QVERIFY(answerer.seen().isEmpty());
}

void TestModalAnswerer::choosesPopupMenuEntry()
{
    QMenu menu;
    menu.addAction("Copy");
    QAction* remove = menu.addAction("&Delete");
    ModalAnswerer answerer;
    answerer.chooseMenuItem("Delete");
    QCOMPARE(menu.exec(QPoint(10, 10)), remove);
    QCOMPARE(answerer.last().buttons, QStringList({ "Copy", "Delete" }));

    answerer.dismissMenu();
    QCOMPARE(menu.exec(QPoint(10, 10)), static_cast<QAction*>(nullptr));
    QVERIFY(answerer.errors().isEmpty());
}

void TestModalAnswerer::answersFileAndInputDialogs()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("points.pmt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    ModalAnswerer answerer;
    answerer.chooseFile(path).enterText("Program 1");
    const QString chosen = QFileDialog::getOpenFileName(
        nullptr, "Open", dir.path(), "Points (*.pmt)", nullptr, QFileDialog::DontUseNativeDialog);
    bool ok = false;
    const QString name = QInputDialog::getText(
        nullptr, "Name", "Program name:", QLineEdit::Normal, QString(), &ok);
    QCOMPARE(chosen, path);
    QVERIFY(ok);
    QCOMPARE(name, QString("Program 1"));
    QVERIFY(answerer.errors().isEmpty());
}

void TestModalAnswerer::leavesOtherDialogsAloneWhenAsked()
{
    QDialog shownByTest;
    shownByTest.setWindowModality(Qt::WindowModal);
    ModalAnswerer answerer;
    answerer.setRejectUnexpected(false);
    shownByTest.show();
    QTest::qWait(50);
    QVERIFY(shownByTest.isVisible());
    QVERIFY(answerer.unexpected().isEmpty());
}

QTEST_MAIN(TestModalAnswerer)
#include "tst_modalanswerer.moc"
