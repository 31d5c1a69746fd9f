#include "platform/HttpFetch.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Answers every request on a loopback port with one canned response, or with silence.
class CannedServer : public QObject
{
public:
    explicit CannedServer(QByteArray response) : m_response(std::move(response))
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n") || m_response.isEmpty())
                        return;
                    socket->write(m_response);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QUrl url(const QString& path = QStringLiteral("/x.txt")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    QTcpServer m_server;
    QByteArray m_response;
};

QByteArray httpResponse(const QByteArray& status, const QByteArray& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

class TestHttpFetch : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void deadHostGivesUpWithinTheTimeOut();
    void urlForHost_data();
    void urlForHost();
};

void TestHttpFetch::answers_data()
{
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("body") << httpResponse("200 OK", "a\xc4\xe3z") << qint64(1024) << true
                          << QByteArray("a\xc4\xe3z");
    QTest::newRow("empty body") << httpResponse("200 OK", "") << qint64(1024) << true << QByteArray();
    QTest::newRow("exactly the cap") << httpResponse("200 OK", QByteArray(1024, 'x')) << qint64(1024) << true
                                     << QByteArray(1024, 'x');
    QTest::newRow("one byte over the cap")
        << httpResponse("200 OK", QByteArray(1025, 'x')) << qint64(1024) << false << QByteArray();
    QTest::newRow("not found") << httpResponse("404 Not Found", "gone") << qint64(1024) << false
                               << QByteArray();
    QTest::newRow("server error") << httpResponse("500 Oops", "") << qint64(1024) << false << QByteArray();
}

void TestHttpFetch::answers()
{
    QFETCH(QByteArray, response);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, ok);
    QFETCH(QByteArray, body);

    CannedServer server(response);
    QNetworkAccessManager network;
    const HttpFetch::Result result = HttpFetch::getAndWait(network, server.url(), {3000, maxBytes});
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.body, body);
    QCOMPARE(result.error.isEmpty(), ok);
}

void TestHttpFetch::deadHostGivesUpWithinTheTimeOut()
{
    CannedServer silent{QByteArray()};
    QNetworkAccessManager network;
    HttpFetch fetch(network);
    QSignalSpy finished(&fetch, &HttpFetch::finished);
    fetch.start(silent.url(), {200, 1024});
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.size(), 1);
    QVERIFY(!finished.first().first().value<HttpFetch::Result>().ok);

    // An aborted fetch says nothing more.
    fetch.start(silent.url(), {200, 1024});
    fetch.abort();
    QVERIFY(!finished.wait(400));
}

void TestHttpFetch::urlForHost_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("url");

    QTest::newRow("host") << "example.invalid"
                          << "http://example.invalid:8080/p.txt";
    QTest::newRow("host and port") << "127.0.0.1:81"
                                   << "http://127.0.0.1:81/p.txt";
    QTest::newRow("blanks") << "  127.0.0.1  "
                            << "http://127.0.0.1:8080/p.txt";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("path") << "host/evil"
                          << "";
    QTest::newRow("user") << "me@host"
                          << "";
    QTest::newRow("query") << "host?a=1"
                           << "";
}

void TestHttpFetch::urlForHost()
{
    QFETCH(QString, setting);
    QFETCH(QString, url);
    const QUrl built = HttpFetch::urlForHost(setting, 8080, QStringLiteral("/p.txt"));
    QCOMPARE(built.isValid() ? built.toString() : QString(), url);
}

QTEST_GUILESS_MAIN(TestHttpFetch)
#include "tst_httpfetch.moc"
