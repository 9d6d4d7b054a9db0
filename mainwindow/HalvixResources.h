// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the compiled-in icons (":/Resources/png/...", ":/app.ico"). They live in this static
// library, whose resource initialiser the linker would otherwise drop. Safe to call more than once.
void initHalvixResources();
