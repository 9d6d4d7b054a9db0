// SPDX-License-Identifier: GPL-3.0-or-later
// halvix-cli testpoint add|rename|delete: the window's test-point operations without the questions.
#include "cli/CliCommand.h"
#include "cli/ManagementOutput.h"

#include "project/TestPointManager.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace cli;

namespace {

QJsonArray toArray(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

// pos still holds the action word at index 0, so the project is pos[1] and the files start at
// pos[2]; "add P a b" has four entries and passes on a and b.
int runAdd(const QStringList& pos)
{
    if (pos.size() < 3)
        return badUsage(
            QStringLiteral("testpoint"), QStringLiteral("add needs PROJECTFILE and at least one FILE"));
    // Recovery comes before the manager touches the project. recoverProject has already printed
    // the reason when it fails, so only the exit code is returned.
    if (recoverProject(pos[1], true) != Ok)
        return Failed;
    TestPointManager m(pos[1]);
    // A list that does not fit the table whole changes nothing here, unlike the window, which adds
    // what fits.
    const auto r = m.addTestPoints(pos.mid(2), true);
    return finish(r.status,
        {{"project", pos[1]}, {"dataDir", m.projectDataDir()}, {"added", toArray(r.added)},
            {"firstIndex", r.firstIndex}, {"nTestedNum", r.count}});
}

// Exactly four entries: the action, the project, the old name and the new name. A name with spaces
// has to arrive as one quoted argument.
int runRename(const QStringList& pos)
{
    if (pos.size() != 4)
        return badUsage(QStringLiteral("testpoint"), QStringLiteral("rename needs PROJECTFILE OLD NEW"));
    if (recoverProject(pos[1], true) != Ok)
        return Failed;
    const auto r = TestPointManager(pos[1]).renameTestPoint(pos[2], pos[3], true);
    // A rename that changes nothing is answered here, ahead of finish: it ends Ok with "changed"
    // false and without the index and file fields.
    if (r.status.code() == ManagementResult::NothingToDo) {
        printJson({{"renamed", pos[2]}, {"to", pos[3]}, {"changed", false}});
        return Ok;
    }
    // "dataFile" names the file as it stands after the call: the new name if the file was renamed,
    // otherwise the old one, with "fileRenamed" telling which case it was.
    return finish(r.status,
        {{"renamed", pos[2]}, {"to", pos[3]}, {"changed", true}, {"index", r.index},
            {"modelUpdated", r.modelUpdated}, {"dataFile", r.fileRenamed ? r.newFile : r.oldFile},
            {"fileRenamed", r.fileRenamed}, {"notes", toArray(r.status.notes())}});
}

// Takes one NAME per call; a second name makes the count wrong and is refused before the recovery
// or the delete runs.
int runDelete(const QStringList& pos)
{
    if (pos.size() != 3)
        return badUsage(QStringLiteral("testpoint"), QStringLiteral("delete needs PROJECTFILE NAME"));
    if (recoverProject(pos[1], true) != Ok)
        return Failed;
    const auto r = TestPointManager(pos[1]).deleteTestPoint(pos[2]);
    // "backup" is JSON null unless a backup was made, so a script can test it without reading
    // "backedUp".
    return finish(r.status,
        {{"deleted", pos[2]}, {"modelRemoved", !r.model.removed.isEmpty()}, {"dataFile", r.dataFile},
            {"backup", r.backedUp ? QJsonValue(r.backupFile) : QJsonValue()}, {"backedUp", r.backedUp},
            {"nTestedNum", r.count}, {"notes", toArray(r.status.notes())}});
}

int runTestpoint(const QStringList& args)
{
    // Both option lists are empty: this subcommand defines no options, only positional words.
    const Args a(args, {}, {});
    if (!a.ok())
        return badUsage(QStringLiteral("testpoint"), a.error());
    const QStringList& pos = a.positional();
    // value(0) gives an empty string when no word was typed, which badAction reports as a missing
    // action instead of an unknown one.
    const QString action = pos.value(0);
    if (action == QLatin1String("add"))
        return runAdd(pos);
    if (action == QLatin1String("rename"))
        return runRename(pos);
    if (action == QLatin1String("delete"))
        return runDelete(pos);
    return badAction(QStringLiteral("testpoint"), action);
}

} // namespace

static CliCommand testpoint("testpoint", 60,
    "testpoint add PROJECTFILE FILE... | rename PROJECTFILE OLD NEW | delete PROJECTFILE NAME",
    &runTestpoint);
