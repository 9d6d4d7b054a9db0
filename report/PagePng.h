// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QImage;

// A PNG encoder for report page images, several times faster than Qt's on them. A page is white
// paper with thin black, grey and red drawing and antialiased text: far more than 256 colours
// (so no palette), but nearly every row is mostly one colour. Each row gets the cheaper of the
// filters Sub and Up (an all-white row under another is all zeros with Up), and zlib's run-length
// strategy at level 1 packs those zeros; libpng's five-filter search and full deflate spend their
// time on finding nothing better.
//
// The output is an ordinary 8-bit RGB PNG (IHDR, pHYs with the image's density, IDAT, IEND),
// exactly the pixels of the image: no colour is changed.
namespace pagepng {

// Empty when the image is null or zlib fails.
QByteArray encode(const QImage& image);

} // namespace pagepng
