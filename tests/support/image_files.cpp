/*
 * Builds PNG and BMP files byte by byte in strings. EncodePng wraps each part in a chunk with its
 * length and checksum and puts the rows, uncompressed, into a zlib stream; EncodeBmp writes its
 * headers and padded rows directly. Neither checks the rows against the given size, so the caller
 * has to supply matching ones.
 */
#include "image_files.h"

namespace testing_support {

namespace {

// Works bit by bit, low bit first. The subtraction gives a mask of all ones when the low bit is
// set and zero otherwise, so the polynomial is applied without a branch.
uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// a is 1 plus the sum of the bytes, b the sum of the successive a values, both modulo 65521. The
// single byte 0x41 gives a = b = 66, so 0x00420042.
uint32_t Adler32(const std::string& bytes)
{
    uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutLittleEndian(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The length counts the data alone, while the checksum covers type and data.
void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string Stored(const std::string& raw)
{
    std::string out = "\x78\x01";
    size_t offset = 0;
    // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. The
    // loop runs at least once because even empty data needs a block marked as last.
    do {
        size_t length = raw.size() - offset < 65535 ? raw.size() - offset : 65535;
        bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        PutLittleEndian(out, static_cast<uint32_t>(length), 2);
        PutLittleEndian(out, static_cast<uint32_t>(~length & 0xFFFF), 2);
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    PutBigEndian(out, Adler32(raw));
    return out;
}

}  // namespace

std::string EncodePng(const PngSpec& spec)
{
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(spec.width));
    PutBigEndian(header, static_cast<uint32_t>(spec.height));
    header += {static_cast<char>(spec.bitDepth), static_cast<char>(spec.colourType), 0, 0, 0};
    PutChunk(out, "IHDR", header);
    // PLTE has to come before tRNS, and both before IDAT.
    if (!spec.palette.empty())
        PutChunk(out, "PLTE", spec.palette);
    if (!spec.transparency.empty())
        PutChunk(out, "tRNS", spec.transparency);
    std::string raw;
    for (const std::string& row : spec.rows)
        raw += '\0' + row;  // filter type 0
    PutChunk(out, "IDAT", Stored(raw));
    PutChunk(out, "IEND", "");
    return out;
}

std::string EncodeBmp(int width, int height, int bitsPerPixel, const std::vector<std::string>& rows)
{
    // Rows are padded to a multiple of 4 bytes: 2 pixels of 24 bits are 48 bits, and (48 + 31) /
    // 32 = 2 units of 4 give 8 bytes.
    const int stride = ((width * bitsPerPixel + 31) / 32) * 4;
    const uint32_t pixelBytes = static_cast<uint32_t>(stride * height);
    std::string out = "BM";
    PutLittleEndian(out, 14 + 40 + pixelBytes, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 14 + 40, 4);
    PutLittleEndian(out, 40, 4);
    PutLittleEndian(out, static_cast<uint32_t>(width), 4);
    PutLittleEndian(out, static_cast<uint32_t>(height), 4);
    PutLittleEndian(out, 1, 2);
    PutLittleEndian(out, static_cast<uint32_t>(bitsPerPixel), 2);
    for (int i = 0; i < 6; ++i)
        PutLittleEndian(out, 0, 4);  // BI_RGB, sizes, resolution, colour counts
    // A positive height in the header means bottom row first, so the rows are written from the
    // last to the first.
    for (int y = height - 1; y >= 0; --y) {
        std::string row = rows[static_cast<size_t>(y)];
        row.resize(static_cast<size_t>(stride), '\0');
        out += row;
    }
    return out;
}

}  // namespace testing_support
