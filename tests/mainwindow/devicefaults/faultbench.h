#pragma once

// What every row of the device-fault table shares: the faults, the garbage the device sends, a
// window against a fresh simulated device, and the page registry the table is built from.

#include "core/qserial.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <functional>
#include <initializer_list>
#include <memory>

using Lines = QList<QByteArray>;

enum Fault { HangUp, Garbage, LostOk, StopWord };
Q_DECLARE_METATYPE(Fault)

// One cell of the table. variant tells streams of one page apart (run or download) or carries
// the row's expected outcome; each page file gives it its own meaning.
struct FaultCell {
    Fault fault = HangUp;
    QByteArray word; // the stop word of a StopWord row
    int variant = 0;
};

// Bytes that hold no stop word and no line end: random bytes with every letter and line end
// moved above ASCII.
QByteArray garbage();
// The device's answer in a garbage row: random bytes, invalid UTF-8 and a megabyte without a
// line end, then the "ok" on a line of its own that answers the line.
SimReply garbageReply();
// The device's answer in a row of the fault: hang-up, garbage, silence, or the stop word on a
// line of its own ("<word> 22"), followed by "ok" when okAfterWord.
SimReply faultReply(const FaultCell& cell, bool okAfterWord = false);

// What the device received, joined by '|', without the window's own status queries beyond the
// first kept of them: the busy poll asks too while a run takes long on a loaded machine, and is
// none of the run's.
QByteArray receivedWithoutPolls(const SimDevice& arm, int kept);

// Runs action once, when the link reports the line as sent (its reply is then awaited).
class OnSent : public QObject {
public:
    OnSent(const QString& line, std::function<void()> action);
    bool done() const { return m_done; }

private:
    bool m_done = false;
};

// The dialogs a row did not expect: every unexpected one, except the window's locked tip in a
// "Locked" row (it may come up more than once for one reply).
QStringList unexpectedDialogs(const ModalAnswerer& answerer, bool locked);
// Empty when a row saw the dialogs it expected: in a "Locked" row the window's locked tip came
// up and was answered, in every row no other dialog; else what went wrong.
QString dialogFault(ModalAnswerer& answerer, bool locked);

// Starts a simulated device (SimDevice, SimControlBox) on a fresh port, lists that port and opens
// it on the window's link behind the window's back, so that no query of the window's own runs in
// between. False with a test failure recorded when any step fails.
template <class Device> bool openOnLink(Device& device)
{
    const QSignalBlocker quiet(&g_QSerial);
    g_QSerial.close();
    if (!device.start()) {
        QTest::qFail(qPrintable(device.errorString()), __FILE__, __LINE__);
        return false;
    }
    qputenv("ROVANA_EXTRA_PORTS", device.portPath().toUtf8());
    if (!g_QSerial.open(device.portPath(), 115200)) {
        QTest::qFail("the device's port did not open", __FILE__, __LINE__);
        return false;
    }
    return true;
}

// The real main window (offscreen) against a fresh simulated device in a private app folder
// with the shipped resources.
class FaultBench {
public:
    FaultBench() = default;
    ~FaultBench();
    FaultBench(const FaultBench&) = delete;
    FaultBench& operator=(const FaultBench&) = delete;

    // The app folder, settings, the device (opened behind the window's back, so no query of
    // the window's own runs in between) and the shown window. False with a test failure
    // recorded when any step fails.
    bool open(SimDevice::Model model = SimDevice::Kelvary);
    // A fresh device on a fresh port, replacing the one before.
    bool connectDevice(SimDevice::Model model = SimDevice::Kelvary);
    // Closes and destroys the window; false when that took longer than the bound.
    bool closeWindow();

    MainWindow* window() const { return m_window.get(); }
    SimDevice* arm() const { return m_arm.get(); }
    TempAppDir* dir() const { return m_dir.get(); }

private:
    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<SimDevice> m_arm;
    std::unique_ptr<MainWindow> m_window;
};

// A page's share of the table: addRows adds its rows through faultRow(), run plays one of them
// (failing through QVERIFY and friends). Pages register themselves with a static
// FaultPageRegistration in their own file.
struct FaultPage {
    const char* key;
    std::function<void()> addRows;
    std::function<void(FaultBench&, const FaultCell&)> run;
};

QList<FaultPage>& faultPages();

struct FaultPageRegistration {
    FaultPageRegistration(const char* key, std::function<void()> addRows,
        std::function<void(FaultBench&, const FaultCell&)> run);
};

// Adds one row of the page: its name reads "<stream> x <fault>", the stop word quoted.
void faultRow(const char* key, const QString& stream, Fault fault, const QByteArray& word = {},
    int variant = 0);
// Adds a stream's rows for a hang-up, garbage, a lost "ok" and each of the words, all with one
// variant.
void faultRows(
    const char* key, const QString& stream, int variant, std::initializer_list<const char*> words);
// The name of a fault for a row: "hang-up", "garbage", "lost ok", "stop word \"<word>\"".
QString faultName(Fault fault, const QByteArray& word);
