#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;
class SimulatedPhoneBox;

// Inside the desk: takes command lines from voicedesk-box over a local socket (only the same user may
// connect), has the simulated box run them and answers with the box's reply. Every connection carries
// one command and is dropped when it has not sent a whole line in time.
class BoxControlServer : public QObject
{
    Q_OBJECT

public:
    explicit BoxControlServer(SimulatedPhoneBox& box, QObject* parent = nullptr);
    ~BoxControlServer() override;

    // Listens on the name (by default the one voicedesk-box uses). A socket left behind by a desk that
    // is gone is replaced; one that a running desk listens on is left alone and start fails.
    bool start(const QString& name = QString());
    void stop();
    bool isListening() const { return m_server.isListening(); }
    QString serverName() const { return m_server.fullServerName(); }
    QString errorString() const { return m_error; }

private:
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    SimulatedPhoneBox& m_box;
    QLocalServer m_server;
    QString m_error;
};
