// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gb18030.h"

#include <QTextCodec>

#include <cstring>

// Converts between QString and NUL-ended gb18030 fields of fixed size. The two writers and the
// reader share one codec, looked up on first use. Each writer sets the closing NUL itself, while
// the reader has fieldBytes() cut the field before it decodes.
static QTextCodec* gbCodec()
{
    static QTextCodec* codec = QTextCodec::codecForName("GB18030");
    return codec;
}

void toGb18030(const QString& text, char* dst, int maxBytes)
{
    if (!dst || maxBytes < 0)
        return;
    const QByteArray encoded = gbCodec()->fromUnicode(text);
    const int n = qMin(maxBytes, int(encoded.size()));
    std::memcpy(dst, encoded.constData(), size_t(n));
    dst[n] = '\0';
}

void toGb18030Whole(const QString& text, char* dst, int maxBytes)
{
    if (!dst || maxBytes < 0)
        return;
    QByteArray encoded;
    for (int i = 0; i < text.size();) {
        // A surrogate pair is encoded as one unit, since neither half is a character alone.
        const int len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray one = gbCodec()->fromUnicode(text.mid(i, len));
        // With maxBytes 3 and two two-byte characters, the second would make 4, so only the first
        // is kept.
        if (encoded.size() + one.size() > maxBytes)
            break;
        encoded += one;
        i += len;
    }
    std::memcpy(dst, encoded.constData(), size_t(encoded.size()));
    dst[encoded.size()] = '\0';
}

QByteArray fieldBytes(const char* field, int fieldSize)
{
    const void* nul = std::memchr(field, 0, size_t(fieldSize));
    const int n = nul ? int(static_cast<const char*>(nul) - field) : fieldSize;
    return QByteArray(field, n);
}

QString fromGb18030(const char* field, int fieldSize)
{
    const QByteArray bytes = fieldBytes(field, fieldSize);
    // gb18030 is ASCII below 0x80; most names and numbers are, and the codec opens a converter for
    // every call.
    bool ascii = true;
    // The cast matters where char is signed: bytes from 0x80 up would compare as negative.
    for (const char c : bytes)
        ascii = ascii && uchar(c) < 0x80;
    return ascii ? QString::fromLatin1(bytes) : gbCodec()->toUnicode(bytes);
}
