// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectTable.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>

// Reads the head of a project file for the writers and finds test points in it. open() passes the
// opened file to read(), which parses a copy of the bytes through ProjectFile and fills the
// members only after the last check, so a refused file leaves them as they were. Lookups put the
// wanted name through the same conversion as a stored entry and then compare without regard to
// case.
ManagementResult ProjectTable::read(QFileDevice& file)
{
    // The writers need the whole head; the reader would take what a short file lacks as zeros.
    QByteArray head(int(ProjectFile::kModelsOffset), '\0');
    if (!file.seek(0) || file.read(head.data(), head.size()) != head.size())
        return ManagementResult(ManagementResult::NotAProject, ManagementResult::Critical,
            QCoreApplication::translate("ProjectTable", "工程文件不完整，未做任何更改！"));
    QBuffer buffer(&head);
    buffer.open(QIODevice::ReadOnly);
    ProjectFile project;
    const FileResult r = project.read(buffer);
    if (!r.ok()) {
        le_int32 n;
        // Taken from the raw bytes, since the failed parse leaves no count to show in the text.
        std::memcpy(&n, head.constData() + ProjectFile::kTestedNumOffset, sizeof n);
        return ManagementResult(ManagementResult::BadTestedNum, ManagementResult::Critical,
            QCoreApplication::translate("ProjectTable", "工程文件的测点数量（%1）无效，未做任何更改！")
                .arg(qint32(n)));
    }
    if (!project.isValid())
        return ManagementResult(ManagementResult::NotAProject, ManagementResult::Critical,
            QCoreApplication::translate("ProjectTable", "不是有效的工程文件，未做任何更改！"));
    header = project.header();
    block = project.block();
    count = project.testedNum();
    // The unused entries are copied too; find() looks only at the first count of them.
    std::copy_n(project.entries(), kMaxTestPoints, entries.begin());
    return ManagementResult::success();
}

ManagementResult ProjectTable::open(QFile& file, QIODevice::OpenMode mode)
{
    if (!file.open(mode))
        return ManagementResult(ManagementResult::OpenFailed, ManagementResult::Silent,
            QCoreApplication::translate("ProjectTable", "打开工程文件失败：%1").arg(file.fileName()));
    return read(file);
}

int ProjectTable::find(const QString& name) const
{
    // Converted once, before the loop. Of two entries with the same name the lower index wins.
    const QString stored = storedName(name);
    for (int i = 0; i < count; ++i) {
        if (sameName(ProjectFile::entryName(entries[size_t(i)]), stored))
            return i;
    }
    return -1;
}

QString ProjectTable::storedName(const QString& name)
{
    // Going through an entry and back applies its length limit, so an overlong name still matches
    // the shortened one on file.
    return ProjectFile::entryName(ProjectFile::makeEntry(name));
}

bool ProjectTable::named(const TestPointEntry& entry, const QString& name)
{
    return sameName(ProjectFile::entryName(entry), storedName(name));
}

bool ProjectTable::sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
