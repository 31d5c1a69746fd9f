#include "platform/HttpFetch.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace {
// Read in pieces of bounded size: what is read is never more than a piece beyond what is kept.
constexpr qint64 kPieceBytes = 256 * 1024;
// What Qt may hold of an answer before it is read. Without a bound Qt takes the answer as fast as the
// network gives it, and a reader slower than the network (a busy window thread) keeps the difference
// in memory: hundreds of megabytes for an update.
constexpr qint64 kReadBufferBytes = 1024 * 1024;
} // namespace

HttpFetch::HttpFetch(QNetworkAccessManager& network, QObject* parent) : QObject(parent), m_network(network)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(false, QStringLiteral("time-out")); });
}

HttpFetch::~HttpFetch()
{
    abort();
}

void HttpFetch::start(const QUrl& url, Limits limits, QIODevice* sink)
{
    abort();
    m_limits = limits;
    m_body.clear();
    m_sink = sink;
    m_received = 0;
    if (!url.isValid() || url.host().isEmpty()) {
        // Answer on the next turn of the loop, as a network answer would.
        QMetaObject::invokeMethod(
            this, [this] { finish(false, QStringLiteral("invalid address")); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    m_reply = m_network.get(request);
    // Before control returns to the loop, so that no byte of the answer arrives unbounded.
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        if (!m_reply)
            return;
        onReadyRead();
        if (!m_reply)
            return;
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_reply->error() != QNetworkReply::NoError)
            finish(false, m_reply->errorString());
        else if (status != 200)
            finish(false, QStringLiteral("HTTP status %1").arg(status));
        else
            finish(true, {});
    });
    m_deadline.start(m_limits.timeoutMs);
}

void HttpFetch::abort()
{
    m_deadline.stop();
    if (QNetworkReply* reply = m_reply) {
        // Cleared and disconnected before reply->abort(), which emits the reply's finished() at
        // once and would otherwise re-enter the handler above.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void HttpFetch::onReadyRead()
{
    if (!m_reply)
        return;
    bool read = false;
    while (m_reply && m_reply->bytesAvailable() > 0) {
        const qint64 room = m_limits.maxBytes - m_received;
        const QByteArray chunk = m_reply->read(std::min(room + 1, kPieceBytes));
        if (chunk.isEmpty())
            break;
        if (chunk.size() > room) {
            finish(false, QStringLiteral("body over %1 bytes").arg(m_limits.maxBytes), true);
            return;
        }
        if (!m_sink) {
            m_body += chunk;
        } else if (m_sink->write(chunk) != chunk.size()) {
            finish(false, QStringLiteral("write failed: %1").arg(m_sink->errorString()));
            return;
        }
        m_received += chunk.size();
        read = true;
    }
    // Told from the bytes read, not from the reply's own progress signal, which Qt holds back for a
    // while after the start: a short answer or the last bytes before a stall would go unreported.
    if (read && m_reply) {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        emit progress(m_received, length.isValid() ? length.toLongLong() : -1);
    }
}

void HttpFetch::finish(bool ok, const QString& error, bool tooLarge)
{
    abort();
    Result result;
    result.ok = ok;
    result.error = error;
    result.tooLarge = tooLarge;
    if (ok)
        result.body = std::exchange(m_body, {});
    m_body.clear();
    m_sink = nullptr;
    emit finished(result);
}

HttpFetch::Result HttpFetch::getAndWait(QNetworkAccessManager& network, const QUrl& url, Limits limits)
{
    HttpFetch fetch(network);
    Result result;
    QEventLoop loop;
    connect(&fetch, &HttpFetch::finished, &loop, [&](const Result& answer) {
        result = answer;
        loop.quit();
    });
    fetch.start(url, limits);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

QUrl HttpFetch::urlForHost(const QString& hostSetting, int defaultPort, const QString& path)
{
    const QString setting = hostSetting.trimmed();
    if (setting.isEmpty())
        return {};
    // The scheme goes in front before parsing, as "host:8080" alone would read "host" as the
    // scheme. A setting with a trailing slash has a path and is refused.
    QUrl url(QStringLiteral("http://") + setting);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery() ||
        !url.userInfo().isEmpty())
        return {};
    if (url.port() == -1)
        url.setPort(defaultPort);
    url.setPath(path);
    return url;
}
