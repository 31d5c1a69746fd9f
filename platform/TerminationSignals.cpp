#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The one thing the handler reads: a handler has no object to reach, so the pipe's write end is kept
// where it can find it.
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void noteSignal(int number)
{
    const int savedErrno = errno;
    const int writeEnd = g_writeEnd.load();
    if (writeEnd >= 0) {
        const auto byte = static_cast<unsigned char>(number);
        // A full pipe already holds a signal the loop has yet to read: this one may go.
        [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    static_assert(std::size(kSignals) == kSignalCount);
    int ends[2];
    if (g_writeEnd.load() >= 0 || ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    g_writeEnd.store(m_writeEnd);

    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i)
        m_installed[i] = ::sigaction(kSignals[i], &action, &m_previous[i]) == 0;

    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
}

TerminationSignals::~TerminationSignals()
{
    for (int i = 0; i < kSignalCount; ++i)
        if (m_installed[i])
            ::sigaction(kSignals[i], &m_previous[i], nullptr);
    m_notifier.reset();
    if (m_writeEnd >= 0) {
        g_writeEnd.store(-1);
        ::close(m_writeEnd);
        ::close(m_readEnd);
    }
}

void TerminationSignals::readPipe()
{
    // Everything that came at once is one request to end: a second Ctrl+C asks nothing new.
    int first = 0;
    unsigned char byte = 0;
    for (ssize_t got = 0; (got = ::read(m_readEnd, &byte, 1)) == 1 || (got < 0 && errno == EINTR);)
        if (got == 1 && first == 0)
            first = byte;
    if (first != 0)
        emit received(first);
}
