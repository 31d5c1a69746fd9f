/*
 * Converts appointment dates to their stored text and back, trying the separated form first and
 * then eight bare digits.
 */
#include "contacts/AppointmentDate.h"

#include <QRegularExpression>

namespace AppointmentDate {

QString toText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QDate fromText(const QString& text)
{
    static const QRegularExpression separated(
        QStringLiteral(R"(^\s*(\d{4})\s*[-/.年]\s*(\d{1,2})\s*[-/.月]\s*(\d{1,2})\s*日?(?:[\sT].*)?$)"));
    static const QRegularExpression compact(QStringLiteral(R"(^\s*(\d{4})(\d{2})(\d{2})\s*$)"));
    QRegularExpressionMatch match = separated.match(text);
    if (!match.hasMatch())
        match = compact.match(text);
    if (!match.hasMatch())
        return {};
    // A date that matches a pattern but does not exist, such as 2024-02-30, comes out as an
    // invalid QDate.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

} // namespace AppointmentDate
