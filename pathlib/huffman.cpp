/*
 * Packs a block by counting its byte values, merging the two lightest nodes until one tree is
 * left, and writing that tree followed by the code of each input byte. writeTree both emits the
 * tree and fills the code table on one walk, so it has to run before the second pass over the
 * input. Decoding rebuilds the tree from the front of the same bit stream, then walks from the
 * root once per output byte. Both directions keep their nodes in a fixed local array and link them
 * by pointers into it.
 */
#include "pathlib/huffman.h"

#include <cstring>

namespace {
constexpr int MaxNodes = 511; // 256 leaves and 255 branches

// Bit cursor, most significant bit first. bitPos counts bits from the start of the buffer.
class BitWriter
{
public:
    explicit BitWriter(unsigned char* buffer)
        : buffer(buffer)
    {
    }

    // Takes the low n bits of value, highest first. Bits are cleared as well as set, so the buffer
    // need not be zeroed beforehand. Writing 5 (binary 101) with n 3 at bitPos 6 puts 1 and 0 into
    // the last two bits of byte 0 and the final 1 into the top bit of byte 1.
    void write(quint64 value, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            const unsigned char mask = 0x80 >> (bitPos & 7);
            unsigned char& byte = buffer[bitPos >> 3];
            if ((value >> i) & 1)
                byte |= mask;
            else
                byte &= ~mask;
            ++bitPos;
        }
    }

    quint32 finish()
    {
        // At bitPos 11 three bits of byte 1 are in use: 0xFF00 >> 3 is 0x1FE0, and its low byte
        // 0xE0 keeps just those three. On a byte boundary the index would name a byte not yet
        // written, hence the test.
        if (bitPos & 7) {
            // Clear the unused low bits so the stream does not depend on the buffer's past.
            buffer[bitPos >> 3] &= static_cast<unsigned char>(0xFF00 >> (bitPos & 7));
        }
        return quint32((bitPos + 7) >> 3);
    }

private:
    unsigned char* buffer;
    quint64 bitPos = 0;
};

class BitReader
{
public:
    BitReader(const unsigned char* buffer, quint32 size)
        : buffer(buffer)
        , bitCount(quint64(size) * 8)
    {
    }

    bool readBit(int& bit)
    {
        if (bitPos >= bitCount)
            return false;
        bit = (buffer[bitPos >> 3] >> (7 - (bitPos & 7))) & 1;
        ++bitPos;
        return true;
    }

    bool readByte(int& value)
    {
        value = 0;
        for (int i = 0; i < 8; ++i) {
            int bit = 0;
            if (!readBit(bit))
                return false;
            value = (value << 1) | bit;
        }
        return true;
    }

    // Cannot wrap below zero, because readBit refuses to move bitPos past bitCount.
    quint64 bitsLeft() const { return bitCount - bitPos; }

private:
    const unsigned char* buffer;
    quint64 bitCount;
    quint64 bitPos = 0;
};

// code carries the path from the root and bits its length, so a leaf reached by childB and then
// childA gets code 2 (binary 10) in 2 bits. A node has both children or neither, which is why
// testing childA is enough.
void writeTree(const HuffmanNode* node, quint64 code, int bits, HuffmanSymbol* symbols,
    BitWriter& out)
{
    if (node->childA) {
        out.write(0, 1);
        writeTree(node->childA, code * 2, bits + 1, symbols, out);
        writeTree(node->childB, code * 2 + 1, bits + 1, symbols, out);
        return;
    }
    out.write(1, 1);
    out.write(quint64(node->symbol), 8);
    symbols[node->symbol].code = code;
    symbols[node->symbol].bits = bits;
}

// Rebuilds one subtree; false when the stream ends or the nodes run out.
bool readTree(BitReader& in, HuffmanNode* nodes, int& used, HuffmanNode*& result)
{
    // Every call takes one node, so this limit bounds the recursion depth as well as the array,
    // whatever the stream holds.
    if (used >= MaxNodes)
        return false;
    HuffmanNode* node = &nodes[used++];
    *node = HuffmanNode { nullptr, nullptr, 0, -1 };
    result = node;
    int bit = 0;
    if (!in.readBit(bit))
        return false;
    if (bit)
        return in.readByte(node->symbol);
    return readTree(in, nodes, used, node->childA) && readTree(in, nodes, used, node->childB);
}
}

quint32 huffmanCompress(const unsigned char* input, unsigned char* output, quint32 inSize)
{
    if (inSize == 0)
        return 0;
    HuffmanSymbol symbols[256];
    for (int i = 0; i < 256; ++i)
        symbols[i] = HuffmanSymbol { quint8(i), 0, 0, 0 };
    for (quint32 i = 0; i < inSize; ++i)
        ++symbols[input[i]].count;

    HuffmanNode nodes[MaxNodes];
    int nextFree = 0;
    for (int i = 0; i < 256; ++i) {
        if (symbols[i].count > 0)
            nodes[nextFree++] = HuffmanNode { nullptr, nullptr, qint64(symbols[i].count), i };
    }
    // Taken before merging starts, since nextFree grows with each branch. n leaves need n - 1
    // merges, so 256 leaves fill exactly 511 nodes.
    const int leaves = nextFree;
    for (int round = 1; round < leaves; ++round) {
        HuffmanNode* first = nullptr;
        HuffmanNode* second = nullptr;
        // "<=" hands ties to the later node.
        for (int i = 0; i < nextFree; ++i) {
            HuffmanNode* node = &nodes[i];
            // A count of 0 marks a node that already has a parent; leaves start at 1 or more.
            if (node->count <= 0)
                continue;
            if (!first || node->count <= first->count) {
                second = first;
                first = node;
            } else if (!second || node->count <= second->count) {
                second = node;
            }
        }
        nodes[nextFree++] = HuffmanNode { first, second, first->count + second->count, -1 };
        first->count = 0;
        second->count = 0;
    }

    // The largest tree takes 255 + 256 * 9 = 2559 bits, just under 320 bytes, and Huffman codes
    // never total more than plain 8-bit ones. That is what the 400 extra bytes of output cover.
    BitWriter out(output);
    // A lone leaf is the root, coded with one bit so that every byte still costs a bit.
    writeTree(&nodes[nextFree - 1], 0, leaves == 1 ? 1 : 0, symbols, out);
    for (quint32 i = 0; i < inSize; ++i) {
        const HuffmanSymbol& s = symbols[input[i]];
        out.write(s.code, s.bits);
    }
    return out.finish();
}

bool huffmanDecompress(const unsigned char* input, unsigned char* output, quint32 inSize,
    quint32 outSize)
{
    const auto damaged = [&]() {
        if (outSize > 0)
            std::memset(output, 0, outSize);
        return false;
    };
    if (inSize == 0)
        return outSize == 0 ? true : damaged();

    BitReader in(input, inSize);
    HuffmanNode nodes[MaxNodes];
    int used = 0;
    HuffmanNode* root = nullptr;
    if (!readTree(in, nodes, used, root) || in.bitsLeft() < outSize)
        return damaged();
    // The lone code bits are left unread here. Three equal bytes were packed as 1 + 8 + 3 = 12
    // bits, so 2 bytes, and outSize alone says how often the symbol repeats.
    if (!root->childA) {
        if (outSize > 0)
            std::memset(output, root->symbol & 0xFF, outSize);
        return true;
    }
    for (quint32 i = 0; i < outSize; ++i) {
        const HuffmanNode* node = root;
        while (node->childA) {
            int bit = 0;
            if (!in.readBit(bit))
                return damaged();
            node = bit ? node->childB : node->childA;
        }
        output[i] = static_cast<unsigned char>(node->symbol & 0xFF);
    }
    return true;
}
