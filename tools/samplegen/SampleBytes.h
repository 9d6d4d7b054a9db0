// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every sample writer shares: little-endian numbers put into a byte image, and the image
// written out as a file.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>

namespace samplegen {

inline void putInt32(QByteArray& out, int offset, std::int32_t v)
{
    const auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i)
        out[offset + i] = char((u >> (8 * i)) & 0xff);
}

// bytes as the file at path (its folder made first); error says why when it cannot be written.
inline bool writeSampleFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace samplegen
