#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

// The far ends that the real flashers talk to in the upgrade tests: a pseudo-terminal reached
// through a link of its own (like a USB serial port of the link), whose bytes a small
// simulated boot loader answers. Silent, it stands for a board that does not answer.
class PtyPeer {
public:
    PtyPeer();
    virtual ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool start(); // false with errorString() on failure
    void stop();
    QString portPath() const { return m_link; }
    QString errorString() const { return m_error; }
    qint64 bytesReceived() const { return m_received; }

protected:
    // On the peer's thread, for every piece read from the terminal.
    virtual void onBytes(const QByteArray& bytes);
    void write(const QByteArray& bytes);

private:
    void run();
    void closeAll();

    int m_master = -1;
    int m_slave = -1; // held open, so the line stays up while no flasher has it open
    QString m_dir;
    QString m_link;
    QString m_error;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    std::atomic<qint64> m_received { 0 };
};

// The boot loader of an ATmega2560 board as the flasher's "stk500v2" programmer speaks to it:
// framed messages (start byte, sequence, size, token, body, XOR checksum), sign-on, parameters,
// signature, fuses, and flash pages written at the loaded address.
class Stk500v2Peer : public PtyPeer {
public:
    bool signedOn() const;
    // The flash bytes written so far, from address 0 up to the highest byte written.
    QByteArray flash() const;
    int pagesWritten() const;

protected:
    void onBytes(const QByteArray& bytes) override;

private:
    QByteArray answer(const QByteArray& body);

    mutable std::mutex m_lock;
    QByteArray m_in;
    QByteArray m_flash;
    quint32 m_wordAddress = 0;
    bool m_signedOn = false;
    int m_pages = 0;
};

// The ESP32's ROM serial loader as the box's flasher speaks to it: SLIP frames holding
// command packets; SYNC, register reads (the chip's magic value, the SPI flash's id), the RAM
// download of the loader's helper program (answered "OHAI"), the baud change, the deflated
// flash download and its MD5.
class EspRomPeer : public PtyPeer {
public:
    bool synced() const;
    bool helperRunning() const;
    int blocksWritten() const;
    // The flash content written at this offset (inflated), empty before the download ended.
    QByteArray flashAt(quint32 offset) const;

protected:
    void onBytes(const QByteArray& bytes) override;

private:
    void handlePacket(const QByteArray& packet);
    void reply(quint8 op, quint32 value, const QByteArray& data, bool ok = true);
    void sendFrame(const QByteArray& payload);

    mutable std::mutex m_lock;
    QByteArray m_frame;
    bool m_inFrame = false;
    bool m_escape = false;
    bool m_synced = false;
    bool m_helper = false;
    QHash<quint32, quint32> m_registers;
    quint32 m_writeOffset = 0;
    quint32 m_writeSize = 0;
    QByteArray m_deflated;
    int m_blocks = 0;
    QHash<quint32, QByteArray> m_flash;
};
