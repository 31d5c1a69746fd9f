/*
 * Runs a real BoxControlServer on a local socket in front of a simulated box and checks both what
 * the client is told and what the box's line does. Server and box live in the test's thread, so
 * they move only while its event loop runs; the blocking client therefore goes to a second thread.
 * Two tests go below the client: one writes a raw line to the socket, the other leaves a dead
 * socket file with POSIX calls.
 */
#include "box/BoxControlClient.h"
#include "box/BoxControlServer.h"
#include "box/SimulatedPhoneBox.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QThread>
#include <QUuid>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString uniqueSocketName()
{
    // A random name for each call keeps test runs side by side, or a desk running on the same
    // machine, from meeting on one socket.
    return QStringLiteral("voicedesk-box-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// The client blocks, as voicedesk-box does; here it runs beside the event loop that serves it.
BoxControlClient::Result sendFromThread(const QStringList& words, const QString& name)
{
    // Written by the thread through a reference and read here after wait(), so it needs no lock.
    BoxControlClient::Result result;
    QThread* thread = QThread::create([&] { result = BoxControlClient::send(words, name); });
    thread->start();
    // Waiting outright would stop the server that has to answer, and the client would wait for
    // nothing. With no events pending processEvents() returns at once, so this loop polls until
    // the client is done.
    while (!thread->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    thread->wait();
    delete thread;
    return result;
}

} // namespace

class TestBoxControlServer : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void wordsArriveIntact();
    void unreadableLine();
    void noDesk();
    void secondDeskDoesNotTakeOver();
    void leftOverSocketIsReplaced();
};

void TestBoxControlServer::roundTrip_data()
{
    // The enums travel as int, so that the table needs no metatype for them.
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("line");

    QTest::newRow("ring") << QStringList{"ring", "13800138000"} << int(BoxControlClient::Status::Answered)
                          << int(SimulatedPhoneBox::Line::Ringing);
    QTest::newRow("dial") << QStringList{"dial", "888"} << int(BoxControlClient::Status::Answered)
                          << int(SimulatedPhoneBox::Line::HandsetCall);
    // The refused command must also leave the line as it was, hence Idle as the expected state.
    QTest::newRow("answer on an idle line") << QStringList{"answer"} << int(BoxControlClient::Status::Refused)
                                            << int(SimulatedPhoneBox::Line::Idle);
    QTest::newRow("status") << QStringList{"status"} << int(BoxControlClient::Status::Answered)
                            << int(SimulatedPhoneBox::Line::Idle);
}

void TestBoxControlServer::roundTrip()
{
    QFETCH(QStringList, words);
    QFETCH(int, status);
    QFETCH(int, line);

    SimulatedPhoneBox box;
    box.setAudioOutputEnabled(false);
    BoxControlServer server(box);
    const QString name = uniqueSocketName();
    QVERIFY2(server.start(name), qPrintable(server.errorString()));

    const BoxControlClient::Result result = sendFromThread(words, name);
    QCOMPARE(int(result.status), status);
    QVERIFY(!result.text.isEmpty());
    // A line break ends a message on the socket and must not reach the caller's text.
    QVERIFY(!result.text.contains(QLatin1Char('\n')));
    QCOMPARE(int(box.line()), line);
}

void TestBoxControlServer::wordsArriveIntact()
{
    // A path with blanks and Chinese is one word; the box's refusal names it unchanged.
    SimulatedPhoneBox box;
    BoxControlServer server(box);
    const QString name = uniqueSocketName();
    QVERIFY(server.start(name));
    // The directory does not exist, so the command is refused, and the refusal brings the path
    // back for comparison.
    const QString path = QStringLiteral("/no such dir/录音 样本.wav");
    const BoxControlClient::Result result = sendFromThread({QStringLiteral("sample"), path}, name);
    QCOMPARE(int(result.status), int(BoxControlClient::Status::Refused));
    QVERIFY2(result.text.contains(path), qPrintable(result.text));
}

void TestBoxControlServer::unreadableLine()
{
    SimulatedPhoneBox box;
    BoxControlServer server(box);
    const QString name = uniqueSocketName();
    QVERIFY(server.start(name));

    QLocalSocket socket;
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(2000));
    // The box would accept these words from the client, as the "ring" row above shows. Sent bare
    // they are not in the client's form, so the line must stay idle instead of ringing.
    socket.write("ring 123\n");
    socket.flush();
    // The server answers from this same thread, so the wait has to keep the event loop turning.
    QTRY_VERIFY(socket.canReadLine());
    QVERIFY(SimulatedPhoneBox::isRefusal(QString::fromUtf8(socket.readLine())));
    QCOMPARE(box.line(), SimulatedPhoneBox::Line::Idle);
}

void TestBoxControlServer::noDesk()
{
    // Called directly: with nobody listening on a fresh name there is no server in this thread to
    // hold up.
    const BoxControlClient::Result result =
        BoxControlClient::send({QStringLiteral("status")}, uniqueSocketName());
    QCOMPARE(int(result.status), int(BoxControlClient::Status::NoDesk));
    QVERIFY(!result.text.isEmpty());
}

void TestBoxControlServer::secondDeskDoesNotTakeOver()
{
    SimulatedPhoneBox first;
    SimulatedPhoneBox second;
    BoxControlServer firstServer(first);
    BoxControlServer secondServer(second);
    const QString name = uniqueSocketName();
    QVERIFY(firstServer.start(name));
    // The failed start must also leave the first server's socket in place; the ring below proves
    // it by reaching the first box and not the second.
    QVERIFY(!secondServer.start(name));
    QVERIFY(!secondServer.errorString().isEmpty());

    QCOMPARE(int(sendFromThread({QStringLiteral("ring")}, name).status),
             int(BoxControlClient::Status::Answered));
    QCOMPARE(first.line(), SimulatedPhoneBox::Line::Ringing);
    QCOMPARE(second.line(), SimulatedPhoneBox::Line::Idle);
}

void TestBoxControlServer::leftOverSocketIsReplaced()
{
    // A desk that died leaves its socket file behind, with nobody listening on it.
    QTemporaryDir dir;
    // A full path as the name, so that the raw bind() below makes the very file the server is then
    // told to use.
    const QString name = dir.filePath(QStringLiteral("box.sock"));
    const QByteArray path = QFile::encodeName(name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less leaves room for the closing zero, which the zeroed address already holds.
    QVERIFY(static_cast<size_t>(path.size()) < sizeof(address.sun_path));
    memcpy(address.sun_path, path.constData(), path.size());
    // bind() creates the file and close() does not remove it. As listen() is not called, a
    // connection to it is refused, just as after a crash.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    QVERIFY(QFile::exists(name));

    SimulatedPhoneBox box;
    BoxControlServer server(box);
    QVERIFY2(server.start(name), qPrintable(server.errorString()));
    QCOMPARE(int(sendFromThread({QStringLiteral("ring")}, name).status),
             int(BoxControlClient::Status::Answered));
}

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestBoxControlServer)
#include "tst_boxcontrolserver.moc"
