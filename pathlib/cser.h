#pragma once

#include "pathlib/cserbase.h"

#include <QtGlobal>

#include <string>
#include <vector>

class VArchive;

// Scene archive: a 1021-byte header beginning with "VREP", then a body of tagged blocks (a
// three-letter tag, a signed 32-bit length, the payload), stored or Huffman-coded. Numbers are
// little-endian. The target is a VArchive on a file (file mode) or the caller's byte vector
// (memory mode); both must outlive the CSer.
//
// Reading untrusted input. readArchive stops at the end of its input and answers one of:
//   ReadOk (1)                  header accepted, fileBuffer holds the whole body
//   ReadUnknownCompression (0)  compression byte neither 0 nor 1; fileBuffer holds the body
//                               as stored
//   ReadTooNew (-1)             lowest reader version above 21; body not read
//   ReadTooOld (-2)             version below 15; body not read
//   ReadNotArchive (-3)         fewer than 4 bytes, no "VREP", or fewer bytes than the header
//                               its version implies (17 up to version 12, else 1021); the
//                               file shrinking while the header is read answers the same
//   ReadDamaged (-4)            the body cannot be had: 2 GiB or more of it, a compressed body
//                               with a negative size, a size above 8 bits per stored byte, or a
//                               stream that huffmanDecompress finds damaged, or the file shrank
//                               while the body was read; fileBuffer is left empty
// Only ReadOk is worth walking. Out values: version is -1 until the first 17 bytes are read,
// headerWord 0 and headerCode -1 until the whole 1021-byte header is read; headerByte is set
// only when it is read. getFileVersion, getHeaderWord and getHeaderCode answer the same values.
//
// Walking the body. Every extraction, readTag, skipUnknownBlock and advanceReadPosition stops
// at the end of fileBuffer. Running past it (a value or tag cut short, a string or block length
// that points past the end or is negative, an advance outside the buffer) sets the sticky
// readPastEnd() state: the read position goes to the end of fileBuffer, the value read is 0
// (an empty string, an empty tag ""), and every later extraction answers 0 and "" as well.
// Loops that read tags until "EOO" or "EOF" must also stop on readPastEnd(). readArchive
// clears the state.
class CSer : public CSerBase
{
public:
    enum ReadResult {
        ReadDamaged = -4,
        ReadNotArchive = -3,
        ReadTooOld = -2,
        ReadTooNew = -1,
        ReadUnknownCompression = 0,
        ReadOk = 1,
    };

    // Header values written by writeArchive.
    static constexpr int HeaderLength = 1021;
    static constexpr int ShortHeaderLength = 17; // versions up to 12
    static constexpr int WrittenVersion = 21;
    static constexpr int WrittenLowestReaderVersion = 18;
    static constexpr int WrittenHeaderWord = 30500;
    static constexpr int WrittenHeaderCode = 24577; // read back less 1

    explicit CSer(VArchive& archive);
    explicit CSer(std::vector<unsigned char>& buffer);
    CSer(const CSer&) = delete;
    CSer& operator=(const CSer&) = delete;
    ~CSer() override;

    // File mode: the archive's direction. Memory mode: true while the caller's vector is empty.
    bool isStoring() const;
    // Header, then fileBuffer (compressed or stored), to the target; empties fileBuffer. A body
    // of 2 GiB or more is refused: false, nothing written, fileBuffer kept.
    bool writeArchive(bool compress);
    int readArchive(int& version, quint16& headerWord, int& headerCode,
        unsigned char& headerByte);
    void clearFileBuffer() { fileBuffer.clear(); }

    // Values of a block, appended to fieldBuffer.
    CSer& operator<<(char v);
    CSer& operator<<(signed char v);
    CSer& operator<<(unsigned char v);
    CSer& operator<<(qint16 v);
    CSer& operator<<(quint16 v);
    CSer& operator<<(qint32 v);
    CSer& operator<<(quint32 v);
    CSer& operator<<(qint64 v);
    CSer& operator<<(quint64 v);
    CSer& operator<<(float v);
    CSer& operator<<(double v);
    CSer& operator<<(const std::string& v); // signed 32-bit length, then the bytes

    // Three bytes (a shorter tag is padded with 0 bytes). In counting mode only counted.
    void writeTag(const std::string& tag);
    // Closes a block: its length (withLength), then fieldBuffer. In counting mode only counted.
    void flushBuffer(bool withLength = true);

    // Counting mode: a group is serialised once while counting, endCounting writes its length,
    // and the group is then serialised for real.
    void beginCounting(bool force = false);
    bool endCounting(bool force = false);
    void disableCounting() { countingDisabled = true; }
    int getCounter() const { return counter; }

    // Values taken from fileBuffer at the read position.
    CSer& operator>>(char& v);
    CSer& operator>>(signed char& v);
    CSer& operator>>(unsigned char& v);
    CSer& operator>>(qint16& v);
    CSer& operator>>(quint16& v);
    CSer& operator>>(qint32& v);
    CSer& operator>>(quint32& v);
    CSer& operator>>(qint64& v);
    CSer& operator>>(quint64& v);
    CSer& operator>>(float& v);
    CSer& operator>>(double& v);
    CSer& operator>>(std::string& v);

    std::string readTag();
    // Reads the block's length and skips its payload; sets foundUnknownBlocks().
    void skipUnknownBlock();
    // Copies up to count bytes from the read position; answers how many. The position stays.
    int copyFromReadPosition(unsigned char* destination, int count) const;
    int getReadPosition() const { return readPosition; }
    int advanceReadPosition(int n);
    bool readPastEnd() const { return pastEnd; }

    bool foundUnknownBlocks() const { return unknownBlocks; }
    quint16 getHeaderWord() const { return headerWord; }
    int getHeaderCode() const { return headerCode; }
    int getFileVersion() const { return fileVersion; }
    VArchive* getArchive() const { return archive; }
    std::vector<unsigned char>& getFieldBuffer() { return fieldBuffer; }
    std::vector<unsigned char>& getFileBuffer() { return fileBuffer; }

private:
    template <typename T> CSer& insert(T v);
    template <typename T> CSer& extract(T& v);
    bool take(unsigned char* bytes, int n);
    void markPastEnd();
    void writeOut(const unsigned char* bytes, size_t n);
    qint64 inputSize() const;
    bool readInput(unsigned char* bytes, qint64 n);

    VArchive* archive = nullptr;
    std::vector<unsigned char>* buffer = nullptr;
    int counter = 0;
    int countingDepth = 0;
    bool countingDisabled = false;
    std::vector<unsigned char> fieldBuffer;
    std::vector<unsigned char> fileBuffer;
    int readPosition = 0;
    bool unknownBlocks = false;
    quint16 headerWord = 0;
    int headerCode = 0;
    int fileVersion = 0;
    bool pastEnd = false;
    size_t bufferIndex = 0; // memory mode: next byte of the caller's vector to read
};
