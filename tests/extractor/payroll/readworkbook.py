"""Prints what a spreadsheet program would find in a workbook, as JSON: for its only sheet the
name, the frozen cell, the filter's range, every cell with its type, value, number format and
boldness, and the column widths."""
import datetime
import json
import sys

import openpyxl


def cell_value(value):
    if isinstance(value, datetime.datetime):
        return ["datetime", value.isoformat()]
    if isinstance(value, datetime.date):
        return ["date", value.isoformat()]
    if isinstance(value, datetime.time):
        return ["time", value.isoformat()]
    if isinstance(value, datetime.timedelta):
        return ["duration", int(value.total_seconds())]
    if isinstance(value, (int, float)):
        return ["number", value]
    if value is None:
        return ["empty", None]
    return ["text", value]


book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows = []
for row in sheet.iter_rows():
    rows.append([cell_value(c.value) + [c.number_format, bool(c.font.b)] for c in row])
print(json.dumps({
    "sheets": book.sheetnames,
    "frozen": sheet.freeze_panes,
    "filter": sheet.auto_filter.ref,
    "widths": {k: v.width for k, v in sheet.column_dimensions.items()},
    "rows": rows,
}, ensure_ascii=False))
