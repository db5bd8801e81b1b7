/*
 * Moves scene data between typed values and archive bytes through two buffers. When writing, the
 * << operators gather a block's values in fieldBuffer, flushBuffer appends them to fileBuffer
 * behind the tag, and writeArchive sends header and body to the target. When reading, readArchive
 * checks the header and fills fileBuffer, after which the >> operators, readTag and
 * skipUnknownBlock advance readPosition through it. Writing a block therefore needs the order
 * writeTag, values, flushBuffer.
 */
#include "pathlib/cser.h"

#include "pathlib/huffman.h"
#include "pathlib/varchive.h"
#include "pathlib/vfile.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {
// Sizes and positions are stored as signed 32-bit numbers, so a larger body could not be
// described.
constexpr qint64 MaxBody = std::numeric_limits<qint32>::max();

// Shifts an unsigned copy, so the bytes come out the same on any host and for negative values. The
// 16-bit value 30500 is 0x7724 and goes out as 0x24, 0x77.
template <typename T> void appendLittleEndian(std::vector<unsigned char>& out, T v)
{
    using U = std::make_unsigned_t<T>;
    const U u = static_cast<U>(v);
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

template <typename T> T fromLittleEndian(const unsigned char* bytes)
{
    using U = std::make_unsigned_t<T>;
    U u = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        u |= static_cast<U>(U(bytes[i]) << (8 * i));
    return static_cast<T>(u);
}

// Names the integer type that carries a value's bit pattern. Integers carry themselves; float and
// double need an entry because make_unsigned does not accept them, and char goes through quint8
// whatever its signedness on the platform.
template <typename T> struct Bits {
    using type = T;
};
template <> struct Bits<float> {
    using type = quint32;
};
template <> struct Bits<double> {
    using type = quint64;
};
template <> struct Bits<char> {
    using type = quint8;
};
}

// Exactly one of archive and buffer is set, by the constructor chosen, and a non-null archive is
// how the methods recognise file mode. The reserved sizes are no limits; the buffers still grow.
CSer::CSer(VArchive& archive)
{
    fieldBuffer.reserve(100000);
    fileBuffer.reserve(1000000);
    this->archive = &archive;
}

CSer::CSer(std::vector<unsigned char>& buffer)
{
    fieldBuffer.reserve(100000);
    fileBuffer.reserve(1000000);
    this->buffer = &buffer;
}

CSer::~CSer() = default;

// In memory mode the answer turns to false once writeArchive has put bytes into the vector, so
// serialise everything before that call.
bool CSer::isStoring() const
{
    return archive ? archive->isStoring() : buffer->empty();
}

void CSer::writeOut(const unsigned char* bytes, size_t n)
{
    if (archive) {
        for (size_t i = 0; i < n; ++i)
            *archive << bytes[i];
    } else {
        buffer->insert(buffer->end(), bytes, bytes + n);
    }
}

bool CSer::writeArchive(bool compress)
{
    // Checked before anything is written, so a refusal leaves the target untouched and the casts
    // to 32 bits below cannot overflow.
    if (qint64(fileBuffer.size()) > MaxBody)
        return false;
    std::vector<unsigned char> header;
    header.reserve(HeaderLength);
    // The order of these fields fixes the offsets that readArchive uses: version at 4, lowest
    // reader at 8, compression at 12, body size at 13, header word at 21, header code at 23 and
    // the last byte at 27. Zeros fill the rest.
    header.insert(header.end(), { 'V', 'R', 'E', 'P' });
    appendLittleEndian<qint32>(header, WrittenVersion);
    appendLittleEndian<qint32>(header, WrittenLowestReaderVersion);
    header.push_back(compress ? 1 : 0);
    appendLittleEndian<qint32>(header, qint32(fileBuffer.size()));
    // Takes the bytes at offsets 17 to 20, which readArchive passes over.
    appendLittleEndian<qint32>(header, 6);
    appendLittleEndian<quint16>(header, WrittenHeaderWord);
    appendLittleEndian<qint32>(header, WrittenHeaderCode);
    header.push_back(1);
    header.resize(HeaderLength, 0);
    writeOut(header.data(), header.size());

    if (compress) {
        std::vector<unsigned char> coded(fileBuffer.size() + 400);
        const quint32 n
            = huffmanCompress(fileBuffer.data(), coded.data(), quint32(fileBuffer.size()));
        // Only the n bytes that huffmanCompress reports are sent, not the whole work buffer.
        writeOut(coded.data(), n);
    } else {
        writeOut(fileBuffer.data(), fileBuffer.size());
    }
    fileBuffer.clear();
    return true;
}

qint64 CSer::inputSize() const
{
    return archive ? archive->getFile()->getLength() : qint64(buffer->size());
}

bool CSer::readInput(unsigned char* bytes, qint64 n)
{
    if (archive) {
        for (qint64 i = 0; i < n; ++i)
            *archive >> bytes[i];
        // The bytes are taken one by one and the end is tested afterwards, so on false the
        // destination may hold meaningless bytes.
        return !archive->readPastEnd();
    }
    if (qint64(buffer->size() - bufferIndex) < n)
        return false;
    // An empty vector may have a null data pointer, which memcpy must not be given even for a
    // length of 0.
    if (n > 0)
        std::memcpy(bytes, buffer->data() + bufferIndex, size_t(n));
    bufferIndex += size_t(n);
    return true;
}

int CSer::readArchive(int& version, quint16& headerWord, int& headerCode,
    unsigned char& headerByte)
{
    // Results and walking state are reset first, so an early return never leaves values of a
    // previous archive behind.
    version = -1;
    headerWord = 0;
    headerCode = -1;
    fileVersion = -1;
    this->headerWord = 0;
    this->headerCode = -1;
    fileBuffer.clear();
    readPosition = 0;
    pastEnd = false;
    bufferIndex = 0;

    const qint64 size = inputSize();
    unsigned char header[HeaderLength];
    // The size is tested before each read, so a short input is refused without reading past its
    // end.
    if (size < 4 || !readInput(header, 4) || std::memcmp(header, "VREP", 4) != 0)
        return ReadNotArchive;
    if (size < ShortHeaderLength || !readInput(header + 4, ShortHeaderLength - 4))
        return ReadNotArchive;
    const int fileVer = fromLittleEndian<qint32>(header + 4);
    const int lowestReader = fromLittleEndian<qint32>(header + 8);
    const unsigned char compression = header[12];
    const int bodySize = fromLittleEndian<qint32>(header + 13);
    version = fileVersion = fileVer;

    qint64 headerLength = ShortHeaderLength;
    // Later versions carry the long header. It is read before the version is judged, so a caller
    // refused with ReadTooOld for version 13 or 14 still gets the header values.
    if (fileVer > 12) {
        if (size < HeaderLength || !readInput(header + 17, HeaderLength - 17))
            return ReadNotArchive;
        headerWord = fromLittleEndian<quint16>(header + 21);
        // The stored code is one above the one handed back; wrap rather than overflow.
        headerCode = int(fromLittleEndian<quint32>(header + 23) - 1u);
        headerByte = header[27];
        headerLength = HeaderLength;
    }
    this->headerWord = headerWord;
    this->headerCode = headerCode;

    if (fileVer < 15)
        return ReadTooOld;
    if (lowestReader > 21)
        return ReadTooNew;
    if (fileVer > 21) {
        std::printf("%s\n",
            "The file you are about to read was created with a newer version of V-REP. Some "
            "functionality might not be available or not working properly.");
    }

    // The body is everything after the header. For a stored body the size field of the header
    // plays no part.
    const qint64 bodyLength = size - headerLength;
    if (bodyLength > MaxBody)
        return ReadDamaged;
    // Every coded byte costs at least one bit: a larger size is a lie, not worth allocating.
    if (compression == 1 && (bodySize < 0 || quint64(bodySize) > quint64(bodyLength) * 8))
        return ReadDamaged;
    fileBuffer.resize(size_t(bodyLength));
    if (!readInput(fileBuffer.data(), bodyLength)) {
        fileBuffer.clear();
        return ReadDamaged;
    }
    if (compression == 0)
        return ReadOk;
    if (compression != 1)
        return ReadUnknownCompression;
    // Compression is 1 here, so the check above has bounded bodySize: 100 coded bytes allow at
    // most 800.
    std::vector<unsigned char> body(static_cast<size_t>(bodySize));
    if (!huffmanDecompress(fileBuffer.data(), body.data(), quint32(bodyLength),
            quint32(bodySize))) {
        fileBuffer.clear();
        return ReadDamaged;
    }
    fileBuffer.swap(body);
    return ReadOk;
}

// Copies the bit pattern with memcpy, which avoids aliasing trouble and any rounding. The float
// 1.0 is 0x3F800000 and is stored as 00 00 80 3F.
template <typename T> CSer& CSer::insert(T v)
{
    using B = typename Bits<T>::type;
    B bits;
    static_assert(sizeof(B) == sizeof(T), "same width");
    std::memcpy(&bits, &v, sizeof(T));
    appendLittleEndian<B>(fieldBuffer, bits);
    return *this;
}

CSer& CSer::operator<<(char v) { return insert(v); }
CSer& CSer::operator<<(signed char v) { return insert(v); }
CSer& CSer::operator<<(unsigned char v) { return insert(v); }
CSer& CSer::operator<<(qint16 v) { return insert(v); }
CSer& CSer::operator<<(quint16 v) { return insert(v); }
CSer& CSer::operator<<(qint32 v) { return insert(v); }
CSer& CSer::operator<<(quint32 v) { return insert(v); }
CSer& CSer::operator<<(qint64 v) { return insert(v); }
CSer& CSer::operator<<(quint64 v) { return insert(v); }
CSer& CSer::operator<<(float v) { return insert(v); }
CSer& CSer::operator<<(double v) { return insert(v); }

CSer& CSer::operator<<(const std::string& v)
{
    insert(qint32(v.size()));
    fieldBuffer.insert(fieldBuffer.end(), v.begin(), v.end());
    return *this;
}

// The tag goes straight to fileBuffer while values wait in fieldBuffer, so flush the previous
// block before writing the next tag.
void CSer::writeTag(const std::string& tag)
{
    if (countingDepth > 0) {
        counter += 3;
        return;
    }
    for (size_t i = 0; i < 3; ++i)
        fileBuffer.push_back(i < tag.size() ? static_cast<unsigned char>(tag[i]) : 0);
}

void CSer::flushBuffer(bool withLength)
{
    if (countingDepth > 0) {
        // Adds up what the real pass would write. A block with one float counts 3 for the tag, 4
        // for the length and 4 for the value, 11 in all.
        counter += int(fieldBuffer.size()) + (withLength ? 4 : 0);
    } else {
        if (withLength)
            appendLittleEndian<qint32>(fileBuffer, qint32(fieldBuffer.size()));
        fileBuffer.insert(fileBuffer.end(), fieldBuffer.begin(), fieldBuffer.end());
    }
    // Emptied in counting mode too, otherwise the counted values would be written again in the
    // real pass.
    fieldBuffer.clear();
}

void CSer::beginCounting(bool force)
{
    // With counting disabled the length field is written at once, holding 0 outside a forced
    // count. endCounting then answers false and the group is serialised only once.
    if (countingDisabled && !force) {
        appendLittleEndian<qint32>(fileBuffer, counter);
        return;
    }
    // Only the outermost group resets the counter; inner groups add to the same total.
    if (++countingDepth == 1)
        counter = 0;
}

bool CSer::endCounting(bool force)
{
    if (countingDisabled && !force)
        return false;
    // True tells the caller to serialise the group again, this time for real. An inner group
    // answers false while the outer one is being counted, and gets its own counting pass when the
    // outer group is written.
    if (--countingDepth == 0) {
        appendLittleEndian<qint32>(fileBuffer, counter);
        counter = 0;
        return true;
    }
    // The nested group's own length field.
    counter += 4;
    return false;
}

void CSer::markPastEnd()
{
    pastEnd = true;
    readPosition = int(fileBuffer.size());
}

bool CSer::take(unsigned char* bytes, int n)
{
    // The sum is formed in 64 bits, so a position near the 32-bit limit cannot wrap round and pass
    // the test.
    if (pastEnd || qint64(readPosition) + n > qint64(fileBuffer.size())) {
        markPastEnd();
        // Zeroed so that extract always decodes defined bytes, which gives 0 for every number
        // type.
        std::memset(bytes, 0, size_t(n));
        return false;
    }
    std::memcpy(bytes, fileBuffer.data() + readPosition, size_t(n));
    readPosition += n;
    return true;
}

template <typename T> CSer& CSer::extract(T& v)
{
    using B = typename Bits<T>::type;
    unsigned char bytes[sizeof(T)];
    take(bytes, int(sizeof(T)));
    const B bits = fromLittleEndian<B>(bytes);
    std::memcpy(&v, &bits, sizeof(T));
    return *this;
}

CSer& CSer::operator>>(char& v) { return extract(v); }
CSer& CSer::operator>>(signed char& v) { return extract(v); }
CSer& CSer::operator>>(unsigned char& v) { return extract(v); }
CSer& CSer::operator>>(qint16& v) { return extract(v); }
CSer& CSer::operator>>(quint16& v) { return extract(v); }
CSer& CSer::operator>>(qint32& v) { return extract(v); }
CSer& CSer::operator>>(quint32& v) { return extract(v); }
CSer& CSer::operator>>(qint64& v) { return extract(v); }
CSer& CSer::operator>>(quint64& v) { return extract(v); }
CSer& CSer::operator>>(float& v) { return extract(v); }
CSer& CSer::operator>>(double& v) { return extract(v); }

CSer& CSer::operator>>(std::string& v)
{
    v.clear();
    qint32 length = 0;
    extract(length);
    if (pastEnd)
        return *this;
    // The length is checked before any characters are copied, so a false length causes no huge
    // allocation. With 3 bytes left, a length of 5 ends the walk with an empty string.
    if (length < 0 || qint64(readPosition) + length > qint64(fileBuffer.size())) {
        markPastEnd();
        return *this;
    }
    v.assign(reinterpret_cast<const char*>(fileBuffer.data()) + readPosition, size_t(length));
    readPosition += length;
    return *this;
}

std::string CSer::readTag()
{
    unsigned char bytes[3];
    if (!take(bytes, 3))
        return std::string();
    // Keeps all three bytes: a tag written with two letters comes back with a trailing zero byte
    // and does not compare equal to the two-letter text.
    return std::string(reinterpret_cast<const char*>(bytes), 3);
}

// Call it right after readTag, when the read position is at the length field. Blocks flushed
// without a length cannot be skipped this way.
void CSer::skipUnknownBlock()
{
    unknownBlocks = true;
    qint32 length = 0;
    extract(length);
    if (pastEnd)
        return;
    if (length < 0 || qint64(readPosition) + length > qint64(fileBuffer.size())) {
        markPastEnd();
        return;
    }
    readPosition += length;
}

int CSer::copyFromReadPosition(unsigned char* destination, int count) const
{
    const qint64 left = qint64(fileBuffer.size()) - readPosition;
    // A negative count gives 0, and asking for more than is left gives what is left, without
    // setting the past-end state.
    const int n = int(qBound<qint64>(0, count, left));
    if (n > 0)
        std::memcpy(destination, fileBuffer.data() + readPosition, size_t(n));
    return n;
}

int CSer::advanceReadPosition(int n)
{
    // n may be negative to step back, as long as the target stays within the buffer.
    const qint64 target = qint64(readPosition) + n;
    if (pastEnd || target < 0 || target > qint64(fileBuffer.size()))
        markPastEnd();
    else
        readPosition = int(target);
    return readPosition;
}
