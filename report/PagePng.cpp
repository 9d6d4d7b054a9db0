// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/PagePng.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QVector>
#include <QtEndian>

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstring>
#include <vector>

namespace pagepng {

namespace {

// Colours to palette indexes: an open-addressed table, most lookups answered by the last colour
// (pages are runs).
class Palette {
public:
    Palette() { m_keys.fill(kEmpty); }
    // The index of c, added when new; -1 when the palette is full.
    int index(QRgb c)
    {
        if (c == m_last)
            return m_lastIndex;
        std::size_t slot = (c * 2654435761u) >> 22; // 10 bits
        while (m_keys[slot] != kEmpty && m_keys[slot] != c)
            slot = (slot + 1) & (kSlots - 1);
        if (m_keys[slot] == kEmpty) {
            if (m_colours.size() == 256)
                return -1;
            m_keys[slot] = c;
            m_values[slot] = m_colours.size();
            m_colours.append(c);
        }
        m_last = c;
        m_lastIndex = m_values[slot];
        return m_lastIndex;
    }
    const QVector<QRgb>& colours() const { return m_colours; }

private:
    static constexpr std::size_t kSlots = 1024;
    static constexpr QRgb kEmpty = 0; // never a key: every key is opaque
    std::array<QRgb, kSlots> m_keys;
    std::array<int, kSlots> m_values{};
    QVector<QRgb> m_colours;
    QRgb m_last = kEmpty;
    int m_lastIndex = -1;
};

// The first pixel at or after x that is not v (w when there is none): pages are long runs.
inline int runEnd(const QRgb* src, int x, int w, QRgb v)
{
#if defined(__SSE2__)
    const __m128i key = _mm_set1_epi32(int(v));
    for (; x + 8 <= w; x += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 4));
        const int same
            = _mm_movemask_epi8(_mm_cmpeq_epi32(a, key)) | (_mm_movemask_epi8(_mm_cmpeq_epi32(b, key)) << 16);
        if (same != -1)
            return x + (__builtin_ctz(~unsigned(same)) >> 2);
    }
#endif
    while (x < w && src[x] == v)
        ++x;
    return x;
}

// Antialiased text alone can use all 256 greys: odd greys take their even neighbour (a step of
// 1/255, invisible), leaving room for the other colours.
inline QRgb pageColour(QRgb raw)
{
    const QRgb c = raw | 0xff000000u;
    const uint v = qRed(c);
    if (v == uint(qGreen(c)) && v == uint(qBlue(c)) && v != 255)
        return qRgb(int(v & ~1u), int(v & ~1u), int(v & ~1u));
    return c;
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    uchar head[8];
    qToBigEndian<quint32>(quint32(data.size()), head);
    std::memcpy(head + 4, type, 4);
    png.append(reinterpret_cast<const char*>(head), 8);
    png.append(data);
    uLong crc = crc32(0L, head + 4, 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    uchar tail[4];
    qToBigEndian<quint32>(quint32(crc), tail);
    png.append(reinterpret_cast<const char*>(tail), 4);
}

QByteArray be32(quint32 a, quint32 b)
{
    QByteArray out(8, '\0');
    qToBigEndian<quint32>(a, out.data());
    qToBigEndian<quint32>(b, out.data() + 4);
    return out;
}

QByteArray viaQt(const QImage& image)
{
    const QImage indexed
        = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(70); // zlib level 2
    return writer.write(indexed) ? bytes : QByteArray();
}

} // namespace

QByteArray encode(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        return viaQt(image.convertToFormat(QImage::Format_RGB32));
    const int w = image.width(), h = image.height();
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return QByteArray();
    QByteArray idat;
    idat.resize(int(deflateBound(&z, uLong(h) * uLong(w + 1))));
    z.next_out = reinterpret_cast<Bytef*>(idat.data());
    z.avail_out = uInt(idat.size());
    Palette palette;
    QByteArray row(w + 1, '\0'); // filter byte 0 (none), then the indexes
    uchar* dst = reinterpret_cast<uchar*>(row.data()) + 1;
    const std::vector<QRgb> whiteRow(std::size_t(w), qRgb(255, 255, 255));
    int white = -1;
    bool fits = true;
    for (int y = 0; y < h && fits; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::memcmp(src, whiteRow.data(), whiteRow.size() * sizeof(QRgb)) == 0) {
            // Most rows of a page: one memset.
            if (white < 0)
                white = palette.index(qRgb(255, 255, 255));
            std::memset(dst, white, std::size_t(w));
        } else {
            // A row is runs of one colour: map each run once.
            for (int x = 0; x < w && fits;) {
                const QRgb raw = src[x];
                const int end = runEnd(src, x + 1, w, raw);
                const int i = palette.index(pageColour(raw));
                fits = i >= 0;
                std::memset(dst + x, i, std::size_t(end - x));
                x = end;
            }
        }
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = uInt(row.size());
        if (fits && deflate(&z, y + 1 == h ? Z_FINISH : Z_NO_FLUSH) != (y + 1 == h ? Z_STREAM_END : Z_OK))
            fits = false;
    }
    const uLong compressed = z.total_out;
    deflateEnd(&z);
    if (!fits)
        return viaQt(image);
    idat.truncate(int(compressed));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr = be32(quint32(w), quint32(h));
    ihdr.append("\x08\x03\x00\x00\x00", 5); // 8 bits, palette, deflate, no filter, no interlace
    appendChunk(png, "IHDR", ihdr);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray phys = be32(quint32(image.dotsPerMeterX()), quint32(image.dotsPerMeterY()));
        phys.append('\x01'); // per metre
        appendChunk(png, "pHYs", phys);
    }
    QByteArray plte;
    for (QRgb c : palette.colours()) {
        plte.append(char(qRed(c)));
        plte.append(char(qGreen(c)));
        plte.append(char(qBlue(c)));
    }
    appendChunk(png, "PLTE", plte);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace pagepng
