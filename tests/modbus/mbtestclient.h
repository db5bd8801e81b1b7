#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>
#include <QVector>

#include <modbus.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>

// The server answers on this (the test's) thread, and libmodbus blocks: run each client call on
// a helper thread and keep this thread's events flowing until it is done.
template <class F> auto offThread(F&& f) -> decltype(f())
{
    // libmodbus's own time-outs end every call, so the wait is bounded by them.
    auto result = std::async(std::launch::async, std::forward<F>(f));
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return result.get();
}

inline quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline float floatFromWords(quint16 low, quint16 high)
{
    const quint32 bits = quint32(low) | (quint32(high) << 16);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void wordsFromFloat(float value, quint16* low, quint16* high)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    *low = quint16(bits & 0xFFFF);
    *high = quint16(bits >> 16);
}

// One libmodbus TCP client. Every call blocks, so use it through offThread() when the server
// runs on the calling thread.
class MbClient {
public:
    explicit MbClient(int port, const char* host = "127.0.0.1", int unit = 1)
        : m_ctx(std::strchr(host, ':') ? modbus_new_tcp_pi(host, std::to_string(port).c_str())
                                       : modbus_new_tcp(host, port))
    {
        modbus_set_slave(m_ctx, unit);
        modbus_set_response_timeout(m_ctx, 2, 0);
    }
    ~MbClient()
    {
        modbus_close(m_ctx);
        modbus_free(m_ctx);
    }
    MbClient(const MbClient&) = delete;
    MbClient& operator=(const MbClient&) = delete;

    bool connect() { return modbus_connect(m_ctx) == 0; }
    modbus_t* ctx() { return m_ctx; }

    // Holding registers, or an empty vector on failure (lastErrno() then says why).
    QVector<quint16> holding(int address, int count)
    {
        QVector<quint16> regs(count);
        if (modbus_read_registers(m_ctx, address, count, regs.data()) != count) {
            m_errno = errno;
            return {};
        }
        return regs;
    }
    int coil(int address)
    {
        uint8_t bit = 0;
        if (modbus_read_bits(m_ctx, address, 1, &bit) != 1) {
            m_errno = errno;
            return -1;
        }
        return bit;
    }
    bool writeCoil(int address, int value)
    {
        const bool ok = modbus_write_bit(m_ctx, address, value) == 1;
        m_errno = ok ? 0 : errno;
        return ok;
    }
    bool writeFloat(int address, float value)
    {
        quint16 words[2];
        wordsFromFloat(value, &words[0], &words[1]);
        const bool ok = modbus_write_registers(m_ctx, address, 2, words) == 2;
        m_errno = ok ? 0 : errno;
        return ok;
    }
    bool writeRegisters(int address, const QVector<quint16>& words)
    {
        const bool ok
            = modbus_write_registers(m_ctx, address, words.size(), words.data()) == words.size();
        m_errno = ok ? 0 : errno;
        return ok;
    }
    // The six joints at holding registers 10000..10011, or an empty vector.
    QVector<float> joints()
    {
        const QVector<quint16> regs = holding(10000, 12);
        QVector<float> out;
        for (int k = 0; k < regs.size() / 2; ++k)
            out.append(floatFromWords(regs[2 * k], regs[2 * k + 1]));
        return out;
    }
    int lastErrno() const { return m_errno; }

private:
    modbus_t* m_ctx;
    int m_errno = 0;
};
