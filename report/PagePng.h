// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QImage;

// PNG encoding of report page images. A page holds white, black, a few greys, red and the
// antialiased edges of text and lines: an 8-bit palette of the colours met (greys to within one
// level) carries it whole at a quarter of the RGB bytes. The rows are mapped to the palette and
// fed to zlib as they come (no indexed copy of the page), with the run-length strategy that suits
// a page that is mostly long runs of one colour; a page of more than 256 colours (a face drawn
// with colour fringes) falls back to Qt's nearest-colour palette.
namespace pagepng {

// The PNG bytes, with the image's density as its pHYs; empty when the image is null.
QByteArray encode(const QImage& image);

} // namespace pagepng
