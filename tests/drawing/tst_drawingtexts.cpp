// The drawing page's captions under each interface language: translated, and within the widgets
// whose size the page fixes. One language per process (CTest runs each row): resolved fonts are
// cached for the process.
#include "core/appfonts.h"
#include "drawing/drawingpanel.h"
#include "drawing/drawingpanelform.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTranslator>
#include <QtTest>

namespace {

// The width a caption takes on a button: its text, an icon beside it, a small margin each side.
int captionWidth(const QAbstractButton* button)
{
    const bool iconBeside = !button->icon().isNull()
        && !(qobject_cast<const QToolButton*>(button)
            && static_cast<const QToolButton*>(button)->toolButtonStyle()
                == Qt::ToolButtonTextUnderIcon);
    return button->fontMetrics().horizontalAdvance(button->text()) + 8
        + (iconBeside ? button->iconSize().width() + 4 : 0);
}

}

class TestDrawingTexts : public QObject {
    Q_OBJECT
private slots:
    void captionsAreTranslatedAndFit_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("zh_cn") << 2;
        QTest::newRow("ko") << 3;
        QTest::newRow("ja") << 4;
    }

    void captionsAreTranslatedAndFit()
    {
        QFETCH(int, language);
        static int languagesRun = 0;
        if (languagesRun++ > 0)
            QSKIP("one language per process; run the rows one by one");

        TempAppDir dir; // no samples: the list stays empty
        QVERIFY(dir.isValid());
        QTranslator catalogue;
        QVERIFY(catalogue.load(QStringLiteral(":/res/translator/tool_%1.qm")
                                   .arg(QLatin1String(QTest::currentDataTag()))));
        QVERIFY(QCoreApplication::installTranslator(&catalogue));
        // The font of a first start in that language, at the size the forms were drawn for.
        registerFontSubstitutions(language);
        QFont font(QStringLiteral("Microsoft YaHei"));
        font.setPointSize(9);
        QApplication::setFont(font);
        QFile sheet(QStringLiteral(":/res/qss/mainstyle.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));

        drawingpanel page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        Ui_drawingpanel* ui = page.form();

        // Every caption in words is translated; the letters B, U, I and the Z controls stay.
        QStringList shown;
        const QList<QAbstractButton*> captioned { ui->BtnNew, ui->BtnInsert, ui->BtnDelete,
            ui->BtnEdit, ui->BtnDraw, ui->BtnRun, ui->BtnStop, ui->btn_AddText, ui->btnSetPen };
        for (QAbstractButton* b : captioned)
            shown << b->text();
        shown << ui->label->text() << ui->label_3->text();
        for (int i = 0; i < 3; ++i)
            shown << ui->toolBox->itemText(i);
        for (QAction* shape : page.shapeMenu()->actions())
            shown << shape->text();
        const QStringList sources { "New", "Insert", "Delete", "Edit", "Draw", "Run", "Stop", "Add",
            "Set pen height", "Speed", "Step:", "Pattern selection", "Write", "Pen set", "Line",
            "Rect", "Triangle", "Circular", "Ellipse" };
        QCOMPARE(shown.size(), sources.size());
        for (int i = 0; i < sources.size(); ++i)
            QVERIFY2(shown.at(i) != sources.at(i), qPrintable(sources.at(i)));
        QCOMPARE(ui->btnBold->text(), QString("B"));
        QCOMPARE(ui->btnZUp->text(), QString("Z+"));
        // The placeholder section keeps its name, by which the page hides its title.
        QCOMPARE(ui->toolBox->itemText(3), QString("btnPageTemp"));
        const QList<QAbstractButton*> titles
            = ui->toolBox->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(titles.size(), 4);
        for (QAbstractButton* title : titles)
            QCOMPARE(title->isHidden(), title->text() == QLatin1String("btnPageTemp"));

        // The Z row, the step label and the pen button have fixed sizes.
        for (QLabel* label : { ui->label_2, ui->label_3 })
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        for (QAbstractButton* b : { static_cast<QAbstractButton*>(ui->btnZDown),
                 static_cast<QAbstractButton*>(ui->btnZUp),
                 static_cast<QAbstractButton*>(ui->btnSetPen) })
            QVERIFY2(captionWidth(b) <= b->width(), qPrintable(b->text()));
        // Section titles within the tool box, the strip within the canvas's design width.
        for (QAbstractButton* title : titles)
            QVERIFY2(captionWidth(title) <= ui->toolBox->width(), qPrintable(title->text()));
        QVERIFY2(ui->widgetArea->minimumSizeHint().width() <= 735,
            qPrintable(QString::number(ui->widgetArea->minimumSizeHint().width())));

        // The warning of a Run without a device.
        ModalAnswerer answerer;
        answerer.accept();
        ui->BtnRun->click();
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(answerer.seen().first().text != QLatin1String("No machine connected"));
        QVERIFY(answerer.seen().first().title != QLatin1String("Warning"));
        QCoreApplication::removeTranslator(&catalogue);
    }
};

QTEST_MAIN(TestDrawingTexts)
#include "tst_drawingtexts.moc"
