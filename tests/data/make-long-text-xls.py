#!/usr/bin/python3
"""Writes the workbooks of the reader's long-text tests (needs python3-xlwt).

Each holds the import's header row, 张三 at B2 and one long text at D3, the last of the shared strings.
FreeXL reads a shared text only up to the end of the record after the one it starts in (8 224 bytes a
record; one byte a character in a text of Latin-1 characters, else two). Here the text starts near the
beginning of the shared strings' first record, or, with a filler text at C2, near its end:

workbook-text-ascii-16359.xls    the longest Latin-1 text FreeXL reads from there
workbook-text-ascii-16360.xls    one character more
workbook-text-chinese-8179.xls   the longest Chinese text FreeXL reads from there
workbook-text-chinese-8180.xls   one character more
workbook-text-chinese-10900.xls
workbook-text-chinese-16384.xls
workbook-text-mixed-8180.xls     one Chinese character, then Latin-1 ones: two bytes each all the same
workbook-text-late-4119.xls      a Chinese text starting near the end of the record, the longest read
workbook-text-late-4120.xls      one character more
"""
import os
import xlwt

here = os.path.dirname(os.path.abspath(__file__))
header = ["单位", "姓名", "挂号号", "预约医生", "病种", "预约日期", "就诊医生", "备注"]
late_filler = "f" * 8116


def write(name, text, filler=None):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Sheet1")
    for c, title in enumerate(header):
        sheet.write(0, c, title)
    sheet.write(1, 1, "张三")
    if filler:
        sheet.write(1, 2, filler)
    sheet.write(2, 3, text)
    book.save(os.path.join(here, name))


for n in (16359, 16360):
    write("workbook-text-ascii-%d.xls" % n, "x" * n)
for n in (8179, 8180, 10900, 16384):
    write("workbook-text-chinese-%d.xls" % n, "中" * n)
write("workbook-text-mixed-8180.xls", "中" + "x" * 8179)
for n in (4119, 4120):
    write("workbook-text-late-%d.xls" % n, "中" * n, late_filler)
