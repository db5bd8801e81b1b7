/*
 * Builds the rows of a data-driven fault test and gives each a main window wired to a simulated
 * device. Page files register their row builders and run functions in a shared list during static
 * initialisation. A run function opens the bench, arms the device with the reply for its fault,
 * and afterwards checks the received lines and the dialogs. The serial link, settings and machine
 * registry are process-wide, so the bench resets or closes them around each row.
 */
#include "tests/mainwindow/devicefaults/faultbench.h"

#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalBlocker>

#include <cctype>

QByteArray garbage()
{
    // The fixed seed yields the same bytes on every run, so a failing row can be repeated.
    QRandomGenerator random(30);
    QByteArray bytes(4096, '\0');
    for (char& c : bytes) {
        uchar b = uchar(random.bounded(256));
        // Setting the top bit moves 'A' (0x41) to 0xC1 and '\n' (0x0A) to 0x8A. The byte is
        // unsigned because isalpha is undefined for negative values other than EOF.
        if (std::isalpha(b) || b == '\r' || b == '\n')
            b |= 0x80;
        c = char(b);
    }
    return bytes;
}

SimReply garbageReply()
{
    // The "\r\n" before "ok" ends the megabyte of '#'; without it the "ok" would be the tail of
    // that line.
    return SimReply::raw(
        { garbage(), "\xff\xfe\xc3\x28\xed\xa0\x80", QByteArray(1 << 20, '#'), "\r\nok\r\n" });
}

SimReply faultReply(const FaultCell& cell, bool okAfterWord)
{
    switch (cell.fault) {
    case HangUp: {
        SimReply r;
        r.hangUp = true;
        return r;
    }
    case Garbage:
        return garbageReply();
    case LostOk:
        return SimReply::silence();
    case StopWord:
        break;
    }
    const QByteArray line = cell.word + " 22";
    return okAfterWord ? SimReply::lines({ line, "ok" }) : SimReply::lines({ line });
}

OnSent::OnSent(const QString& line, std::function<void()> action)
{
    connect(&g_QSerial, &QSerial::sigMessage, this,
        [this, line, action](int type, const QString& text) {
            if (type == SerialSent && text == line && !m_done) {
                // Set before the call, so an action that sends the same line again does not run
                // itself a second time.
                m_done = true;
                action();
            }
        });
}

QStringList unexpectedDialogs(const ModalAnswerer& answerer, bool locked)
{
    QStringList dialogs;
    for (const ModalAnswerer::Seen& seen : answerer.unexpected()) {
        if (!locked || seen.className != QLatin1String("OperateTip"))
            dialogs << seen.className + QLatin1Char(' ') + seen.text;
    }
    // The answerer's own errors count even in a "Locked" row; only the tip is forgiven.
    return dialogs + answerer.errors();
}

QByteArray receivedWithoutPolls(const SimDevice& arm, int kept)
{
    const QByteArray query = g_SysConfig.getGcodeQuery().toUtf8();
    Lines lines;
    for (const QByteArray& line : arm.receivedLines()) {
        // Counts the queries already kept: with kept at 1, query, G90, query comes out as
        // query|G90.
        if (line != query || lines.count(query) < kept)
            lines.append(line);
    }
    return lines.join('|');
}

QString dialogFault(ModalAnswerer& answerer, bool locked)
{
    if (locked) {
        if (!answerer.waitUntilAnswered(WaitBoundMs))
            return QStringLiteral("the locked tip did not come up");
        if (answerer.last().className != QLatin1String("OperateTip"))
            return QStringLiteral("a %1 came up in place of the locked tip")
                .arg(answerer.last().className);
    }
    return unexpectedDialogs(answerer, locked).join(QLatin1Char('\n'));
}

FaultBench::~FaultBench()
{
    // The window goes while the link and device still exist, and the port is closed before the
    // device behind it is destroyed.
    m_window.reset();
    g_QSerial.close();
    qunsetenv("ROVANA_EXTRA_PORTS");
    m_arm.reset();
    m_dir.reset();
}

bool FaultBench::open(SimDevice::Model model)
{
    m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
    if (!m_dir->isValid()) {
        QTest::qFail("the app folder could not be made", __FILE__, __LINE__);
        return false;
    }
    if (!g_SysConfig.load()) {
        QTest::qFail("the settings file could not be read", __FILE__, __LINE__);
        return false;
    }
    // Clears the machine choice and run state that an earlier row in the same process may have
    // left.
    g_MachineRegistry.setCurrentName(QString());
    MainWindow::resetDeviceRunState();
    if (!connectDevice(model))
        return false;
    m_window.reset(new MainWindow());
    // The test connects the devices itself: the window's scan on a port's arrival would close
    // and reopen the port under a running stream at a moment of the system's choosing.
    QObject::disconnect(&g_QSerial, &QSerial::sigOnDeviceChanged, m_window.get(), nullptr);
    m_window->show();
    return true;
}

bool FaultBench::connectDevice(SimDevice::Model model)
{
    {
        // The block ends the silence before openOnLink sets up its own; closing first means the
        // old device is not destroyed under an open port.
        const QSignalBlocker quiet(&g_QSerial);
        g_QSerial.close();
    }
    m_arm.reset(new SimDevice(model));
    return openOnLink(*m_arm);
}

bool FaultBench::closeWindow()
{
    QElapsedTimer clock;
    clock.start();
    if (m_window)
        m_window->close();
    // Destruction is inside the timed span, so a slow destructor also fails the bound.
    m_window.reset();
    return clock.elapsed() < WaitBoundMs;
}

QList<FaultPage>& faultPages()
{
    // Built on first call, so registrations in other files can append whatever order their statics
    // are initialised in.
    static QList<FaultPage> pages;
    return pages;
}

FaultPageRegistration::FaultPageRegistration(const char* key, std::function<void()> addRows,
    std::function<void(FaultBench&, const FaultCell&)> run)
{
    faultPages().append({ key, std::move(addRows), std::move(run) });
}

QString faultName(Fault fault, const QByteArray& word)
{
    switch (fault) {
    case HangUp:
        return QStringLiteral("hang-up");
    case Garbage:
        return QStringLiteral("garbage");
    case LostOk:
        return QStringLiteral("lost ok");
    case StopWord:
        break;
    }
    return QStringLiteral("stop word \"%1\"").arg(QString::fromUtf8(word));
}

void faultRows(
    const char* key, const QString& stream, int variant, std::initializer_list<const char*> words)
{
    for (Fault fault : { HangUp, Garbage, LostOk })
        faultRow(key, stream, fault, {}, variant);
    // Seven words, as the box page passes, make ten rows with the three above.
    for (const char* word : words)
        faultRow(key, stream, StopWord, word, variant);
}

void faultRow(
    const char* key, const QString& stream, Fault fault, const QByteArray& word, int variant)
{
    const QString name = stream + QStringLiteral(" x ") + faultName(fault, word);
    // The values must follow the order and types of the table's columns: key, fault, word,
    // variant.
    QTest::newRow(qPrintable(name)) << QByteArray(key) << fault << word << variant;
}
