#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// One HTTP GET with a bounded time for the whole exchange and a bounded body size, so a dead or slow
// host or an endless page never holds the caller longer than it chose. The answer arrives once, through
// finished(), on the thread that started the fetch. The body is kept in the result, or written to a
// device as it arrives (a large download then never sits in memory); what Qt holds of the answer before
// it is read is bounded too, however much slower than the network the reader is.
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
        QByteArray body;       // empty when the body went to a device
        QString error;         // why it failed; empty when ok
        bool tooLarge = false; // failed because the body went over maxBytes
    };

    HttpFetch(QNetworkAccessManager& network, QObject* parent = nullptr);
    ~HttpFetch() override;

    // Starts the GET; finished() follows exactly once, also for an invalid address. With a `sink` (open
    // for writing, owned by the caller and alive until finished()), the body is written to it instead;
    // a write that fails fails the fetch.
    void start(const QUrl& url, Limits limits, QIODevice* sink = nullptr);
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
    void finish(bool ok, const QString& error, bool tooLarge = false);

    QNetworkAccessManager& m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    Limits m_limits;
    QByteArray m_body;
    QIODevice* m_sink = nullptr;
    qint64 m_received = 0;
};
