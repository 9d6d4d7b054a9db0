// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/TestPointName.h"

#include "datafiles/ProjectFile.h"
#include "datafiles/TestDataFile.h"

#include <QCoreApplication>
#include <QTextCodec>

// Decides whether a name can serve as a data file's base name and fit the table's name field; an
// empty text means accepted, otherwise it is the refusal to show.
QString TestPointName::problem(const QString& name)
{
    if (name.isEmpty())
        return QCoreApplication::translate("TestPointName", "测点编号不能为空！");
    if (!TestDataFile::isSafeName(name))
        return QCoreApplication::translate("TestPointName",
            "测点编号【%1】不能用作文件名：不能含有“/”、“\\”、“..”或空字符，"
            "也不能以“.”开头。未做任何更改！")
            .arg(QString(name).replace(QChar(0), QLatin1String("\\0")));
    return QString();
}

// Counts encoded bytes, not characters: a common Chinese character takes two bytes in GB18030, so
// sixteen of them need 32.
bool TestPointName::fitsTable(const QString& name)
{
    static QTextCodec* gb = QTextCodec::codecForName("GB18030");
    return gb->fromUnicode(name).size() <= ProjectFile::kMaxEntryNameBytes;
}

QString TestPointName::newNameProblem(const QString& name)
{
    const QString unsafe = problem(name);
    if (!unsafe.isEmpty())
        return unsafe;
    if (!fitsTable(name))
        return QCoreApplication::translate(
            "TestPointName", "测点编号【%1】超过了工程文件所能保存的%2字节，未做任何更改！")
            .arg(name)
            .arg(ProjectFile::kMaxEntryNameBytes);
    return QString();
}
