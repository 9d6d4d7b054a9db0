// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ExcelImport.h"

#include "base/Gb18030.h"
#include "datafiles/ProjectFile.h"
#include "datafiles/ProjectLock.h"
#include "project/ModelManager.h"
#include "project/ProjectIo.h"
#include "report/ExcelResultTable.h"
#include "report/XlsxReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QTextCodec>

#include <cmath>

using namespace excelresult;

namespace {

// ExcelImport is not a QObject, so the translation context is given by hand; it has to match the
// one in the translation files.
QString tr(const char* text)
{
    return QCoreApplication::translate("ExcelImport", text);
}

constexpr int kMaxPosBytes = 39; // szTestPos is 40 bytes with its NUL

// A numeric cell as the client may leave it: a number, or a text holding one.
bool cellNumber(const XlsxReader& book, int row, int column, double* out)
{
    const QVariant v = book.cell(row, column);
    bool ok = v.userType() == QMetaType::Double;
    // A blank cell does not parse and so is refused, not read as 0. " 1200 " gives 1200. The
    // parser also takes "nan" and "inf", which is why the next test is needed. On failure *out is
    // left alone.
    double d = ok ? v.toDouble() : v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

QString cellName(int row, int column)
{
    // Both arguments are 0-based: row 2, column 3 gives "D3", the name the user sees in the
    // spreadsheet.
    return ExcelEngineNew::columnName(column + 1) + QString::number(row + 1);
}

QJsonValue jsonOf(const QVariant& v)
{
    return QJsonValue::fromVariant(v);
}

} // namespace

QStringList ExcelImport::Plan::models() const
{
    QStringList names;
    // A model may have up to three changes; the name is taken at the first. apply() saves the
    // models in this order.
    for (const Change& c : changes)
        if (!names.contains(c.name))
            names << c.name;
    return names;
}

QJsonArray ExcelImport::Plan::changesJson() const
{
    return changesJson(models());
}

QJsonArray ExcelImport::Plan::changesJson(const QStringList& of) const
{
    QJsonArray out;
    // Names are compared exactly. The list apply() returns as saved has the same spelling, so it
    // can be passed here to get just the changes that went in.
    for (const Change& c : changes)
        if (of.contains(c.name))
            out.append(QJsonObject{
                {"name", c.name}, {"field", c.field}, {"from", jsonOf(c.from)}, {"to", jsonOf(c.to)}});
    return out;
}

QString ExcelImport::Plan::summary() const
{
    QStringList lines;
    for (const Change& c : changes) {
        // Lengths get three decimals, 12.5 as "12.500", so that both sides of the arrow look as
        // they do in the table.
        const auto shown = [&](const QVariant& v) {
            return c.column == ColDesignLen ? QString::number(v.toDouble(), 'f', 3) : v.toString();
        };
        // A single arg() call with all four texts replaces them in one pass, so a "%1" inside a
        // model name or a position is not filled in by mistake.
        lines << tr("%1：%2 “%3” → “%4”").arg(c.name, c.field, shown(c.from), shown(c.to));
    }
    return lines.join(QLatin1Char('\n'));
}

// Reads and compares without writing. Only the last lines set ok, so each earlier return leaves it
// false with error filled; changes may then already hold entries of earlier rows. apply() does not
// look at ok, so the caller has to.
ExcelImport::Plan ExcelImport::plan(const XlsxReader& book, const ProjectFile& project)
{
    Plan plan;
    const QStringList titles = columnTitles();
    for (int c = 0; c < titles.size(); ++c) {
        // Spaces around a title are tolerated, a different title or order is not. Columns to the
        // right of the known ones are not looked at.
        if (book.text(0, c).trimmed() != titles[c]) {
            plan.error = tr("工作簿不是导出的成果表格式：第1行应依次为“%1”。")
                             .arg(titles.join(QStringLiteral("”“")));
            return plan;
        }
    }
    QTextCodec* gb = QTextCodec::codecForName("GB18030");
    // The project file is opened once; each row looks its model up in the table's index.
    QFile file(project.path());
    if (!file.open(QIODevice::ReadOnly)) {
        plan.error = tr("无法读取工程文件：%1").arg(project.path());
        return plan;
    }
    QHash<QString, int> seen; // model name (lower case) -> row
    for (int row = 1; row < book.rowCount(); ++row) {
        const QString testNo = book.text(row, ColTestNo).trimmed();
        if (testNo.isEmpty())
            continue; // an empty line, or one the client added below the table
        const int index = project.findEntry(testNo);
        // A row without a saved model is reported in unmatched and does not stop the import of the
        // others.
        if (index < 0 || !project.entry(index).bHasModel) {
            plan.unmatched << testNo;
            continue;
        }
        // The name comes from the table entry, not from the cell, so changes carry the project's
        // own spelling.
        const QString name = ProjectFile::entryName(project.entry(index));
        const QString key = name.toLower();
        // Two rows for one model could ask for different values, and neither has precedence. The
        // stored rows are 0-based, hence the + 1 for the message.
        if (seen.contains(key)) {
            plan.error = tr("模型【%1】在第%2行和第%3行出现了两次，未导入任何更改。")
                             .arg(name)
                             .arg(seen.value(key) + 1)
                             .arg(row + 1);
            return plan;
        }
        seen.insert(key, row);
        ProjectFile::ModelBlock model;
        const FileResult read = project.readModelAt(file, index, model, false);
        if (!read) {
            plan.error = tr("无法读取模型【%1】：%2").arg(name, read.message());
            return plan;
        }
        const ModelRecord& rec = model.record;
        const auto add = [&](int column, const QVariant& from, const QVariant& to) {
            plan.changes.append(Change{name, column, titles[column], from, to});
        };

        // Not trimmed, unlike the test number: an added space counts as an edit of the position.
        const QString pos = book.text(row, ColTestPos);
        const QString oldPos = fromGb18030(rec.szTestPos, int(sizeof rec.szTestPos));
        if (pos != oldPos) {
            // The limit is in encoded bytes, not characters: 19 ideographs of two bytes make 38
            // and fit, 20 make 40 and are refused.
            if (gb->fromUnicode(pos).size() > kMaxPosBytes) {
                plan.error = tr("单元格%1的测试位置过长（最多%2字节），未导入任何更改。")
                                 .arg(cellName(row, ColTestPos))
                                 .arg(kMaxPosBytes);
                return plan;
            }
            add(ColTestPos, oldPos, pos);
        }

        double d = 0.0;
        // 4294967295 is the largest value of the 32 bits it is stored in. The floor test refuses
        // fractions: 1200.5 differs from 1200. The cell is checked whether or not it was edited,
        // so a blank one refuses the import too.
        if (!cellNumber(book, row, ColDiameter, &d) || d < 0.0 || d > 4294967295.0 || d != std::floor(d)) {
            plan.error = tr("单元格%1的设计直径(mm)不是0或更大的整数，未导入任何更改。")
                             .arg(cellName(row, ColDiameter));
            return plan;
        }
        // Going through uint32 reads a value with the top bit set as a large number, not a
        // negative one.
        const qint64 oldDiameter = std::uint32_t(rec.nDesignDiameter);
        if (qint64(d) != oldDiameter)
            add(ColDiameter, oldDiameter, qint64(d));

        // The cell is in metres and the record in millimetres, so the bound is tested after the
        // factor of 1000: the largest length is 4294967.295.
        if (!cellNumber(book, row, ColDesignLen, &d) || d < 0.0 || d * 1000.0 > 4294967295.0) {
            plan.error = tr("单元格%1的设计长度(m)不是0或更大的数，未导入任何更改。")
                             .arg(cellName(row, ColDesignLen));
            return plan;
        }
        const double oldLen = shownNumber(double(std::uint32_t(rec.nDesignLen)) / 1000.0, 3).toDouble();
        // The record keeps millimetres: what the cell says, to the millimetre.
        const double newLen = std::llround(d * 1000.0) / 1000.0;
        // Digits below a millimetre are rounded away before the comparison: 12.3456 becomes 12346
        // mm and then 12.346.
        if (newLen != oldLen)
            add(ColDesignLen, oldLen, newLen);
    }
    plan.ok = true;
    return plan;
}

ExcelImport::ApplyResult ExcelImport::apply(const QString& projectPath, const Plan& plan, ProjectIo* io)
{
    ApplyResult result;
    result.status = ManagementResult::success();
    // Without an io the system one is used for the saves.
    ModelManager manager(projectPath, io ? *io : ProjectIo::system());
    // One lock for the whole import: no other writer comes between two of its saves (each save
    // shares it).
    const ProjectLock lock(projectPath);
    // The lock is tried before anything is read or written, so a refusal here leaves the file as
    // it was.
    if (!lock.isLocked()) {
        result.status = ManagementResult(ManagementResult::WriteFailed, ManagementResult::Warning,
            lock.isBusy() ? ProjectLock::busyMessage()
                          : tr("无法锁定工程文件：%1\n没有模型被更改。").arg(lock.problem()));
        return result;
    }
    // A plan without changes gives no names; the loop is skipped and the result stays a success.
    const QStringList names = plan.models();
    for (const QString& name : names) {
        // Read afresh for every model: the table and the blocks are as the previous save left them.
        ProjectFile project;
        ProjectFile::ModelBlock model;
        FileResult read = project.read(projectPath);
        // The model is looked up only once the table was read; otherwise read keeps the first
        // failure for the message below.
        if (read)
            read = project.readModel(name, model);
        // Looks at result.saved at the moment of the call: empty means nothing was written and
        // gives WriteFailed, otherwise the names already saved are listed and the status is
        // PartlyDone.
        const auto failed = [&](const QString& why) {
            QString text = tr("导入模型【%1】失败：%2").arg(name, why);
            text += result.saved.isEmpty()
                ? tr("\n没有模型被更改。")
                : tr("\n已导入的模型：%1；其余模型未改变。").arg(result.saved.join(QStringLiteral("、")));
            result.status = ManagementResult(
                result.saved.isEmpty() ? ManagementResult::WriteFailed : ManagementResult::PartlyDone,
                ManagementResult::Critical, text);
        };
        if (!read) {
            failed(read.message());
            return result;
        }
        // A copy of the whole record, so the fields the plan does not touch are written back as
        // they were read.
        ModelRecord rec = model.record;
        for (const Change& c : plan.changes) {
            if (c.name != name)
                continue;
            // The values were checked by plan() and are not checked again here. Lengths go back to
            // millimetres by rounding, because 12.346 * 1000 may land just under 12346 and a plain
            // cast would lose one.
            if (c.column == ColTestPos)
                toGb18030(c.to.toString(), rec.szTestPos, kMaxPosBytes);
            else if (c.column == ColDiameter)
                rec.nDesignDiameter = std::uint32_t(c.to.toLongLong());
            else if (c.column == ColDesignLen)
                rec.nDesignLen = std::uint32_t(std::llround(c.to.toDouble() * 1000.0));
        }
        // The wave data just read go back with the changed record. The shared block has to stay
        // alive until the save returns, as only its raw pointer is passed.
        const SharedWaveBlock wave = model.toWaveBlock();
        const ModelManager::SaveResult saved = manager.saveModelBlock(name, rec, wave.get());
        if (!saved.status.ok()) {
            failed(saved.status.message());
            return result;
        }
        // Added only after a successful save, so the lists hold exactly what was written even when
        // a later model fails.
        result.saved << name;
        result.entries.append({saved.index, saved.entry});
    }
    return result;
}
