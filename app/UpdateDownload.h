#pragma once

#include "platform/HttpFetch.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QFile;
class UpdateInstaller;

// What the update window runs: it fetches the version file again for the download address, downloads
// the new executable and its signature and hands both to the installer. The executable is written to
// the installer's download file as it arrives, so it never sits in memory; the file is removed on every
// failure, and when the download is given up before its end. The download is abandoned when no byte
// arrives for stallTimeoutMs; the window then says so and the operator closes it. A download larger than
// maxDownloadBytes is cut off there, and the operator is told it is too large.
class UpdateDownload : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        int versionFileTimeoutMs = 5000;
        int stallTimeoutMs = 30000;
        int wholeDownloadTimeoutMs = 60 * 60 * 1000;
        qint64 maxDownloadBytes = 512LL * 1024 * 1024;
    };

    UpdateDownload(QNetworkAccessManager& network, QUrl versionFileUrl, UpdateInstaller& installer,
                   QString newVersion, Limits limits);
    UpdateDownload(QNetworkAccessManager& network, QUrl versionFileUrl, UpdateInstaller& installer,
                   QString newVersion);
    ~UpdateDownload() override;

    static QString gettingAddressText() { return QStringLiteral("正在获取下载地址"); }
    static QString downloadingText() { return QStringLiteral("正在下载"); }
    static QString noAddressText() { return QStringLiteral("未取得下载地址，请关闭窗口"); }
    static QString stalledText() { return QStringLiteral("下载超时，已停止下载，请关闭窗口"); }
    // The message for a download cut off at maxBytes, which names the cap.
    static QString tooLargeText(qint64 maxBytes);

    // Fetches the address (status gettingAddressText()); returns it, empty when there is none.
    QString fetchDownloadUrl();
    // Starts the download from the address fetched (status downloadingText()), or says there is none.
    void startDownload();

    // 0 while the total size is not known.
    double percent() const;
    const QString& status() const { return m_status; }
    const QString& downloadUrl() const { return m_downloadUrl; }

signals:
    void statusChanged(const QString& text);
    // The download has been installed or refused: the window closes.
    void finished(bool installed);

private:
    void setStatus(const QString& text);
    void onFetched(const HttpFetch::Result& result);
    void dropFile();

    QNetworkAccessManager& m_network;
    QUrl m_versionFileUrl;
    UpdateInstaller& m_installer;
    QString m_newVersion;
    Limits m_limits;
    HttpFetch m_fetch;
    std::unique_ptr<QFile> m_file; // the download while it arrives
    QTimer m_stall;
    QString m_status;
    QString m_downloadUrl;
    qint64 m_received = 0;
    qint64 m_total = -1;
};
