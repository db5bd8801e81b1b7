#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <mutex>

class QModbusTcpServer;
class QModbusServer;
class QTimer;

// What the worker can be asked to do.
enum ModbusCommandType {
    ModbusMoveJoints = 1,
    ModbusReadCoil = 2,
    ModbusWriteCoil = 3,
    ModbusReadFloat = 4,
    ModbusWriteFloat = 5,
};

// One queued job for the worker; plain value, copied into and out of the queue.
struct ModbusCommand {
    int type = 0;
    float joints[6] = { 0, 0, 0, 0, 0, 0 };
    qint16 index = 0;
    qint16 value = 0;
    qint16 floatIndex = 0;
    float floatValue = 0;
    // Identifies the read that queued a type 2 or 4 command, so that an answer arriving after
    // its reader gave up is not taken by a newer read.
    quint32 ticket = 0;
};

// The virtual robot: a Modbus TCP server whose registers show the joints, the end tool, the rail
// and the scripts' I/O. The server object lives on the thread that built this object (the GUI
// thread) and answers clients there; the worker thread only works through the command queue
// and hands every register access to that thread.
//
// Register map (each table 50000 entries from 0): coils 1024+i digital input i, coils 20000+i
// digital output i (20000 the end tool); holding registers 1024+2i analog input i, 1040+2i analog
// output i (1040 the rail), 10000+2(k-1) joint k. Floats take two registers, low word first.
class ModbusThread : public QThread {
    Q_OBJECT
public:
    static constexpr int MaxQueuedCommands = 100;
    static constexpr int RetryIntervalMs = 3000;
    static constexpr int ReadTimeoutMs = 500;

    ModbusThread();
    // Stops the server and waits for the worker when it still runs.
    ~ModbusThread() override;

    // use 0 stops the server (stored values kept); otherwise (re)starts it on ip:port with a
    // fresh register map. Empty ip means 127.0.0.1; "0.0.0.0" listens on every interface; a
    // text that is not an address is refused with a log line. A failed listen is retried after
    // 3000 ms by one timer that any later start or stop cancels. Call on the object's thread.
    bool startServer(const QString& ip, int port, int serverId, int use, int speed, int step);
    // Final stop: ends the worker's loop (it leaves promptly, never waiting for this thread),
    // closes and releases the server. Waiting for the thread afterwards (QThread::wait) is safe.
    void stopServer();

    // Turns one sent command line (local 8-bit encoding, line feed included) into at most one
    // queued register update. Never waits for the worker; safe from any thread.
    void mirrorCommand(const QByteArray& line);

    // Script I/O. The reads block the caller (pumping its events) for at most ReadTimeoutMs and
    // answer false when another read of the same kind is pending or no answer came in time;
    // *value is then left alone. The writes queue and answer true.
    bool readDigitalInput(short index, ushort* value);
    bool readAnalogInput(short index, float* value);
    bool writeDigitalOutput(short index, short value);
    bool writeAnalogOutput(short index, float value);

    // The number after the first occurrence of letter in the upper-cased line; 0 when absent or
    // not a number.
    static float gcodeWordValue(const QByteArray& line, char letter);
    // Six joints (degrees) for a Cartesian pose by the server's own solver: {0, j1..j6}, or {-1}.
    static QList<double> solveJoints(float x, float y, float z, float a, float b, float c);

    // Snapshots for inspection.
    QList<ModbusCommand> pendingCommands() const;
    ModbusCommand currentTargetSnapshot() const;
    bool isListening() const;
    // A failed listen waits for its retry.
    bool isRetryPending() const;

public slots:
    void onTimeOut();

protected:
    void run() override;

private:
    void enqueue(const ModbusCommand& cmd);
    void perform(const ModbusCommand& cmd);
    void moveJointsTo(const float target[6], unsigned speed, unsigned step);
    bool writeJointRegisters(const QList<float>& values, int start, int count, int pauseMs);
    void writeFloatRegister(quint16 address, float value);
    bool readFloatRegister(quint16 address, float* value);
    void stopWorker();
    void pause(int ms);
    // Runs fn with the server on the server's thread and waits for it; false when there is no
    // server, or the worker was told to stop before the call came back.
    bool onServerThread(const std::function<bool(QModbusServer&)>& fn);
    bool readDigitalOrAnalog(bool analog, short index, ushort* coil, float* value);
    void deliverAnswer(bool analog, quint32 ticket, ushort coil, float value);

    QString ip;
    int port = 0;
    int serverId = 0;
    ModbusCommand currentTarget;
    mutable QMutex targetMutex;
    QList<ModbusCommand> commandQueue;
    mutable QMutex queueMutex;
    std::atomic<bool> stopRequested { false };
    QModbusTcpServer* server = nullptr;
    QTimer* retryTimer = nullptr;
    // Bumped on the server's thread at every start and stop; register jobs posted by a worker of
    // an earlier start are dropped instead of landing in a fresh map.
    std::atomic<quint64> generation { 0 };
    quint64 workerGeneration = 0; // the worker's own copy, taken when it starts
    int useMode = 0;
    std::atomic<int> speed { 0 };
    std::atomic<int> step { 1 };

    // Read answers: one slot per kind, guarded by answerMutex.
    QMutex answerMutex;
    QWaitCondition answered;
    std::atomic<bool> coilReady { true };
    std::atomic<bool> floatReady { true };
    quint32 coilTicket = 0;
    quint32 floatTicket = 0;
    bool coilAnswered = false;
    bool floatAnswered = false;
    ushort coilValue = 0;
    float floatValue = 0;
    quint32 nextTicket = 0;

    // Lets stop interrupt the worker's pauses.
    QMutex sleepMutex;
    std::mutex handOverLock; // onServerThread: a call is built and posted under it
    QWaitCondition wakeWorker;
};
