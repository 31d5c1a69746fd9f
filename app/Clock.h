#pragma once

#include <QDateTime>
#include <QString>

// The main window's clock texts.
namespace Clock {

// The desk's weekday number of a date: 1 = Sunday ... 7 = Saturday.
int weekdayNumber(const QDate& date);
// "星期" followed by the weekday's character (日, 一 ... 六).
QString weekdayText(const QDate& date);
QString dateText(const QDateTime& now);
QString timeText(const QDateTime& now);

} // namespace Clock
