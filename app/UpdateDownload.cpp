#include "app/UpdateDownload.h"

#include "app/UpdateInstaller.h"
#include "app/VersionFile.h"

UpdateDownload::UpdateDownload(QNetworkAccessManager& network, QUrl versionFileUrl,
                               UpdateInstaller& installer, QString newVersion, Limits limits)
    : m_network(network), m_versionFileUrl(std::move(versionFileUrl)), m_installer(installer),
      m_newVersion(std::move(newVersion)), m_limits(limits), m_fetch(network)
{
    m_stall.setSingleShot(true);
    connect(&m_stall, &QTimer::timeout, this, [this] {
        m_fetch.abort();
        setStatus(stalledText());
    });
    connect(&m_fetch, &HttpFetch::progress, this, [this](qint64 received, qint64 total) {
        if (received > m_received || total != m_total)
            m_stall.start(m_limits.stallTimeoutMs);
        m_received = received;
        m_total = total;
    });
    connect(&m_fetch, &HttpFetch::finished, this, &UpdateDownload::onFetched);
}

UpdateDownload::UpdateDownload(QNetworkAccessManager& network, QUrl versionFileUrl,
                               UpdateInstaller& installer, QString newVersion)
    : UpdateDownload(network, std::move(versionFileUrl), installer, std::move(newVersion), Limits{})
{
}

QString UpdateDownload::fetchDownloadUrl()
{
    setStatus(gettingAddressText());
    const HttpFetch::Result answer =
        HttpFetch::getAndWait(m_network, m_versionFileUrl, {m_limits.versionFileTimeoutMs, 64 * 1024});
    m_downloadUrl = answer.ok ? VersionFile::parse(answer.body).downloadAddress : QString();
    return m_downloadUrl;
}

void UpdateDownload::startDownload()
{
    if (m_downloadUrl.isEmpty()) {
        setStatus(noAddressText());
        return;
    }
    m_received = 0;
    m_total = -1;
    m_fetch.start(QUrl(m_downloadUrl), {m_limits.wholeDownloadTimeoutMs, m_limits.maxDownloadBytes});
    m_stall.start(m_limits.stallTimeoutMs);
    setStatus(downloadingText());
}

double UpdateDownload::percent() const
{
    if (m_total <= 0)
        return 0;
    return double(m_received) / double(m_total) * 100;
}

void UpdateDownload::setStatus(const QString& text)
{
    m_status = text;
    emit statusChanged(text);
}

void UpdateDownload::onFetched(const HttpFetch::Result& result)
{
    m_stall.stop();
    if (!result.ok) {
        // An error page, a broken connection or an oversized body: nothing to check, nothing to start.
        m_installer.refuse();
        emit finished(false);
        return;
    }
    // The signature lies next to the file; a missing one fails the check like a wrong one.
    const HttpFetch::Result signature = HttpFetch::getAndWait(
        m_network, QUrl(m_downloadUrl + QStringLiteral(".sig")), {m_limits.versionFileTimeoutMs, 64 * 1024});
    const bool installed =
        m_installer.install(result.body, signature.ok ? signature.body : QByteArray(), m_newVersion);
    emit finished(installed);
}
