// What a large download costs the desk in memory: a 600 MB answer from a loopback server, written to a
// device as it arrives, once by a reader that keeps up and once by a reader slower than the network (the
// window thread busy). The figure is the growth of the desk's own (anonymous) resident memory over the
// download, at its peak; the server runs in a process of its own so that its memory is not counted.
#include "platform/HttpFetch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr qint64 AnswerBytes = 600LL * 1024 * 1024;

// Serves every connection with AnswerBytes of body, as fast as the socket takes them.
[[noreturn]] void serve(int listener)
{
    static char block[64 * 1024];
    std::memset(block, 'p', sizeof block);
    for (;;) {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0)
            _exit(1);
        char request[4096];
        qint64 got = 0;
        while (got < qint64(sizeof request) - 1) {
            const ssize_t n = read(connection, request + got, sizeof request - 1 - got);
            if (n <= 0)
                break;
            got += n;
            request[got] = 0;
            if (std::strstr(request, "\r\n\r\n"))
                break;
        }
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(AnswerBytes) +
                                "\r\nConnection: close\r\n\r\n";
        bool open = write(connection, head.constData(), head.size()) == head.size();
        for (qint64 sent = 0; open && sent < AnswerBytes;) {
            const ssize_t n = write(connection, block, std::min<qint64>(sizeof block, AnswerBytes - sent));
            open = n > 0;
            sent += n;
        }
        close(connection);
    }
}

double anonymousMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Takes the body as the update's file would, only slower when asked; notes the peak of memory.
class Sink final : public QIODevice
{
public:
    explicit Sink(int pauseUsPerMb) : m_pauseUsPerMb(pauseUsPerMb) {}
    double peakMb = 0;
    qint64 written = 0;

    void sample() { peakMb = std::max(peakMb, anonymousMb()); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        if (m_pauseUsPerMb > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(m_pauseUsPerMb * size / 1048576));
        written += size;
        if (++m_writes % 16 == 0)
            sample();
        return size;
    }

private:
    qint64 m_pauseUsPerMb;
    qint64 m_writes = 0;
};

void run(QNetworkAccessManager& network, const QUrl& url, const char* name, int pauseUsPerMb)
{
    Sink sink(pauseUsPerMb);
    sink.open(QIODevice::WriteOnly);
    const double before = anonymousMb();
    sink.peakMb = before;
    HttpFetch fetch(network);
    bool ok = false;
    QEventLoop loop;
    QObject::connect(&fetch, &HttpFetch::finished, &loop, [&](const HttpFetch::Result& result) {
        ok = result.ok;
        loop.quit();
    });
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &sink, [&sink] { sink.sample(); });
    sampler.start(20);
    QElapsedTimer timer;
    timer.start();
    fetch.start(url, {10 * 60 * 1000, AnswerBytes}, &sink);
    loop.exec();
    const double seconds = double(timer.elapsed()) / 1000.0;
    std::printf(
        "%-28s %s %5.0f MB in %5.2f s (%4.0f MB/s); anonymous memory %6.1f MB before, peak %+7.1f MB\n", name,
        ok ? "ok  " : "FAIL", double(sink.written) / 1048576.0, seconds,
        double(sink.written) / 1048576.0 / seconds, before, sink.peakMb - before);
}

} // namespace

int main(int argc, char** argv)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("loopback server");
        return 1;
    }
    const pid_t server = fork();
    if (server == 0)
        serve(listener);
    close(listener);

    QCoreApplication app(argc, argv);
    QNetworkAccessManager network;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/update").arg(ntohs(address.sin_port)));
    std::printf("a %lld MB answer from a loopback server, written to a device as it arrives\n",
                AnswerBytes / 1048576);
    // The first run pays for the network's threads and buffers, which every later one shares.
    run(network, url, "warm-up", 0);
    run(network, url, "reader keeps up", 0);
    run(network, url, "reader slowed to 100 MB/s", 10000);

    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return 0;
}
