// Bounded fuzz run over the readers of untrusted input: the scene archive reader (memory and
// file mode) with the block walk, the Huffman decoder, and the loaders built on them (the
// facade's model loader and the simple path point). Inputs are random bytes,
// truncations and bit flips of valid archives and streams, from a fixed seed. Every result
// must be one of the documented ones; the sanitizer build (scripts/checks/asan-pathscene.sh)
// also catches any read outside a buffer.
//   tst_pathscenefuzz [inputs] [seed]

#include "pathlib/cser.h"
#include "pathlib/csimplepathpoint.h"
#include "pathlib/huffman.h"
#include "pathlib/robotmath.h"
#include "pathlib/varchive.h"
#include "pathlib/vfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;
std::mt19937_64 rng;
int failures = 0;
long resultCounts[6] = {}; // readArchive answers -4 to 1, so a run shows how deep it reached
long damagedStreams = 0;

void fail(const char* what, long input)
{
    if (++failures <= 20)
        std::fprintf(stderr, "FAIL input %ld: %s\n", input, what);
}

quint64 pick(quint64 n)
{
    return n ? rng() % n : 0;
}

qint32 le32(const Bytes& b, size_t at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(b[at + i]) << (8 * i);
    return qint32(v);
}

// A valid archive: random blocks, some of them objects of nested blocks ended by "EOO".
// One writer and one reader serve the whole run: every writeArchive and readArchive starts
// afresh, and building a CSer reserves over a megabyte, which under the sanitizers costs far
// more than the checks themselves.
Bytes validArchive(bool compress)
{
    static Bytes out;
    static CSer writer(out);
    out.clear();
    const int blocks = int(pick(10));
    for (int i = 0; i < blocks; ++i) {
        const int values = int(pick(6));
        for (int v = 0; v < values; ++v) {
            switch (pick(5)) {
            case 0: writer << qint32(rng()); break;
            case 1: writer << float(rng() % 1000) / 7.0f; break;
            case 2: {
                const size_t length = size_t(pick(20));
                writer << std::string(length, char('a' + pick(26)));
                break;
            }
            case 3: writer << qint64(rng()); break;
            default: writer << static_cast<unsigned char>(rng()); break;
            }
        }
        writer.writeTag(pick(2) ? "At2" : "Obj");
        writer.flushBuffer(true);
        if (pick(4) == 0)
            writer.writeTag("EOO");
    }
    writer.writeTag("EOF");
    writer.writeArchive(compress);
    return out;
}

Bytes mutate(Bytes b)
{
    switch (pick(5)) {
    case 0: // truncation
        b.resize(pick(b.size() + 1));
        break;
    case 1: // a header field set to a random value
        if (b.size() >= CSer::HeaderLength) {
            const size_t fields[] = { 4, 8, 12, 13, 21, 23 };
            const size_t at = fields[pick(6)];
            const quint32 v = pick(3) ? quint32(rng()) : quint32(pick(40));
            for (int i = 0; i < 4 && at + i < 27; ++i)
                b[at + i] = static_cast<unsigned char>(v >> (8 * i));
        }
        break;
    case 2: // random bytes appended or overwritten in the body
        for (quint64 n = pick(16) + 1; n > 0 && !b.empty(); --n) {
            const size_t at = size_t(pick(b.size()));
            b[at] = static_cast<unsigned char>(rng());
        }
        break;
    default: // bit flips
        for (quint64 n = pick(8) + 1; n > 0 && !b.empty(); --n) {
            const size_t at = size_t(pick(b.size()));
            b[at] ^= static_cast<unsigned char>(1u << pick(8));
        }
        break;
    }
    return b;
}

// The result the reader must give, from the header alone; 2 stands for "1 or -4" (a
// compressed body, which only the decoder can judge).
int expectedResult(const Bytes& b)
{
    if (b.size() < 4 || std::memcmp(b.data(), "VREP", 4) != 0 || b.size() < 17)
        return CSer::ReadNotArchive;
    const int version = le32(b, 4);
    const size_t headerLength = version > 12 ? CSer::HeaderLength : 17;
    if (b.size() < headerLength)
        return CSer::ReadNotArchive;
    if (version < 15)
        return CSer::ReadTooOld;
    if (le32(b, 8) > 21)
        return CSer::ReadTooNew;
    if (b[12] == 0)
        return CSer::ReadOk;
    if (b[12] != 1)
        return CSer::ReadUnknownCompression;
    const qint64 size = le32(b, 13);
    if (size < 0 || size > qint64(b.size() - headerLength) * 8)
        return CSer::ReadDamaged;
    return 2;
}

// Walks a body the way the loaders do; must end, and leave the reader in a documented state.
void walk(CSer& ser, long input)
{
    const size_t size = ser.getFileBuffer().size();
    size_t steps = 0;
    for (;;) {
        if (++steps > size + 2) {
            fail("walk does not end", input);
            return;
        }
        const std::string tag = ser.readTag();
        if (ser.readPastEnd() || tag == "EOF")
            break;
        if (tag == "EOO")
            continue;
        switch (pick(4)) {
        case 0: {
            qint32 length = 0;
            ser >> length;
            for (quint64 n = pick(6); n > 0; --n) {
                double d;
                std::string s;
                quint16 w;
                switch (pick(3)) {
                case 0: ser >> d; break;
                case 1: ser >> s; break;
                default: ser >> w; break;
                }
            }
            break;
        }
        case 1: {
            unsigned char copy[64];
            const int n = ser.copyFromReadPosition(copy, int(pick(65)));
            if (n < 0 || size_t(ser.getReadPosition()) + size_t(n) > size)
                fail("copy beyond the body", input);
            ser.skipUnknownBlock();
            break;
        }
        case 2:
            ser.advanceReadPosition(int(pick(40)) - 10);
            break;
        default:
            ser.skipUnknownBlock();
            break;
        }
        if (ser.getReadPosition() < 0 || size_t(ser.getReadPosition()) > size)
            fail("read position outside the body", input);
    }
    if (ser.readPastEnd()) {
        if (size_t(ser.getReadPosition()) != size)
            fail("past the end but not at the end", input);
        qint64 v = 1;
        ser >> v;
        if (v != 0 || ser.readTag() != std::string())
            fail("extraction after the end is not zero", input);
    }
}

int readArchive(CSer& ser)
{
    int version = 0, code = 0;
    quint16 word = 0;
    unsigned char byte = 0;
    return ser.readArchive(version, word, code, byte);
}

// Simple points loaded one after another from an accepted body: each load takes at least one
// tag, so the run ends at the end of the body.
void loadSimplePoints(CSer& ser, long input)
{
    const size_t size = ser.getFileBuffer().size();
    size_t loads = 0;
    while (!ser.readPastEnd()) {
        if (++loads > size / 3 + 2)
            return fail("simple point loads do not end", input);
        CSimplePathPoint point;
        point.serialize(ser);
        float f1, f2;
        point.bezierShape(f1, f2);
        const int steps = point.bezierSteps();
        // The setters' clamps pass NaN through as they always have; any other value keeps
        // its range.
        const auto outside = [](float f) { return f < 0.1f || f > 0.99f; };
        if (outside(f1) || outside(f2) || steps < 1 || steps > 100 || steps == 2)
            fail("loaded simple point out of range", input);
    }
}

void checkArchive(const Bytes& input, long index, const QString& folder)
{
    const int expected = expectedResult(input);
    static Bytes in;
    static CSer ser(in);
    in = input;
    const int result = readArchive(ser);
    if (result >= -4 && result <= 1)
        ++resultCounts[result + 4];
    const bool allowed = expected == 2 ? (result == CSer::ReadOk || result == CSer::ReadDamaged)
                                       : result == expected;
    if (!allowed) {
        char text[64];
        std::snprintf(text, sizeof text, "result %d, expected %d", result, expected);
        fail(text, index);
    }
    if (result == CSer::ReadDamaged && !ser.getFileBuffer().empty())
        fail("damaged body left bytes", index);
    if (result == CSer::ReadOk) {
        walk(ser, index);
        if (readArchive(ser) == CSer::ReadOk)
            loadSimplePoints(ser, index);
    }
    // The facade builds a reader of its own per load, which costs more: now and then.
    if (index % 16 == 1) {
        Bytes copy = input;
        if (RobotMath().loadModel(copy) != (result == CSer::ReadOk))
            fail("model loader disagrees with the reader", index);
    }

    // Now and then the same bytes through a file: the same answer.
    if (index % 64 == 0) {
        const QString path = folder + "/in.ttt";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail("cannot write the temporary file", index);
        f.write(reinterpret_cast<const char*>(input.data()), qint64(input.size()));
        f.close();
        VFile file(path.toStdString(), VFile::READ);
        VArchive archive(&file, VArchive::LOAD);
        CSer fromFile(archive);
        if (readArchive(fromFile) != result || fromFile.getFileBuffer() != ser.getFileBuffer())
            fail("file mode differs from memory mode", index);
    }
}

Bytes randomData()
{
    // A lone symbol, or a few common bytes among rarer ones.
    const size_t size = size_t(pick(3000)) + 1;
    Bytes data(size, static_cast<unsigned char>(rng()));
    if (pick(3) == 0)
        return data;
    const quint64 symbols = pick(256) + 1;
    for (auto& b : data)
        b = static_cast<unsigned char>(pick(8) == 0 ? pick(symbols) : pick(4));
    return data;
}

void checkHuffman(long index)
{
    const Bytes original = randomData();
    Bytes stream(original.size() + 400);
    stream.resize(huffmanCompress(original.data(), stream.data(), quint32(original.size())));
    const bool pristine = pick(8) == 0;
    const Bytes input = pristine ? stream : mutate(stream);
    size_t outSize = original.size();
    if (pick(4) == 0)
        outSize = pick(8 * input.size() + 16);
    Bytes out(outSize, 0xA5);
    const bool ok = huffmanDecompress(input.data(), out.data(), quint32(input.size()),
        quint32(outSize));
    // A whole stream gives back its input, or any beginning of it.
    if (pristine && outSize <= original.size()
        && (!ok || !std::equal(out.begin(), out.end(), original.begin())))
        fail("a whole stream does not decode", index);
    damagedStreams += ok ? 0 : 1;
    if (!ok && std::any_of(out.begin(), out.end(), [](unsigned char c) { return c != 0; }))
        fail("damaged stream left non-zero bytes", index);
}
}

int main(int argc, char** argv)
{
    const long inputs = argc > 1 ? std::atol(argv[1]) : 20000;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 22;
    rng.seed(seed);
    // The reader's warning for newer versions would flood the output.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "FAIL no temporary folder\n");
        return 1;
    }
    for (long i = 0; i < inputs; ++i) {
        switch (i % 4) {
        case 0: { // random bytes, half of them behind a plausible header start
            Bytes b(pick(1400));
            for (auto& c : b)
                c = static_cast<unsigned char>(rng());
            if (pick(2) && b.size() >= 17) {
                std::memcpy(b.data(), "VREP", 4);
                b[4] = static_cast<unsigned char>(pick(30));
                b[5] = b[6] = b[7] = 0;
                b[12] = static_cast<unsigned char>(pick(3));
            }
            checkArchive(b, i, folder.path());
            break;
        }
        case 1:
        case 2:
            checkArchive(mutate(validArchive(i % 8 < 4)), i, folder.path());
            break;
        default:
            checkHuffman(i);
            break;
        }
    }
    std::fprintf(stderr, "%ld inputs, seed %lu: %d failures\n", inputs, seed, failures);
    std::fprintf(stderr, "archive results -4..1: %ld %ld %ld %ld %ld %ld; damaged streams %ld\n",
        resultCounts[0], resultCounts[1], resultCounts[2], resultCounts[3], resultCounts[4],
        resultCounts[5], damagedStreams);
    return failures ? 1 : 0;
}
