// Files that pages load: the jog panel's panel files and the teaching page's point files.
#include "tests/fuzz/fuzzharness.h"

#include "core/machineregistry.h"
#include "core/qarm.h"
#include "panels/xmlcontroler.h"
#include "panels/xmlpanel.h"
#include "teach/wndteach.h"
#include "teach/wndteachform.h"

#include <cmath>

// One panel serves every input, so each load starts from whatever the previous file left in it.
// Whatever the bytes were, the list must end with as many rows as the panel's row records, and the
// axis offsets must stay finite.
bool fuzzPanelFile(const QByteArray& input, QString& failure)
{
    // Called for its side effect: settings and machines must be loaded before the panel is built.
    fuzzAppDir();
    static XmlPanel* panel = nullptr;
    if (!panel) {
        panel = new XmlPanel();
        panel->resize(400, 600);
        panel->show();
        // Registered once per built panel. Setting the pointer back to null lets a later call
        // build a new one instead of using a deleted panel.
        atFuzzStop([] {
            delete panel;
            panel = nullptr;
        });
    }
    const QString path = writeFuzzFile(QStringLiteral("data/panel.xml"), input);
    panel->loadPanelFile(path);
    if (panel->count() != panel->getRows().size()) {
        failure = QStringLiteral("%1 list rows for %2 panel rows")
                      .arg(panel->count())
                      .arg(panel->getRows().size());
        return false;
    }
    // The answers are ignored; the lookups only have to survive a file in which these keys may be
    // absent or malformed.
    for (const char* key : { "x", "y", "z", "a", "b", "c", "speed" })
        panel->getValue(QLatin1String(key));
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(panel->getAxisOffset(i))) {
            failure = QStringLiteral("axis offset %1 is not finite").arg(i);
            return false;
        }
    return true;
}

namespace {

}

// Saves what the input left in the table, loads that file and saves again, then compares both
// files byte for byte. The first read's result is ignored, since refusing a malformed input is a
// valid outcome.
bool fuzzPointFile(const QByteArray& input, QString& failure)
{
    const QString app = fuzzAppDir();
    static XmlPanel* panel = nullptr;
    static WndTeach* page = nullptr;
    if (!page) {
        panel = new XmlPanel();
        // The cast gives null when no machine is current or it is not a QArm; the panel then
        // starts without a file.
        if (auto* arm = qobject_cast<QArm*>(g_MachineRegistry.currentMachine()))
            panel->loadPanelFile(arm->angleXmlPath());
        page = new WndTeach();
        page->setXmlPanel(panel);
        page->resize(1135, 572);
        atFuzzStop([] {
            // The panel first, as the page may hold it in its layout.
            delete panel;
            delete page;
            panel = nullptr;
            page = nullptr;
        });
    }
    // Must exist before the first read, whose message box would otherwise block the run, and it
    // lasts until the function returns.
    DialogCloser closer;
    const QString path = writeFuzzFile(QStringLiteral("data/fuzz.pmt"), input);
    page->readPointFile(path);
    // What the page shows, saved and read back, is saved the same again: nothing read from a
    // file changes on the way through the table.
    const QString once = app + QStringLiteral("/data/once.pmt");
    const QString twice = app + QStringLiteral("/data/twice.pmt");
    if (!page->writePointFile(once)) {
        failure = QStringLiteral("the table could not be saved");
        return false;
    }
    // Counted before the second read refills the table, so it is the row count that went into the
    // first saved file.
    const int rows = page->form()->tableWidget->rowCount();
    if (!page->readPointFile(once) || !page->writePointFile(twice)) {
        failure = QStringLiteral("a saved table does not load again");
        return false;
    }
    const QByteArray first = readFuzzFile(once);
    const QByteArray second = readFuzzFile(twice);
    if (first != second || page->form()->tableWidget->rowCount() != rows) {
        // Passing both texts in one arg() call keeps a "%2" inside the first from being taken as a
        // placeholder.
        failure = QStringLiteral("saved \"%1\", read back and saved \"%2\"")
                      .arg(QString::fromUtf8(first.left(2000)), QString::fromUtf8(second.left(2000)));
        return false;
    }
    return true;
}
