#include "scripting/gcodewidget.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/pagetoolbutton.h"
#include "core/qserial.h"
#include "core/secretmask.h"
#include "core/textlines.h"
#include "core/usertextfile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSpacerItem>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

const char* const GcodeWidget::FileColour = "#000000";
const char* const GcodeWidget::SentColour = "#3C3F4F";
const char* const GcodeWidget::ReplyColour = "#E6AA46";
const char* const GcodeWidget::FailColour = "#DD6D67";

namespace {
// How often a waiting line looks whether the program was told to quit.
const int QuitPollMs = 100;
const int BoxLineTimeoutMs = 3000;
// Rows and log entries show a long line's head and tail (TextLines); the list item and the
// line sent stay whole.
QString shownText(const QString& text) { return TextLines::shown(text); }

class ShortRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = shownText(option->text);
    }
};

// The log shows what the link received; the answer to a secret query (the box's WIFI password,
// its pairing code) shows as the mask.
QString shownReply(const QString& line, const QByteArray& reply)
{
    if (QSerial::isSecretQuery(line) && !reply.isEmpty())
        return QString::fromLatin1(SecretMask);
    // With its size: a NUL byte must not cut the reply short.
    return QString::fromUtf8(reply.constData(), reply.size());
}
} // namespace

void Ui_GcodeWidget::setupUi(QWidget* page)
{
    page->setObjectName(QStringLiteral("GcodeWidget"));
    page->resize(604, 490);
    gridLayout = new QGridLayout(page);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);

    widget = new QWidget(page);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setFixedHeight(55);
    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    btnOpen = pageToolButton(widget, "btnOpen", "open.png");
    btnClear = pageToolButton(widget, "btnClear", "delete.png");
    btnStart = pageToolButton(widget, "btnStart", "run.png");
    btnStop = pageToolButton(widget, "btnStop", "stoppython.png");
    btnDownload = pageToolButton(widget, "btnDownload", "download.png");
    for (QToolButton* b : { btnOpen, btnClear, btnStart, btnStop, btnDownload }) {
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        horizontalLayout->addWidget(b);
    }
    horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addWidget(widget, 0, 0, 1, 2);

    listWidgetGCode = new QListWidget(page);
    listWidgetGCode->setObjectName(QStringLiteral("listWidgetGCode"));
    listWidgetGCode->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one text line: the view need not measure 100,000 rows one by one.
    listWidgetGCode->setUniformItemSizes(true);
    listWidgetGCode->setItemDelegate(new ShortRowDelegate(listWidgetGCode));
    gridLayout->addWidget(listWidgetGCode, 1, 0);

    textBrowserResult = new QTextBrowser(page);
    textBrowserResult->setObjectName(QStringLiteral("textBrowserResult"));
    // The log holds file and device text: nothing in it is followed.
    textBrowserResult->setOpenLinks(false);
    textBrowserResult->setOpenExternalLinks(false);
    gridLayout->addWidget(textBrowserResult, 1, 1);

    retranslateUi(page);
}

void Ui_GcodeWidget::retranslateUi(QWidget* page)
{
    page->setWindowTitle(QCoreApplication::translate("GcodeWidget", "GcodeWidget"));
    btnOpen->setText(QCoreApplication::translate("GcodeWidget", "Open"));
    btnClear->setText(QCoreApplication::translate("GcodeWidget", "Clear"));
    btnStart->setText(QCoreApplication::translate("GcodeWidget", "Start"));
    btnStop->setText(QCoreApplication::translate("GcodeWidget", "Stop"));
    btnDownload->setText(QCoreApplication::translate("GcodeWidget", "Download"));
}

GcodeWidget::GcodeWidget(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    connect(ui.btnOpen, &QToolButton::clicked, this, &GcodeWidget::onBtnOpenClicked);
    connect(ui.btnClear, &QToolButton::clicked, this, &GcodeWidget::onBtnClearClicked);
    connect(ui.btnStart, &QToolButton::clicked, this, &GcodeWidget::onBtnStartClicked);
    connect(ui.btnStop, &QToolButton::clicked, this, &GcodeWidget::onBtnStopClicked);
    connect(ui.btnDownload, &QToolButton::clicked, this, &GcodeWidget::onBtnDownLoad);
}

GcodeWidget::~GcodeWidget() = default;

void GcodeWidget::fitButtonsToCaptions()
{
    // The style sheet sizes the strip's buttons for short captions (60 pixels); a longer one,
    // such as the Japanese "Download", widens its button instead of being cut. The style draws
    // the caption inside a 2-pixel frame each side; CaptionAir keeps it off the hover's edge.
    const int CaptionAir = 4;
    for (QToolButton* b : { ui.btnOpen, ui.btnClear, ui.btnStart, ui.btnStop, ui.btnDownload })
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 2 * (2 + CaptionAir));
}

void GcodeWidget::showEvent(QShowEvent* event)
{
    fitButtonsToCaptions();
    QWidget::showEvent(event);
}

void GcodeWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitButtonsToCaptions();
    QWidget::changeEvent(event);
}

void GcodeWidget::hideEvent(QHideEvent* event)
{
    // Switching to another tab ends a run before its next line.
    stopFlag = true;
    QWidget::hideEvent(event);
}

void GcodeWidget::setFile(QString path)
{
    // A file that cannot be read keeps the name a download stores the listed lines under.
    if (readFile(path, false))
        m_programName = QFileInfo(path).baseName();
}

void GcodeWidget::stop() { stopFlag = true; }

void GcodeWidget::loadFile(const QString& path) { readFile(path, false); }

bool GcodeWidget::readFile(const QString& path, bool replace)
{
    const QString fileColour = QLatin1String(FileColour);
    // What is no regular file is refused before it is opened: a pipe would hold the window.
    UserTextFile::Result read = UserTextFile::check(path);
    if (read.verdict == UserTextFile::Verdict::Read) {
        QFile file(path);
        // Read-write, as the page always opened it: a read-only file is refused here.
        if (!file.open(QIODevice::ReadWrite))
            read.verdict = UserTextFile::Verdict::NotOpened;
        else
            read = UserTextFile::readOpened(file, MaxFileBytes);
    }
    if (read.verdict == UserTextFile::Verdict::Read) {
        const QVector<QStringRef> lines = splitLines(read.text);
        if (lines.size() > MaxFileLines) {
            log(tr("Ready to read file"), fileColour);
            log(tr("The file has more than %1 lines, the most this page lists; it was not read.")
                    .arg(MaxFileLines),
                fileColour);
            return false;
        }
        if (replace)
            onBtnClearClicked();
        log(tr("Ready to read file"), fileColour);
        addLines(lines);
        log(tr("File read finish"), fileColour);
        return true;
    }
    log(tr("Ready to read file"), fileColour);
    switch (read.verdict) {
    case UserTextFile::Verdict::Missing:
        log(tr("File does not exist"), fileColour);
        break;
    case UserTextFile::Verdict::NotOpened:
        log(tr("File open failed"), fileColour);
        break;
    default:
        log(UserTextFile::message(read, path, MaxFileBytes), fileColour);
        break;
    }
    return false;
}

QVector<QStringRef> GcodeWidget::splitLines(const QString& text)
{
    // One item per line feed; a last line without one is a line too, an empty tail is none.
    QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void GcodeWidget::addLines(const QVector<QStringRef>& lines)
{
    QListWidget* list = ui.listWidgetGCode;
    // In batches with the view's updates held: one layout per batch, not one per line, and
    // a progress while a file of many lines is listed.
    std::unique_ptr<QProgressDialog> progress;
    if (lines.size() >= ProgressFromLines && isVisible()) {
        progress.reset(new QProgressDialog(tr("Listing the file's lines..."), QString(), 0,
            lines.size(), this));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(500);
    }
    list->setUpdatesEnabled(false);
    // The progress handles events between batches, and a shown list lays out every row it
    // holds at each of them: a file of a million lines spent four fifths of its listing there.
    // Hidden (keeping its place), the list lays out once, when it shows again.
    const bool hidden = progress != nullptr;
    const bool hadFocus = list->hasFocus();
    const QSizePolicy policy = list->sizePolicy();
    if (hidden) {
        QSizePolicy kept = policy;
        kept.setRetainSizeWhenHidden(true);
        list->setSizePolicy(kept);
        list->hide();
    }
    for (int start = 0; start < lines.size(); start += BatchLines) {
        QStringList batch;
        const int end = qMin(lines.size(), start + BatchLines);
        batch.reserve(end - start);
        for (int i = start; i < end; ++i) {
            QString line = lines.at(i).toString();
            line.remove(QLatin1Char('\r'));
            batch << line;
        }
        list->addItems(batch);
        if (progress)
            progress->setValue(end);
    }
    if (hidden) {
        list->show();
        list->setSizePolicy(policy);
        if (hadFocus)
            list->setFocus();
    }
    list->setUpdatesEnabled(true);
}

void GcodeWidget::addLine(QByteArray line)
{
    line.truncate(int(std::remove_if(line.begin(), line.end(), [](char c) {
        return c == '\n' || c == '\r';
    }) - line.begin()));
    // With its size: a NUL byte must not cut the line short.
    ui.listWidgetGCode->addItem(QString::fromUtf8(line.constData(), line.size()));
}

void GcodeWidget::log(const QString& text, const QString& colour)
{
    QTextBrowser* pane = ui.textBrowserResult;
    pane->append(
        QStringLiteral("<font color=%1>%2</font>").arg(colour, shownText(text).toHtmlEscaped()));
    // The log of a long job keeps its newest entries: a run of a million lines would otherwise
    // hold every line sent and every reply. The oldest go a batch at a time, because each cut
    // at the top lays the whole log out again (a maximum block count would cut per entry).
    QTextDocument* doc = pane->document();
    if (doc->blockCount() <= MaxLogEntries + LogTrimEntries)
        return;
    QTextCursor cut(doc);
    cut.movePosition(QTextCursor::Start);
    cut.movePosition(
        QTextCursor::NextBlock, QTextCursor::KeepAnchor, doc->blockCount() - MaxLogEntries);
    cut.removeSelectedText();
}

void GcodeWidget::onBtnOpenClicked()
{
    const QString path
        = QFileDialog::getOpenFileName(this, tr("Open file"), appDir(), tr("GCode Files(*.gcode)"));
    if (path.isEmpty()) {
        onBtnClearClicked();
        return;
    }
    // The page is cleared once the new file has been read whole; until then, and for a file
    // that cannot be read, it shows what it showed.
    if (readFile(path, true))
        m_programName = QFileInfo(path).baseName();
}

void GcodeWidget::onBtnClearClicked()
{
    ui.listWidgetGCode->clear();
    ui.textBrowserResult->clear();
    m_programName.clear();
    ++m_generation;
}

void GcodeWidget::onBtnStartClicked()
{
    // With no port open no line can go out nor be answered: the run ends before its first
    // line and says why. The record of a closed port owes nothing, so the start's wait would
    // let the first line through only to fail without a reason.
    if (!g_QSerial.isOpen()) {
        log(OwedAnswers::endedText(ConversationEnd::Closed), QLatin1String(FailColour));
        setBusy(false);
        return;
    }
    setBusy(true);
    stopFlag = false;
    m_run = g_QSerial.owedAnswers().beginRun();
    // The first line goes out with nothing older owed (a stopped run's line, another page's),
    // so that every answer the run takes is its own; Stop ends the wait.
    const OwedAnswers::StartWait wait = g_QSerial.owedAnswers().waitForStart(m_run,
        [this] { return stopFlag; },
        [this](const QString& text) { log(text, QLatin1String(FileColour)); });
    if (wait == OwedAnswers::StartWait::TimedOut)
        log(g_QSerial.owedAnswers().timedOutText(m_run), QLatin1String(FailColour));
    if (wait == OwedAnswers::StartWait::Ended)
        logIfConversationEnded();
    if (wait != OwedAnswers::StartWait::Clear) {
        setBusy(false);
        return;
    }
    QListWidget* list = ui.listWidgetGCode;
    const int n = list->count();
    for (int i = 0; i < n; ++i) {
        QByteArray reply;
        QListWidgetItem* item = list->item(i);
        if (!item || stopFlag)
            break;
        list->setCurrentItem(item);
        // A line another sender put between two of the run's (a jog, the console) is answered
        // before the next one goes out.
        const OwedAnswers::StartWait next
            = g_QSerial.owedAnswers().waitForNextLine(m_run, [this] { return stopFlag; });
        if (next == OwedAnswers::StartWait::Stopped)
            break;
        if (next == OwedAnswers::StartWait::Ended) {
            logIfConversationEnded();
            break;
        }
        const QString line = item->text();
        log(maskSecrets(line), QLatin1String(SentColour));
        if (!sendLine(line, reply, 0, true)) {
            // Stopped while the answer was awaited: it stays owed, and the next run waits
            // for it.
            if (stopFlag)
                break;
            // The port closed, lost, reopened or changed, or the device restarted.
            if (logIfConversationEnded())
                break;
            log(shownReply(line, reply), QLatin1String(FailColour));
            break;
        }
        log(shownReply(line, reply), QLatin1String(ReplyColour));
    }
    setBusy(false);
}

void GcodeWidget::onBtnStopClicked() { stop(); }

void GcodeWidget::onBtnDownLoad()
{
    // A program is stored under the name of the file it came from: with none opened (or
    // after Clear) the box would get a nameless program.
    if (m_programName.isEmpty()) {
        log(tr("Nothing was downloaded: no G-code file is open. Open one first."),
            QLatin1String(FailColour));
        return;
    }
    // The lines as listed now: no button is disabled during a download, and Clear or Open in
    // the middle of it must not change what the box stores.
    QStringList lines;
    for (int i = 0; i < ui.listWidgetGCode->count(); ++i)
        lines << ui.listWidgetGCode->item(i)->text();
    const quint64 generation = m_generation;
    m_run = g_QSerial.owedAnswers().beginRun();

    QByteArray reply;
    if (!sendLine(QStringLiteral("o120") + m_programName, reply, BoxLineTimeoutMs)) {
        QMessageBox::information(
            this, tr("Warring"), tr("Multi function controller connection failed!"));
        return;
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (g_QSerial.owedAnswers().waitForNextLine(m_run, {}) != OwedAnswers::StartWait::Clear) {
            logIfConversationEnded();
            break;
        }
        highlight(i, generation);
        log(maskSecrets(lines.at(i)), QLatin1String(SentColour));
        if (!sendLine(lines.at(i), reply, 0)) {
            logIfConversationEnded();
            break;
        }
    }
    // The box closes the program whether or not every line went in; a box of another
    // conversation gets nothing of it.
    sendLine(QStringLiteral("o121"), reply, BoxLineTimeoutMs);
}

bool GcodeWidget::logIfConversationEnded()
{
    const OwedAnswers& owed = g_QSerial.owedAnswers();
    if (owed.isCurrent(m_run))
        return false;
    log(OwedAnswers::endedText(owed.endOf(m_run.conversation)), QLatin1String(FailColour));
    return true;
}

void GcodeWidget::highlight(int row, quint64 generation)
{
    if (generation == m_generation && row < ui.listWidgetGCode->count())
        ui.listWidgetGCode->setCurrentRow(row);
}

void GcodeWidget::setBusy(bool busy)
{
    for (QToolButton* b : { ui.btnOpen, ui.btnClear, ui.btnStart, ui.btnDownload })
        b->setEnabled(!busy);
    ui.btnStop->setEnabled(busy);
}

bool GcodeWidget::sendLine(const QString& line, QByteArray& reply, int timeoutMs, bool stoppable)
{
    // QCoreApplication::exit() ends every running event loop of the thread, so this loop of
    // the page's own tells that the program quits while the link waits inside it. After an
    // exit the loop does not start at all, and no further line goes out.
    QEventLoop guard;
    bool ok = false;
    bool returned = false;
    QTimer::singleShot(0, &guard, [&] {
        std::function<bool()> stopped;
        if (stoppable)
            stopped = [this] { return stopFlag; };
        ok = g_QSerial.sendAndWait(
            line, reply, timeoutMs, QByteArrayLiteral("ok"), stopped, m_run);
        returned = true;
        guard.exit();
    });
    // Closing the port is the one way to end the link's wait; the program is going anyway.
    QTimer watch;
    connect(&watch, &QTimer::timeout, &guard, [&] {
        if (returned || guard.isRunning() || !g_QSerial.isOpen())
            return;
        g_AppLog.log(QStringLiteral("gcode: the program quits; the port is closed to end the "
                                    "wait for the reply to: %1")
                         .arg(maskSecrets(line)));
        g_QSerial.close();
    });
    watch.start(QuitPollMs);
    guard.exec();
    return ok;
}
