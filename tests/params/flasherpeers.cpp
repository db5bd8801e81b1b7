/*
 * Plays the device end of a serial line for flashing programs, on a pseudo-terminal that is
 * reached through a link in a temporary folder. A thread reads what the program sends and hands
 * each piece to onBytes(), where one peer answers as an STK500 version 2 boot loader and the other
 * as the ROM loader of an ESP32. Pieces may be cut anywhere, so both parsers keep unfinished input
 * between calls. What a peer has learnt or stored is guarded by a mutex, because the test reads it
 * from its own thread while the answers are made on the reading one.
 */
#include "tests/params/flasherpeers.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// ---- the terminal

PtyPeer::PtyPeer() = default;

PtyPeer::~PtyPeer() { stop(); }

// Sets up the terminal, then the link, and starts the thread last, when all it uses is ready. On a
// failure it notes the reason, undoes what was done so far and returns false.
bool PtyPeer::start()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0
        || ptsname_r(m_master, name, sizeof name) != 0) {
        // The message is made before closeAll(), whose system calls could change errno.
        m_error
            = QStringLiteral("pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        closeAll();
        return false;
    }
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    termios tio;
    if (m_slave >= 0 && tcgetattr(m_slave, &tio) == 0) {
        // Raw mode lets the bytes through unchanged. Otherwise the terminal would echo them, turn
        // carriage returns into line feeds and act on control characters, which binary frames are
        // full of.
        cfmakeraw(&tio);
        tcsetattr(m_slave, TCSANOW, &tio);
    }
    // A link in a folder of its own: a test never names a bare terminal that the system may
    // hand to another test once this one has gone.
    QByteArray dir = QByteArray("/tmp/rovana-flasher-XXXXXX");
    // mkdtemp() writes the final name over the X characters, so it needs the array's own writable
    // data.
    if (!mkdtemp(dir.data())) {
        m_error = QStringLiteral("link folder: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        closeAll();
        return false;
    }
    m_dir = QString::fromLocal8Bit(dir);
    m_link = m_dir + QStringLiteral("/ttyUSB0");
    if (::symlink(name, m_link.toLocal8Bit().constData()) != 0) {
        m_error = QStringLiteral("link: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        closeAll();
        return false;
    }
    // Without blocking, a full terminal cannot hold the thread inside a write, and it still gets
    // to look at m_stop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void PtyPeer::stop()
{
    // The thread sees the flag within about one 50 ms poll. It is joined before the descriptors
    // are closed, so it does not use a closed one. A second call finds nothing left to do.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    closeAll();
}

// Also used after a start that failed halfway, so it closes and removes only what exists and
// resets each item. The link goes before the folder, since rmdir() removes only empty folders.
void PtyPeer::closeAll()
{
    for (int* fd : { &m_master, &m_slave }) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    if (!m_link.isEmpty())
        ::unlink(m_link.toLocal8Bit().constData());
    if (!m_dir.isEmpty())
        ::rmdir(m_dir.toLocal8Bit().constData());
    m_link.clear();
    m_dir.clear();
}

void PtyPeer::run()
{
    char buffer[4096];
    while (!m_stop) {
        pollfd in { m_master, POLLIN, 0 };
        // The time limit brings the loop back to m_stop even when nothing arrives.
        if (::poll(&in, 1, 50) <= 0)
            continue;
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            m_received += n;
            onBytes(QByteArray(buffer, int(n)));
        } else if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
            return;
        } else if (n <= 0) {
            // EIO while no one has the other side open: wait for the next flasher.
            ::usleep(10000);
        }
    }
}

void PtyPeer::onBytes(const QByteArray&) { }

// Sends all the bytes, in parts if need be. When the terminal is full it waits up to 50 ms for
// room and tries again, until stop() is called or a real error occurs.
void PtyPeer::write(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0 && !m_stop) {
        const ssize_t n = ::write(m_master, p, size_t(left));
        if (n > 0) {
            p += n;
            left -= n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd out { m_master, POLLOUT, 0 };
            ::poll(&out, 1, 50);
        }
    }
}

// ---- STK500 version 2 boot loader

namespace {

const quint8 MessageStart = 0x1b;
const quint8 Token = 0x0e;
const quint8 StatusOk = 0x00;
const quint8 StatusUnknown = 0xc9;
const quint8 Signature[3] = { 0x1e, 0x98, 0x01 }; // ATmega2560

} // namespace

bool Stk500v2Peer::signedOn() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_signedOn;
}

// Returns a copy made under the lock, so the caller's bytes do not change while flashing goes on.
QByteArray Stk500v2Peer::flash() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_flash;
}

int Stk500v2Peer::pagesWritten() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_pages;
}

// A frame is the start byte, a sequence number, the size with its high byte first, the token, the
// body and a checksum. Complete frames are answered, and an unfinished one stays in m_in for the
// next call.
void Stk500v2Peer::onBytes(const QByteArray& bytes)
{
    QList<QByteArray> answers;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_in += bytes;
        for (;;) {
            const int start = m_in.indexOf(char(MessageStart));
            if (start < 0) {
                m_in.clear();
                break;
            }
            m_in.remove(0, start);
            if (m_in.size() < 5)
                break;
            const int size = (quint8(m_in[2]) << 8) | quint8(m_in[3]);
            if (quint8(m_in[4]) != Token) {
                // This start byte was not the beginning of a frame. Only it is dropped, and the
                // search goes on with the next byte.
                m_in.remove(0, 1);
                continue;
            }
            if (m_in.size() < 6 + size)
                break;
            // The checksum is the XOR of the five header bytes and the body. For the sign-on frame
            // 1b 01 00 01 0e 01 it is 0x14.
            quint8 sum = 0;
            for (int i = 0; i < 5 + size; ++i)
                sum ^= quint8(m_in[i]);
            const quint8 sequence = quint8(m_in[1]);
            const QByteArray body = m_in.mid(5, size);
            const bool good = sum == quint8(m_in[5 + size]);
            m_in.remove(0, 6 + size);
            // A damaged or empty frame gets no answer at all. The check also ensures that answer()
            // is given at least one byte.
            if (!good || body.isEmpty())
                continue;
            const QByteArray reply = answer(body);
            QByteArray frame;
            // The answer carries the sequence number of its request, by which the flasher matches
            // the two.
            frame.append(char(MessageStart)).append(char(sequence));
            frame.append(char(reply.size() >> 8)).append(char(reply.size() & 0xff));
            frame.append(char(Token)).append(reply);
            quint8 check = 0;
            for (char c : frame)
                check ^= quint8(c);
            answers.append(frame.append(char(check)));
        }
    }
    // Sent after the lock is released, so a full terminal does not keep the test waiting in a
    // getter.
    for (const QByteArray& a : answers)
        write(a);
}

// Builds the body of a reply: the command byte, a status and any data. Called with m_lock held, so
// it must not call the getters, which take the same lock.
QByteArray Stk500v2Peer::answer(const QByteArray& body)
{
    const quint8 command = quint8(body[0]);
    // Bytes past the end of a short command read as 0.
    auto at = [&body](int i) { return i < body.size() ? quint8(body[i]) : quint8(0); };
    QByteArray out;
    out.append(char(command));
    switch (command) {
    case 0x01: // sign on
        m_signedOn = true;
        out.append(char(StatusOk)).append(char(8)).append("AVRISP_2");
        break;
    case 0x03: { // get parameter
        const quint8 parameter = at(1);
        const quint8 value = parameter == 0x90 ? 0x0f // hardware version
            : parameter == 0x91                ? 0x02 // software major
            : parameter == 0x92                ? 0x0a // software minor
            : parameter == 0x94                ? 50 // target voltage, tenths of a volt
                                               : 0;
        out.append(char(StatusOk)).append(char(value));
        break;
    }
    case 0x06: // load address (words; the top bit asks for the extended address)
        m_wordAddress = qFromBigEndian<quint32>(body.constData() + 1) & 0x7fffffff;
        out.append(char(StatusOk));
        break;
    case 0x13: { // program flash
        const int count = (at(1) << 8) | at(2);
        const QByteArray data = body.mid(10, count);
        // The address counts 16-bit words: word 0x80 is byte 0x100.
        const int byteAddress = int(m_wordAddress * 2);
        // A gap before the page is filled with 0xff, the value of erased flash. Writing 256 bytes
        // at byte 0x100 into an empty flash makes it 512 bytes long, the first half 0xff.
        if (m_flash.size() < byteAddress + data.size())
            m_flash.append(QByteArray(byteAddress + data.size() - m_flash.size(), char(0xff)));
        m_flash.replace(byteAddress, data.size(), data);
        // The address moves on by itself, 128 words for a page of 256 bytes, so pages in a row
        // need no new address.
        m_wordAddress += quint32(data.size() / 2);
        ++m_pages;
        out.append(char(StatusOk));
        break;
    }
    case 0x14: { // read flash
        const int count = (at(1) << 8) | at(2);
        const int byteAddress = int(m_wordAddress * 2);
        QByteArray data = m_flash.mid(byteAddress, count);
        // What was not written reads as 0xff, so the reply has the full length asked for.
        data.append(QByteArray(count - data.size(), char(0xff)));
        m_wordAddress += quint32(count / 2);
        out.append(char(StatusOk)).append(data).append(char(StatusOk));
        break;
    }
    case 0x18: // read fuse
    case 0x1a: // read lock bits
        out.append(char(StatusOk))
            .append(char(command == 0x1a ? 0xff : 0x00))
            .append(char(StatusOk));
        break;
    case 0x1b: // read signature byte
        out.append(char(StatusOk)).append(char(Signature[at(4) % 3])).append(char(StatusOk));
        break;
    case 0x1c: // read calibration byte
        out.append(char(StatusOk)).append(char(0)).append(char(StatusOk));
        break;
    case 0x1d: { // a raw programming instruction: answers the signature read, zeros else
        const int received = at(2);
        QByteArray rx(received, char(0));
        // The instruction starts at byte 4 of the body, and its third byte picks the signature
        // byte. The result stands in the fourth byte of the answer, so at least four must have
        // been asked for.
        if (at(4) == 0x30 && received >= 4)
            rx[3] = char(Signature[at(6) % 3]);
        out.append(char(StatusOk)).append(rx).append(char(StatusOk));
        break;
    }
    // These are accepted without any effect here: a chip erase leaves m_flash as it was.
    case 0x02: // set parameter
    case 0x10: // enter programming mode
    case 0x11: // leave programming mode
    case 0x12: // chip erase
    case 0x15: // program EEPROM
    case 0x17: // program fuse
    case 0x19: // program lock bits
        out.append(char(StatusOk));
        break;
    default:
        out.append(char(StatusUnknown));
        break;
    }
    return out;
}

// ---- ESP32 ROM loader

namespace {

const quint8 SlipEnd = 0xc0;
const quint8 SlipEsc = 0xdb;
const quint32 MagicRegister = 0x40001000;
const quint32 Esp32Magic = 0x00f01d83;
const quint32 SpiCommandRegister = 0x3ff42000;
const quint32 SpiDataRegister = 0x3ff42080;
const quint32 FlashId = 0x1640ef; // a 4 MB flash chip

// The index counts 32-bit words, not bytes: index 3 reads bytes 12 to 15. Data too short for it
// gives 0.
quint32 word(const QByteArray& data, int index)
{
    if (data.size() < (index + 1) * 4)
        return 0;
    return qFromLittleEndian<quint32>(data.constData() + index * 4);
}

QByteArray littleEndian(quint32 value)
{
    QByteArray out(4, Qt::Uninitialized);
    qToLittleEndian(value, out.data());
    return out;
}

} // namespace

bool EspRomPeer::synced() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_synced;
}

bool EspRomPeer::helperRunning() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_helper;
}

int EspRomPeer::blocksWritten() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_blocks;
}

// Finds a download by the exact offset at which it began. An offset inside one gives an empty
// array.
QByteArray EspRomPeer::flashAt(quint32 offset) const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_flash.value(offset);
}

void EspRomPeer::onBytes(const QByteArray& bytes)
{
    QList<QByteArray> packets;
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (char ch : bytes) {
            const quint8 c = quint8(ch);
            if (c == SlipEnd) {
                // One end byte closes a frame and opens the next, so two in a row give an empty
                // frame, which is skipped: c0 01 c0 c0 02 c0 yields 01 and 02.
                if (m_inFrame && !m_frame.isEmpty())
                    packets.append(m_frame);
                m_frame.clear();
                m_inFrame = true;
                m_escape = false;
            } else if (!m_inFrame) {
                continue;
            } else if (m_escape) {
                // Undoes the escaping: db dc stands for c0 and db dd for db.
                m_frame.append(char(c == 0xdc ? SlipEnd : c == 0xdd ? SlipEsc : c));
                m_escape = false;
            } else if (c == SlipEsc) {
                m_escape = true;
            } else {
                m_frame.append(char(c));
            }
        }
    }
    // Handled after the lock is released, because handlePacket() takes it itself.
    for (const QByteArray& p : packets)
        handlePacket(p);
}

void EspRomPeer::sendFrame(const QByteArray& payload)
{
    QByteArray out;
    out.append(char(SlipEnd));
    for (char ch : payload) {
        const quint8 c = quint8(ch);
        if (c == SlipEnd)
            out.append(char(SlipEsc)).append(char(0xdc));
        else if (c == SlipEsc)
            out.append(char(SlipEsc)).append(char(0xdd));
        else
            out.append(ch);
    }
    out.append(char(SlipEnd));
    write(out);
}

void EspRomPeer::reply(quint8 op, quint32 value, const QByteArray& data, bool ok)
{
    // The ROM ends an answer with four status bytes, the helper program with two.
    QByteArray status(m_helper ? 2 : 4, char(0));
    if (!ok) {
        status[0] = 1;
        status[1] = 5; // not a command of this loader
    }
    const QByteArray body = data + status;
    QByteArray packet;
    packet.append(char(1)).append(char(op));
    // The size covers the status bytes too, low byte first: an MD5 sum of 16 bytes from the helper
    // gives 18.
    packet.append(char(body.size() & 0xff)).append(char(body.size() >> 8));
    packet.append(littleEndian(value)).append(body);
    sendFrame(packet);
}

void EspRomPeer::handlePacket(const QByteArray& packet)
{
    // Requests begin with 0 and have a header of eight bytes. The size and checksum in it are not
    // examined.
    if (packet.size() < 8 || quint8(packet[0]) != 0)
        return;
    const quint8 op = quint8(packet[1]);
    const QByteArray data = packet.mid(8);
    // A lock that can be released early, so that the branches below can send their answers without
    // holding it.
    std::unique_lock<std::mutex> g(m_lock);
    switch (op) {
    case 0x08: // SYNC: the ROM answers eight times
        m_synced = true;
        g.unlock();
        for (int i = 0; i < (m_helper ? 1 : 8); ++i)
            reply(op, m_helper ? 0 : 0x20120707, {});
        return;
    case 0x0a: { // read register
        const quint32 address = word(data, 0);
        const quint32 value = address == MagicRegister ? Esp32Magic : m_registers.value(address, 0);
        g.unlock();
        reply(op, value, {});
        return;
    }
    case 0x09: // write register: an SPI command runs at once and reads the flash id
        if (word(data, 0) == SpiCommandRegister) {
            // The command register reads 0 at once, which tells a flasher polling it that the
            // command is done.
            m_registers.insert(SpiCommandRegister, 0);
            m_registers.insert(SpiDataRegister, FlashId);
        } else {
            m_registers.insert(word(data, 0), word(data, 1));
        }
        break;
    case 0x14: // security information: not a command of the ESP32's ROM
        g.unlock();
        {
            // Answered under another op code, as a loader that does not know the command.
            QByteArray body(2, char(0));
            body[0] = 1;
            body[1] = 5;
            QByteArray p;
            p.append(char(1)).append(char(0)).append(char(body.size())).append(char(0));
            p.append(littleEndian(0)).append(body);
            sendFrame(p);
        }
        return;
    case 0x06: // end of the RAM download: the helper program starts and says so
        g.unlock();
        // Answered before m_helper is set, so this reply still has the ROM's four status bytes.
        reply(op, 0, {});
        g.lock();
        m_helper = true;
        g.unlock();
        // The greeting is a bare frame, without the packet header of an answer.
        sendFrame("OHAI");
        return;
    case 0x10: // deflated flash download begins
        // Word 0 is the size after unpacking and word 3 the flash offset. Both are kept until the
        // download ends.
        m_writeSize = word(data, 0);
        m_writeOffset = word(data, 3);
        m_deflated.clear();
        break;
    case 0x11: // one deflated block
        // The data follows a block header of 16 bytes, whose first word gives its length.
        m_deflated += data.mid(16, int(word(data, 0)));
        ++m_blocks;
        break;
    case 0x12: { // download ends
        // qUncompress() expects the unpacked size as four bytes, high byte first, ahead of the
        // zlib data.
        QByteArray sized(4, Qt::Uninitialized);
        qToBigEndian(m_writeSize, sized.data());
        m_flash.insert(m_writeOffset, qUncompress(sized + m_deflated));
        break;
    }
    case 0x13: { // MD5 of a flash region
        // The region has to begin where a download began, because m_flash is looked up by that
        // offset.
        const QByteArray region = m_flash.value(word(data, 0)).left(int(word(data, 1)));
        const QByteArray md5 = QCryptographicHash::hash(region, QCryptographicHash::Md5);
        // Read while the lock is still held. The helper sends the sum as 16 raw bytes, the ROM as
        // 32 hexadecimal characters.
        const bool helper = m_helper;
        g.unlock();
        reply(op, 0, helper ? md5 : md5.toHex());
        return;
    }
    default: // memory download, SPI set-up, baud change: accepted
        break;
    }
    // The branches that end with a break meet here and share one plain answer.
    g.unlock();
    reply(op, 0, {});
}
