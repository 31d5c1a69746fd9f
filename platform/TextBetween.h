#pragma once

#include <QByteArray>

// The bytes between the first occurrence of `left` and the first occurrence of `right` after it; empty
// when either is missing. Markers match case-sensitively. Counting in bytes cuts a GBK page or version
// file exactly where its markers lie without converting it first.
QByteArray textBetween(const QByteArray& source, const QByteArray& left, const QByteArray& right);
