// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ZelExcelOperation.h"

#include "report/ExcelResultTable.h"
#include "report/ExcelSummarySheet.h"
#include "report/OfficeFile.h"

#include <QDebug>

// Turns the models handed over into a workbook: open, build the rows, write the sheet and the
// optional summary, save, close. A step whose check fails ends the job through one lambda, which
// closes the workbook before it reports. The progress values double as the job's state for whoever
// started it.
ZelExcelOperation::ZelExcelOperation(QObject* parent)
    : ExcelEngineNew(parent)
{
}

void ZelExcelOperation::createZelNewExcelDoWorker()
{
    const QString target = fileName();
    const auto fail = [&](const QString& reason) {
        closeExcel(false);
        qDebug() << "createZelNewExcelDoWorker failed:" << reason;
        emit jobFailed(
            reason + (target.isEmpty() ? QString() : QLatin1Char('\n') + officefile::unchangedNote(target)));
        // Follows jobFailed because the host takes a new export as soon as 0 arrives.
        emit progressPrompt(0);
    };
    if (!openExcel())
        return fail(tr("没有指定保存的文件名。"));
    emit progressPrompt(10);
    selectSheet(1);
    emit progressPrompt(20);
    m_listRows.clear();
    emit progressPrompt(25);
    for (int i = 0; i < m_listModels.size(); ++i)
        m_listRows.append(excelresult::resultRow(m_listModels[i], i));
    for (int c = 0; c < excelresult::ColumnCount; ++c)
        setColumnNumberFormat(c, excelresult::numberFormat(c));
    if (!setSheetName(QStringLiteral("sheet1")) || !writeSheetHeader(m_listHeader) || !writeRows(m_listRows)
        || !setColumnWidthAutoFit())
        return fail(m_listRows.isEmpty() ? tr("没有可导出的模型。") : tr("无法写入工作表。"));
    if (m_pSummary && !excelsummary::addTo(*this, *m_pSummary))
        return fail(tr("无法写入汇总工作表。"));
    emit progressPrompt(90);
    if (!saveExcel())
        return fail(lastError());
    closeExcel(false);
    emit progressPrompt(100);
    // The host clears its busy flag on 1, not on 100, so this comes last.
    emit progressPrompt(1);
}
