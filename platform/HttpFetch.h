#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// One HTTP GET with a bounded time for the whole exchange and a bounded body size, so a dead or slow
// host or an endless page never holds the caller longer than it chose. The answer arrives once, through
// finished(), on the thread that started the fetch.
class HttpFetch : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        int timeoutMs = 3000;          // whole exchange: connecting, waiting and reading
        qint64 maxBytes = 1024 * 1024; // a longer body fails the fetch
    };

    struct Result
    {
        bool ok = false;
        QByteArray body;
        QString error; // why it failed; empty when ok
    };

    HttpFetch(QNetworkAccessManager& network, QObject* parent = nullptr);
    ~HttpFetch() override;

    // Starts the GET; finished() follows exactly once, also for an invalid address.
    void start(const QUrl& url, Limits limits);
    // Stops a running fetch without finished().
    void abort();

    // Fetches and waits for the answer in a local event loop that lasts at most the time-out.
    static Result getAndWait(QNetworkAccessManager& network, const QUrl& url, Limits limits);

    // "http://host[:port]<path>" from a setting written as "host" or "host:port"; an empty or
    // malformed setting gives an invalid address, which the callers take as "no server".
    static QUrl urlForHost(const QString& hostSetting, int defaultPort, const QString& path);

signals:
    void progress(qint64 received, qint64 total); // total is -1 while unknown
    void finished(const HttpFetch::Result& result);

private:
    void onReadyRead();
    void finish(bool ok, const QString& error);

    QNetworkAccessManager& m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    Limits m_limits;
    QByteArray m_body;
};
