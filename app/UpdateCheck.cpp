#include "app/UpdateCheck.h"

#include "app/UpdateDownload.h"
#include "app/UpdateInstaller.h"
#include "app/UpdateWindow.h"
#include "core/SettingsReader.h"
#include "platform/HttpFetch.h"
#include "platform/LineBreaks.h"
#include "platform/ProgramDir.h"
#include "platform/Prompt.h"
#include "platform/Resources.h"

#include <QFile>

UpdateCheck::UpdateCheck(QNetworkAccessManager& network, SettingsFile& settings, QByteArray publicKeyPem,
                         QString runningExeName, std::function<int(QDialog&)> runModal)
    : m_network(network), m_settings(settings), m_publicKeyPem(std::move(publicKeyPem)),
      m_runningExeName(std::move(runningExeName)), m_runModal(std::move(runModal))
{
}

QByteArray UpdateCheck::shippedPublicKey()
{
    ensureResources();
    QFile file(QStringLiteral(":/voicedesk/update-public-key.pem"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QUrl UpdateCheck::versionFileUrl() const
{
    return HttpFetch::urlForHost(SettingsReader(m_settings).updateServer(), 80, QStringLiteral("/qndw.txt"));
}

bool UpdateCheck::offersUpdate(const QString& installedVersion, const QString& latestVersion)
{
    // "V20160101 " and "V20160101" count as equal, and a blank published version offers nothing.
    return !latestVersion.trimmed().isEmpty() && installedVersion.trimmed() != latestVersion.trimmed();
}

bool UpdateCheck::run(const QString& installedVersion, const ShowVersions& showVersions)
{
    const QUrl url = versionFileUrl();
    // Cleared first, so that a failed request cannot leave an earlier answer in published().
    m_published = {};
    if (url.isValid()) {
        const HttpFetch::Result answer =
            HttpFetch::getAndWait(m_network, url, {versionFileTimeoutMs, 64 * 1024});
        if (answer.ok)
            m_published = VersionFile::parse(answer.body);
    }
    // The server's answer is shown as it came, on one line; the versions are compared as shown.
    const QString installed = LineBreaks::toBlanks(installedVersion);
    const QString latest = LineBreaks::toBlanks(m_published.latestVersion);
    showVersions(installed, latest, LineBreaks::toBlanks(m_published.updateDate));

    if (!offersUpdate(installed, latest)) {
        removePreviousExecutable();
        return true;
    }
    Prompt::show(QStringLiteral("版本已更新,自动跳转到最新版下载地址?"));
    UpdateInstaller installer(m_settings, m_publicKeyPem, m_runningExeName);
    // The window refers to the download and the download to the installer, so this order of
    // declaration matters: they are destroyed in reverse, and the download can still drop its
    // partial file.
    UpdateDownload download(m_network, url, installer, latest.trimmed());
    UpdateWindow window(download, installedVersion);
    m_runModal(window);
    // The result is the same whether the update was installed, refused or closed by the operator.
    return false;
}

void UpdateCheck::removePreviousExecutable()
{
    // Only the other of the two program names: a path, "..", or any other name deletes nothing.
    const QString previous = SettingsReader(m_settings).previousExecutable();
    if (previous != m_runningExeName && UpdateInstaller::isExeName(previous))
        QFile::remove(ProgramDir::file(previous));
}
