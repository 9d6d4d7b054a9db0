// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli model save|delete: the window's model operations without the questions.
#include "cli/CliCommand.h"

#include "project/ModelManager.h"
#include "project/ProjectTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

using namespace cli;

namespace {

int failWith(const ManagementResult& r)
{
    QStringList parts{r.message()};
    parts += r.notes();
    return fail(parts.join(QStringLiteral("; ")).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

// Entries with a model, in table order: what the panel's model list shows.
QJsonArray modelList(int count, const TestPointEntry* entries)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i) {
        if (entries[i].bHasModel)
            out.append(QJsonObject{
                {"name", ProjectTable::entryName(entries[i])}, {"offset", qint64(entries[i].nModelOffset)}});
    }
    return out;
}

int runDelete(const QStringList& pos)
{
    if (pos.size() < 3)
        return badUsage(
            QStringLiteral("model"), QStringLiteral("delete needs PROJECTFILE and at least one NAME"));
    const QString path = pos[1];
    const QStringList names = pos.mid(2);
    // The window deletes what is selected in its model list; a name that is not a model there is
    // bad input here, refused before anything is written.
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("打开工程文件失败：%1").arg(path));
        ProjectTable table;
        const ManagementResult r = table.read(file);
        if (!r.ok())
            return failWith(r);
        for (const QString& n : names) {
            const int i = table.find(n);
            if (i < 0 || !table.entries[size_t(i)].bHasModel)
                return fail(QStringLiteral("测点【%1】没有保存的模型，未做任何更改！").arg(n));
        }
    }
    const auto r = ModelManager(path).deleteModels(names);
    if (!r.status.ok())
        return failWith(r.status);
    printJson({{"deleted", QJsonArray::fromStringList(r.removed)}, {"nTestedNum", r.count},
        {"models", modelList(r.count, r.entries.data())},
        {"notes", QJsonArray::fromStringList(r.status.notes())}});
    return Ok;
}

int runModel(const QStringList& args)
{
    // The operations log their steps for the window's debug log; stderr here is for errors.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const Args a(args, {"--wave", "--marks", "--flaw", "--v1", "--v2", "--ratio"}, {"--evaluate"});
    if (!a.ok())
        return badUsage(QStringLiteral("model"), a.error());
    const QStringList& pos = a.positional();
    const QString action = pos.value(0);
    if (action == QLatin1String("delete"))
        return runDelete(pos);
    return badUsage(QStringLiteral("model"),
        action.isEmpty() ? QStringLiteral("missing action")
                         : QStringLiteral("unknown action %1").arg(action));
}

} // namespace

static CliCommand model("model", 70,
    "model save PROJECTFILE NAME --wave I [--marks HEAD,FREE,TAIL[,TUBE]] "
    "[--flaw START,END,TYPE,LEVEL]... [--v1 V] [--v2 V] [--ratio R] [--evaluate] | "
    "model delete PROJECTFILE NAME...",
    &runModel);
