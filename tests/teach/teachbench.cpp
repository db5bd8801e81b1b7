/*
 * Drives a real teaching page for tests, without the main window. setFamily() writes the arm
 * family into the temporary folder's configuration, reloads the global settings and machine
 * registry from it, and builds the jog panel and the page; it has to succeed before the methods
 * that use the page are called. From then on the tests read and edit the page's table directly, or
 * go through the page's own row and file methods.
 */
#include "tests/teach/teachbench.h"

#include "core/machineregistry.h"
#include "core/qarm.h"
#include "core/xsysconfig.h"
#include "panels/xmlpanel.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

TeachBench::TeachBench()
    : m_app(TempAppDir::ShippedResources)
{
}

TeachBench::~TeachBench()
{
    // The panel first: once shown, the page holds it in its layout.
    m_panel.reset();
    m_page.reset();
    // The registry is global and outlives the bench, so the machine chosen here is cleared.
    g_MachineRegistry.setCurrentName(QString());
}

QString TeachBench::machineFor(int family)
{
    return family == 4 ? QStringLiteral("Q6")
                       : (family == 3 ? QStringLiteral("Brix3") : QStringLiteral("Kelvary"));
}

bool TeachBench::setFamily(int family)
{
    // The old widgets go before the settings they were built on change. After a false return there
    // is no page or panel.
    m_panel.reset();
    m_page.reset();
    QString xml = QString::fromUtf8(m_app.readFile(QStringLiteral("res/config.xml")));
    xml.replace(QRegularExpression(QStringLiteral("<kelvraarc>[^<]*</kelvraarc>")),
        QStringLiteral("<kelvraarc>%1</kelvraarc>").arg(family));
    if (!m_app.writeFile(QStringLiteral("res/config.xml"), xml.toUtf8()) || !g_SysConfig.load())
        return false;
    g_MachineRegistry.load();
    g_MachineRegistry.setCurrentName(machineFor(family));
    auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine());
    if (!arm)
        return false;
    m_panel.reset(new XmlPanel());
    m_panel->loadPanelFile(arm->angleXmlPath());
    m_page.reset(new WndTeach());
    m_page->setXmlPanel(m_panel.get());
    m_page->resize(1135, 572);
    return true;
}

QString TeachBench::writeData(const QString& name, const QByteArray& text)
{
    m_app.writeFile(QStringLiteral("data/") + name, text);
    return m_app.dataPath(name);
}

int TeachBench::rows() const { return m_page->form()->tableWidget->rowCount(); }

QString TeachBench::cell(int row, int col) const
{
    const QTableWidgetItem* item = m_page->form()->tableWidget->item(row, col);
    return item ? item->text() : QString();
}

TeachPoint TeachBench::point(int row) const
{
    TeachPoint p;
    m_page->readRow(row, p);
    return p;
}

void TeachBench::type(int row, int col, const QString& text)
{
    QTableWidget* table = m_page->form()->tableWidget;
    // Goes through the model, so the table reports the change as it does for an edit, with no
    // editor opened.
    table->model()->setData(table->model()->index(row, col), text, Qt::EditRole);
}

bool TeachBench::waitStopped(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (m_page->isRunning() && clock.elapsed() < ms)
        QTest::qWait(5);
    // Asks again rather than trusting the clock, so a stop during the last wait still counts.
    return !m_page->isRunning();
}

QByteArray TeachBench::saved()
{
    const QString path = m_app.dataPath(QStringLiteral("saved-by-bench.pmt"));
    if (!m_page->writePointFile(path))
        return QByteArray();
    return m_app.readFile(QStringLiteral("data/saved-by-bench.pmt"));
}

int TeachBench::rowsWithWidgets() const
{
    const QTableWidget* table = m_page->form()->tableWidget;
    int rows = 0;
    for (int r = 0; r < table->rowCount(); ++r)
        rows += table->cellWidget(r, 0) ? 1 : 0;
    return rows;
}

int TeachBench::viewportWidgets() const
{
    // Widgets released with deleteLater() stay children of the viewport until this event is
    // delivered, and would be counted. Direct children only, so that the parts inside a cell
    // widget do not count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return m_page->form()
        ->tableWidget->viewport()
        ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
        .size();
}

int TeachBench::rowsInView() const
{
    const QTableWidget* table = m_page->form()->tableWidget;
    const int first = table->rowAt(0);
    // rowAt() gives -1 below the last row: three rows in a tall viewport give first 0 and last -1,
    // which becomes 2, so 3 rows. An empty table has first -1 and gives 0.
    int last = table->rowAt(table->viewport()->height() - 1);
    if (last < 0)
        last = table->rowCount() - 1;
    return first < 0 ? 0 : last - first + 1;
}

QByteArray TeachBench::line(const QString& name, double x, int mode)
{
    // Fifteen fields without a line end, which callers add: x 1 becomes "1.00", the other five
    // axes are zero, then speed 2000.00 and pause 0.00.
    return QString::asprintf("0, %s,%0.2f,0.00,0.00,0.00,0.00,0.00,2000.00,0.00,None,,None,||,%d",
        name.toUtf8().constData(), x, mode)
        .toUtf8();
}
