#include "app/paint/png_file.h"

#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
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

// Row `y` as PNG wants it before compression: a filter byte (0, none) and the samples. False
// when the row is to be grey and is not (its samples are then not all written).
bool scanline(const QImage& image, int y, ColourType type, unsigned char* out) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    *out++ = 0;
    const int width = image.width();
    switch (type) {
    case Grey: {
        QRgb differ = 0;
        for (int x = 0; x < width; ++x) {
            differ |= (row[x] ^ (row[x] >> 8)) & 0xffff; // red − green, green − blue
            out[x] = static_cast<unsigned char>(row[x]);
        }
        return differ == 0;
    }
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
    return true;
}

int channels_of(ColourType type) {
    return type == Grey ? 1 : type == Rgb ? 3 : 4;
}

// zlib's memory for one stream (its state, window, hash chains and pending output: about
// 270 KiB at a 32 KiB window and memory level 8) in one block that the thread making the part
// allocates, so that a part compressed on another thread touches no fresh memory of its own
// (on a virtual machine each fresh page costs several microseconds). Beyond the block, the
// heap.
class ZlibMemory {
  public:
    static constexpr std::size_t kSize = 300 * 1024;
    ZlibMemory() : block_(new unsigned char[kSize]) {}

    static voidpf allocate(voidpf self, uInt items, uInt size) {
        auto& m = *static_cast<ZlibMemory*>(self);
        const std::size_t bytes = std::size_t{items} * size;
        const std::size_t at = (m.used_ + 15) & ~std::size_t{15};
        if (at + bytes <= kSize) {
            m.used_ = at + bytes;
            return m.block_.get() + at;
        }
        return std::calloc(items, size);
    }
    static void release(voidpf self, voidpf address) {
        auto& m = *static_cast<ZlibMemory*>(self);
        const auto* p = static_cast<unsigned char*>(address);
        if (p < m.block_.get() || p >= m.block_.get() + kSize)
            std::free(address);
    }
    void reset() { used_ = 0; }

  private:
    std::unique_ptr<unsigned char[]> block_;
    std::size_t used_ = 0;
};

// Rows [first, last) as a raw deflate stream, with the Adler-32 of the rows as fed: zlib's
// fastest level, fed a few rows at a time so that neither the rows nor the stream are held
// whole. A grey picture of thin lines is runs of white, which run-length matching finds at a
// fraction of the cost for a file a percent or two larger. The stream ends the last block when
// `last` is the picture's end, else it stops on a byte boundary with the last block left open,
// so that the next part's stream can follow it. Everything it works in is allocated with the
// part, by the thread that makes it.
struct Part {
    Part(const QImage& image, int first, int last) : first(first), last(last) {
        // Room for a batch of rows of any colour type: at most kChunk bytes, or one row.
        const std::size_t stride = 1 + static_cast<std::size_t>(image.width()) * 4;
        rows.resize(std::max(kChunk, stride));
        // Room for the part at once: growing it would copy it to fresh pages.
        bytes.reserve(stride * static_cast<std::size_t>(last - first) / 2 + 1024);
    }
    static constexpr std::size_t kChunk = 32 * 1024;
    int first, last;
    std::vector<unsigned char> rows;
    std::array<unsigned char, kChunk> buffer;
    ZlibMemory zlib;
    std::vector<unsigned char> bytes;
    uLong adler = adler32(0, nullptr, 0);
    uLong length = 0;
    bool ok = false;
};

void compress_part(const QImage& image, ColourType type, Part& part, std::atomic<bool>& not_grey) {
    const std::size_t stride = 1 + static_cast<std::size_t>(image.width()) * channels_of(type);
    const std::size_t rows_at_once = std::max<std::size_t>(1, Part::kChunk / stride);
    part.bytes.clear();
    part.adler = adler32(0, nullptr, 0);
    part.length = 0;
    part.ok = false;
    part.zlib.reset();

    z_stream z{};
    z.zalloc = &ZlibMemory::allocate;
    z.zfree = &ZlibMemory::release;
    z.opaque = &part.zlib;
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, type == Grey ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    const bool end = part.last == image.height();
    int result = Z_OK;
    for (int y = part.first; y < part.last && result == Z_OK;) {
        std::size_t n = 0;
        for (; n < rows_at_once && y < part.last; ++n, ++y)
            if (!scanline(image, y, type, part.rows.data() + n * stride))
                not_grey.store(true, std::memory_order_relaxed);
        if (not_grey.load(std::memory_order_relaxed)) { // found here or by the other part
            deflateEnd(&z);
            return;
        }
        const auto fed = static_cast<uInt>(n * stride);
        part.adler = adler32(part.adler, part.rows.data(), fed);
        part.length += fed;
        z.next_in = part.rows.data();
        z.avail_in = fed;
        const int flush = y < part.last ? Z_NO_FLUSH : end ? Z_FINISH : Z_SYNC_FLUSH;
        do {
            z.next_out = part.buffer.data();
            z.avail_out = static_cast<uInt>(part.buffer.size());
            result = deflate(&z, flush);
            part.bytes.insert(part.bytes.end(), part.buffer.data(),
                              part.buffer.data() + (part.buffer.size() - z.avail_out));
        } while (result == Z_OK && (z.avail_out == 0 || z.avail_in > 0 || flush == Z_FINISH));
    }
    deflateEnd(&z);
    part.ok = end ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR;
}

// The compressed rows, as `type` unless that is Grey and some pixel is not grey: then as Rgb,
// and `type` says so. A picture of some size is compressed in two parts at once, the lower on
// another core: each part's stream on its own (no match reaches back into the other part), the
// first stopping on a byte boundary, so that the two follow each other as one stream and
// decode to the same rows. Grey is found out as the rows are compressed: most pictures are
// grey, and a picture that is not is compressed again in colour.
struct Compressed {
    std::vector<std::unique_ptr<Part>> parts;
    uLong adler = 0;
};

std::optional<Compressed> compress_rows(const QImage& image, ColourType& type) {
    const int height = image.height();
    const int split =
        height >= 128 && std::thread::hardware_concurrency() > 1 ? height / 2 : height;
    Compressed c;
    c.parts.push_back(std::make_unique<Part>(image, 0, split));
    if (split < height)
        c.parts.push_back(std::make_unique<Part>(image, split, height));
    for (;;) {
        std::atomic<bool> not_grey{false};
        std::jthread other;
        if (c.parts.size() > 1) {
            try {
                other = std::jthread([&image, type, &lower = *c.parts[1], &not_grey] {
                    compress_part(image, type, lower, not_grey);
                });
            } catch (const std::system_error&) {
                // No thread to be had: one part after the other.
                compress_part(image, type, *c.parts[1], not_grey);
            }
        }
        compress_part(image, type, *c.parts[0], not_grey);
        if (other.joinable())
            other.join();
        if (!not_grey.load())
            break;
        type = Rgb;
    }
    c.adler = c.parts[0]->adler;
    for (std::size_t i = 1; i < c.parts.size(); ++i)
        c.adler =
            adler32_combine(c.adler, c.parts[i]->adler, static_cast<z_off_t>(c.parts[i]->length));
    for (const auto& p : c.parts)
        if (!p->ok)
            return std::nullopt;
    return c;
}

} // namespace

QByteArray png_bytes(const QImage& source) {
    if (source.isNull())
        return {};
    const bool alpha = source.hasAlphaChannel();
    const QImage image =
        source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    ColourType type = alpha ? Rgba : Grey;
    const std::optional<Compressed> rows = compress_rows(image, type);
    if (!rows)
        return {};

    QByteArray out;
    // Room for the whole file at once: growing it would copy it to fresh pages.
    std::size_t compressed = 0;
    for (const auto& p : rows->parts)
        compressed += p->bytes.size();
    out.reserve(qsizetype(compressed) + 4096);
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

    // The image data as one chunk: zlib's header (deflate, a 32 KiB window, the fastest
    // level), the parts' streams, the Adler-32 of all the rows.
    const qsizetype idat_at = out.size();
    put_u32(out, 0);
    out.append("IDAT", 4);
    out.append(char(0x78));
    out.append(char(0x01));
    for (const auto& p : rows->parts)
        out.append(reinterpret_cast<const char*>(p->bytes.data()), qsizetype(p->bytes.size()));
    put_u32(out, static_cast<std::uint32_t>(rows->adler));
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
