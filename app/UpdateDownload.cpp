#include "app/UpdateDownload.h"

#include "app/UpdateInstaller.h"
#include "app/VersionFile.h"
#include "platform/TextNumber.h"

#include <QFile>

UpdateDownload::UpdateDownload(QNetworkAccessManager& network, QUrl versionFileUrl,
                               UpdateInstaller& installer, QString newVersion, Limits limits)
    : m_network(network), m_versionFileUrl(std::move(versionFileUrl)), m_installer(installer),
      m_newVersion(std::move(newVersion)), m_limits(limits), m_fetch(network)
{
    m_stall.setSingleShot(true);
    connect(&m_stall, &QTimer::timeout, this, [this] {
        m_fetch.abort();
        dropFile();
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

// A download given up before its end (the window closed) leaves no part of the file behind.
UpdateDownload::~UpdateDownload()
{
    m_fetch.abort();
    dropFile();
}

// What has arrived of an unfinished download is removed.
void UpdateDownload::dropFile()
{
    if (!m_file)
        return;
    m_file->close();
    m_file->remove();
    m_file.reset();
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
    dropFile();
    m_file = std::make_unique<QFile>(UpdateInstaller::downloadPath());
    // Unbuffered: each piece read goes to the disk at once, none waits in a buffer of the file.
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        // Refused on the next turn of the loop, as a failed download would be.
        QMetaObject::invokeMethod(
            this, [this] { onFetched({}); }, Qt::QueuedConnection);
    } else {
        m_fetch.start(QUrl(m_downloadUrl), {m_limits.wholeDownloadTimeoutMs, m_limits.maxDownloadBytes},
                      m_file.get());
        m_stall.start(m_limits.stallTimeoutMs);
    }
    setStatus(downloadingText());
}

QString UpdateDownload::tooLargeText(qint64 maxBytes)
{
    constexpr qint64 kMb = 1024 * 1024;
    return QStringLiteral("更新文件超过了允许的大小（%1 MB），已删除！")
        .arg(TextNumber::twoDecimals(double(maxBytes) / kMb));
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
    const bool saved = result.ok && m_file && m_file->error() == QFileDevice::NoError;
    if (saved) {
        m_file->close(); // the installer checks it, and removes it when the check fails
        m_file.reset();
    }
    dropFile();
    if (!saved) {
        // Nothing to check, nothing to start: an oversized body (its part is removed above), an error
        // page, a broken connection or a file that could not be written.
        m_installer.refuse(result.tooLarge ? tooLargeText(m_limits.maxDownloadBytes) : QString());
        emit finished(false);
        return;
    }
    // The signature lies next to the file; a missing one fails the check like a wrong one.
    const HttpFetch::Result signature = HttpFetch::getAndWait(
        m_network, QUrl(m_downloadUrl + QStringLiteral(".sig")), {m_limits.versionFileTimeoutMs, 64 * 1024});
    const bool installed = m_installer.install(signature.ok ? signature.body : QByteArray(), m_newVersion);
    emit finished(installed);
}
