// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's look, set once after the application object exists: the Chinese UI face
// ("微软雅黑", mapped to an installed CJK family) at 9 points, as on the desktops the program
// was made for, so that the ribbon and the panels keep their intended widths.
void setupApplicationLook();
