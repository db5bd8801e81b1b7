/*
 * Checks how CSer lays out, writes and reads scene archives, down to single bytes. Helpers build
 * headers by hand, so archives the writer would not produce can be read too. Inserted values wait
 * in a field buffer, are flushed into blocks in the file buffer and are stored by writeArchive;
 * reading goes back through readArchive, readTag and the extraction operators. Many tests read
 * through readWith, which the memory and file readers share, so both sources can be held to the
 * same expectations. init supplies a fresh folder before a test writes files.
 */
#include "pathlib/cser.h"
#include "pathlib/varchive.h"
#include "pathlib/vfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {
using Bytes = std::vector<unsigned char>;

// Comparing spaced hex text instead of vectors makes a failed QCOMPARE print the differing bytes.
QByteArray hex(const Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size())).toHex(' ');
}

// QByteArray::fromHex skips characters that are not hex digits, so the byte strings may contain
// spaces.
Bytes fromHex(const char* text)
{
    const QByteArray raw = QByteArray::fromHex(text);
    return Bytes(raw.begin(), raw.end());
}

// Writes the low byte first whatever the byte order of the machine: 21 becomes 15 00 00 00.
void put32(Bytes& b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A header as the writer lays it out, with the fields a test wants to vary.
Bytes header(int version, int lowest, int compression, int bodySize, bool full = true,
    quint32 code = 24577)
{
    // The first five fields take 4 + 4 + 4 + 1 + 4 = 17 bytes, and with full set to false the
    // header ends there.
    Bytes b { 'V', 'R', 'E', 'P' };
    put32(b, quint32(version));
    put32(b, quint32(lowest));
    b.push_back(static_cast<unsigned char>(compression));
    put32(b, quint32(bodySize));
    if (full) {
        put32(b, 6);
        // Low byte first, these two make 0x7724, which reads back as the word 30500.
        b.push_back(0x24);
        b.push_back(0x77);
        // The reader hands back one less than the stored code: 24577 comes out as 24576.
        put32(b, code);
        b.push_back(1);
        // The fields fill 28 bytes; zeros pad the rest up to the fixed length.
        b.resize(CSer::HeaderLength, 0);
    }
    return b;
}

// Takes a copy, so the caller's bytes keep their length. n should not exceed the size, since
// resize would then add zeros.
Bytes cut(Bytes b, size_t n)
{
    b.resize(n);
    return b;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What one read produced, gathered so that results from memory and from a file can go through the
// same checks.
struct ReadBack {
    int result;
    int version;
    quint16 word;
    int code;
    int byte; // 0x5A when never read
    Bytes body;
    bool accessorsAgree; // the CSer keeps what it handed back
};

// Runs readArchive on a CSer that is ready for reading and copies the outcome. The body is copied
// because the CSer goes away when the calling helper returns.
ReadBack readWith(CSer& ser)
{
    ReadBack r;
    // readArchive leaves this byte alone when it stops before reaching it, so a preset value no
    // header here contains shows whether it was read.
    unsigned char byte = 0x5A;
    r.result = ser.readArchive(r.version, r.word, r.code, byte);
    r.byte = byte;
    r.body = ser.getFileBuffer();
    r.accessorsAgree = ser.getFileVersion() == r.version && ser.getHeaderWord() == r.word
        && ser.getHeaderCode() == r.code;
    return r;
}

// The parameter is a copy because CSer takes its vector by non-const reference; the copy lives as
// long as the CSer that works on it.
ReadBack readMemory(Bytes input)
{
    CSer ser(input);
    return readWith(ser);
}

// The three objects build on one another and are destroyed in reverse order, so the file outlasts
// the archive and the CSer.
ReadBack readFile(const QString& path)
{
    VFile file(path.toStdString(), VFile::READ | 8);
    VArchive archive(&file, VArchive::LOAD);
    CSer ser(archive);
    return readWith(ser);
}

// Returns void because QVERIFY leaves the function with a plain return. A failed open is recorded
// as a test failure, but control goes back to the caller.
void writeFile(const QString& path, const Bytes& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// The standard output of one call, through a temporary file.
template <typename F> QByteArray captureStdout(const QString& path, F call)
{
    // Flushed first, so text already buffered goes to the real standard output and not into the
    // file.
    std::fflush(stdout);
    // A duplicate of descriptor 1 is kept, because dup2 below replaces what 1 refers to.
    const int saved = dup(1);
    const int fd = open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    call();
    // Flushed again while descriptor 1 still points to the file; otherwise buffered output of the
    // call would appear after the switch back and be missing from the result.
    std::fflush(stdout);
    dup2(saved, 1);
    close(fd);
    close(saved);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// One value of each kind the block format knows, written and read in the same order.
enum Kind { Char, SChar, UChar, I16, U16, I32, U32, I64, U64, F32, F64, Str, KindCount };

// For numbers, bits holds the raw pattern, of which narrower kinds use the low part. text matters
// for Str alone.
struct Value {
    Kind kind;
    quint64 bits;
    std::string text;
};

// The casts choose which insertion operator runs, and with it how many bytes are written.
void insert(CSer& s, const Value& v)
{
    switch (v.kind) {
    case Char: s << char(v.bits); break;
    case SChar: s << static_cast<signed char>(v.bits); break;
    case UChar: s << static_cast<unsigned char>(v.bits); break;
    case I16: s << qint16(v.bits); break;
    case U16: s << quint16(v.bits); break;
    case I32: s << qint32(v.bits); break;
    case U32: s << quint32(v.bits); break;
    case I64: s << qint64(v.bits); break;
    case U64: s << quint64(v.bits); break;
    // The pattern is copied into the float, not converted, so odd values such as NaN patterns are
    // covered too.
    case F32: { float f; quint32 b = quint32(v.bits); memcpy(&f, &b, 4); s << f; break; }
    case F64: { double d; memcpy(&d, &v.bits, 8); s << d; break; }
    case Str: s << v.text; break;
    case KindCount: break;
    }
}

// Reads a value of the same kind and answers whether it came back bit for bit.
bool extractEquals(CSer& s, const Value& v)
{
    // The value is read before it is compared, so the read position moves on even when the answer
    // is false.
    switch (v.kind) {
    case Char: { char c; s >> c; return c == char(v.bits); }
    case SChar: { signed char c; s >> c; return c == static_cast<signed char>(v.bits); }
    case UChar: { unsigned char c; s >> c; return c == static_cast<unsigned char>(v.bits); }
    case I16: { qint16 x; s >> x; return x == qint16(v.bits); }
    case U16: { quint16 x; s >> x; return x == quint16(v.bits); }
    case I32: { qint32 x; s >> x; return x == qint32(v.bits); }
    case U32: { quint32 x; s >> x; return x == quint32(v.bits); }
    case I64: { qint64 x; s >> x; return x == qint64(v.bits); }
    case U64: { quint64 x; s >> x; return x == v.bits; }
    // Compared as bits, because a NaN is not equal to itself and 0.0 equals -0.0.
    case F32: { float f; s >> f; quint32 b; memcpy(&b, &f, 4); return b == quint32(v.bits); }
    case F64: { double d; s >> d; quint64 b; memcpy(&b, &d, 8); return b == v.bits; }
    case Str: { std::string t; s >> t; return t == v.text; }
    case KindCount: break;
    }
    // Reached for KindCount, which marks the number of kinds and is not a value to read.
    return false;
}
}

// Lets QTest::addColumn and QFETCH carry a byte vector as a column type.
Q_DECLARE_METATYPE(Bytes)

class TestSceneArchive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void emptyStoredArchiveIsTheBareHeader();
    void blocksAndValuesAreLittleEndian();
    void countingModeCountsInsteadOfWriting();
    void readArchiveResults_data();
    void readArchiveResults();
    void newerVersionPrintsTheWarning();
    void compressedAndStoredRoundTripsGiveTheSameBody();
    void randomBlockSequencesRoundTrip();
    void readersStopAtTheEndOfTheBody();
    void bodiesOf2GiBAreRefused();

private:
    QScopedPointer<QTemporaryDir> dir;
};

// Qt Test calls init before each test function and each data row. Resetting the pointer deletes
// the previous folder with its files, so file names can be reused.
void TestSceneArchive::init()
{
    dir.reset(new QTemporaryDir);
    QVERIFY(dir->isValid());
}

void TestSceneArchive::emptyStoredArchiveIsTheBareHeader()
{
    // 28 bytes carry fields: among them version 0x15 = 21 and lowest reader version 0x12 = 18.
    // Compression and body size are 0.
    Bytes expected = fromHex("56 52 45 50 15 00 00 00 12 00 00 00 00 00 00 00 00 06 00 00 00"
                             "24 77 01 60 00 00 01");
    expected.resize(1021, 0);

    Bytes memory;
    CSer inMemory(memory);
    QVERIFY(inMemory.isStoring());
    QVERIFY(inMemory.writeArchive(false));
    QCOMPARE(hex(memory), hex(expected));
    // The mode follows the content of the vector, so the same object switches from storing to
    // reading once the archive is in it.
    QVERIFY(!inMemory.isStoring()); // a vector holding bytes is read from

    const QString path = dir->filePath("empty.ttt");
    {
        // The inner scope destroys the archive and the file before the result is read back, so
        // nothing is left unwritten.
        VFile file(path.toStdString(), VFile::WRITE);
        VArchive archive(&file, VArchive::STORE);
        CSer ser(archive);
        QVERIFY(ser.isStoring());
        QVERIFY(ser.writeArchive(false));
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().toHex(' '), hex(expected));
}

void TestSceneArchive::blocksAndValuesAreLittleEndian()
{
    Bytes memory;
    CSer ser(memory);
    // The tag goes straight into the file buffer, while the value waits in the field buffer.
    // flushBuffer(true) then appends the number of waiting bytes, 4 here, and the bytes
    // themselves; 1.0f is 3f800000.
    ser.writeTag("At3");
    ser << 1.0f;
    ser.flushBuffer(true);
    QCOMPARE(hex(ser.getFileBuffer()), QByteArray("41 74 33 04 00 00 00 00 00 80 3f"));
    QVERIFY(ser.getFieldBuffer().empty());

    ser.getFileBuffer().clear();
    ser.writeTag("EOO"); // an end mark: a tag alone
    ser << qint16(-2) << quint16(0x1234) << qint32(-1) << quint32(0x01020304)
        << qint64(0x0102030405060708LL) << 1.0 << std::string("ab") << char('x')
        << static_cast<signed char>(-128) << static_cast<unsigned char>(200) << quint64(1);
    // With false no length is written, so the values follow the tag directly. A string brings its
    // own four-byte length, as in 02 00 00 00 61 62 for "ab".
    ser.flushBuffer(false);
    QCOMPARE(hex(ser.getFileBuffer()),
        QByteArray("45 4f 4f fe ff 34 12 ff ff ff ff 04 03 02 01 08 07 06 05 04 03 02 01 "
                   "00 00 00 00 00 00 f0 3f 02 00 00 00 61 62 78 80 c8 01 00 00 00 00 00 00 00"));
}

void TestSceneArchive::countingModeCountsInsteadOfWriting()
{
    Bytes memory;
    CSer ser(memory);
    // While counting, writes add to a counter and leave the file buffer empty. Ending the count
    // writes the total as a four-byte length.
    ser.beginCounting();
    ser.writeTag("Abc");
    ser << qint64(7);
    ser.flushBuffer(true);
    // 3 for the tag, 4 for the block's length field and 8 for the qint64.
    QCOMPARE(ser.getCounter(), 15);
    QVERIFY(ser.getFileBuffer().empty());
    QVERIFY(ser.endCounting());
    QCOMPARE(hex(ser.getFileBuffer()), QByteArray("0f 00 00 00"));
    QCOMPARE(ser.getCounter(), 0);

    // Nested: the inner group's own length field counts for the outer one.
    ser.getFileBuffer().clear();
    ser.beginCounting();
    ser.writeTag("Out");
    ser.beginCounting();
    ser.writeTag("Inn");
    ser << qint32(1);
    ser.flushBuffer(true);
    // Closing an inner group answers false; the answer turns true when the outermost group closes
    // and its total, 18 or 0x12, is written.
    QVERIFY(!ser.endCounting());
    QVERIFY(ser.endCounting());
    QCOMPARE(hex(ser.getFileBuffer()), QByteArray("12 00 00 00")); // 3 + 3 + 4 + 4 + 4

    // Disabled: begin writes the counter as it stands, end does nothing unless forced.
    ser.getFileBuffer().clear();
    ser.disableCounting();
    ser.beginCounting();
    QVERIFY(!ser.endCounting());
    QCOMPARE(hex(ser.getFileBuffer()), QByteArray("00 00 00 00"));
    // The force argument overrides the disabled state. The tag adds 3 bytes, and that total is
    // appended after the four zeros written above.
    ser.beginCounting(true);
    ser.writeTag("Xyz");
    QVERIFY(ser.endCounting(true));
    QCOMPARE(hex(ser.getFileBuffer()), QByteArray("00 00 00 00 03 00 00 00"));
}

// Result 1 means read, 0 an unknown compression, -1 a file that demands a newer reader, -2 one
// that is too old, -3 a missing or cut header and -4 a compressed body that cannot be unpacked.
// The other columns show how far the read got: version -1, word 0, code -1 and byte 0x5A stand for
// fields that were not reached.
void TestSceneArchive::readArchiveResults_data()
{
    QTest::addColumn<Bytes>("input");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("byte");
    QTest::addColumn<Bytes>("body");
    const Bytes body { 'E', 'O', 'F' };
    QTest::newRow("stored") << header(21, 18, 0, 3) + body << 1 << 21 << 30500 << 24576 << 1
                            << body;
    QTest::newRow("version 15, empty body") << header(15, 15, 0, 0) << 1 << 15 << 30500
                                            << 24576 << 1 << Bytes {};
    QTest::newRow("3 bytes") << Bytes { 'V', 'R', 'E' } << -3 << -1 << 0 << -1 << 0x5A
                             << Bytes {};
    QTest::newRow("not VREP") << Bytes { 'V', 'R', 'E', 'X' } + header(21, 18, 0, 0) << -3 << -1
                              << 0 << -1 << 0x5A << Bytes {};
    // One byte short of the leading fields, so not even the version is handed back.
    QTest::newRow("header cut inside the first 17 bytes")
        << cut(header(21, 18, 0, 0), 16) << -3 << -1
        << 0 << -1 << 0x5A << Bytes {};
    // The leading fields are complete, so the version is known, but the rest lacks its last byte.
    QTest::newRow("version 21 header cut short")
        << cut(header(21, 18, 0, 0), 1020) << -3 << 21
        << 0 << -1 << 0x5A << Bytes {};
    // The whole header is present and its fields come back, yet the body stays empty because the
    // version is refused.
    QTest::newRow("version 14") << header(14, 14, 0, 3) + body << -2 << 14 << 30500 << 24576 << 1
                                << Bytes {};
    // This header ends after 17 bytes. The result must be the one for old versions and not the one
    // for a cut header.
    QTest::newRow("version 12, 17-byte header")
        << header(12, 12, 0, 3, false) + body << -2 << 12 << 0 << -1 << 0x5A << Bytes {};
    QTest::newRow("lowest reader version 22")
        << header(21, 22, 0, 3) + body << -1 << 21 << 30500 << 24576 << 1 << Bytes {};
    QTest::newRow("version 22 is read") << header(22, 18, 0, 3) + body << 1 << 22 << 30500
                                        << 24576 << 1 << body;
    // The body is handed over without unpacking, and the result 0 tells the caller so.
    QTest::newRow("compression 2, body as stored")
        << header(21, 18, 2, 3) + body << 0 << 21 << 30500 << 24576 << 1 << body;
    // 0x80000000 minus one is 0x7FFFFFFF when computed unsigned; the same step on a signed int
    // would overflow.
    QTest::newRow("header code wraps instead of overflowing")
        << header(21, 18, 0, 0, true, 0x80000000u) << 1 << 21 << 30500 << 0x7FFFFFFF << 1
        << Bytes {};
    // A lone-symbol stream of 3 bytes: 1, 0100 0101, 000.
    QTest::newRow("compressed") << header(21, 18, 1, 3) + Bytes { 0xA2, 0x80 } << 1 << 21
                                << 30500 << 24576 << 1 << Bytes { 'E', 'E', 'E' };
    QTest::newRow("compressed, negative size")
        << header(21, 18, 1, -1) + Bytes { 0xA2, 0x80 } << -4 << 21 << 30500 << 24576 << 1
        << Bytes {};
    // Refused before anything is allocated: 2 bytes cannot hold a code per byte of 1 GiB.
    QTest::newRow("compressed, claims 1 GiB")
        << header(21, 18, 1, 1 << 30) + Bytes { 0xA2, 0x80 } << -4 << 21 << 30500 << 24576 << 1
        << Bytes {};
    // In the lone-symbol stream above, a 1 bit introduces the symbol. 64 zero bytes contain no
    // such bit, so no symbol is ever found, although there is ample data for the claimed 4 bytes.
    QTest::newRow("compressed, damaged tree")
        << header(21, 18, 1, 4) + Bytes(64, 0x00) << -4 << 21 << 30500 << 24576 << 1 << Bytes {};
    // The header promises 4 bytes, but nothing follows it.
    QTest::newRow("compressed, empty body wanted bytes")
        << header(21, 18, 1, 4) << -4 << 21 << 30500 << 24576 << 1 << Bytes {};
}

void TestSceneArchive::readArchiveResults()
{
    QFETCH(Bytes, input);
    QFETCH(int, result);
    QFETCH(int, version);
    QFETCH(int, word);
    QFETCH(int, code);
    QFETCH(int, byte);
    QFETCH(Bytes, body);
    const QString path = dir->filePath("in.ttt");
    writeFile(path, input);
    const ReadBack fromMemory = readMemory(input);
    const ReadBack fromFile = readFile(path);
    // The result may not depend on the source, so memory and file are held to the same row.
    for (const ReadBack& r : { fromMemory, fromFile }) {
        QCOMPARE(r.result, result);
        QCOMPARE(r.version, version);
        QCOMPARE(int(r.word), word);
        QCOMPARE(r.code, code);
        QCOMPARE(r.byte, byte);
        QCOMPARE(hex(r.body), hex(body));
        QVERIFY(r.accessorsAgree);
    }
}

// A newer file is still read as long as its lowest reader version allows it, so the result is 1
// and the notice is the sole difference. A version 21 file must print nothing.
void TestSceneArchive::newerVersionPrintsTheWarning()
{
    const Bytes input = header(22, 18, 0, 0);
    int result = 0;
    const QByteArray out = captureStdout(dir->filePath("stdout.txt"),
        [&] { result = readMemory(input).result; });
    QCOMPARE(result, 1);
    QCOMPARE(out,
        QByteArray("The file you are about to read was created with a newer version of V-REP. "
                   "Some functionality might not be available or not working properly.\n"));
    const QByteArray quiet = captureStdout(dir->filePath("stdout2.txt"),
        [&] { result = readMemory(header(21, 18, 0, 0)).result; });
    QCOMPARE(quiet, QByteArray());
}

void TestSceneArchive::compressedAndStoredRoundTripsGiveTheSameBody()
{
    Bytes body;
    // The fixed seed gives the same body on each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int i = 0; i < 20000; ++i)
        body.push_back(static_cast<unsigned char>(random() % 5));
    // Five nearly equally frequent byte values need about 2.4 bits each in a Huffman code, roughly
    // 6000 bytes for 20000. That leaves room below the limit of half the body size.
    for (bool compress : { false, true }) {
        Bytes memory;
        {
            CSer ser(memory);
            ser.getFileBuffer() = body;
            QVERIFY(ser.writeArchive(compress));
            // Writing hands the body over to the archive and leaves the file buffer empty.
            QVERIFY(ser.getFileBuffer().empty());
        }
        // Offset 12 holds the compression field.
        QCOMPARE(int(memory[12]), compress ? 1 : 0);
        if (compress)
            QVERIFY(memory.size() < 1021 + body.size() / 2);
        const QString path = dir->filePath(compress ? "c.ttt" : "s.ttt");
        {
            VFile file(path.toStdString(), VFile::WRITE);
            VArchive archive(&file, VArchive::STORE);
            CSer ser(archive);
            ser.getFileBuffer() = body;
            QVERIFY(ser.writeArchive(compress));
        }
        // The file and the vector must have the same size, whichever way the archive was written.
        QCOMPARE(QFileInfo(path).size(), qint64(memory.size()));
        for (const ReadBack& r : { readMemory(memory), readFile(path) }) {
            QCOMPARE(r.result, 1);
            QCOMPARE(r.version, 21);
            QCOMPARE(int(r.word), 30500);
            QCOMPARE(r.code, 24576);
            QCOMPARE(r.byte, 1);
            QVERIFY(r.body == body);
        }
    }
}

// Random sequences of blocks holding random values of every kind, written (stored or
// compressed), read back and walked by tag and length: every value comes back.
void TestSceneArchive::randomBlockSequencesRoundTrip()
{
    std::mt19937_64 random(2022);
    for (int round = 0; round < 60; ++round) {
        // Zero to eleven blocks, so an archive holding just the end tag also occurs.
        std::vector<std::pair<std::string, std::vector<Value>>> blocks(random() % 12);
        Bytes memory;
        {
            CSer writer(memory);
            for (auto& block : blocks) {
                // A random tag may happen to be an end mark. That does no harm, because the
                // reading loop follows the known list of blocks and does not stop at a tag.
                for (int i = 0; i < 3; ++i)
                    block.first.push_back(char('A' + random() % 26));
                block.second.resize(random() % 9);
                for (Value& v : block.second) {
                    v.kind = Kind(random() % KindCount);
                    v.bits = random();
                    // Up to 39 copies of one random byte. That byte may be zero, so string lengths
                    // must come from the length field and not from a terminator.
                    if (v.kind == Str)
                        v.text.assign(random() % 40, char(random()));
                    // Values are inserted before the tag is written. The order in the file is
                    // still tag, length, values, because they wait in the field buffer until the
                    // flush.
                    insert(writer, v);
                }
                writer.writeTag(block.first);
                writer.flushBuffer(true);
            }
            writer.writeTag("EOF");
            // Odd rounds are compressed, even ones stored.
            QVERIFY(writer.writeArchive(round % 2 == 1));
        }

        CSer reader(memory);
        int version = 0, code = 0;
        quint16 word = 0;
        unsigned char byte = 0;
        QCOMPARE(reader.readArchive(version, word, code, byte), 1);
        for (const auto& block : blocks) {
            QCOMPARE(reader.readTag(), block.first);
            qint32 length = 0;
            reader >> length;
            // Taken after the length was read, so it marks the first byte behind the block's
            // values.
            const int end = reader.getReadPosition() + length;
            for (const Value& v : block.second)
                QVERIFY2(extractEquals(reader, v), qPrintable(QString("round %1").arg(round)));
            // Shows that the stored length covers exactly the bytes the values take.
            QCOMPARE(reader.getReadPosition(), end);
        }
        QCOMPARE(reader.readTag(), std::string("EOF"));
        // Reading up to the last byte does not count as running past the end.
        QVERIFY(!reader.readPastEnd());
        QCOMPARE(reader.getReadPosition(), int(reader.getFileBuffer().size()));
    }
}

void TestSceneArchive::readersStopAtTheEndOfTheBody()
{
    // Body: a block "Abc" claiming 100 bytes with 4 present.
    Bytes input = header(21, 18, 0, 0) + fromHex("41 62 63 64 00 00 00 01 02 03 04");
    // The header gives a body size of 0, yet 11 bytes are read: a stored body is whatever follows
    // the header.
    CSer ser(input);
    int version, code;
    quint16 word;
    unsigned char byte;
    QCOMPARE(ser.readArchive(version, word, code, byte), 1);
    QCOMPARE(ser.readTag(), std::string("Abc"));
    unsigned char copy[16] = {};
    // 16 bytes are asked for, but 11 - 3 = 8 remain: the length field and the four payload bytes.
    // Copying does not move the read position.
    QCOMPARE(ser.copyFromReadPosition(copy, 16), 8);
    QCOMPARE(copy[7], 4);
    QCOMPARE(ser.getReadPosition(), 3);
    // Skipping reads the length of 100, stops at the end of the body at 11 and records both the
    // unknown block and the overrun.
    ser.skipUnknownBlock();
    QVERIFY(ser.foundUnknownBlocks());
    QVERIFY(ser.readPastEnd());
    QCOMPARE(ser.getReadPosition(), 11);
    QCOMPARE(ser.readTag(), std::string());
    qint32 i = 9;
    ser >> i;
    // A failed read overwrites the target with 0, so the 9 must not survive.
    QCOMPARE(i, 0);
    QCOMPARE(ser.copyFromReadPosition(copy, 16), 0);

    // Reading again clears the state; then each way of running off the end sets it.
    struct Case {
        const char* name;
        const char* body;
        std::function<void(CSer&)> walk;
    };
    // Negative lengths count as running off the end, and so does moving before the start: with two
    // bytes the position goes to 2, not to 0. The length f0 ff ff ff is -16.
    const Case cases[] = {
        { "value cut short", "01 02", [](CSer& s) { qint32 v = 5; s >> v; QCOMPARE(v, 0); } },
        { "string longer than the rest", "05 00 00 00 61 62",
            [](CSer& s) { std::string t = "x"; s >> t; QCOMPARE(t, std::string()); } },
        { "negative string length", "ff ff ff ff 61",
            [](CSer& s) { std::string t; s >> t; QCOMPARE(t, std::string()); } },
        { "negative block length", "41 42 43 f0 ff ff ff 00",
            [](CSer& s) { s.readTag(); s.skipUnknownBlock(); } },
        { "tag cut short", "45 4f", [](CSer& s) { QCOMPARE(s.readTag(), std::string()); } },
        { "advance past the end", "00 00",
            [](CSer& s) { QCOMPARE(s.advanceReadPosition(3), 2); } },
        { "advance before the start", "00 00",
            [](CSer& s) { QCOMPARE(s.advanceReadPosition(-1), 2); } },
    };
    for (const Case& c : cases) {
        Bytes archive = header(21, 18, 0, 0) + fromHex(c.body);
        CSer s(archive);
        QCOMPARE(s.readArchive(version, word, code, byte), 1);
        QVERIFY2(!s.readPastEnd(), c.name);
        c.walk(s);
        QVERIFY2(s.readPastEnd(), c.name);
        // After an overrun the position is at the end, even where bytes were left unread, as in
        // the string that claims 5 bytes and has 2.
        QVERIFY2(s.getReadPosition() == int(s.getFileBuffer().size()), c.name);
        double d = 1;
        s >> d; // sticky: nothing more comes out
        QVERIFY2(d == 0, c.name);
    }

    // Inside the body every reader works, up to the last byte.
    Bytes whole = header(21, 18, 0, 0) + fromHex("02 00 00 00 61 62 07");
    CSer s(whole);
    QCOMPARE(s.readArchive(version, word, code, byte), 1);
    QCOMPARE(s.advanceReadPosition(4), 4);
    // Moving back inside the body is allowed and leaves the past-end state clear.
    QCOMPARE(s.advanceReadPosition(-4), 0);
    std::string t;
    unsigned char last = 0;
    // The string takes 4 + 2 bytes and the last value one, which uses up the seven bytes exactly.
    s >> t >> last;
    QCOMPARE(t, std::string("ab"));
    QCOMPARE(int(last), 7);
    QVERIFY(!s.readPastEnd());
}

// Read positions are ints, and 2^31 is one more than an int can hold, so a body of that size has
// to be refused as a whole.
void TestSceneArchive::bodiesOf2GiBAreRefused()
{
    // A sparse file: 2 GiB of body behind a valid header, none of it on disk.
    const QString path = dir->filePath("huge.ttt");
    writeFile(path, header(21, 18, 0, 0));
    QFile f(path);
    // The header still claims a body of 0 bytes, so the size can be noticed only from the length
    // of the file. Extending the file with resize avoids writing 2 GiB.
    QVERIFY(f.resize(qint64(CSer::HeaderLength) + (qint64(1) << 31)));
    f.close();
    const ReadBack r = readFile(path);
    QCOMPARE(r.result, int(CSer::ReadDamaged));
    QVERIFY(r.body.empty());
}

QTEST_APPLESS_MAIN(TestSceneArchive)
#include "tst_scenearchive.moc"
