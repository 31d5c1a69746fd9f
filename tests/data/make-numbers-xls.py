#!/usr/bin/python3
"""Writes the workbooks of the reader's number and long-cell tests (needs python3-xlwt).

workbook-numbers.xls: row 2 holds numbers whose text must stay exact, one per column.
workbook-long-cell.xls: the cell at row 3, column 4 holds a text longer than FreeXL can read.
"""
import os
import xlwt

here = os.path.dirname(os.path.abspath(__file__))
header = ["单位", "姓名", "挂号号", "预约医生", "病种", "预约日期", "就诊医生", "备注"]

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Sheet1")
for c, title in enumerate(header):
    sheet.write(0, c, title)
numbers = [13800138000.0, 0.1, 1234567890123456.0, 12.5, -3.0, 1e20, 1.5e-7, 0.30000000000000004]
for c, value in enumerate(numbers):
    sheet.write(1, c, value)
book.save(os.path.join(here, "workbook-numbers.xls"))

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Sheet1")
for c, title in enumerate(header):
    sheet.write(0, c, title)
sheet.write(1, 1, "张三")
sheet.write(2, 3, "x" * 17000)
book.save(os.path.join(here, "workbook-long-cell.xls"))
