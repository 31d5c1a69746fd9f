#!/usr/bin/python3
"""Writes contacts-import.xls, the workbook of the batch-import test (needs python3-xlwt)."""
import datetime
import os
import xlwt

book = xlwt.Workbook(encoding="utf-8")
date_style = xlwt.easyxf(num_format_str="yyyy-mm-dd")

first = book.add_sheet("Sheet1")
header = ["单位", "姓名", "挂号号", "预约医生", "病种", "预约日期", "就诊医生", "备注"]
rows = [
    ["内科", "张三", 1001, "李医生", "感冒", datetime.date(2024, 3, 5), "王医生", "O'Brien; drop table 人员信息; --"],
    ["不存在的单位", "李四", "A-2"],
    ["外科", "王五", 12.5],
    ["", "赵六"],
    [],
    ["内科", "钱\"七'", "", "", "", "", "", "多行\n备注"],
]
for c, title in enumerate(header):
    first.write(0, c, title)
for r, row in enumerate(rows, start=1):
    for c, value in enumerate(row):
        if isinstance(value, datetime.date):
            first.write(r, c, value, date_style)
        else:
            first.write(r, c, value)

for name in ("Sheet2", "Sheet3"):
    other = book.add_sheet(name)
    for c, title in enumerate(header):
        other.write(0, c, title)
    other.write(1, 0, "内科")
    other.write(1, 1, "不该导入" + name)

book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "contacts-import.xls"))
