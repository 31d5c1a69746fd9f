/*
 * Cuts the marked values out of the raw bytes of a version file and blanks those that are
 * unusable.
 */
#include "app/VersionFile.h"

#include "platform/Gbk.h"
#include "platform/TextBetween.h"

#include <QUrl>

namespace {

QString markedValue(const QByteArray& text, const QString& marker)
{
    // The marker is encoded because the search runs over bytes that are still GBK; only the value
    // found is decoded.
    const QString value =
        Gbk::decode(textBetween(text, Gbk::encode(marker), QByteArrayLiteral("-"))).trimmed();
    return value.size() > VersionFile::maxValueLength ? QString() : value;
}

bool isWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

VersionFile VersionFile::parse(const QByteArray& gbkText)
{
    VersionFile file;
    file.latestVersion = markedValue(gbkText, QStringLiteral("最新版本："));
    file.updateDate = markedValue(gbkText, QStringLiteral("更新时间："));
    file.downloadAddress = markedValue(gbkText, QStringLiteral("下载地址："));
    if (!isWebAddress(file.downloadAddress))
        file.downloadAddress.clear();
    return file;
}
