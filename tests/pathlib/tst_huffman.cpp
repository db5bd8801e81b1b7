#include "pathlib/huffman.h"

#include <QtTest>
#include <random>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

Bytes compress(const Bytes& input)
{
    Bytes out(input.size() + 400, 0xA5); // filled, so stray bits would show
    out.resize(huffmanCompress(input.data(), out.data(), quint32(input.size())));
    return out;
}

QByteArray hex(const Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size())).toHex(' ');
}

// Decodes into a buffer pre-filled with a marker, so untouched or partly written output shows.
bool decompress(const Bytes& stream, Bytes& out, size_t outSize)
{
    out.assign(outSize, 0xA5);
    return huffmanDecompress(stream.data(), out.data(), quint32(stream.size()), quint32(outSize));
}

bool allZero(const Bytes& b)
{
    return std::all_of(b.begin(), b.end(), [](unsigned char c) { return c == 0; });
}
}

Q_DECLARE_METATYPE(Bytes)

class TestHuffman : public QObject
{
    Q_OBJECT

private slots:
    void streamsAreBitExact_data();
    void streamsAreBitExact();
    void roundTrips_data();
    void roundTrips();
    void codesLongerThan32BitsRoundTrip();
    void damagedStreamsYieldFalseAndZeroBytes_data();
    void damagedStreamsYieldFalseAndZeroBytes();
    void everyTruncationOfAStreamIsDetected();
};

void TestHuffman::streamsAreBitExact_data()
{
    QTest::addColumn<Bytes>("input");
    QTest::addColumn<QByteArray>("stream");
    QTest::newRow("empty") << Bytes {} << QByteArray("");
    // 1, 0100 0001, then one 0 bit per byte: 13 bits.
    QTest::newRow("one symbol") << Bytes { 0x41, 0x41, 0x41, 0x41 } << QByteArray("a0 80");
    // 0, 1 0110 0010, 1 0110 0001, codes 1 1 0: 22 bits. The rarer byte is childA.
    QTest::newRow("61 61 62") << Bytes { 0x61, 0x61, 0x62 } << QByteArray("58 ac 38");
    // Ties go to the later node: 61 -> 0, 63 -> 10, 62 -> 11; 34 bits.
    QTest::newRow("61 62 63") << Bytes { 0x61, 0x62, 0x63 } << QByteArray("58 56 3b 13 80");
}

void TestHuffman::streamsAreBitExact()
{
    QFETCH(Bytes, input);
    QFETCH(QByteArray, stream);
    const Bytes coded = compress(input);
    QCOMPARE(hex(coded), stream);
    Bytes back;
    QVERIFY(decompress(coded, back, input.size()));
    QVERIFY(back == input);
}

void TestHuffman::roundTrips_data()
{
    QTest::addColumn<Bytes>("input");
    std::mt19937 random(22);
    Bytes all(256);
    std::iota(all.begin(), all.end(), 0);
    QTest::newRow("all 256 byte values") << all;
    QTest::newRow("single symbol, long") << Bytes(100000, 0x00);
    QTest::newRow("single byte") << Bytes { 0xFF };
    Bytes uniform(70000);
    for (auto& b : uniform)
        b = static_cast<unsigned char>(random());
    QTest::newRow("random bytes") << uniform;
    Bytes skewed(50000);
    std::geometric_distribution<int> geometric(0.3);
    for (auto& b : skewed)
        b = static_cast<unsigned char>(std::min(geometric(random), 255));
    QTest::newRow("skewed bytes") << skewed;
    Bytes text;
    for (const char* p = "the quick brown fox jumps over the lazy dog; "; text.size() < 5000; ++p)
        text.push_back(static_cast<unsigned char>(*p ? *p : *(p = "t")));
    QTest::newRow("text") << text;
}

void TestHuffman::roundTrips()
{
    QFETCH(Bytes, input);
    const Bytes coded = compress(input);
    QVERIFY(coded.size() <= input.size() + 400);
    Bytes back;
    QVERIFY(decompress(coded, back, input.size()));
    QVERIFY(back == input);
}

void TestHuffman::codesLongerThan32BitsRoundTrip()
{
    // Fibonacci counts give the deepest tree for their total: with 34 symbols (about 15 MB)
    // the two rarest get 33-bit codes whose top bit is set.
    Bytes input;
    quint64 a = 1, b = 1;
    for (int symbol = 0; symbol < 34; ++symbol) {
        input.insert(input.end(), size_t(a), static_cast<unsigned char>(symbol));
        const quint64 next = a + b;
        a = b;
        b = next;
    }
    std::shuffle(input.begin(), input.end(), std::mt19937(7));
    const Bytes coded = compress(input);
    Bytes back;
    QVERIFY(decompress(coded, back, input.size()));
    QVERIFY(back == input);
}

void TestHuffman::damagedStreamsYieldFalseAndZeroBytes_data()
{
    QTest::addColumn<Bytes>("stream");
    QTest::addColumn<int>("outSize");
    QTest::newRow("empty stream, bytes wanted") << Bytes {} << 4;
    // Every bit 0: branches without end, until the 511 nodes run out.
    QTest::newRow("endless branches") << Bytes(200, 0x00) << 1;
    QTest::newRow("tree cut short") << Bytes { 0x58 } << 3;
    // A lone symbol still costs a bit per byte: 9 tree bits leave 7 for 8 bytes.
    QTest::newRow("lone symbol, too few bits") << Bytes { 0xA0, 0x80 } << 8;
    // 61 61 62: its two padding bits read as two more 62s (code 0), but not as three.
    QTest::newRow("codes run out") << Bytes { 0x58, 0xAC, 0x38 } << 6;
}

void TestHuffman::damagedStreamsYieldFalseAndZeroBytes()
{
    QFETCH(Bytes, stream);
    QFETCH(int, outSize);
    Bytes out;
    QVERIFY(!decompress(stream, out, size_t(outSize)));
    QVERIFY2(allZero(out), hex(out).constData());
}

void TestHuffman::everyTruncationOfAStreamIsDetected()
{
    Bytes input(3000);
    std::mt19937 random(3);
    for (auto& b : input)
        b = static_cast<unsigned char>(random() % 40);
    const Bytes coded = compress(input);
    for (size_t cut = 0; cut < coded.size(); ++cut) {
        const Bytes shorter(coded.begin(), coded.begin() + long(cut));
        Bytes out;
        QVERIFY2(!decompress(shorter, out, input.size()), qPrintable(QString::number(cut)));
        QVERIFY(allZero(out));
    }
    // The lone-symbol stream is within bounds only when whole.
    const Bytes lone = compress(Bytes(64, 0x33));
    Bytes out;
    QVERIFY(decompress(lone, out, 64));
    QVERIFY(!decompress(Bytes(lone.begin(), lone.end() - 1), out, 64));
}

QTEST_APPLESS_MAIN(TestHuffman)
#include "tst_huffman.moc"
