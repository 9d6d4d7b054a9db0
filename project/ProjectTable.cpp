// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/ProjectTable.h"

#include "app/Gb18030.h"
#include "datafiles/ProjectFile.h"

#include <QCoreApplication>
#include <QFileDevice>

#include <cstring>

ManagementResult ProjectTable::read(QFileDevice& file)
{
    char head[kTableOffset];
    if (!file.seek(0) || file.read(head, kTableOffset) != kTableOffset
        || file.read(reinterpret_cast<char*>(entries.data()), sizeof entries) != qint64(sizeof entries))
        return ManagementResult(ManagementResult::NotAProject, ManagementResult::Critical,
            QCoreApplication::translate("ProjectTable", "工程文件不完整，未做任何更改！"));
    header = QByteArray(head, kHeaderSize);
    std::memcpy(&block, head + kBlockOffset, sizeof block);
    le_int32 n;
    std::memcpy(&n, head + kCountOffset, sizeof n);
    count = n;
    if (!headerPasses(header))
        return ManagementResult(ManagementResult::NotAProject, ManagementResult::Critical,
            QCoreApplication::translate("ProjectTable", "不是有效的工程文件，未做任何更改！"));
    if (count < 0 || count > kMaxTestPoints)
        return ManagementResult(ManagementResult::BadTestedNum, ManagementResult::Critical,
            QCoreApplication::translate("ProjectTable", "工程文件的测点数量（%1）无效，未做任何更改！")
                .arg(count));
    return ManagementResult::success();
}

bool ProjectTable::headerPasses(const QByteArray& header)
{
    return ProjectFile::isValidHeader(header);
}

int ProjectTable::find(const QString& name) const
{
    for (int i = 0; i < count; ++i) {
        if (sameName(entryName(entries[size_t(i)]), name))
            return i;
    }
    return -1;
}

QString ProjectTable::entryName(const TestPointEntry& entry)
{
    return fromGb18030(entry.szName, int(sizeof entry.szName));
}

void ProjectTable::setEntryName(TestPointEntry& entry, const QString& name)
{
    toGb18030(name, entry.szName, kNameBytes);
    entry.szName[kNameBytes] = '\0'; // byte 33 of the entry, whatever the name's length
}

TestPointEntry ProjectTable::makeEntry(const QString& name)
{
    TestPointEntry e;
    std::memset(&e, 0, sizeof e);
    setEntryName(e, name);
    return e;
}

bool ProjectTable::sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
