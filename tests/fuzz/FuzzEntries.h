// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// What the fuzz targets and the corpus replay feed their bytes to: each runs the same code as
// halvix-cli does with a file of those bytes and returns 0. They never fail on bad input (the
// readers refuse it); a fault shows as a sanitizer report or a crash.
namespace fuzz {

// A data file: TestDataFile::read, then what `info` prints (marks, min/max, the record's JSON).
int dataFile(const std::uint8_t* data, std::size_t size);
// A project file: ProjectFile::read, entries and names, every entry's model block, its segment
// lengths, grade and JSON, as `project` prints them.
int projectFile(const std::uint8_t* data, std::size_t size);
// The analysis routines on what a file holds: the bytes read as a data file (wave 0) and as a
// bare model block at offset 0, each analysed with its record's parameters.
int analysis(const std::uint8_t* data, std::size_t size);
// A "projectparam.abc" import (FuzzProjectParam.cpp): the bytes as the print-setup dialog and
// `report --params` take them, every text slot decoded and stored back as confirm stores it.
int projectParam(const std::uint8_t* data, std::size_t size);
// A low-strain file: VynFile::read, what `info --samples` prints, and the spectrum and plot
// arithmetic of the views on its first records.
int vynFile(const std::uint8_t* data, std::size_t size);
// A workbook (.xlsx) as "导入Excel" and `model import` read it: XlsxReader over the bytes, the
// bound on what it may keep (cells with a value, at most XlsxReader::kMaxCells), then every row's
// cells as the import looks at them.
int workbook(const std::uint8_t* data, std::size_t size);

} // namespace fuzz
