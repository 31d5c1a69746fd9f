#pragma once

#include <QByteArray>
#include <QString>

// The text between the first occurrence of `left` and the first occurrence of `right` after it; empty
// when either is missing. Markers match case-sensitively. The byte form counts in bytes, so a GBK page
// is cut exactly where its markers lie without being converted first.
QByteArray textBetween(const QByteArray& source, const QByteArray& left, const QByteArray& right);
QString textBetween(const QString& source, const QString& left, const QString& right);
