#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The settings files and the original data speak GBK (code page 936); inside the program every text is
// a QString. Conversion goes through glibc's iconv, which knows CP936 without extra libraries.
namespace Gbk {

QByteArray encode(const QString& text);
// The GBK bytes of `text`, or nothing when a character of it has no GBK form (encode() drops those).
std::optional<QByteArray> encodeExactly(const QString& text);
QString decode(const QByteArray& bytes);

} // namespace Gbk
