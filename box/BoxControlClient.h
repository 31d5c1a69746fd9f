#pragma once

#include <QString>
#include <QStringList>

// The client side of the box's control socket, used by voicedesk-box: sends one command and waits,
// within bounded times, for the desk's one-line answer. It blocks, so it belongs in a tool or a thread
// of its own, never on the desk's window thread.
class BoxControlClient
{
public:
    enum class Status
    {
        Answered, // the box did what the command asked
        Refused,  // the box answered that the command makes no sense now
        NoDesk,   // nobody listens on the socket
        Failed,   // the desk did not answer in time, or the connection broke
    };

    struct Result
    {
        Status status = Status::Failed;
        QString text; // the box's answer, or what went wrong
    };

    // An empty socket name means the one the desk listens on by default.
    static Result send(const QStringList& words, const QString& socketName = QString());
};
