#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// An HTTP server on a free loopback port that answers each path with the raw response set for it,
// 404 for any other path, and records the paths asked for. A path set to hold() gets its bytes and then
// silence: the connection stays open, as a stalled or dead server's would.
class LoopbackHttpServer : public QObject
{
public:
    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    static QByteArray ok(const QByteArray& body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    static QByteArray notFound()
    {
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
    }
    // Promises the whole body, sends only its first `sent` bytes and closes the connection.
    static QByteArray truncated(const QByteArray& body, int sent)
    {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body.left(sent);
    }

    void serve(const QString& path, const QByteArray& response) { m_responses.insert(path, response); }
    void hold(const QString& path, const QByteArray& firstBytes = {}) { m_held.insert(path, firstBytes); }

    quint16 port() const { return m_server.serverPort(); }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    QString url(const QString& path) const { return QStringLiteral("http://%1%2").arg(host(), path); }

    QStringList requested;

private:
    void answer(QTcpSocket* socket)
    {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
        m_pending.remove(socket);
        const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
        requested.append(path);
        if (m_held.contains(path)) {
            socket->write(m_held.value(path));
            return;
        }
        socket->write(m_responses.value(path, notFound()));
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QByteArray> m_responses;
    QHash<QString, QByteArray> m_held;
    QHash<QTcpSocket*, QByteArray> m_pending;
};
