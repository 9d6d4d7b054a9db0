// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/TestPointName.h"

#include "datafiles/TestDataFile.h"

#include <QCoreApplication>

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
