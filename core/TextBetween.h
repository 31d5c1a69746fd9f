#pragma once

#include <QByteArray>

// The bytes between the first occurrence of `left` and the first occurrence of `right` after it.
// Pages and the version file are GBK; working on their bytes keeps the Chinese markers matching byte
// for byte and the positions counted in bytes. No `left`, or no `right` after it, gives the empty text.
QByteArray textBetween(const QByteArray& source, const QByteArray& left, const QByteArray& right);
