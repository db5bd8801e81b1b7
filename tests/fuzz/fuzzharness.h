#pragma once

// Harnesses for every reader of outside input: each takes one input as bytes, drives the real
// loader or reply handler with it and checks what must hold whatever the bytes were. The
// libFuzzer program (fuzz_main.cpp) and the regression replay of the normal test suite
// (tst_fuzzregressions.cpp) call the same functions.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct FuzzHarness {
    const char* name;
    // False with a description in failure when a check did not hold.
    bool (*run)(const QByteArray& input, QString& failure);
};

const QVector<FuzzHarness>& fuzzHarnesses();
const FuzzHarness* findFuzzHarness(const QString& name);

// A throw-away app folder holding the shipped resources, with the settings and the machines
// loaded from it and Kelvary current; made on first use and kept for the process.
QString fuzzAppDir();
// Removes that folder; for a process that ends without running static destructors.
void removeFuzzAppDir();

// What the harnesses keep between inputs (pages, dialogs, the Modbus server) must go while the
// application object still lives: stopFuzzHarnesses() runs the registered clean-ups in reverse.
void atFuzzStop(const std::function<void()>& cleanUp);
void stopFuzzHarnesses();

// Received bytes as the serial link hands them on: one line per line feed, UTF-8.
QStringList receivedLines(const QByteArray& input);

// A whole file, or nothing when it does not open.
QByteArray readFuzzFile(const QString& path);

// Writes the input as a file of the app folder (relative path) and answers its path.
QString writeFuzzFile(const QString& relativePath, const QByteArray& input);

// Rejects every modal dialog that opens while it lives: the pages report a refused file with a
// message box, which would otherwise wait for a person.
class DialogCloser {
public:
    DialogCloser();
    ~DialogCloser();

private:
    struct Private;
    Private* d;
};

bool fuzzXmlConfig(const QByteArray& input, QString& failure);
bool fuzzSysConfig(const QByteArray& input, QString& failure);
bool fuzzMachines(const QByteArray& input, QString& failure);
bool fuzzArmReply(const QByteArray& input, QString& failure);
bool fuzzParamReply(const QByteArray& input, QString& failure);
bool fuzzPanelFile(const QByteArray& input, QString& failure);
bool fuzzPointFile(const QByteArray& input, QString& failure);
bool fuzzDrawingFile(const QByteArray& input, QString& failure);
bool fuzzNcProgram(const QByteArray& input, QString& failure);
bool fuzzTracedSvg(const QByteArray& input, QString& failure);
bool fuzzModbus(const QByteArray& input, QString& failure);
