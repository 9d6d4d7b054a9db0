// SPDX-License-Identifier: GPL-3.0-or-later
// The session's part of a site read in one go: the accepted proposals saved in one write.
#include "project/ProjectSession.h"

ModelManager::SaveManyResult ProjectSession::saveModels(const QVector<ModelManager::NewModel>& models)
{
    ModelManager::SaveManyResult r
        = ModelManager(m_project.path(), *m_pIo).saveModelBlocks(models, &m_project.block());
    if (!r.status.ok())
        return r;
    takeTable(r.count, r.entries);
    if (hasModel() && m_bModelOnDisk && r.saved.contains(m_strCurModel, Qt::CaseInsensitive))
        closeModel();
    return r;
}
