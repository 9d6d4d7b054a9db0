// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

class VynFile;
class VynHeader;

// A low-strain file as halvix-cli prints it: the header's fields by name (texts decoded, the index
// fields with their names, null outside their lists) and one entry per record the file holds.
QJsonObject vynHeaderToJson(const VynHeader& header);
QJsonObject vynFileToJson(const VynFile& file, bool withSamples);
