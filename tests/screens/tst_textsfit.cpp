// Texts against the widgets that show them, in each of the four languages, with the fonts the
// program resolves its settings' families to, for the three arm families: every page of the
// main window (and every page of every stack inside it), the settings dialog's pages, the
// onboarding guide's steps and the dialogs the pages open, plus every shipped jog panel. The
// warnings that refuse a field's value are looked at with the longest name a field may have.
//
// A misfit is a text wider than its label, button, check box, combo box, group box title,
// table header section or empty edit's placeholder (a word-wrapped label: taller), a text
// taller than its widget, or a control that a parent cuts off where no scrolling reaches it.
// The few that cannot fit at the forms' geometry are listed below with the reason.
//
// With ROVANA_SHOTS set to a folder, the test also saves a picture of every page and dialog it
// looked at (tools/screenshot.sh --pages runs it so on a virtual display).
#include "core/appfonts.h"
#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/qwaitdialog.h"
#include "core/waitdownloaddialog.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "mainwindow/aboutdialog.h"
#include "mainwindow/errorlogdialog.h"
#include "mainwindow/homingwaiting.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/operatetip.h"
#include "mainwindow/startdialog.h"
#include "mainwindow/versiondialog.h"
#include "mainwindow/xtopwidget.h"
#include "panels/fieldtext.h"
#include "panels/xmlpanel.h"
#include "params/paramdialog.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/tempappdir.h"
#include "ui_mainwindow.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <QtTest>

#include <climits>
#include <memory>

namespace {

// Misfits that the forms' geometry leaves no room for, as "where: text", by language.
// Each carries its reason.
QStringList knownMisfits(const QString& language)
{
    // The homing target's combo box is 90 pixels wide, its arrow included: the closed box
    // elides its longest item; its list shows it whole.
    const QString homingTargets = QStringLiteral("horizontalWidget/comboBoxResetArc: ");
    if (language == QLatin1String("en")) {
        return { homingTargets + "Robot+Slider" };
    }
    if (language == QLatin1String("zh_cn"))
        return { homingTargets + QString::fromUtf8("机械臂+滑轨") };
    if (language == QLatin1String("ko"))
        return { homingTargets + QString::fromUtf8("로봇+슬라이더") };
    if (language == QLatin1String("ja")) {
        return {
            homingTargets + QString::fromUtf8("ロボット+スライダー"),
            // The texts below are the catalogue's own words, kept as the forms were drawn for
            // them. 271 x 61 at 15 pt bold: wrapped by characters, the text needs a third line.
            QString::fromUtf8("StartDialog/label_3: データケーブルとモジュールを接続します"),
            // 191 x 51 at 13 pt bold: the same, a third line.
            QString::fromUtf8("StartDialog/label_15: ダウンロードとインストール"),
            // 71 pixels at 13 pt bold, without word wrap: five CJK characters need about 90.
            QString::fromUtf8("AboutDialog/Version_2: バージョン"),
            // 191 pixels: the text needs 189, the button's frame leaves 187.
            QString::fromUtf8("StartDialog/btnDownloadDrive: ダウンロードリンク"),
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

QString shownText(QString text)
{
    // A mnemonic marker is not drawn; a doubled one is drawn once.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The width a button needs for its text (and an icon beside it).
int buttonNeeds(const QAbstractButton* button)
{
    const QString text = shownText(button->text());
    int width = button->fontMetrics().size(Qt::TextShowMnemonic, text).width();
    const bool iconBeside = !button->icon().isNull()
        && (qobject_cast<const QPushButton*>(button)
            || (qobject_cast<const QToolButton*>(button)
                && static_cast<const QToolButton*>(button)->toolButtonStyle()
                    == Qt::ToolButtonTextBesideIcon));
    if (iconBeside)
        width += button->iconSize().width() + 4;
    return width;
}

// The width a button has for that: a push button's contents as its style (and style sheet)
// lays them out; a tool button less its two-pixel frame each side, as the styles draw it.
int buttonRoom(const QAbstractButton* button)
{
    if (auto* push = qobject_cast<const QPushButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        return push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
    }
    return button->width() - 4;
}

int buttonNeedsHeight(const QAbstractButton* button)
{
    const QString text = shownText(button->text());
    int height = button->fontMetrics().tightBoundingRect(text).height();
    auto* tool = qobject_cast<const QToolButton*>(button);
    if (tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && !tool->icon().isNull())
        height += tool->iconSize().height();
    return height;
}

// The width a combo box needs to show an item whole, as QComboBox sizes itself.
int comboNeeds(const QComboBox* combo, const QString& text)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = text;
    const QSize contents(
        combo->fontMetrics().horizontalAdvance(text), combo->fontMetrics().height());
    return combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width();
}

// True when hovering the widget shows this text as its tool tip.
bool toolTipShows(QWidget* w, const QString& text)
{
    QToolTip::hideText();
    const QPoint centre = w->rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, w->mapToGlobal(centre));
    QCoreApplication::sendEvent(w, &event);
    const bool shown = (QToolTip::isVisible() && QToolTip::text() == text) || w->toolTip() == text;
    QToolTip::hideText();
    return shown;
}

bool isControl(const QWidget* w)
{
    if (qobject_cast<const QScrollBar*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w)
        || (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty());
}

// The part of a widget that must show: a plain label's text, any other control whole.
QRect mustShow(const QWidget* w)
{
    auto* label = qobject_cast<const QLabel*>(w);
    if (!label || label->wordWrap() || Qt::mightBeRichText(label->text()))
        return w->rect();
    const QRect ink = label->fontMetrics().tightBoundingRect(label->text());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(),
        QSize(qMin(ink.width(), label->contentsRect().width()),
            qMin(ink.height(), label->contentsRect().height())),
        label->contentsRect());
}

// True when a parent cuts part of the widget off: a scroll area's viewport only where its
// scroll bars cannot reach, any other parent wherever it ends.
bool cutOff(const QWidget* w)
{
    QRect shown = mustShow(w);
    const QWidget* child = w;
    for (const QWidget* p = w->parentWidget(); p && !child->isWindow();
         child = p, p = p->parentWidget()) {
        shown.translate(child->pos());
        QRect room = p->rect();
        auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        if (area && area->viewport() == p) {
            if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                room.setLeft(INT_MIN / 2), room.setRight(INT_MAX / 2);
            if (area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                room.setTop(INT_MIN / 2), room.setBottom(INT_MAX / 2);
        }
        if ((shown & room) != shown)
            return true;
        shown &= p->rect();
        if (shown.isEmpty())
            return false; // scrolled out of view: the bars reach it
    }
    return false;
}

void collectMisfits(QWidget* root, QStringList& misfits)
{
    auto add = [&misfits](const QWidget* w, const QString& what) {
        const QString entry = describe(w) + QStringLiteral(": ") + what;
        if (!misfits.contains(entry))
            misfits << entry;
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : qAsConst(widgets)) {
        if (!w->isVisibleTo(root->window()))
            continue;
        w->ensurePolished();
        if (isControl(w) && cutOff(w))
            add(w, QStringLiteral("cut off by its parent"));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    add(w, label->text());
            } else if (label->sizeHint().width() > label->width()) {
                add(w, label->text());
            } else if (label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text())) {
                // One line needs its ink, more lines their spacing.
                const QFontMetrics metrics = label->fontMetrics();
                const int lines = label->text().count(QRegularExpression("\\r\\n|\\r|\\n")) + 1;
                const int needs = metrics.tightBoundingRect(label->text()).height()
                    + (lines - 1) * metrics.lineSpacing();
                if (needs > room.height())
                    add(w, label->text() + QStringLiteral(" (cut at the top or bottom)"));
            }
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // Their size hint is the indicator, the spacing and the text, nothing more.
            auto* box = static_cast<QAbstractButton*>(w);
            if (!box->text().isEmpty() && box->sizeHint().width() > box->width())
                add(w, shownText(box->text()));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            auto* tool = qobject_cast<QToolButton*>(w);
            // An icon-only tool button without an icon shows its text.
            if (button->text().isEmpty()
                || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly
                    && !tool->icon().isNull()))
                continue;
            if (buttonNeeds(button) > buttonRoom(button))
                add(w,
                    shownText(button->text())
                        + (toolTipShows(button, button->text())
                                ? QStringLiteral(" (its tool tip shows it)")
                                : QString()));
            else if (buttonNeedsHeight(button) > button->height())
                add(w, shownText(button->text()) + QStringLiteral(" (cut at the top or bottom)"));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable())
                continue;
            for (int i = 0; i < combo->count(); ++i) {
                if (comboNeeds(combo, combo->itemText(i)) > combo->width())
                    add(w, combo->itemText(i));
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Only the placeholder is the program's text; what the user types may scroll.
            const QString hint = edit->placeholderText();
            if (edit->text().isEmpty() && !hint.isEmpty()
                && edit->fontMetrics().horizontalAdvance(hint) + 8 > edit->width())
                add(w, hint + QStringLiteral(" (placeholder)"));
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (!group->title().isEmpty()
                && group->fontMetrics().horizontalAdvance(shownText(group->title())) + 16
                    > group->width())
                add(w, group->title());
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (header->orientation() != Qt::Horizontal)
                continue;
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i))
                    continue;
                const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
                const bool tip
                    = header->model()->headerData(i, Qt::Horizontal, Qt::ToolTipRole) == text;
                if (!text.isEmpty() && header->sectionSize(i) < header->sectionSizeHint(i))
                    add(w,
                        text + QStringLiteral(" (header")
                            + (tip ? QStringLiteral(", tool tip)") : QStringLiteral(")")));
            }
        }
    }
}

// Makes every stack between root and w show the page that holds w.
void reveal(QWidget* w, QWidget* root)
{
    QWidget* child = w;
    for (QWidget* p = w->parentWidget(); p && child != root; child = p, p = p->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(p))
            stack->setCurrentWidget(child);
    }
}

void settle()
{
    // Pages that become visible lay themselves out through posted events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class Inspector {
public:
    explicit Inspector(QString prefix)
        : m_prefix(std::move(prefix))
        , m_shots(qEnvironmentVariable("ROVANA_SHOTS"))
    {
    }

    // The window as it shows now, then with each page of every stack inside scope.
    void inspectEveryPage(QWidget* scope, const QString& name)
    {
        QWidget* window = scope->window();
        settle();
        inspect(window, name);
        QList<QStackedWidget*> stacks = scope->findChildren<QStackedWidget*>();
        if (auto* stack = qobject_cast<QStackedWidget*>(scope))
            stacks.prepend(stack);
        for (QStackedWidget* stack : qAsConst(stacks)) {
            reveal(stack, scope);
            if (!stack->isVisibleTo(window))
                continue;
            const int shown = stack->currentIndex();
            for (int i = 0; i < stack->count(); ++i) {
                if (i == shown)
                    continue;
                stack->setCurrentIndex(i);
                settle();
                inspect(window,
                    name + '-' + stack->objectName() + '-'
                        + (stack->widget(i)->objectName().isEmpty()
                                ? QString::number(i)
                                : stack->widget(i)->objectName()));
            }
            stack->setCurrentIndex(shown);
        }
    }

    void inspect(QWidget* root, const QString& name)
    {
        QStringList found;
        collectMisfits(root, found);
        for (const QString& misfit : qAsConst(found)) {
            if (!misfits.contains(misfit)) {
                misfits << misfit;
                seenOn.insert(misfit, name);
            }
        }
        if (!m_shots.isEmpty() && !m_shotNames.contains(name)) {
            m_shotNames << name;
            QDir().mkpath(m_shots);
            root->window()->grab().save(QDir(m_shots).filePath(m_prefix + name + ".png"));
        }
    }

    QStringList misfits;
    QHash<QString, QString> seenOn; // misfit -> the page or dialog where it was seen first

private:
    QString m_prefix;
    QString m_shots;
    QStringList m_shotNames;
};

// The jog panel's notices show whole under its rows: wrapped at its width, within what its
// parents show of it.
void inspectJogNotices(XmlPanel* panel, Inspector& inspector, const QString& name)
{
    auto* notice = panel->findChild<QLabel*>(QStringLiteral("jogNotice"));
    if (!notice) {
        inspector.misfits << QStringLiteral("jogNotice: the jog panel has no notice");
        return;
    }
    int shown = 0;
    for (int i = 0; i < XmlPanel::JogNoticeCount; ++i) {
        const QString text = XmlPanel::noticeText(XmlPanel::JogNotice(i), 15);
        panel->showNotice(text);
        settle();
        if (notice->text() != text || notice->visibleRegion() != QRegion(notice->rect()))
            inspector.misfits << QStringLiteral("jogNotice: %1 (cut by the panel's parents)")
                                     .arg(text);
        inspector.inspect(panel->window(), QStringLiteral("%1-%2").arg(name).arg(++shown));
    }
    panel->showNotice(QString());
}

template <class Dialog>
void inspectDialog(Dialog& dialog, Inspector& inspector, const QString& name)
{
    // Shown without modality: the boxes its pages open are the modal ones, answered below.
    dialog.setWindowModality(Qt::NonModal);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    inspector.inspectEveryPage(&dialog, name);
    dialog.hide();
}

struct Family {
    const char* machine;
    int number; // the settings' kelvraarc
};

} // namespace

class TestTextsFit : public QObject {
    Q_OBJECT
private slots:
    void textsFitTheirWidgets_data();
    void textsFitTheirWidgets();

private:
    void inspectWindow(const char* tag, Inspector& inspector);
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

// The window of one arm family: its pages, the settings dialog, the guide and the dialogs.
void TestTextsFit::inspectWindow(const char* tag, Inspector& inspector)
{
    MainWindow::resetDeviceRunState();
    g_MachineRegistry.setCurrentName(QString());
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Boxes that a page opens as it shows (no device, say) are looked at, then closed.
    ModalAnswerer answerer;
    int boxes = 0;
    answerer.setInspector([&inspector, &boxes](QWidget* box) {
        inspector.inspect(box, QStringLiteral("box%1").arg(++boxes));
    });
    Ui_MainWindow* ui = window.form();
    // The labels of the connection bar as a probe's reply fills them, line ends and all.
    window.identifyDevice(QByteArray(tag).append(",V1.2.0\r\nok\r\nNorvo,V1.0.0\r\n"));
    const QList<QPair<QToolButton*, const char*>> tabs = { { ui->buttonDebug, "command" },
        { ui->buttonTeach, "teaching" }, { ui->buttonBlockly, "blockly" },
        { ui->buttonDraw, "drawing" }, { ui->buttonPython, "python" }, { ui->buttonGcode, "gcode" },
        { ui->buttonScratch, "scratch" }, { ui->buttonControlBox, "box" } };
    for (const auto& tab : tabs) {
        if (!tab.first->isVisible() || !tab.first->isEnabled())
            continue;
        tab.first->click();
        // The page on show is the one widget of the content area.
        QWidget* page = nullptr;
        for (int i = 0; i < ui->ContentLayout->count() && !page; ++i) {
            QWidget* w = ui->ContentLayout->itemAt(i)->widget();
            if (w && w->isVisibleTo(&window))
                page = w;
        }
        QVERIFY2(page, tab.second);
        inspector.inspectEveryPage(page, QLatin1String(tab.second));
    }
    // The jog panel's last row shows whole once the panel is scrolled to its end.
    ui->buttonDebug->click();
    settle();
    XmlPanel* panel = window.jogPanel();
    panel->scrollToBottom();
    settle();
    if (panel->count() > 0) {
        QWidget* last = panel->itemWidget(panel->item(panel->count() - 1));
        QVERIFY(last);
        const QRect shown = QRect(last->mapTo(panel->viewport(), QPoint(0, 0)), last->size());
        if (!panel->viewport()->rect().contains(shown))
            inspector.misfits << QStringLiteral(
                "wdg_debug_control: its last row, scrolled to the end");
        inspector.inspect(&window, QStringLiteral("command-jogpanel-end"));
    }
    inspectJogNotices(panel, inspector, QStringLiteral("command-jognotice"));
    // The home, example and help pages.
    ui->buttonHome->setEnabled(true);
    ui->buttonHome->click();
    for (QWidget* page : { ui->pageMain, ui->pageExample, ui->pageBook }) {
        ui->stackedWidgetMain->setCurrentWidget(page);
        inspector.inspectEveryPage(page, page->objectName());
    }

    // The guide, step by step.
    XTopWidget* guide = window.topWidget();
    guide->show();
    settle();
    inspector.inspectEveryPage(guide, QStringLiteral("guide"));
    guide->hide();

    inspectDialog(*window.settingsDialog(), inspector, QStringLiteral("settings"));
    {
        // The refusals of a settings field, as Save on the Basics page shows them for what the
        // tool offset X holds: a pasted line break, nothing, a word, too long a number, one
        // out of range. The field's name is part of each.
        ParamDialog* settings = window.settingsDialog();
        Ui_ParamDialog* form = settings->form();
        settings->setWindowModality(Qt::NonModal);
        reveal(form->lineditbaseToolx, settings);
        settings->show();
        QVERIFY(QTest::qWaitForWindowExposed(settings));
        const QString held = form->lineditbaseToolx->text();
        for (const QString& text : { QStringLiteral("1\n2"), QString(), QStringLiteral("abc"),
                 QString(FieldText::MaxNumberLength + 1, QLatin1Char('1')),
                 QStringLiteral("5000") }) {
            form->lineditbaseToolx->setText(text);
            const int before = boxes;
            form->btnBaseSave->click();
            QCOMPARE(boxes, before + 1);
        }
        form->lineditbaseToolx->setText(held);
        settings->hide();

        // Every refusal of a field, named as the longest field name of the dialog could be
        // (any of its labels, with an axis letter), with the widest range.
        QString longest;
        for (const QLabel* label : settings->findChildren<QLabel*>()) {
            const QString text = label->text().trimmed();
            const QString name = FieldText::nameOf(text);
            if (name != text && name.size() > longest.size())
                longest = name;
        }
        longest += QStringLiteral(" X");
        QLineEdit field;
        using Verdict = FieldText::NumberVerdict;
        const QList<QPair<Verdict, bool>> refusals
            = { { Verdict::Empty, false }, { Verdict::ControlCharacter, false },
                  { Verdict::NotANumber, false }, { Verdict::NotANumber, true },
                  { Verdict::TooLong, false }, { Verdict::OutOfRange, false } };
        for (const auto& refusal : refusals) {
            const int before = boxes;
            FieldText::refuseNumber(&window,
                { &field, longest, { -99999999, 99999999, refusal.second } }, refusal.first);
            QCOMPARE(boxes, before + 1);
        }
        field.setText(QStringLiteral("1\n2"));
        QVERIFY(!FieldText::acceptForWire(&window, { &field }));
    }
    {
        ErrorLogDialog dialog(&window);
        inspectDialog(dialog, inspector, QStringLiteral("errorlog"));
    }
    {
        HomingWaiting dialog(&window);
        inspectDialog(dialog, inspector, QStringLiteral("homing"));
    }
    {
        OperateTip dialog(&window);
        inspectDialog(dialog, inspector, QStringLiteral("locked"));
    }
    {
        AppVersionDialog dialog(&window);
        inspectDialog(dialog, inspector, QStringLiteral("version"));
    }
    {
        WaitDownloadDialog dialog(&window);
        dialog.setText(QCoreApplication::translate("WaitDownloadDialog", "Downloading..."));
        inspectDialog(dialog, inspector, QStringLiteral("download"));
    }
    {
        QWaitDialog dialog(&window);
        inspectDialog(dialog, inspector, QStringLiteral("wait"));
    }
    // The message box with the longest questions and messages the pages ask.
    const QList<QPair<const char*, const char*>> messages = {
        { "ParamDialog",
            "Whether to calibrate the robot?(the posture of the robot will change after reset, "
            "so operate with caution)" },
        { "MainWindow",
            "The currently connected device does not match the software version. You need to "
            "restart to automatically switch the software version" },
        { "BlocklySpliter",
            "Invalid program name: it may not be empty, begin with a dot, or hold path "
            "separators, \"..\", spaces or control characters." },
        { "ParamDialog",
            "The virtual robot was not started: it cannot listen on this address or port. Enter "
            "an IP address (empty for 127.0.0.1, 0.0.0.0 for every interface)." },
        { "ScriptWnd", "The script has been modified. Do you want to save the script file?" },
    };
    int n = 0;
    for (const auto& message : messages) {
        XMessageBox box(&window, QCoreApplication::translate(message.first, "Question"),
            QCoreApplication::translate(message.first, message.second), QPixmap(), true);
        inspectDialog(box, inspector, QStringLiteral("message%1").arg(++n));
    }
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
            { "<windowfont>Arial</windowfont>", QString("<windowfont>%1</windowfont>").arg(font) },
            // The guide is looked at on its own, not over every page.
            { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" } }));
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

    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QStringList misfits;
    QHash<QString, QString> seenOn;
    auto take = [&misfits, &seenOn](const Inspector& inspector, const QString& prefix) {
        for (const QString& misfit : inspector.misfits) {
            // A misfit of the six-axis arm's window is listed once for every family.
            if (misfits.contains(misfit))
                continue;
            misfits << prefix + misfit;
            seenOn.insert(prefix + misfit, inspector.seenOn.value(misfit));
        }
    };
    g_MachineRegistry.load();
    int shownFamily = 6; // as the shipped settings have it
    for (const Family& arm :
        { Family { "Kelvary", 6 }, Family { "Q6", 4 }, Family { "Brix3", 3 } }) {
        QVERIFY(dir.replaceInFile("res/config.xml",
            { { QString("<kelvraarc>%1</kelvraarc>").arg(shownFamily),
                QString("<kelvraarc>%1</kelvraarc>").arg(arm.number) } }));
        shownFamily = arm.number;
        QVERIFY(g_SysConfig.load());
        Inspector inspector(tag + '-' + arm.machine + '-');
        inspectWindow(arm.machine, inspector);
        if (QTest::currentTestFailed())
            return;
        take(inspector, arm.number == 6 ? QString() : QString(arm.machine) + ' ');
    }
    {
        Inspector inspector(tag + '-');
        StartDialog start;
        inspectDialog(start, inspector, QStringLiteral("start"));
        AboutDialog about;
        inspectDialog(about, inspector, QStringLiteral("about"));
        take(inspector, QString());
    }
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
            Inspector inspector(tag + '-' + machine + '-');
            inspector.inspect(&column, QFileInfo(path).baseName());
            inspectJogNotices(&panel, inspector, QFileInfo(path).baseName() + "-notice");
            // The warning of a limited field, which names the field and its limit.
            if (auto* field = qobject_cast<QLineEdit*>(panel.findEdit("px"))) {
                if (field->property("maxnum").isValid()) {
                    ModalAnswerer answerer;
                    answerer.setInspector([&inspector](QWidget* box) {
                        inspector.inspect(box, QStringLiteral("limit"));
                    });
                    answerer.clickButton(QStringLiteral("btnClose"));
                    field->setText(QStringLiteral("-99999"));
                    QVERIFY(answerer.allAnswered());
                }
            }
            take(inspector, QString("%1/%2 ").arg(machine, QFileInfo(path).fileName()));
        }
    }
    if (!catalogue.isEmpty())
        QCoreApplication::removeTranslator(&translator);

    const QStringList known = knownMisfits(tag);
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
        qWarning("cut off: %s    [%s]", qPrintable(misfit), qPrintable(seenOn.value(misfit)));
    for (const QString& entry : qAsConst(stale))
        qWarning("listed, but fits now: %s", qPrintable(entry));
    QVERIFY2(unexpected.isEmpty(), "texts are cut off (listed above)");
    QVERIFY2(stale.isEmpty(), "listed misfits fit now (listed above)");
}

QTEST_MAIN(TestTextsFit)
#include "tst_textsfit.moc"
