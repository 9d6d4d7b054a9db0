#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The peer of `halvix-cli report --xlsx`: a plain Python script with Debian's python3-xlsxwriter
# that writes the same workbook, cell for cell: the same sheets, values, number formats, fonts,
# alignment, borders, fills, column widths, row heights, merged ranges and frozen panes, read from
# the JSON that export_peers.py takes from our own workbook beforehand (so the peer is spared our
# reading of the project and our computing of the values).
#
#   /usr/bin/python3 bench/peers/xlsx_peer.py CELLS.json OUT.xlsx
import json
import sys

import xlsxwriter


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        book = json.load(f)
    wb = xlsxwriter.Workbook(sys.argv[2])
    formats = [wb.add_format(props) if props else None for props in book["formats"]]
    for sheet in book["sheets"]:
        ws = wb.add_worksheet(sheet["name"])
        for first, last, width in sheet["cols"]:
            ws.set_column(first, last, width)
        for row, height in sheet["rows"]:
            ws.set_row(row, height)
        if sheet["freeze"]:
            ws.freeze_panes(*sheet["freeze"])
        if sheet["fit"]:
            ws.fit_to_pages(1, 0)
        for first_row, first_col, last_row, last_col, value, xf in sheet["merges"]:
            ws.merge_range(first_row, first_col, last_row, last_col, value, formats[xf])
        for row, col, kind, value, xf in sheet["cells"]:
            if kind == "n":
                ws.write_number(row, col, value, formats[xf])
            elif kind == "s":
                ws.write_string(row, col, value, formats[xf])
            else:
                ws.write_blank(row, col, None, formats[xf])
    wb.close()


if __name__ == "__main__":
    main()
