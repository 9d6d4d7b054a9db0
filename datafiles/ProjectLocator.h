// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "datafiles/FileResult.h"
#include "datafiles/ProjectFile.h"

#include <QByteArray>
#include <QString>

// Where the project of a test data file lies, and the project made from a data directory when
// there is none: File > Open of a data file (and `halvix-cli open`).
//
// For a data file F in directory D (last component N), with the project suffix that follows F's
// suffix (.abd -> .abp, .acd -> .acp, .agd -> .agp, any case):
// 1. D/N.abp, if it exists;
// 2. else the project named like D beside it, (parent of D)/N.abp, if it exists;
// 3. else D/N.abp is created from the directory: every plain file of D ending in ".abd" (the data
//    suffix in lower case, as the window locates test points), sorted by name, becomes an entry
//    named by its file name up to the first '.'.
class ProjectLocator {
public:
    // The existing project of dataFile (steps 1 and 2), or an empty text.
    static QString existingProject(const QString& dataFile);
    // The path step 3 creates: D + "/" + N + project suffix (empty for an unknown suffix).
    static QString newProjectPath(const QString& dataFile);

    // The new project's header: the data header's text up to its first NUL, at most 17 bytes,
    // followed by the kind tag and a space (and a NUL when there is room), over the data header's
    // 22 bytes: the text always ends in the tag and its space, as the reader wants it.
    static QByteArray projectHeader(const QByteArray& dataHeader, ProjectFile::Kind kind);

    // Step 3: writes the project beside dataFile, carrying `block`. Failures: OpenFailed (the data
    // file cannot be read), UnknownSuffix, TooManyDataFiles (more than 512 data files: nothing is
    // written), WriteFailed (nothing is left behind: the file is written whole under
    // "<project>.part", synced and renamed into place, never over anything already there, a link
    // included). The window ends these silently.
    static FileResult createFromDataDirectory(
        const QString& dataFile, const ProjectInfoBlock& block, QString* projectPath = nullptr);

    // Steps 1 to 3: the project to open for dataFile, and whether it was created now. Step 3 runs
    // under the new project's lock (ProjectLock), after looking again for one made meanwhile.
    static FileResult projectFor(const QString& dataFile, const ProjectInfoBlock& block, QString* projectPath,
        bool* created = nullptr);
};
