#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The location server's page for one mobile number: where to ask, and how the place is cut out of the
// answer. The page is GBK; it is cut as bytes, so the Chinese label matches byte for byte.
namespace MobileLocationPage {

constexpr int DefaultPort = 8080;

// http://host[:port]/search.asp?action=mobile&mobile=<number, URL-encoded>; invalid while the host
// setting is empty or malformed (then nothing is asked).
QUrl address(const QString& hostSetting, const QString& number);

// The place as GBK bytes: the text between "卡号归属地" and "</TR>", narrowed to the content of the
// cell that ends at its last "</TD>", with every "&nbsp;" removed. Empty when the label is missing.
QByteArray locationBytes(const QByteArray& page);
QString location(const QByteArray& page);

} // namespace MobileLocationPage
