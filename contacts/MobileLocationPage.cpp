#include "contacts/MobileLocationPage.h"

#include "platform/Gbk.h"
#include "platform/HttpFetch.h"
#include "platform/TextBetween.h"

namespace MobileLocationPage {

QUrl address(const QString& hostSetting, const QString& number)
{
    QUrl url = HttpFetch::urlForHost(hostSetting, DefaultPort, QStringLiteral("/search.asp"));
    if (!url.isValid())
        return {};
    url.setQuery(QStringLiteral("action=mobile&mobile=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(number)),
                 QUrl::StrictMode);
    return url;
}

QByteArray locationBytes(const QByteArray& page)
{
    static const QByteArray label = Gbk::encode(QStringLiteral("卡号归属地"));
    QByteArray segment = textBetween(page, label, QByteArrayLiteral("</TR>"));

    // The ">" is looked for no later than five bytes before the end, which steps over the "</TD>" that
    // closes the place's cell: what is found is the end of that cell's opening tag.
    const qsizetype lastAllowed = segment.size() - 6;
    const qsizetype gt = lastAllowed < 0 ? -1 : segment.lastIndexOf('>', lastAllowed);
    if (gt < 0)
        return segment;
    const qsizetype end = segment.lastIndexOf(QByteArrayLiteral("</TD>"));
    const qsizetype count = end - gt - 1;
    if (end < 0 || count <= 0)
        return {};
    segment = segment.mid(gt + 1, count);
    segment.replace(QByteArrayLiteral("&nbsp;"), QByteArray());
    return segment;
}

QString location(const QByteArray& page)
{
    return Gbk::decode(locationBytes(page));
}

} // namespace MobileLocationPage
