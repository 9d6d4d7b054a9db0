// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/HalvixResources.h"

#include <QtGlobal>

static void initResourcesOnce()
{
    Q_INIT_RESOURCE(HalvixResources);
}

void initHalvixResources()
{
    // Q_INIT_RESOURCE must not sit in a namespace; registering twice is harmless but pointless.
    static const bool done = (initResourcesOnce(), true);
    Q_UNUSED(done);
}
