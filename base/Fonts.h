// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report and the dialogs ask for "微软雅黑" / "Microsoft Yahei", which Linux machines do not
// have. Map both names to an installed CJK family so that Chinese text keeps one face.
void installCjkFontSubstitutes();
