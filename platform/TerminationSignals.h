#pragma once

#include <QObject>

#include <csignal>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C in a terminal) brought into the event loop:
// the handler only writes the signal's number to a pipe, which a handler may safely do at any moment;
// the loop reads it and emits received(), where anything may be done. One object at a time; the
// handlers it put aside are back once it is gone.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe could not be made (or another object listens already).
    bool isListening() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readPipe();

    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    static constexpr int kSignalCount = 3; // SIGTERM, SIGINT, SIGHUP
    struct sigaction m_previous[kSignalCount] = {};
    bool m_installed[kSignalCount] = {};
};
