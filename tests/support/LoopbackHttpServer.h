#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// An HTTP server on a free loopback port for one test. It answers each path with the raw response set
// for it by serve(), and any other path with `response` (404 unless given; empty: accept and never
// answer, as a dead server would). A path set to hold() gets its bytes and then silence: the connection
// stays open, as a stalled server's would. A path set to drip() gets its head at once, then one piece
// after another at an interval, and is closed after the last, as a slow but live server's would. It records
// the path and the request line of every request.
class LoopbackHttpServer : public QObject
{
public:
    explicit LoopbackHttpServer(QByteArray otherPaths = notFound()) : response(std::move(otherPaths))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    m_pending.remove(socket);
                    socket->deleteLater();
                });
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }

    static QByteArray answer(const QByteArray& status, const QByteArray& body)
    {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    static QByteArray ok(const QByteArray& body) { return answer("200 OK", body); }
    static QByteArray notFound() { return answer("404 Not Found", "not found"); }
    // Promises the whole body, sends only its first `sent` bytes and closes the connection.
    static QByteArray truncated(const QByteArray& body, int sent)
    {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body.left(sent);
    }

    void serve(const QString& path, const QByteArray& reply) { m_responses.insert(path, reply); }
    void hold(const QString& path, const QByteArray& firstBytes = {}) { m_held.insert(path, firstBytes); }
    void drip(const QString& path, const QByteArray& head, const QByteArrayList& pieces, int intervalMs)
    {
        m_drips.insert(path, {head, pieces, intervalMs});
    }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "127.0.0.1:port", as the host settings are written.
    QString hostSetting() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    QString url(const QString& path) const { return QStringLiteral("http://%1%2").arg(hostSetting(), path); }

    // The paths asked for, in order.
    QStringList requested() const
    {
        QStringList paths;
        for (const QByteArray& line : requestLines)
            paths.append(pathOf(line));
        return paths;
    }

    QByteArray response;
    QList<QByteArray> requestLines; // "GET /path?query HTTP/1.1"

private:
    struct Drip
    {
        QByteArray head;
        QByteArrayList pieces;
        int intervalMs = 0;
    };

    static QString pathOf(const QByteArray& requestLine)
    {
        const QList<QByteArray> parts = requestLine.split(' ');
        return parts.size() > 1 ? QString::fromLatin1(parts.at(1)) : QString();
    }

    void answer(QTcpSocket* socket)
    {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QByteArray requestLine = pending.left(pending.indexOf("\r\n"));
        pending.clear();
        requestLines.append(requestLine);
        const QString path = pathOf(requestLine);
        if (m_held.contains(path)) {
            socket->write(m_held.value(path));
            return;
        }
        if (m_drips.contains(path)) {
            const Drip drip = m_drips.value(path);
            socket->write(drip.head);
            auto* timer = new QTimer(socket); // ends with its connection
            connect(timer, &QTimer::timeout, socket, [socket, timer, drip, sent = qsizetype(0)]() mutable {
                socket->write(drip.pieces.at(sent++));
                if (sent == drip.pieces.size()) {
                    timer->stop();
                    socket->disconnectFromHost();
                }
            });
            timer->start(drip.intervalMs);
            return;
        }
        const QByteArray reply = m_responses.value(path, response);
        if (reply.isEmpty())
            return;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    // Before the server: its sockets, closed as it goes, still find their entries.
    QHash<QTcpSocket*, QByteArray> m_pending;
    QTcpServer m_server;
    QHash<QString, QByteArray> m_responses;
    QHash<QString, QByteArray> m_held;
    QHash<QString, Drip> m_drips;
};
