/*
 * Turns an image into the bytes of a single-frame GIF with a fixed palette. The pixels are first
 * dithered to indices into a colour cube of six levels per channel, then LZW-compressed into a bit
 * stream, which is cut into length-prefixed blocks behind the header and palette. The index
 * formula in the quantizer and the palette loop in the encoder must agree, and the compressor has
 * to widen and clear its codes exactly when a decoder expects it.
 */
#include "demo/GifWriter.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QImage>

namespace tavorine {

namespace {

constexpr int kLevels = 6;
constexpr int kStep = 255 / (kLevels - 1);
constexpr int kCubeColours = kLevels * kLevels * kLevels;

constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// Eight-bit indices keep the minimum code size at 8 whatever the image holds.
constexpr int kMinCodeSize = 8;
constexpr int kClearCode = 1 << kMinCodeSize;
constexpr int kEndCode = kClearCode + 1;
constexpr int kMaxCodeSize = 12;
constexpr int kTableSize = 1 << kMaxCodeSize;

// Adding the threshold before the division is floor(v / kStep + t) with t
// spread evenly over [0, 1), which averages out to the exact shade.
int ditheredLevel(int value, int threshold)
{
    // Integer form of v / 51 + (2t + 1) / 128, rounded down. For v = 100, thresholds 0 to 2 give
    // level 1 and the other 61 give level 2. Even 255 with threshold 63 stays below 6, so the
    // level never leaves the cube.
    return (128 * value + kStep * (2 * threshold + 1)) / (128 * kStep);
}

std::vector<std::uint8_t> quantize(const QImage& image)
{
    // The loop reads each scan line as QRgb, so the pixels must be 32 bits wide.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint8_t> indices;
    indices.reserve(std::size_t(rgb.width()) * std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const int t = kBayer[y & 7][x & 7];
            const int r = ditheredLevel(qRed(line[x]), t);
            const int g = ditheredLevel(qGreen(line[x]), t);
            const int b = ditheredLevel(qBlue(line[x]), t);
            // Red counts 36, green 6 and blue 1: levels 2, 3, 4 give index 94, which the palette
            // holds as 102, 153, 204.
            indices.push_back(std::uint8_t((r * kLevels + g) * kLevels + b));
        }
    }
    return indices;
}

// Packs codes of varying width into bytes, lowest bits first, as GIF wants them. Fewer than 8 bits
// remain between calls, so with a code of 12 bits at most 19 are pending and 32 suffice.
class BitPacker {
public:
    void put(int code, int width)
    {
        pending_ |= std::uint32_t(code) << pendingBits_;
        pendingBits_ += width;
        while (pendingBits_ >= 8) {
            bytes_.append(char(pending_ & 0xff));
            pending_ >>= 8;
            pendingBits_ -= 8;
        }
    }

    QByteArray finish()
    {
        // The last partial byte goes out with zeros in its upper bits. The pending bits are not
        // reset, so this is called once, after the last code.
        if (pendingBits_ > 0)
            bytes_.append(char(pending_ & 0xff));
        return bytes_;
    }

private:
    QByteArray bytes_;
    std::uint32_t pending_ = 0;
    int pendingBits_ = 0;
};

// LZW: the prefix is the code of the longest known run so far. When the next index no longer
// extends it, the code goes out, the longer run gets a new entry and the index starts the next
// run. The input must hold at least one index.
QByteArray compress(const std::vector<std::uint8_t>& indices)
{
    BitPacker out;
    std::unordered_map<std::uint32_t, int> table;
    table.reserve(kTableSize);
    int codeSize = 0;
    int nextCode = 0;
    auto reset = [&] {
        table.clear();
        codeSize = kMinCodeSize + 1;
        nextCode = kEndCode + 1;
    };
    // The decoder builds each entry one code later than we do, so both
    // widen the codes at the point where entry 2^codeSize comes into being.
    auto grow = [&] {
        if (nextCode == (1 << codeSize) && codeSize < kMaxCodeSize)
            ++codeSize;
        ++nextCode;
    };

    reset();
    out.put(kClearCode, codeSize);
    int prefix = indices.front();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        // Prefixes stay below 4096 and indices below 256, so each pair has a key of its own.
        const std::uint32_t key = std::uint32_t(prefix) << 8 | indices[i];
        if (const auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.put(prefix, codeSize);
        table.emplace(key, nextCode);
        grow();
        // The codes of 12 bits are used up. The clear code still goes out at the old width, and
        // only then does the table start over with 9-bit codes. The prefix set below is a plain
        // index, so it stays valid in the empty table.
        if (nextCode == kTableSize) {
            out.put(kClearCode, codeSize);
            reset();
        }
        prefix = indices[i];
    }
    out.put(prefix, codeSize);
    // The decoder still adds an entry for that last code, which can widen
    // the end code.
    grow();
    out.put(kEndCode, codeSize);
    return out.finish();
}

void appendWord(QByteArray& bytes, int value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char((value >> 8) & 0xff));
}

}  // namespace

QByteArray encodeGif(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    // Sizes are stored in 16 bits. Refusing empty images here also gives compress() the first
    // index it relies on.
    if (width <= 0 || height <= 0 || width > 0xffff || height > 0xffff)
        return {};

    QByteArray gif("GIF89a");
    appendWord(gif, width);
    appendWord(gif, height);
    gif.append(char(0xf7));  // 256-entry global table, 8 bits a primary
    gif.append(char(0));     // background colour index
    gif.append(char(0));     // square pixels
    for (int i = 0; i < 256; ++i) {
        // The cube fills 216 entries; the other 40 repeat black and no pixel refers to them.
        const int cube = i < kCubeColours ? i : 0;
        gif.append(char(cube / (kLevels * kLevels) * kStep));
        gif.append(char(cube / kLevels % kLevels * kStep));
        gif.append(char(cube % kLevels * kStep));
    }

    gif.append(char(0x2c));
    appendWord(gif, 0);
    appendWord(gif, 0);
    appendWord(gif, width);
    appendWord(gif, height);
    gif.append(char(0));  // no local table, not interlaced

    gif.append(char(kMinCodeSize));
    const QByteArray data = compress(quantize(image));
    // Each block starts with its length in one byte, so it holds 255 bytes at most: 600 bytes
    // become blocks of 255, 255 and 90. A length of zero ends the data.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype length = std::min<qsizetype>(255, data.size() - at);
        gif.append(char(length));
        gif.append(data.mid(at, length));
    }
    gif.append(char(0));
    gif.append(char(0x3b));
    return gif;
}

}  // namespace tavorine
