#pragma once

#include <QtGlobal>

// Byte-oriented Huffman coder for one whole block. The stream is the code tree (depth first: 0
// a branch, then its two subtrees; 1 a leaf, then its 8-bit symbol) followed by one code per
// input byte, every bit most significant first. It holds neither the length nor an end mark:
// the caller keeps the length.

struct HuffmanSymbol
{
    quint8 symbol;
    quint32 count;
    // 64 bits: with fewer than 2^32 input bytes no code is longer than 46 bits.
    quint64 code;
    int bits;
};

struct HuffmanNode
{
    HuffmanNode* childA; // code bit 0
    HuffmanNode* childB; // code bit 1
    qint64 count;
    int symbol; // -1 at a branch
};

// Codes inSize bytes of input into output, which must hold inSize + 400 bytes, and answers the
// number of bytes written (0 for an empty input). The unused low bits of the last byte are 0,
// so equal inputs give equal streams.
quint32 huffmanCompress(const unsigned char* input, unsigned char* output, quint32 inSize);

// Decodes exactly outSize bytes from the inSize bytes of input. The decoder never reads beyond
// inSize bytes and never builds more than 511 tree nodes. A stream that ends too early, holds a
// tree that would need more nodes, or is too short to hold one code per output byte (each code
// is at least one bit, the lone-symbol stream included) is damaged: the answer is false and
// the outSize bytes of output are all 0. An empty input is damaged unless outSize is 0.
bool huffmanDecompress(const unsigned char* input, unsigned char* output, quint32 inSize,
    quint32 outSize);
