// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Every fixed-size text field in a record or a file is gb18030, ended by a NUL inside the field.

// Encodes text as gb18030 and copies at most maxBytes bytes of it to dst, then a NUL:
// dst needs maxBytes + 1 bytes. A character whose bytes straddle the cut is broken, as the
// fields have always been written.
void toGb18030(const QString& text, char* dst, int maxBytes);

// The same, but the cut falls between characters: a character that does not fit whole is left
// out with everything after it (the project block's text slots are written so).
void toGb18030Whole(const QString& text, char* dst, int maxBytes);

// Decodes a field of fieldSize bytes up to its first NUL; a field with no NUL is taken whole.
QString fromGb18030(const char* field, int fieldSize);

// The bytes of a field up to its first NUL (all of them when there is none).
QByteArray fieldBytes(const char* field, int fieldSize);
