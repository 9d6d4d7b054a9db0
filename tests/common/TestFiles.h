// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files and bytes for the tests: whole files read and written, their hash, a reader run over
// bytes held in memory, the raw bytes of a stored structure, a model block made unreadable.

#include "datafiles/ProjectFile.h"
#include "datafiles/ProjectInfoBlock.h"

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstring>

namespace testfiles {

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// SHA-1 of the file, to see that a command left it alone.
inline QByteArray sha1Of(const QString& path)
{
    return QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha1);
}

// A generated file (anything with write(path)) as dir/name; the test cannot go on without it.
template <typename Generator>
QString writeGenerated(const QTemporaryDir& dir, const QString& name, const Generator& gen)
{
    const QString path = dir.filePath(name);
    if (!gen.write(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// reader.read() over bytes in memory, as from a file.
template <typename Reader> auto readBytes(Reader& reader, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return reader.read(buffer);
}

// The bytes of a stored structure, for comparing byte for byte.
template <typename T> QByteArray bytesOf(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), int(sizeof value));
}

// Puts a sample count past 8192 into the model record of the project's entry index: its block
// cannot be read.
inline bool damageModel(const QString& project, int index)
{
    ProjectFile p;
    if (!p.read(project))
        return false;
    QFile f(project);
    const quint32 n = 100000;
    return f.open(QIODevice::ReadWrite) && f.seek(p.entry(index).nModelOffset)
        && f.write(reinterpret_cast<const char*>(&n), 4) == 4;
}

// The saved model of name in the project at path as it stands now (empty when it cannot be read).
inline ProjectFile::ModelBlock storedModel(const QString& project, const QString& name)
{
    ProjectFile p;
    ProjectFile::ModelBlock block;
    if (!p.read(project) || !p.readModel(name, block))
        return ProjectFile::ModelBlock();
    return block;
}

// Two model blocks hold the same record and values.
inline bool sameBlock(const ProjectFile::ModelBlock& a, const ProjectFile::ModelBlock& b)
{
    return bytesOf(a.record) == bytesOf(b.record) && a.values == b.values;
}

// A project information block with the program's reset values.
inline ProjectInfoBlock defaultBlock()
{
    ProjectInfoBlock block;
    std::memset(&block, 0, sizeof block);
    block.reset();
    return block;
}

} // namespace testfiles
