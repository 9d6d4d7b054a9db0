// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/TestPointEntry.h"
#include "project/ManagementResult.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class ProjectFile;
class ProjectIo;
class XlsxReader;

// The way back of the Excel export: engineers fill in site data in the exported table and the
// edited 测试位置, 设计直径(mm) and 设计长度(m) cells go into the saved models whose test number
// the row carries. The result columns are not read: they are computed from the marks.
//
// A workbook must have the export's layout (the twelve titles in row 1). A cell equal to what the
// export writes for the current record changes nothing; anything a record cannot hold (a
// position longer than its 39 gb18030 bytes, a diameter or length that is not a number of 0 or
// more) refuses the whole import, so that nothing is applied halfway on bad input.
class ExcelImport {
public:
    struct Change {
        QString name; // the model (its table entry's name)
        int column = 0; // excelresult::Column
        QString field; // the column title
        QVariant from; // as the export shows it: text, integer mm, or metres
        QVariant to;
    };
    struct Plan {
        bool ok = false;
        QString error; // why the workbook was refused
        QVector<Change> changes; // in row order, columns left to right
        QStringList unmatched; // 测试编号 of rows that name no saved model
        QStringList models() const; // the names with a change, in order, each once
        QJsonArray changesJson() const;
        QJsonArray changesJson(const QStringList& models) const; // the changes of these models only
        QString summary() const; // one line per change, for the window's question
    };

    // Compares the workbook's rows with the saved models of the project file (which must have
    // been read; its models are read from its path).
    static Plan plan(const XlsxReader& book, const ProjectFile& project);

    struct ApplyResult {
        ManagementResult status;
        QStringList saved; // models written, in order
        // The entries as the saves left them (copy into the window's table): index and bytes.
        QVector<QPair<int, TestPointEntry>> entries;
    };
    // Writes the plan's changes, one model save each, on freshly read records, all under the
    // project's lock (a plan made under the same lock sees the table the saves find). Stops at the
    // first failure: saved lists what went in before it (the result is then PartlyDone), and the
    // message says which model failed and that the rest were left as they were.
    static ApplyResult apply(const QString& projectPath, const Plan& plan, ProjectIo* io = nullptr);
};
