// Texts against the fixed geometries of the forms, in each of the four languages, with the fonts
// the program resolves its settings' families to: the main window, the start and about dialogs
// and every shipped jog panel. A text that does not fit its fixed-width label, button or check
// box (a word-wrapped label: its height), or a jog-panel control cut off at the panel's edge, is
// a misfit; the few that cannot fit at the forms' geometry are listed below with the reason.
#include "core/appfonts.h"
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/xsysconfig.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/startdialog.h"
#include "panels/xmlpanel.h"
#include "tests/support/tempappdir.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Misfits that the forms' geometry leaves no room for, as "where: text", by language.
// Each carries its reason.
QStringList knownMisfits(const QString& language)
{
    if (language == QLatin1String("ja")) {
        return {
            // 271 x 61 at 15 pt bold: the Japanese text, wrapped by characters, needs a third line.
            QString::fromUtf8("StartDialog/label_3: データケーブルとモジュールを接続します"),
            // 191 x 51 at 13 pt bold: the same, a third line.
            QString::fromUtf8("StartDialog/label_15: ダウンロードとインストール"),
            // 71 pixels at 13 pt bold, without word wrap: five CJK characters need about 90.
            QString::fromUtf8("AboutDialog/Version_2: バージョン"),
        };
    }
    return {};
}

QString describe(const QWidget* w)
{
    QStringList path;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty()) {
            path.prepend(p->objectName());
            if (p != w)
                break;
        } else if (p == w) {
            path.prepend(QString::fromLatin1(p->metaObject()->className()));
        }
    }
    return path.join(QLatin1Char('/'));
}

// Placed by geometry or fixed in width: nothing gives the widget room for a longer text.
bool hasFixedWidth(const QWidget* w)
{
    if (w->minimumWidth() == w->maximumWidth())
        return true;
    const QWidget* parent = w->parentWidget();
    return parent && !w->isWindow() && !parent->layout();
}

QString shownText(QString text)
{
    // A mnemonic marker is not drawn; a doubled one is drawn once.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The width a button needs for its text (and an icon beside it): the text, a small margin each
// side, as the styles draw it.
int buttonNeeds(const QAbstractButton* button)
{
    const QString text = shownText(button->text());
    int width = button->fontMetrics().size(Qt::TextShowMnemonic, text).width() + 6;
    const bool iconBeside = !button->icon().isNull()
        && (qobject_cast<const QPushButton*>(button)
            || (qobject_cast<const QToolButton*>(button)
                && static_cast<const QToolButton*>(button)->toolButtonStyle()
                    == Qt::ToolButtonTextBesideIcon));
    if (iconBeside)
        width += button->iconSize().width() + 4;
    return width;
}

void collectMisfits(QWidget* root, QStringList& misfits)
{
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : qAsConst(widgets)) {
        if (!w->isVisibleTo(root->window()) || !hasFixedWidth(w))
            continue;
        w->ensurePolished();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    misfits << describe(w) + QStringLiteral(": ") + label->text();
            } else if (label->sizeHint().width() > label->width()) {
                misfits << describe(w) + QStringLiteral(": ") + label->text();
            }
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // Their size hint is the indicator, the spacing and the text, nothing more.
            auto* box = static_cast<QAbstractButton*>(w);
            if (!box->text().isEmpty() && box->sizeHint().width() > box->width())
                misfits << describe(w) + QStringLiteral(": ") + shownText(box->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            auto* tool = qobject_cast<QToolButton*>(w);
            if (button->text().isEmpty()
                || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
                continue;
            if (buttonNeeds(button) > button->width())
                misfits << describe(w) + QStringLiteral(": ") + shownText(button->text());
        }
    }
}

// Controls of a jog panel that its own frame or the panel's edge cuts off at the side.
void collectClipped(XmlPanel& panel, QStringList& misfits)
{
    QWidget* viewport = panel.viewport();
    const QList<QWidget*> widgets = viewport->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QSlider*>(w)
            || (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty());
        if (!control || !w->isVisibleTo(&panel))
            continue;
        // Only the sides count: rows below the fold are reached by scrolling.
        int left = 0;
        int right = w->width();
        for (QWidget* p = w; p != viewport; p = p->parentWidget()) {
            left = qMax(left + p->x(), 0);
            right = qMin(right + p->x(), p->parentWidget()->width());
        }
        if (right - left < w->width())
            misfits << describe(w) + QStringLiteral(" cut off at the side");
    }
}

} // namespace

class TestTextsFit : public QObject {
    Q_OBJECT
private slots:
    void textsFitTheirWidgets_data();
    void textsFitTheirWidgets();
};

void TestTextsFit::textsFitTheirWidgets_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("family");
    QTest::newRow("en") << 1 << QString() << "Liberation Sans";
    QTest::newRow("zh_cn") << 2 << ":/res/translator/tool_zh_cn.qm"
                           << "Noto Sans CJK SC";
    QTest::newRow("ko") << 3 << ":/res/translator/tool_ko.qm"
                        << "Noto Sans CJK KR";
    QTest::newRow("ja") << 4 << ":/res/translator/tool_ja.qm"
                        << "Noto Sans CJK JP";
}

void TestTextsFit::textsFitTheirWidgets()
{
    QFETCH(int, language);
    QFETCH(QString, catalogue);
    QFETCH(QString, family);
    // Resolved fonts are cached for the process: one language per run (CTest runs each row).
    static int languagesRun = 0;
    if (languagesRun++ > 0)
        QSKIP("one language per process; run the rows one by one");

    TempAppDir dir(TempAppDir::ShippedResources);
    QVERIFY(dir.isValid());
    // A first start in that language: the settings name the font the window-font rule picks.
    const QString font = language == 1 ? "Arial" : "Microsoft YaHei";
    QVERIFY(dir.replaceInFile("res/config.xml",
        { { "<language>1</language>", QString("<language>%1</language>").arg(language) },
            { "<windowfont>Arial</windowfont>",
                QString("<windowfont>%1</windowfont>").arg(font) } }));
    QVERIFY(g_SysConfig.load());
    QCOMPARE(g_SysConfig.getWindowFont(), font);

    QTranslator translator;
    if (!catalogue.isEmpty()) {
        QVERIFY(translator.load(catalogue));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    registerFontSubstitutions(language);
    QFont appFont = QApplication::font();
    // The size a desktop without a font theme gives (and the one the forms were drawn for);
    // the offscreen platform would give 12 points.
    appFont.setPointSize(9);
    appFont.setFamily(g_SysConfig.getWindowFont());
    QApplication::setFont(appFont);
    QFile sheet(":/res/qss/mainstyle.qss");
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));

    // The families of the settings and the forms resolve to installed faces.
    QCOMPARE(QFontInfo(QFont(font)).family(), family);
    QCOMPARE(QFontInfo(QFont("Arial")).family(), QString("Liberation Sans"));
    QCOMPARE(QFontInfo(QFont(QString::fromUtf8("微软雅黑"))).family(), cjkSansFamily(language));

    QStringList misfits;
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        collectMisfits(&window, misfits);
    }
    {
        StartDialog start;
        start.show();
        QVERIFY(QTest::qWaitForWindowExposed(&start));
        collectMisfits(&start, misfits);
    }
    {
        AboutDialog about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        collectMisfits(&about, misfits);
    }
    g_MachineRegistry.load();
    for (const char* machine : { "Kelvary", "Q6", "Brix3" }) {
        auto* arm = dynamic_cast<QArm*>(g_MachineRegistry.findMachine(machine));
        QVERIFY(arm);
        for (const QString& path : { arm->angleXmlPath(), arm->cartesianXmlPath() }) {
            // The panel as the command page holds it: a column 265 pixels wide.
            QWidget column;
            column.setFixedSize(265, 700);
            XmlPanel panel(&column);
            panel.setGeometry(0, 0, 265, 700);
            panel.loadPanelFile(path);
            column.show();
            QVERIFY(QTest::qWaitForWindowExposed(&column));
            QStringList found;
            collectMisfits(&panel, found);
            collectClipped(panel, found);
            for (const QString& misfit : qAsConst(found))
                misfits << QString("%1/%2 %3").arg(machine, QFileInfo(path).fileName(), misfit);
        }
    }
    if (!catalogue.isEmpty())
        QCoreApplication::removeTranslator(&translator);

    const QStringList known = knownMisfits(QTest::currentDataTag());
    QStringList unexpected, stale;
    for (const QString& misfit : qAsConst(misfits)) {
        if (!known.contains(misfit))
            unexpected << misfit;
    }
    for (const QString& entry : known) {
        if (!misfits.contains(entry))
            stale << entry;
    }
    for (const QString& misfit : qAsConst(unexpected))
        qWarning("cut off: %s", qPrintable(misfit));
    for (const QString& entry : qAsConst(stale))
        qWarning("listed, but fits now: %s", qPrintable(entry));
    QVERIFY2(unexpected.isEmpty(), "texts are cut off (listed above)");
    QVERIFY2(stale.isEmpty(), "listed misfits fit now (listed above)");
}

QTEST_MAIN(TestTextsFit)
#include "tst_textsfit.moc"
