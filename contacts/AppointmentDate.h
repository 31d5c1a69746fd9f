#pragma once

#include <QDate>
#include <QString>

// The text form of 预约日期: stored as yyyy-MM-dd. Reading also takes the forms a workbook or an older
// program may have stored (2024/5/1, 2024.5.1, 2024年5月1日, 20240501, a date followed by a time).
namespace AppointmentDate {

QString toText(const QDate& date);
// An invalid date when the text holds none.
QDate fromText(const QString& text);

} // namespace AppointmentDate
