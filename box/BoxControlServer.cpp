/*
 * Runs command lines from local-socket connections on the simulated box and writes the replies
 * back. start() claims a socket name after probing for a live listener; acceptConnections() hooks
 * new sockets up to readRequest(), which waits for a whole line, has the box run it and
 * disconnects. A dynamic property on the socket marks it as answered, so that later signals for it
 * do nothing. Sockets are deleted on disconnection or when their time is up.
 */
#include "box/BoxControlServer.h"

#include "box/BoxControlProtocol.h"
#include "box/SimulatedPhoneBox.h"

#include <QLocalSocket>
#include <QTimer>

namespace {

// Time a client has to send its line; the desk never waits on it.
constexpr int kRequestTimeoutMs = BoxControlProtocol::kReplyTimeoutMs;
// Time to find out whether another desk still listens on the name.
constexpr int kProbeTimeoutMs = 500;

// Blocks for up to the probe time. A connection that succeeds proves that a process is behind the
// name, and abort() drops it without sending a command.
bool someoneListens(const QString& name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool connected = probe.waitForConnected(kProbeTimeoutMs);
    probe.abort();
    return connected;
}

} // namespace

BoxControlServer::BoxControlServer(SimulatedPhoneBox& box, QObject* parent) : QObject(parent), m_box(box)
{
    // Set before listen(), because Qt applies the access rights when it creates the socket.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &BoxControlServer::acceptConnections);
}

BoxControlServer::~BoxControlServer()
{
    stop();
}

bool BoxControlServer::start(const QString& name)
{
    const QString socketName = name.isEmpty() ? BoxControlProtocol::socketName() : name;
    // Our own listener goes first, otherwise the probe below would reach this very server and
    // report another desk.
    stop();
    m_error.clear();
    // Listening replaces whatever socket file has the name, so a live desk is asked first.
    if (someoneListens(socketName)) {
        m_error = QStringLiteral("another desk already listens on %1").arg(socketName);
        return false;
    }
    if (m_server.listen(socketName))
        return true;
    // Nobody answered the probe, so a name that still counts as taken is a leftover and can be
    // removed for a second try.
    if (m_server.serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(socketName);
        if (m_server.listen(socketName))
            return true;
    }
    m_error = m_server.errorString();
    return false;
}

void BoxControlServer::stop()
{
    if (m_server.isListening())
        m_server.close();
}

void BoxControlServer::acceptConnections()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // The socket is the timer's context object, so the callback is dropped if the socket is
        // deleted before the time is up.
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        // The line may have arrived before readyRead was connected, in which case no further
        // signal would announce it.
        readRequest(socket);
    }
}

void BoxControlServer::readRequest(QLocalSocket* socket)
{
    if (socket->property("answered").toBool())
        return;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > BoxControlProtocol::kMaxLineBytes) {
            socket->setProperty("answered", true);
            socket->write(BoxControlProtocol::encodeReply(SimulatedPhoneBox::kRefusalPrefix +
                                                          QStringLiteral("command line too long")));
            socket->disconnectFromServer();
        }
        return;
    }
    // Set before the command runs, so that data arriving after the first line cannot start a
    // second command.
    socket->setProperty("answered", true);
    const std::optional<QStringList> words = BoxControlProtocol::decodeRequest(socket->readLine());
    const QString reply = words
                              ? m_box.runCommand(*words)
                              : SimulatedPhoneBox::kRefusalPrefix + QStringLiteral("unreadable command line");
    socket->write(BoxControlProtocol::encodeReply(reply));
    // Unlike abort(), this lets the reply still being written go out before the connection closes.
    socket->disconnectFromServer();
}
