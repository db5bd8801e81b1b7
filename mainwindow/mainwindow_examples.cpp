// Example, help and document pages, the web buttons and the update dialog's answers.
#include "mainwindow/mainwindow.h"

#include "ui_mainwindow.h"

#include "core/applog.h"
#include "core/apppaths.h"
#include "core/desktopbrowser.h"
#include "core/webaddress.h"
#include "core/xmessagebox.h"
#include "core/xsysconfig.h"
#include "core/examplecatalog.h"
#include "scripting/blocklywindow.h"
#include "scripting/gcodewidget.h"

#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

namespace {
const int HelpPageIndex = 3;
const int ExamplePageIndex = 2;

void openWebPage(QWidget* parent, WebPage page)
{
    // The edition follows the language stored at the moment of the click.
    openInBrowser(parent, webAddress(page, g_SysConfig.isChinese()));
}
}

void MainWindow::buildExamples()
{
    QTableWidget* table = ui->tableWidgetExamples;
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setColumnCount(4);
    const int widths[] = { 200, 382, 260, 258 };
    for (int column = 0; column < 4; ++column)
        table->setColumnWidth(column, widths[column]);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);

    // The demo addresses keep the language of construction; a language change restarts anyway.
    const QString demoPage = webAddress(WebPage::Site, g_SysConfig.isChinese()).toString();
    const QList<ExampleCatalog::Entry> examples = ExampleCatalog::builtIn();
    for (const ExampleCatalog::Entry& example : examples) {
        addExampleRow({ tr(example.title), tr(example.description), tr(example.materials), demoPage,
            QString::fromLatin1(example.blockFile), QString::fromLatin1(example.gcodeFile) });
    }
}

void MainWindow::addExampleRow(QStringList entry)
{
    if (entry.size() <= 5)
        return;
    QTableWidget* table = ui->tableWidgetExamples;
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, 70);
    for (int column = 0; column < 3; ++column)
        table->setItem(row, column, new QTableWidgetItem(entry.at(column)));

    auto* cell = new QWidget();
    cell->setObjectName(QStringLiteral("ExamplesWidgetItem"));
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(10);
    const struct {
        QString text;
        const char* type;
        QString path;
    } buttons[] = {
        { tr("Demo video"), "web", entry.at(3) },
        { QStringLiteral("Blockly"), "blockly", entry.at(4) },
        { QStringLiteral("Gcode"), "gcode", entry.at(5) },
    };
    for (const auto& spec : buttons) {
        auto* button = new QPushButton(spec.text, cell);
        button->setProperty("type", QString::fromLatin1(spec.type));
        button->setProperty("path", spec.path);
        button->setMinimumSize(60, 40);
        connect(button, SIGNAL(clicked()), this, SLOT(onExampleButton()));
        layout->addWidget(button);
    }
    table->setCellWidget(row, 3, cell);
}

void MainWindow::onExampleButton()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    const QString type = button->property("type").toString();
    const QString path = button->property("path").toString();
    if (type.isEmpty() || path.isEmpty())
        return;
    // A console trace only; the program log does not carry it.
    qDebug().noquote() << "----" << button->text() << type << path;

    if (type == QLatin1String("web")) {
        openInBrowser(this, QUrl(path));
        return;
    }

    const QString file = appDir() + path;
    if (!QFileInfo::exists(file)) {
        XMessageBox::warning(this, tr("Error"), tr("Sample file does not exist"));
        return;
    }
    // The opened page reports a missing or unreadable copy itself.
    const QString copy = ExampleCatalog::workingCopyPath(appDir(), file);
    if (!ExampleCatalog::makeWorkingCopy(file, copy))
        g_AppLog.log(QStringLiteral("Example copy failed: ") + copy);

    if (type == QLatin1String("blockly")) {
        ShowBlocklyPanel();
        if (m_blocklyWindow)
            m_blocklyWindow->openFile(copy);
    } else if (type == QLatin1String("gcode")) {
        onBtnGcodeClicked();
        if (m_gcodeWidget)
            m_gcodeWidget->setFile(copy);
    }
}

void MainWindow::onBtnAppUpdateClicked()
{
    // The update check is not offered; its button stays hidden.
}

void MainWindow::onStartUpdateApp()
{
    // The updater replaces the program's files, so the window gets out of its way.
    OnClose();
}

void MainWindow::onAppUpdateError(QString qstrError)
{
    XMessageBox::warning(this, tr("Error"), qstrError);
}

void MainWindow::onBtnMainExampleClicked()
{
    ui->stackedWidgetMain->setCurrentIndex(ExamplePageIndex);
    ui->stackedWidgetExample->setCurrentIndex(0);
}

void MainWindow::onBtnMainIntroduceClicked()
{
    // The material button leads to the first help page through onBtnToolHelpClicked.
}

void MainWindow::onBtnToolHelpClicked()
{
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (!button)
        return;
    // A button without the property (the material button) counts as the first page.
    const int index = button->property("index").toInt();
    ui->stackedWidgetMain->setCurrentIndex(HelpPageIndex);
    ui->stackedWidgetTool->setCurrentIndex(index);
    ui->label_pageIndex->setText(QStringLiteral("%1  /  4").arg(index + 1));
}

void MainWindow::onBtnToolUpClicked()
{
    const int previous = ui->stackedWidgetTool->currentIndex() - 1;
    if (previous < 0) {
        ShowHomeWidget();
        return;
    }
    ui->stackedWidgetTool->setCurrentIndex(previous);
}

void MainWindow::onBtnToolDownClicked()
{
    const int next = ui->stackedWidgetTool->currentIndex() + 1;
    if (next >= ui->stackedWidgetTool->count()) {
        ShowHomeWidget();
        return;
    }
    ui->stackedWidgetTool->setCurrentIndex(next);
}

void MainWindow::onHelpToolCurrentChanged(int index)
{
    ui->label_pageIndex->setText(QStringLiteral("%1  /  4").arg(index + 1));
}

void MainWindow::onBtnWebClicked() { openWebPage(this, WebPage::Site); }

void MainWindow::onBtnWebUpdateClicked() { openWebPage(this, WebPage::Download); }

void MainWindow::onBtnExampleUpClicked()
{
    // The example page has a single sub-page.
}

void MainWindow::onBtnExampleDownClicked()
{
    // The example page has a single sub-page.
}

void MainWindow::onExampleCurrentChanged(int index)
{
    ui->label_pageIndex_2->setText(QStringLiteral("%1 / 1").arg(index + 1));
}

void MainWindow::openDocumentPage() { openWebPage(this, WebPage::Manual); }
