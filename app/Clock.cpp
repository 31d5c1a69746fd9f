#include "app/Clock.h"

namespace Clock {

int weekdayNumber(const QDate& date)
{
    // Qt counts Monday as 1 and Sunday as 7; the desk counts Sunday as 1 and Saturday as 7.
    return date.dayOfWeek() % 7 + 1;
}

QString weekdayText(const QDate& date)
{
    static const QString characters = QStringLiteral("日一二三四五六");
    const int weekday = weekdayNumber(date);
    if (weekday < 1 || weekday > 7)
        return {};
    return QStringLiteral("星期") + characters.at(weekday - 1);
}

QString dateText(const QDateTime& now)
{
    return now.date().toString(QStringLiteral("yyyy年M月d日"));
}

QString timeText(const QDateTime& now)
{
    return now.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace Clock
