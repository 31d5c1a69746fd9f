#pragma once

#include "app/VersionFile.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QDialog;
class QNetworkAccessManager;
class SettingsFile;

// The version check of start-up. The update server is a setting ("host" or "host:port"); while it is
// empty no request is made. When the published version differs from the installed one the update is
// offered and downloaded in the update window; otherwise the previous executable an update left behind
// is deleted.
class UpdateCheck
{
public:
    // Shows the installed version, the published one and its date (the settings page's labels).
    using ShowVersions =
        std::function<void(const QString& installed, const QString& latest, const QString& date)>;

    UpdateCheck(QNetworkAccessManager& network, SettingsFile& settings, QByteArray publicKeyPem,
                QString runningExeName, std::function<int(QDialog&)> runModal);

    // The release key shipped with the program (resources/update-public-key.pem).
    static QByteArray shippedPublicKey();
    static constexpr int versionFileTimeoutMs = 5000;

    // http://<update server>/qndw.txt; invalid while the setting is empty or malformed.
    QUrl versionFileUrl() const;
    // Any difference after trimming blanks counts, an older published version too.
    static bool offersUpdate(const QString& installedVersion, const QString& latestVersion);

    // Shows the versions; returns false when an update was offered (the caller then ends the process).
    bool run(const QString& installedVersion, const ShowVersions& showVersions);

    const VersionFile& published() const { return m_published; }

private:
    void removePreviousExecutable();

    QNetworkAccessManager& m_network;
    SettingsFile& m_settings;
    QByteArray m_publicKeyPem;
    QString m_runningExeName;
    std::function<int(QDialog&)> m_runModal;
    VersionFile m_published;
};
