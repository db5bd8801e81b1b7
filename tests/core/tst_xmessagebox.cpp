/*
 * Runs the message box through its static helpers, the way callers use it. A helper blocks until
 * its box closes, so each test first tells a ModalAnswerer how to answer and then makes the call.
 * What exists only while the box is open, such as the overlay, the box's place or the link button,
 * is copied out by a callback and compared after the helper has returned. Mouse events and link
 * clicks are made inside such callbacks too.
 */
#include "core/launcher.h"
#include "core/xmessagebox.h"
#include "tests/support/modalanswerer.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

namespace {

// The helpers return plain integers with the same values as QMessageBox::Yes and QMessageBox::No.
const int Yes = 0x4000;
const int No = 0x10000;

// Turns the name in a data row into the call. A name that is not listed ends up at
// questionWithLink, whose link text and address are both filled.
int runHelper(const QString& helper, QWidget* parent, const QString& text)
{
    if (helper == "information")
        return XMessageBox::information(parent, "Title", text);
    if (helper == "question")
        return XMessageBox::question(parent, "Title", text);
    if (helper == "warning")
        return XMessageBox::warning(parent, "Title", text);
    return XMessageBox::questionWithLink(parent, "Title", text, "More", "https://example.com/");
}

// The overlays that a box lays over `parent`, found by their dimming style.
QList<QWidget*> overlaysOf(QWidget* parent)
{
    QList<QWidget*> found;
    // Direct children only, so an overlay on a page is not also counted for the window around it.
    const auto children = parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // Compares the whole style text. A change to the dimming style in the box has to be
        // repeated here, or no overlay is found.
        if (child->styleSheet() == "background-color: rgba(0, 0, 0, 40%);")
            found << child;
    }
    return found;
}

void sendMouse(QWidget* target, QEvent::Type type, const QPoint& globalPos)
{
    // Worked out anew for each event, because the widget moves with the box during a drag while
    // the global position is what the test prescribes.
    const QPoint local = target->mapFromGlobal(globalPos);
    // The last button argument is the state after the event: on release the left button is no
    // longer held, though it is the button that caused the event.
    QMouseEvent event(type, local, local, globalPos, Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestXMessageBox : public QObject {
    Q_OBJECT
private slots:
    void helperAnswersByButton_data();
    void helperAnswersByButton();
    void overlayDimsParentPageWhileOpenAndBoxCentresOnWindow();
    void boxWithoutParentIsCentredOnDesktopWithoutOverlay();
    void linkButtonShownOnlyWithTextAndAddress_data();
    void linkButtonShownOnlyWithTextAndAddress();
    void linkClickOpensAddressAndKeepsBoxOpen();
    void boxIsDraggedOnlyByItsTitle();
};

void TestXMessageBox::helperAnswersByButton_data()
{
    QTest::addColumn<QString>("helper");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yesShown");
    QTest::addColumn<int>("expected");

    // The last two are ways to leave without a button: the Escape key and closing the window.
    const QStringList answers = { "Yes", "Close", "Escape", "window" };
    struct Row {
        const char* helper;
        bool yes;
    };
    const Row rows[] = { { "information", false }, { "warning", false }, { "question", true },
        { "questionWithLink", true } };
    for (const Row& row : rows) {
        for (const QString& answer : answers) {
            // Of the 16 rows only question/Yes and questionWithLink/Yes expect Yes. Whatever else
            // closes a box counts as No, even for a box that merely informs.
            const int expected = (row.yes && answer == "Yes") ? Yes : No;
            QTest::addRow("%s/%s", row.helper, qPrintable(answer))
                << QString(row.helper) << answer << row.yes << expected;
        }
    }
}

void TestXMessageBox::helperAnswersByButton()
{
    QFETCH(QString, helper);
    QFETCH(QString, answer);
    QFETCH(bool, yesShown);
    QFETCH(int, expected);

    QWidget window;
    window.resize(640, 480);
    window.show();

    ModalAnswerer answerer;
    if (answer == "Yes" || answer == "Close")
        answerer.clickButton(answer);
    else if (answer == "Escape")
        answerer.pressEscape();
    else
        answerer.closeWindow();

    QCOMPARE(runHelper(helper, &window, "Port COM3 is busy"), expected);
    // Exactly one modal window came up, so the answer belongs to this box.
    QCOMPARE(answerer.seen().size(), 1);
    const ModalAnswerer::Seen seen = answerer.last();
    QCOMPARE(seen.className, QString("XMessageBox"));
    QCOMPARE(seen.title, QString("Title"));
    QCOMPARE(seen.text, QString("Port COM3 is busy"));
    QVERIFY(seen.buttons.contains("Close"));
    QCOMPARE(seen.buttons.contains("Yes"), yesShown);
    // A box without Yes cannot be accepted: the answerer found no Yes to press.
    QCOMPARE(answerer.errors().isEmpty(), yesShown || answer != "Yes");
    QVERIFY(answerer.unexpected().isEmpty());
}

void TestXMessageBox::overlayDimsParentPageWhileOpenAndBoxCentresOnWindow()
{
    QWidget window;
    window.setGeometry(100, 80, 900, 700);
    auto* page = new QWidget(&window);
    // Smaller than the window and set off from its corner, so an overlay on the page can be told
    // from one on the window.
    page->setGeometry(50, 40, 400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Far more text than fits, to show that the box keeps its fixed size.
    const QString longText = QString("A message far too long for two lines. ").repeated(12);
    // Filled by the inspector while the box is open, so they are declared outside it and must
    // outlive the blocking call.
    QList<QWidget*> pageOverlays;
    QList<QWidget*> windowOverlays;
    QRect overlayGeometry;
    bool overlayVisible = false;
    QRect boxGeometry;
    ModalAnswerer answerer;
    answerer.setInspector([&](QWidget* box) {
        pageOverlays = overlaysOf(page);
        windowOverlays = overlaysOf(&window);
        if (!pageOverlays.isEmpty()) {
            // Geometry and visibility are copied here because the overlay goes away with the box.
            // Afterwards the pointers in the list may only be counted, not followed.
            overlayGeometry = pageOverlays.first()->geometry();
            overlayVisible = pageOverlays.first()->isVisible();
        }
        boxGeometry = box->geometry();
    });
    answerer.clickButton("btnClose");
    QCOMPARE(XMessageBox::question(page, "Restart", longText), No);

    QCOMPARE(pageOverlays.size(), 1);
    QVERIFY(overlayVisible);
    // The page's own rectangle starts at 0,0, as the overlay is placed in page coordinates.
    QCOMPARE(overlayGeometry, page->rect());
    QVERIFY2(windowOverlays.isEmpty(), "only the parent page is dimmed, not the whole window");
    QCOMPARE(boxGeometry.size(), QSize(445, 144));
    // Read back instead of reusing the numbers set above, since a window manager may move the
    // window. At 100,80 with 900 x 700 the box belongs at 327,358: 455 / 2 gives 227 in whole
    // numbers, and 556 / 2 gives 278.
    const QRect g = window.geometry();
    QCOMPARE(boxGeometry.topLeft(),
        QPoint(g.x() + (g.width() - 445) / 2, g.y() + (g.height() - 144) / 2));
    QVERIFY2(overlaysOf(page).isEmpty(), "the overlay is gone once the box has closed");
}

void TestXMessageBox::boxWithoutParentIsCentredOnDesktopWithoutOverlay()
{
    QPoint boxPos;
    ModalAnswerer answerer;
    answerer.setInspector([&](QWidget* box) { boxPos = box->pos(); });
    answerer.clickButton("Close");
    QCOMPARE(XMessageBox::warning(nullptr, "Error", "Disconnected"), No);
    const QWidget* desktop = QApplication::desktop();
    // On a desktop of 1920 x 1080 this gives 737,468.
    QCOMPARE(boxPos, QPoint((desktop->width() - 445) / 2, (desktop->height() - 144) / 2));
    QCOMPARE(answerer.seen().size(), 1);
}

void TestXMessageBox::linkButtonShownOnlyWithTextAndAddress_data()
{
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("shown");
    QTest::newRow("text and address") << "Download page"
                                      << "https://example.com/dl" << true;
    QTest::newRow("empty address") << "Download page"
                                   << "" << false;
    QTest::newRow("empty text") << ""
                                << "https://example.com/dl" << false;
}

void TestXMessageBox::linkButtonShownOnlyWithTextAndAddress()
{
    QFETCH(QString, linkText);
    QFETCH(QString, url);
    QFETCH(bool, shown);

    // Starts as the opposite of the expected value, so the test fails if the inspector never runs.
    bool linkVisible = !shown;
    QString linkLabel;
    ModalAnswerer answerer;
    answerer.setInspector([&](QWidget* box) {
        auto* link = box->findChild<QPushButton*>("btnUrl");
        // isVisible() is true only while the box itself is on screen, so it has to be asked in
        // here.
        linkVisible = link && link->isVisible();
        linkLabel = link ? link->text() : QString();
    });
    answerer.clickButton("Yes");
    QCOMPARE(
        XMessageBox::questionWithLink(nullptr, "Update", "A new version exists", linkText, url),
        Yes);
    QCOMPARE(linkVisible, shown);
    // The label of a hidden button is left open.
    if (shown)
        QCOMPARE(linkLabel, linkText);
}

void TestXMessageBox::linkClickOpensAddressAndKeepsBoxOpen()
{
    QList<QUrl> opened;
    // Takes the place of the real opener, so no browser starts and the address can be checked.
    // Returning true reports that it was opened.
    setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    bool openAfterLink = false;
    ModalAnswerer answerer;
    answerer.call([&](QWidget* box) {
        ModalAnswerer::press(box, "btnUrl");
        openAfterLink = box->isVisible();
        // The link leaves the box open, so the callback has to close it or the helper would not
        // return.
        ModalAnswerer::press(box, "btnClose");
    });
    const int result = XMessageBox::questionWithLink(
        nullptr, "Help", "Read the manual?", "manual", "https://example.com/docs?page=2");
    // Put back before the first comparison, because a failing one returns at once and the opener
    // refers to a local list.
    setUrlOpener({});

    QCOMPARE(result, No);
    QVERIFY(openAfterLink);
    QCOMPARE(opened, QList<QUrl>({ QUrl("https://example.com/docs?page=2") }));
}

void TestXMessageBox::boxIsDraggedOnlyByItsTitle()
{
    QPoint start, afterTitleDrag, afterTextDrag;
    ModalAnswerer answerer;
    answerer.call([&](QWidget* box) {
        auto* title = box->findChild<QLabel*>("labelTitle");
        auto* text = box->findChild<QLabel*>("labelText");
        QVERIFY(title && text);
        start = box->pos();
        const QPoint grab = title->mapToGlobal(QPoint(5, 5));
        sendMouse(title, QEvent::MouseButtonPress, grab);
        // The offset is global, so the box has to move by exactly 30,20 whatever point of the
        // title was grabbed.
        sendMouse(title, QEvent::MouseMove, grab + QPoint(30, 20));
        sendMouse(title, QEvent::MouseButtonRelease, grab + QPoint(30, 20));
        afterTitleDrag = box->pos();

        // Mapped only now, because the title drag has moved the box and its text with it.
        const QPoint textGrab = text->mapToGlobal(QPoint(5, 5));
        sendMouse(text, QEvent::MouseButtonPress, textGrab);
        sendMouse(text, QEvent::MouseMove, textGrab + QPoint(40, 40));
        sendMouse(text, QEvent::MouseButtonRelease, textGrab + QPoint(40, 40));
        afterTextDrag = box->pos();
        ModalAnswerer::press(box, "btnClose");
    });
    XMessageBox::information(nullptr, "Drag", "Move me");
    QCOMPARE(afterTitleDrag, start + QPoint(30, 20));
    // Compared with the place after the first drag, so dragging the text by 40,40 must have added
    // nothing.
    QCOMPARE(afterTextDrag, afterTitleDrag);
}

QTEST_MAIN(TestXMessageBox)
#include "tst_xmessagebox.moc"
