// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A test point name is the base name of its data file, and the management operations build paths
// from it ("<data folder>/<name>.abd", "<data folder>/Bak/<name>.abd"). A name read from a project
// file or typed by the user is used in a path only after this check, so that no operation reaches
// outside the project's data folder.
class TestPointName {
public:
    // Empty when the name can name a file inside the data folder: not empty, no '/', no '\\', no
    // "..", no NUL, no leading dot. Otherwise the text that tells the user why it is refused.
    static QString problem(const QString& name);
    static bool isSafe(const QString& name) { return problem(name).isEmpty(); }
    // A name a test point is to get (an added file's base name, a rename's new name): problem(),
    // and no longer than the table's 32-byte field, so that the table holds it whole and every
    // later step (recovery included) finds it as it was given.
    static QString newNameProblem(const QString& name);
    static bool fitsTable(const QString& name);
    // "<folder>/<name>.abd", for a name that passed the check.
    static QString dataFile(const QString& folder, const QString& name)
    {
        return folder + QLatin1Char('/') + name + QLatin1String(".abd");
    }
};
