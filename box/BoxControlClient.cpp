/*
 * Opens a fresh local socket for each command, writes the request, buffers until a whole line is
 * in, and tells a refusal from an answer by the reply's prefix.
 */
#include "box/BoxControlClient.h"

#include "box/BoxControlProtocol.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

BoxControlClient::Result BoxControlClient::send(const QStringList& words, const QString& socketName)
{
    const QString name = socketName.isEmpty() ? BoxControlProtocol::socketName() : socketName;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(BoxControlProtocol::kConnectTimeoutMs)) {
        // Only these two errors mean nobody listens; a connect timeout, for one, counts as Failed.
        const bool nobody = socket.error() == QLocalSocket::ServerNotFoundError ||
                            socket.error() == QLocalSocket::ConnectionRefusedError;
        if (nobody)
            return {Status::NoDesk, QStringLiteral("no voice desk is listening on %1").arg(name)};
        return {Status::Failed,
                QStringLiteral("cannot reach the desk on %1: %2").arg(name, socket.errorString())};
    }

    socket.write(BoxControlProtocol::encodeRequest(words));
    // One deadline spans all the waits below, so a reply arriving in pieces cannot stretch the 5
    // seconds.
    const QDeadlineTimer deadline(BoxControlProtocol::kReplyTimeoutMs);
    while (!socket.canReadLine()) {
        // Checked only while no line break has arrived, so an endless line cannot fill memory.
        if (socket.bytesAvailable() > BoxControlProtocol::kMaxLineBytes)
            return {Status::Failed, QStringLiteral("the desk's answer is too long")};
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState ||
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            // The line may have come in just before the connection closed or time ran out; it
            // still counts.
            if (socket.canReadLine())
                break;
            return {Status::Failed, QStringLiteral("the desk on %1 did not answer").arg(name)};
        }
    }
    QString reply = QString::fromUtf8(socket.readLine());
    while (reply.endsWith(QLatin1Char('\n')) || reply.endsWith(QLatin1Char('\r')))
        reply.chop(1);
    socket.disconnectFromServer();
    // The prefix stays in the returned text.
    if (reply.startsWith(BoxControlProtocol::kRefusalPrefix))
        return {Status::Refused, reply};
    return {Status::Answered, reply};
}
