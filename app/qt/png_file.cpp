#include "app/qt/png_file.h"

#include "app/qt/side_thread.h"

#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace tamsel {

namespace {

constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

enum ColourType : unsigned char { Grey = 0, Rgb = 2, Rgba = 6 };

void put_u32(QByteArray& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(bytes, 4);
}

// One chunk: length, type, data and the CRC of type and data.
void put_chunk(QByteArray& out, const char type[4], const unsigned char* data, std::size_t size) {
    put_u32(out, static_cast<std::uint32_t>(size));
    const qsizetype type_at = out.size();
    out.append(type, 4);
    if (size > 0)
        out.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto* crc_from = reinterpret_cast<const Bytef*>(out.constData() + type_at);
    put_u32(out, static_cast<std::uint32_t>(crc32(0, crc_from, static_cast<uInt>(size + 4))));
}

bool all_grey(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QRgb differ = 0;
        for (int x = 0; x < image.width(); ++x)
            differ |= (row[x] ^ (row[x] >> 8)) & 0xffff; // red − green, green − blue
        if (differ != 0)
            return false;
    }
    return true;
}

// Row `y` as PNG wants it before compression: a filter byte (0, none) and the samples.
void scanline(const QImage& image, int y, ColourType type, unsigned char* out) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    *out++ = 0;
    const int width = image.width();
    switch (type) {
    case Grey:
        for (int x = 0; x < width; ++x)
            out[x] = static_cast<unsigned char>(row[x]);
        break;
    case Rgb:
        for (int x = 0; x < width; ++x, out += 3) {
            out[0] = static_cast<unsigned char>(qRed(row[x]));
            out[1] = static_cast<unsigned char>(qGreen(row[x]));
            out[2] = static_cast<unsigned char>(qBlue(row[x]));
        }
        break;
    case Rgba:
        for (int x = 0; x < width; ++x, out += 4) {
            out[0] = static_cast<unsigned char>(qRed(row[x]));
            out[1] = static_cast<unsigned char>(qGreen(row[x]));
            out[2] = static_cast<unsigned char>(qBlue(row[x]));
            out[3] = static_cast<unsigned char>(qAlpha(row[x]));
        }
        break;
    }
}

// Rows [first, last) as a raw deflate stream appended to `out`, with the Adler-32 of the rows as
// fed: zlib's fastest level, fed a few rows at a time so that neither the rows nor the stream are
// held whole (fresh memory costs a page fault per 4 KiB, which on a small picture is as much as
// the compression). A grey picture of thin lines is runs of white, which run-length matching
// finds at a fraction of the cost for a file a percent or two larger. The stream ends the last
// block when `last` is the picture's end, else it stops on a byte boundary with the last block
// left open, so that the next part's stream can follow it.
struct Part {
    std::vector<unsigned char> bytes;
    uLong adler = adler32(0, nullptr, 0);
    uLong length = 0;
    bool ok = false;
};

void compress_part(const QImage& image, ColourType type, int first, int last, Part& part) {
    const int channels = type == Grey ? 1 : type == Rgb ? 3 : 4;
    const std::size_t stride = 1 + static_cast<std::size_t>(image.width()) * channels;
    constexpr std::size_t kChunk = 32 * 1024;
    const std::size_t rows_at_once = std::max<std::size_t>(1, kChunk / stride);
    std::vector<unsigned char> rows(stride * rows_at_once);
    std::vector<unsigned char> buffer(kChunk);
    // Room for the part at once: growing it would copy it to fresh pages.
    part.bytes.reserve(stride * static_cast<std::size_t>(last - first) / 2 + 1024);

    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, type == Grey ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    const bool end = last == image.height();
    int result = Z_OK;
    for (int y = first; y < last && result == Z_OK;) {
        std::size_t n = 0;
        for (; n < rows_at_once && y < last; ++n, ++y)
            scanline(image, y, type, rows.data() + n * stride);
        const auto fed = static_cast<uInt>(n * stride);
        part.adler = adler32(part.adler, rows.data(), fed);
        part.length += fed;
        z.next_in = rows.data();
        z.avail_in = fed;
        const int flush = y < last ? Z_NO_FLUSH : end ? Z_FINISH : Z_SYNC_FLUSH;
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&z, flush);
            part.bytes.insert(part.bytes.end(), buffer.data(),
                              buffer.data() + (buffer.size() - z.avail_out));
        } while (result == Z_OK && (z.avail_out == 0 || z.avail_in > 0 || flush == Z_FINISH));
    }
    deflateEnd(&z);
    part.ok = end ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR;
}

// The compressed rows as a zlib stream, appended to `out`. A picture of some size is compressed
// in two parts at once, the lower on another core: each part's stream on its own (no match
// reaches back into the other part), the first stopping on a byte boundary, so that the two
// follow each other as one stream and decode to the same rows.
bool compress_rows(const QImage& image, ColourType type, QByteArray& out) {
    const int height = image.height();
    int split = height >= 128 && std::thread::hardware_concurrency() > 1 ? height / 2 : height;
    Part upper, lower;
    SideThread other;
    if (split < height) {
        try {
            other = SideThread([&image, type, split, height, &lower] {
                compress_part(image, type, split, height, lower);
            });
        } catch (const std::system_error&) {
            split = height; // no thread to be had: in one part
        }
    }
    compress_part(image, type, 0, split, upper);
    uLong adler = upper.adler;
    if (other.joinable()) {
        other.join();
        adler = adler32_combine(upper.adler, lower.adler, static_cast<z_off_t>(lower.length));
    }
    if (!upper.ok || (split < height && !lower.ok))
        return false;
    // zlib's header: deflate, a 32 KiB window, the fastest level.
    out.append(char(0x78));
    out.append(char(0x01));
    out.append(reinterpret_cast<const char*>(upper.bytes.data()), qsizetype(upper.bytes.size()));
    out.append(reinterpret_cast<const char*>(lower.bytes.data()), qsizetype(lower.bytes.size()));
    put_u32(out, static_cast<std::uint32_t>(adler));
    return true;
}

} // namespace

QByteArray png_bytes(const QImage& source) {
    if (source.isNull())
        return {};
    const bool alpha = source.hasAlphaChannel();
    const QImage image =
        source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const ColourType type = alpha ? Rgba : all_grey(image) ? Grey : Rgb;

    QByteArray out;
    // Room for the whole file at once: growing it would copy it to fresh pages.
    const int channels = type == Grey ? 1 : type == Rgb ? 3 : 4;
    out.reserve(qsizetype(image.width()) * image.height() * channels / 2 + 4096);
    out.append(reinterpret_cast<const char*>(kSignature.data()), kSignature.size());

    QByteArray header;
    put_u32(header, static_cast<std::uint32_t>(image.width()));
    put_u32(header, static_cast<std::uint32_t>(image.height()));
    const char rest[5] = {8, static_cast<char>(type), 0, 0,
                          0}; // depth, type, methods, no interlace
    header.append(rest, 5);
    put_chunk(out, "IHDR", reinterpret_cast<const unsigned char*>(header.constData()), 13);

    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray phys;
        put_u32(phys, static_cast<std::uint32_t>(image.dotsPerMeterX()));
        put_u32(phys, static_cast<std::uint32_t>(image.dotsPerMeterY()));
        phys.append(char(1)); // the unit is the metre
        put_chunk(out, "pHYs", reinterpret_cast<const unsigned char*>(phys.constData()), 9);
    }

    // The image data as one chunk: its length is filled in once the stream is complete.
    const qsizetype idat_at = out.size();
    put_u32(out, 0);
    out.append("IDAT", 4);
    if (!compress_rows(image, type, out))
        return {};
    const qsizetype length = out.size() - idat_at - 8;
    QByteArray length_bytes;
    put_u32(length_bytes, static_cast<std::uint32_t>(length));
    std::memcpy(out.data() + idat_at, length_bytes.constData(), 4);
    const auto* crc_from = reinterpret_cast<const Bytef*>(out.constData() + idat_at + 4);
    put_u32(out, static_cast<std::uint32_t>(crc32(0, crc_from, static_cast<uInt>(length + 4))));
    put_chunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace tamsel
