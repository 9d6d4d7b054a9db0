// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/PagePng.h"

#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace pagepng {

namespace {

void appendChunk(QByteArray& out, const char type[4], const QByteArray& data)
{
    uchar length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    out.append(reinterpret_cast<const char*>(length), 4);
    const int start = out.size();
    out.append(type, 4);
    out.append(data);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(out.constData() + start), uInt(out.size() - start));
    uchar crcBytes[4];
    qToBigEndian<quint32>(quint32(crc), crcBytes);
    out.append(reinterpret_cast<const char*>(crcBytes), 4);
}

QByteArray be32(quint32 v)
{
    uchar b[4];
    qToBigEndian<quint32>(v, b);
    return QByteArray(reinterpret_cast<const char*>(b), 4);
}

} // namespace

QByteArray encode(const QImage& source)
{
    if (source.isNull())
        return QByteArray();
    // The renderer draws into RGB32 (0xffRRGGBB words): read those directly, anything else
    // through a conversion.
    const bool words = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    const QImage image = words || source.format() == QImage::Format_RGB888
        ? source
        : source.convertToFormat(QImage::Format_RGB888);
    const int w = image.width(), h = image.height();
    const size_t rowBytes = size_t(w) * 3;
    std::vector<uchar> rows[2] = {std::vector<uchar>(rowBytes), std::vector<uchar>(rowBytes)};

    // Filtered rows: a filter byte, then the row (1 Sub, 2 Up).
    std::vector<uchar> filtered((rowBytes + 1) * size_t(h));
    // (rows alternate between the two buffers, so the previous row stays readable)
    const uchar* previous = nullptr;
    for (int y = 0; y < h; ++y) {
        const uchar* row = image.constScanLine(y);
        if (words) {
            uchar* rgb = rows[y & 1].data();
            const QRgb* px = reinterpret_cast<const QRgb*>(row);
            for (int x = 0; x < w; ++x) {
                rgb[3 * x] = uchar(qRed(px[x]));
                rgb[3 * x + 1] = uchar(qGreen(px[x]));
                rgb[3 * x + 2] = uchar(qBlue(px[x]));
            }
            row = rgb;
        }
        uchar* out = &filtered[(rowBytes + 1) * size_t(y)];
        // A row equal to the one above (most of the paper) is all zeros with Up; any other row
        // goes with Sub, which turns the runs of one colour along it into zeros.
        if (previous && std::memcmp(row, previous, rowBytes) == 0) {
            out[0] = 2;
            std::memset(out + 1, 0, rowBytes);
        } else {
            out[0] = 1;
            std::memcpy(out + 1, row, 3);
            for (size_t i = 3; i < rowBytes; ++i)
                out[1 + i] = uchar(row[i] - row[i - 3]);
        }
        previous = row;
    }

    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return QByteArray();
    QByteArray compressed;
    compressed.resize(int(deflateBound(&z, uLong(filtered.size()))));
    z.next_in = filtered.data();
    z.avail_in = uInt(filtered.size());
    z.next_out = reinterpret_cast<Bytef*>(compressed.data());
    z.avail_out = uInt(compressed.size());
    const int rc = deflate(&z, Z_FINISH);
    const uLong produced = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        return QByteArray();
    compressed.resize(int(produced));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr = be32(quint32(w)) + be32(quint32(h));
    ihdr.append(char(8)); // bit depth
    ihdr.append(char(2)); // colour type RGB
    ihdr.append(char(0)); // deflate
    ihdr.append(char(0)); // adaptive filtering
    ihdr.append(char(0)); // no interlace
    appendChunk(png, "IHDR", ihdr);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray phys = be32(quint32(image.dotsPerMeterX())) + be32(quint32(image.dotsPerMeterY()));
        phys.append(char(1)); // the unit is the metre
        appendChunk(png, "pHYs", phys);
    }
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace pagepng
