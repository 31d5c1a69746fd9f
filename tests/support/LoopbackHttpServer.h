#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// An HTTP server on a free loopback port for one test: it answers every request with `response` (or,
// while that is empty, accepts and never answers) and keeps the request line of each request it saw.
class LoopbackHttpServer : public QObject
{
public:
    explicit LoopbackHttpServer(QByteArray answer = {}) : response(std::move(answer))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    m_pending.remove(socket);
                    socket->deleteLater();
                });
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray& pending = m_pending[socket];
                    pending += socket->readAll();
                    if (!pending.contains("\r\n\r\n"))
                        return;
                    requestLines.append(pending.left(pending.indexOf("\r\n")));
                    pending.clear();
                    if (response.isEmpty())
                        return;
                    socket->write(response);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "127.0.0.1:port", as the host settings are written.
    QString hostSetting() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    QString url(const QString& path) const { return QStringLiteral("http://%1%2").arg(hostSetting(), path); }

    static QByteArray ok(const QByteArray& body) { return answer("200 OK", body); }
    static QByteArray answer(const QByteArray& status, const QByteArray& body)
    {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    QByteArray response;
    QList<QByteArray> requestLines; // "GET /path?query HTTP/1.1"

private:
    // Before the server: its sockets, closed as it goes, still find their entries.
    QHash<QTcpSocket*, QByteArray> m_pending;
    QTcpServer m_server;
};
